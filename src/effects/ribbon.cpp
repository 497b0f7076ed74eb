#include "effects/ribbon.h"

CBezier scene1;

void CBezier::Bezier()
{
}
