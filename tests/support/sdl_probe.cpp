// Preloaded into the player by a test, to see what it asks of SDL:
// - before each buffer swap it notes the colour at the centre of the frame,
//   one line per swap, in the file that SWAP_PROBE_LOG names, then swaps;
// - on SDL_Quit it writes "SDL_Quit" to the file that QUIT_PROBE_LOG names,
//   then shuts SDL down.
#include <GL/gl.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

void note(const char* variable, const char* line)
{
    if (const char* path = std::getenv(variable)) {
        if (FILE* log = std::fopen(path, "a")) {
            std::fputs(line, log);
            std::fclose(log);
        }
    }
}

}  // namespace

extern "C" void SDL_GL_SwapBuffers(void)
{
    using Swap = void (*)();
    static const auto realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    unsigned char pixel[4] = {};
    glReadPixels(viewport[2] / 2, viewport[3] / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    char line[32];
    std::snprintf(line, sizeof line, "%d %d %d\n", pixel[0], pixel[1], pixel[2]);
    note("SWAP_PROBE_LOG", line);
    realSwap();
}

extern "C" void SDL_Quit(void)
{
    using Quit = void (*)();
    static const auto realQuit = reinterpret_cast<Quit>(dlsym(RTLD_NEXT, "SDL_Quit"));
    note("QUIT_PROBE_LOG", "SDL_Quit\n");
    realQuit();
}
