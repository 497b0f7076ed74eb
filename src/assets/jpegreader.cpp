// Decoding one JPEG file into a tImageJPG of R, G, B bytes.
#include "assets/jpegreader.h"

#include "runtime/report.h"

#include <jpeglib.h>

#include <string>

namespace {

constexpr int kRgbComponents = 3;
constexpr int kCmykComponents = 4;

// The library's messages, fatal or not, name the picture they are about.
void printWithPath(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    reportWarning(static_cast<const char*>(info->client_data), message);
}

// A decompressor with the library's standard error handler, which prints the
// message and exits with status 1 on anything it cannot decode.
class Decompressor {
public:
    explicit Decompressor(const char* path)
    {
        info_.err = jpeg_std_error(&errors_);
        errors_.output_message = printWithPath;
        jpeg_create_decompress(&info_);
        info_.client_data = const_cast<char*>(path);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info_); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct* operator->() { return &info_; }
    jpeg_decompress_struct* get() { return &info_; }

private:
    jpeg_error_mgr errors_{};
    jpeg_decompress_struct info_{};
};

bool refuse(const char* path, const std::string& why)
{
    reportWarning(path, why);
    return false;
}

// libjpeg turns greyscale and YCbCr into RGB itself, and YCCK into CMYK;
// CMYK is left for cmykToRgb. Anything else is refused.
bool chooseOutput(Decompressor& jpeg, const char* path)
{
    if (jpeg->image_width > kMaxTextureSide || jpeg->image_height > kMaxTextureSide)
        return refuse(path, "picture of " + std::to_string(jpeg->image_width) + " x " +
                                std::to_string(jpeg->image_height) + " pixels is too large (at most " +
                                std::to_string(kMaxTextureSide) + " a side)");
    if (jpeg->jpeg_color_space == JCS_GRAYSCALE)
        jpeg->out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(jpeg.get());
    const int components = jpeg->out_color_components;
    if (components != kRgbComponents && components != kCmykComponents)
        return refuse(path, "pictures of " + std::to_string(components) + " colour components are not supported");
    return true;
}

tImageJPG readScanlines(Decompressor& jpeg)
{
    tImageJPG image;
    image.width = static_cast<int>(jpeg->output_width);
    image.height = static_cast<int>(jpeg->output_height);
    image.rowBytes = jpeg->output_components * image.width;
    image.pixels.resize(static_cast<std::size_t>(image.rowBytes) * image.height);
    std::vector<JSAMPROW> rows(image.height);
    for (int i = 0; i < image.height; ++i)
        rows[i] = image.pixels.data() + static_cast<std::size_t>(i) * image.rowBytes;
    while (jpeg->output_scanline < jpeg->output_height) {
        const JDIMENSION first = jpeg->output_scanline;
        jpeg_read_scanlines(jpeg.get(), rows.data() + first, jpeg->output_height - first);
    }
    return image;
}

// Adobe's writers store CMYK inverted (255 means no ink); others store ink.
// Converts in place: each pixel is read whole before its RGB is written.
void cmykToRgb(tImageJPG& image, bool invertedInk)
{
    const std::size_t pixelCount = static_cast<std::size_t>(image.width) * image.height;
    unsigned char* bytes = image.pixels.data();
    for (std::size_t i = 0; i < pixelCount; ++i) {
        int paper[kCmykComponents];
        for (int c = 0; c < kCmykComponents; ++c) {
            const int stored = bytes[i * kCmykComponents + c];
            paper[c] = invertedInk ? stored : 255 - stored;
        }
        for (int c = 0; c < kRgbComponents; ++c)
            bytes[i * kRgbComponents + c] = static_cast<unsigned char>((paper[c] * paper[3] + 127) / 255);
    }
    image.rowBytes = kRgbComponents * image.width;
    image.pixels.resize(pixelCount * kRgbComponents);
}

}  // namespace

std::optional<tImageJPG> readJpeg(std::FILE* file, const char* path)
{
    Decompressor jpeg(path);
    jpeg_stdio_src(jpeg.get(), file);
    jpeg_read_header(jpeg.get(), TRUE);
    if (!chooseOutput(jpeg, path))
        return std::nullopt;
    jpeg_start_decompress(jpeg.get());
    tImageJPG image = readScanlines(jpeg);
    jpeg_finish_decompress(jpeg.get());
    if (jpeg->output_components == kCmykComponents)
        cmykToRgb(image, jpeg->saw_Adobe_marker);
    return image;
}
