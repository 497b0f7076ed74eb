/*
 * Compresses pictures with libjpeg into a memory buffer and hands the result back as a string. The
 * path runs from a paint callback, asked pixel by pixel, through one reused row to the compressor.
 * Saving to disk goes through the same path with an RGB callback over a Picture, so the file is
 * opened only after compression has finished. Size patching works on finished bytes and never
 * touches the compressor.
 */
#include "jpeg_writer.h"

#include "base/report.h"
#include "base/stdiofile.h"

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

// The compressor and the memory it writes to are freed however the write ends.
struct Compressor {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    Compressor()
    {
        // The error manager comes first because jpeg_create_compress can already report errors
        // through it.
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &buffer, &size);
    }
    ~Compressor()
    {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
    // jpeg_mem_dest keeps the addresses of buffer and size, so a copy would still point into the
    // original and free the same memory twice.
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
};

void setUp(jpeg_compress_struct& info, const JpegPicture& picture)
{
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = componentsOf(picture.input);
    info.in_color_space = picture.input;
    // Needs in_color_space set, and resets quality, stored colour space and scan layout, so those
    // follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, picture.quality, TRUE);
    if (picture.stored != JCS_UNKNOWN)
        jpeg_set_colorspace(&info, picture.stored);
    // Comes after jpeg_set_colorspace, which sets this flag itself.
    if (picture.input == JCS_CMYK)
        info.write_Adobe_marker = picture.adobeMarker;
    // The scan script depends on the final components and colour space, so it is built last.
    if (picture.progressive)
        jpeg_simple_progression(&info);
}

}  // namespace

std::function<std::vector<uint8_t>(int, int)> solid(std::vector<uint8_t> components)
{
    return [components](int, int) { return components; };
}

std::string jpegBytes(const JpegPicture& picture)
{
    Compressor c;
    setUp(c.info, picture);
    jpeg_start_compress(&c.info, TRUE);
    const int components = c.info.input_components;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.width) * components);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::vector<uint8_t> pixel = picture.paint(x, y);
            for (int k = 0; k < components; ++k)
                row[static_cast<std::size_t>(x) * components + k] = pixel[k];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c.info, rows, 1);
    }
    // Flushes the remaining data and settles buffer and size; neither is complete before this
    // call.
    jpeg_finish_compress(&c.info);
    return std::string(reinterpret_cast<const char*>(c.buffer), c.size);
}

void writeJpeg(const std::string& path, const Picture& picture, int quality)
{
    JpegPicture rgb;
    rgb.width = picture.width;
    rgb.height = picture.height;
    rgb.quality = quality;
    // Holds the picture by reference, which is enough because the callback is used only during
    // this call.
    rgb.paint = [&picture](int x, int y) {
        const uint8_t* p = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
        return std::vector<uint8_t>{p[0], p[1], p[2]};
    };
    const std::string bytes = jpegBytes(rgb);
    const File file(std::fopen(path.c_str(), "wb"));
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        reportError(path, "cannot create the file");
        std::exit(1);
    }
}

std::string declaringSize(std::string bytes, int width, int height)
{
    std::size_t frame = bytes.find("\xFF\xC0");
    if (frame == std::string::npos)
        frame = bytes.find("\xFF\xC2");  // progressive
    // After the two marker bytes come two of length and one of precision, then height before
    // width, high byte first. A height of 300 is stored as 1, 44.
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}
