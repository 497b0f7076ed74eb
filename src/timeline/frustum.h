// The show's fixed frustum with the camera's view, loaded
// into the projection matrix, which stays the current matrix all frame.
#pragma once

#include "base/viewfrustum.h"

void loadFrustum();
