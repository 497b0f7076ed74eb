// Preloaded into the player by a test: before each buffer swap it notes the
// colour at the centre of the frame, one line per swap, in the file that
// SWAP_PROBE_LOG names, then swaps.
#include <GL/gl.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

extern "C" void SDL_GL_SwapBuffers(void)
{
    using Swap = void (*)();
    static const auto realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    unsigned char pixel[4] = {};
    glReadPixels(viewport[2] / 2, viewport[3] / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    if (const char* path = std::getenv("SWAP_PROBE_LOG")) {
        if (FILE* log = std::fopen(path, "a")) {
            std::fprintf(log, "%d %d %d\n", pixel[0], pixel[1], pixel[2]);
            std::fclose(log);
        }
    }
    realSwap();
}
