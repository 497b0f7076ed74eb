/*
 * Defines the one asset registry, whose two table heads start null.
 */
#include "assets/gfx.h"

SGfx gfx;
