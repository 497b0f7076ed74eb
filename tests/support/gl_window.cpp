/*
 * Opens a window through the player's start-up and copies pixels and textures from GL into byte
 * vectors. The reading functions use the current context, so openTestWindow has to run first.
 */
#include "gl_window.h"

#include "app/startup.h"
#include "platform/settings.h"

#include <GL/gl.h>

void openTestWindow(int width, int height)
{
    StartOptions start;
    start.loadShow = false;
    start.forceWindow = true;
    start.modeWidth = width;
    start.modeHeight = height;
    startup::init(start);
}

namespace {

std::vector<uint8_t> readPixels(int width, int height, int x, int y, GLenum format, int bytesPerPixel)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * bytesPerPixel);
    // GL pads rows to 4 bytes by default: an RGB row of 3 pixels would take 12 bytes instead of 9
    // and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, format, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace

Rgba readPixel(int x, int y)
{
    const std::vector<uint8_t> bytes = readPixels(1, 1, x, y, GL_RGBA, 4);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

std::vector<uint8_t> readFrameRgb(int width, int height)
{
    return readPixels(width, height, 0, 0, GL_RGB, 3);
}

std::vector<std::vector<uint8_t>> textureLevels(uint32_t id)
{
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::vector<uint8_t>> levels;
    for (GLint level = 0;; ++level) {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        // A level past the last one reports size 0, which ends the loop: a full 4x2 texture gives
        // 4x2, 2x1 and 1x1.
        if (width == 0 || height == 0)
            break;
        levels.emplace_back(static_cast<std::size_t>(width) * height * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return levels;
}
