#include "effects/bezier.h"
