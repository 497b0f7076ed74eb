/*
 * Rebuilds the projection matrix from the identity: the fixed frustum first, then the camera's
 * view multiplied on.
 */
#include "timeline/frustum.h"

#include "timeline/camera.h"

#include <GL/gl.h>

void loadFrustum()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-kFrustumHalfWidth, kFrustumHalfWidth, -kFrustumHalfHeight, kFrustumHalfHeight,
              kNearPlane, kFarPlane);
    camera.render();
}
