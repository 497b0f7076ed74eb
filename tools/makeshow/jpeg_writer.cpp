/*
 * Compresses an RGB picture, three bytes a pixel with rows packed from the first, through libjpeg
 * into a file. Local objects own the stream and the compressor, and leaving the function destroys
 * the compressor first, while its stream is still open.
 */
#include "jpeg_writer.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// The compressor is destroyed however the write ends.
struct Compressor {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};

    Compressor()
    {
        // Set before creation, since jpeg_create_compress already reports its errors through it.
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
    }
    ~Compressor() { jpeg_destroy_compress(&info); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
};

}  // namespace

void writeJpeg(const std::string& path, const Picture& picture, int quality)
{
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        std::fprintf(stderr, "makeshow: %s: cannot create the file\n", path.c_str());
        std::exit(1);
    }
    Compressor c;
    jpeg_stdio_dest(&c.info, file.get());
    c.info.image_width = static_cast<JDIMENSION>(picture.width);
    c.info.image_height = static_cast<JDIMENSION>(picture.height);
    c.info.input_components = 3;
    c.info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and reset the quality tables, so this stays between
    // the two.
    jpeg_set_defaults(&c.info);
    jpeg_set_quality(&c.info, quality, TRUE);
    jpeg_start_compress(&c.info, TRUE);
    const size_t rowBytes = static_cast<size_t>(picture.width) * 3;
    // jpeg_write_scanlines advances next_scanline; at width 4, row 2 starts at byte 24.
    while (c.info.next_scanline < c.info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&picture.rgb[c.info.next_scanline * rowBytes]);
        jpeg_write_scanlines(&c.info, &row, 1);
    }
    jpeg_finish_compress(&c.info);
}
