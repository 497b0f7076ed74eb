/*
 * Decodes a PNG file through libpng's simplified API into tightly packed RGB rows, and returns an
 * empty result when either the header or the pixel data cannot be read.
 */
#include "png_pixels.h"

#include <png.h>

PngPixels readPngPixels(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGB;
    PngPixels pixels;
    pixels.rgb.resize(PNG_IMAGE_SIZE(image));
    // A negative stride gives the rows bottom-up.
    if (!png_image_finish_read(&image, nullptr, pixels.rgb.data(), -static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)),
                               nullptr))
        return {};
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    return pixels;
}
