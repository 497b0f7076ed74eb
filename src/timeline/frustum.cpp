#include "timeline/frustum.h"

#include "runtime/camera.h"

#include <GL/gl.h>

void loadFrustum()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-kFrustumHalfWidth, kFrustumHalfWidth, -kFrustumHalfHeight, kFrustumHalfHeight,
              kNearPlane, kFarPlane);
    camera.render();
}
