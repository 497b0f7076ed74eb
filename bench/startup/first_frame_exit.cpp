// Preloaded into both programs of the start-up benchmark: the first frame
// swapped and finished ends the program there, so that both are timed up to
// the same point and neither pays for playing on or shutting down.
#include <GL/gl.h>
#include <dlfcn.h>
#include <unistd.h>

extern "C" void SDL_GL_SwapBuffers(void)
{
    using Swap = void (*)();
    const auto realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    realSwap();
    glFinish();
    _exit(0);
}
