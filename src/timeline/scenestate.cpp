/*
 * Switches GL state on for a scene and off again by the same flags. Those flags must not change
 * between the two calls, or a state would stay on for later scenes.
 */
#include "timeline/scenestate.h"

#include <GL/gl.h>

void sceneStateOn(const CScene& s)
{
    if (s.blend) {
        glBlendFunc(s.blendSrc, s.blendDst);
        glEnable(GL_BLEND);
    }
    if (s.wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    if (s.envmap) {
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    }
}

void sceneStateOff(const CScene& s)
{
    if (s.blend)
        glDisable(GL_BLEND);
    if (s.wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (s.envmap) {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
}
