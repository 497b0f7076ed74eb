#include "timeline/scene.h"
