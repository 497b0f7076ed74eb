/*
 * Reads the shown frame back from OpenGL and writes it as a PNG into the working directory,
 * reporting the outcome on the console.
 */
#include "dev/devshot.h"

#include "platform/pngfile.h"
#include "base/showtime.h"
#include "base/stdiofile.h"
#include "platform/settings.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// The frame just shown: the player draws into SDL's own framebuffer, so the
// buffer read after the swap holds it, as the capture reads it.
std::vector<uint8_t> readShownFrame(int width, int height)
{
    // The cast comes first so that the product is computed in size_t, not int.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // With the default alignment of 4, a row 641 pixels wide would take 1924 bytes instead of 1923
    // and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPopClientAttrib();
    return rgb;
}

}  // namespace

std::string shotName(int32_t timeMs)
{
    return "shot-" + secondsText(timeMs) + ".png";
}

void writeShot(int32_t timeMs)
{
    const int width = einit.screen ? einit.screen->w : einit.modeWidth;
    const int height = einit.screen ? einit.screen->h : einit.modeHeight;
    const std::vector<uint8_t> rgb = readShownFrame(width, height);
    std::error_code ignored;
    // If the directory can't be read, the path is the bare file name, which still means the
    // working directory.
    const std::string path = (std::filesystem::current_path(ignored) / shotName(timeMs)).string();
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        std::fprintf(stderr, "vormix: %s: %s\n", path.c_str(), std::strerror(errno));
        return;
    }
    // Buffered bytes may fail to reach the disk only at the flush, so success is reported after
    // it.
    if (!writePng(file.get(), width, height, rgb.data()) || std::fflush(file.get()) != 0) {
        std::fprintf(stderr, "vormix: %s: the shot could not be written\n", path.c_str());
        return;
    }
    std::printf("vormix: shot written to %s\n", path.c_str());
    std::fflush(stdout);
}
