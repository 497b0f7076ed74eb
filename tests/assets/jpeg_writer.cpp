/*
 * Encodes a painted picture as JPEG in memory with libjpeg, and can afterwards change the size its
 * frame header declares. The input colour space gives the number of components, which fixes both
 * the row layout and how many values paint must return for a pixel. The size change works on
 * finished bytes, so the header can claim far more than the scan data fills.
 */
#include "jpeg_writer.h"

#include <cstdio>
#include <cstdlib>

namespace {

int componentsOf(J_COLOR_SPACE space)
{
    switch (space) {
    case JCS_GRAYSCALE:
        return 1;
    case JCS_CMYK:
        return 4;
    case JCS_UNKNOWN:
        return 2;
    default:
        return 3;
    }
}

}  // namespace

std::function<std::vector<uint8_t>(int, int)> solid(std::vector<uint8_t> components)
{
    return [components](int, int) { return components; };
}

std::string writeJpeg(const JpegPicture& picture)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);

    const int components = componentsOf(picture.input);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = components;
    info.in_color_space = picture.input;
    // Needs the input colour space set first, and resets the parameters, so every adjustment comes
    // after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (picture.stored != JCS_UNKNOWN)
        jpeg_set_colorspace(&info, picture.stored);
    // Choosing a colour space sets this flag too, so it is overridden only afterwards.
    if (picture.input == JCS_CMYK)
        info.write_Adobe_marker = picture.adobeMarker;
    if (picture.progressive)
        jpeg_simple_progression(&info);

    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.width) * components);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::vector<uint8_t> pixel = picture.paint(x, y);
            for (int c = 0; c < components; ++c)
                row[static_cast<std::size_t>(x) * components + c] = pixel[c];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // libjpeg allocated the buffer with malloc; the bytes are copied before it is freed.
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

std::string declaringSize(std::string bytes, int width, int height)
{
    std::size_t frame = bytes.find("\xFF\xC0");
    if (frame == std::string::npos)
        frame = bytes.find("\xFF\xC2");  // progressive
    // Marker, length and precision take five bytes; then height and width follow, high byte first:
    // 30000 is 0x75, 0x30.
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}
