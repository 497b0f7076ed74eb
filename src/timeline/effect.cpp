#include "timeline/effect.h"

#include <GL/gl.h>
#include <SDL.h>

CEffect effect;

void CEffect::DrawGLScene()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
}
