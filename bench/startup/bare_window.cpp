// The least a program does to show a first frame: SDL opens the window the
// player opens for the example show, with the player's flags, and one
// cleared frame is shown.
#include <GL/gl.h>
#include <SDL.h>

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (SDL_SetVideoMode(640, 480, 0, SDL_ASYNCBLIT | SDL_OPENGL | SDL_HWSURFACE) == nullptr)
        return 1;
    SDL_WM_SetCaption("bare", nullptr);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
    SDL_Quit();
    return 0;
}
