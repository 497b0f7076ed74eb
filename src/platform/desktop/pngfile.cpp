#include "platform/pngfile.h"

#include <png.h>

bool writePng(std::FILE* file, int width, int height, const uint8_t* rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A negative stride writes the bottom-up rows top row first.
    const int stride = -3 * width;
    return png_image_write_to_stdio(&image, file, 0, rgb, stride, nullptr) != 0;
}
