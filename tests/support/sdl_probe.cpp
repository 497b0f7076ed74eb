// Preloaded into the player by a test, to see what it asks of SDL:
// - before each buffer swap it notes the colour at the centre of the frame,
//   one line per swap, in the file that SWAP_PROBE_LOG names, then swaps;
//   with SWAP_PROBE_TICKS set, each line ends with the milliseconds of a
//   steady clock at the swap;
// - with SWAP_PROBE_FRAME set, it also writes the whole frame to the file it
//   names, RGB rows from the bottom row up, replacing the previous frame at
//   once (through a rename), so that a reader never sees half a frame;
// - on SDL_Quit it writes "SDL_Quit" to the file that QUIT_PROBE_LOG names,
//   then shuts SDL down;
// - each video mode that SDL sets is noted, as SDL reports it, in the file
//   that VIDEO_PROBE_LOG names: "640x480 full screen" or "640x480 window";
// - each caption set is noted in the file that CAPTION_PROBE_LOG names, after
//   the number of swaps before it: "12 demo | 1.000 s | ...", so that a test
//   sees which frame a caption came with.
#include <GL/gl.h>
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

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

void writeFrame(const GLint viewport[4])
{
    const char* path = std::getenv("SWAP_PROBE_FRAME");
    if (path == nullptr)
        return;
    std::vector<unsigned char> rgb(static_cast<size_t>(viewport[2]) * viewport[3] * 3);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    const std::string partial = std::string(path) + ".partial";
    if (FILE* file = std::fopen(partial.c_str(), "wb")) {
        std::fwrite(rgb.data(), 1, rgb.size(), file);
        std::fclose(file);
        std::rename(partial.c_str(), path);
    }
}

long long steadyMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int swapsDone = 0;

}  // namespace

extern "C" void SDL_GL_SwapBuffers(void)
{
    using Swap = void (*)();
    static const auto realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    unsigned char pixel[4] = {};
    glReadPixels(viewport[2] / 2, viewport[3] / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    char line[48];
    if (std::getenv("SWAP_PROBE_TICKS") != nullptr)
        std::snprintf(line, sizeof line, "%d %d %d %lld\n", pixel[0], pixel[1], pixel[2], steadyMs());
    else
        std::snprintf(line, sizeof line, "%d %d %d\n", pixel[0], pixel[1], pixel[2]);
    note("SWAP_PROBE_LOG", line);
    writeFrame(viewport);
    realSwap();
    ++swapsDone;
}

extern "C" void SDL_WM_SetCaption(const char* title, const char* icon)
{
    using SetCaption = void (*)(const char*, const char*);
    static const auto realSetCaption = reinterpret_cast<SetCaption>(dlsym(RTLD_NEXT, "SDL_WM_SetCaption"));
    const std::string line = std::to_string(swapsDone) + " " + (title ? title : "") + "\n";
    note("CAPTION_PROBE_LOG", line.c_str());
    realSetCaption(title, icon);
}

extern "C" void SDL_Quit(void)
{
    using Quit = void (*)();
    static const auto realQuit = reinterpret_cast<Quit>(dlsym(RTLD_NEXT, "SDL_Quit"));
    note("QUIT_PROBE_LOG", "SDL_Quit\n");
    realQuit();
}

extern "C" SDL_Surface* SDL_SetVideoMode(int width, int height, int bitsPerPixel, Uint32 flags)
{
    using SetMode = SDL_Surface* (*)(int, int, int, Uint32);
    static const auto realSetMode = reinterpret_cast<SetMode>(dlsym(RTLD_NEXT, "SDL_SetVideoMode"));
    SDL_Surface* screen = realSetMode(width, height, bitsPerPixel, flags);
    if (screen != nullptr) {
        char line[48];
        std::snprintf(line, sizeof line, "%dx%d %s\n", screen->w, screen->h,
                      (screen->flags & SDL_FULLSCREEN) ? "full screen" : "window");
        note("VIDEO_PROBE_LOG", line);
    }
    return screen;
}
