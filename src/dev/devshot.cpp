/*
 * Reads the back buffer into memory and later writes those pixels as a PNG, in two steps so that
 * dev mode can draw in between. Both ask the window for its size, which must be the same each
 * time.
 */
#include "dev/devshot.h"

#include "base/report.h"
#include "base/showtime.h"
#include "base/stdiofile.h"
#include "platform/devwindow.h"
#include "platform/pngfile.h"

#include <GL/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

int frameWidth()
{
    return windowInside().width;
}

int frameHeight()
{
    return windowInside().height;
}

}  // namespace

std::string shotName(int32_t timeMs)
{
    return "shot-" + secondsText(timeMs) + ".png";
}

// The back buffer, which the frame is drawn into before it is shown.
std::vector<uint8_t> readDrawnFrame()
{
    std::vector<uint8_t> rgb(static_cast<size_t>(frameWidth()) * frameHeight() * 3);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Rows must be packed tight: at GL's default alignment of 4, a 642 pixel row of 1926 bytes
    // would take 1928 and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameWidth(), frameHeight(), GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPopClientAttrib();
    return rgb;
}

void writeShot(int32_t timeMs, const std::vector<uint8_t>& rgb)
{
    const int width = frameWidth();
    const int height = frameHeight();
    // On failure the directory is empty, which leaves a name relative to the working directory.
    std::error_code ignored;
    const std::string path = (std::filesystem::current_path(ignored) / shotName(timeMs)).string();
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        reportWarning(path, std::strerror(errno));
        return;
    }
    // Flushing brings out a full disk before success is reported.
    if (!writePng(file.get(), width, height, rgb.data()) || std::fflush(file.get()) != 0) {
        reportWarning(path, "the shot could not be written");
        return;
    }
    reportInfo("", "shot written to " + path);
}
