#include "gl_window.h"

#include "runtime/camera.h"
#include "runtime/init.h"

#include <GL/gl.h>

void openTestWindow(int width, int height)
{
    einit.setDefaults();
    einit.windowed = true;
    einit.screenWidth = einit.modeWidth = width;
    einit.screenHeight = einit.modeHeight = height;
    einit.window();
    einit.opengl();
    camera.init();
}

Rgba readPixel(int x, int y)
{
    Rgba pixel{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}
