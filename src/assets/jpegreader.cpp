// Decoding one JPEG file into a tImageJPG of R, G, B bytes.
#include "assets/jpegreader.h"

#include "runtime/report.h"

#include <jpeglib.h>

#include <csetjmp>
#include <string>

namespace {

constexpr int kRgbComponents = 3;
constexpr int kCmykComponents = 4;

// The library's error manager, and where its error exit jumps back to.
struct ErrorManager {
    jpeg_error_mgr library{};  // first, so the library's pointer to it is one to this
    std::jmp_buf stop{};
};

std::string messageOf(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    return message;
}

// The library's warnings name the picture they are about.
void warn(j_common_ptr info)
{
    reportWarning(static_cast<const char*>(info->client_data), messageOf(info));
}

// The library's error exit: on data it cannot decode it gives up. Its
// message is said as an error, and the decoding jumps back to readJpeg, which
// tells the loader that the show cannot go on.
[[noreturn]] void giveUp(j_common_ptr info)
{
    reportError(static_cast<const char*>(info->client_data), messageOf(info));
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->stop, 1);
}

// A decompressor whose error exit comes back to the caller instead of
// ending the process.
class Decompressor {
public:
    explicit Decompressor(const char* path)
    {
        info_.err = jpeg_std_error(&errors_.library);
        errors_.library.output_message = warn;
        errors_.library.error_exit = giveUp;
        jpeg_create_decompress(&info_);
        info_.client_data = const_cast<char*>(path);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info_); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct* operator->() { return &info_; }
    jpeg_decompress_struct* get() { return &info_; }
    // Where the error exit lands; set with setjmp in the frame that owns
    // everything the decoding allocates.
    std::jmp_buf& stop() { return errors_.stop; }

private:
    ErrorManager errors_;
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

// The row pointers belong to the caller, so that nothing here needs freeing
// when the library's error exit jumps over this frame.
void readScanlines(Decompressor& jpeg, tImageJPG& image, std::vector<JSAMPROW>& rows)
{
    image.width = static_cast<int>(jpeg->output_width);
    image.height = static_cast<int>(jpeg->output_height);
    image.rowBytes = jpeg->output_components * image.width;
    image.pixels.resize(static_cast<std::size_t>(image.rowBytes) * image.height);
    rows.resize(image.height);
    for (int i = 0; i < image.height; ++i)
        rows[i] = image.pixels.data() + static_cast<std::size_t>(i) * image.rowBytes;
    while (jpeg->output_scanline < jpeg->output_height) {
        const JDIMENSION first = jpeg->output_scanline;
        jpeg_read_scanlines(jpeg.get(), rows.data() + first, jpeg->output_height - first);
    }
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

JpegReading readJpeg(std::FILE* file, const char* path)
{
    // Everything with a destructor lives here, made before the jump target.
    Decompressor jpeg(path);
    tImageJPG image;
    std::vector<JSAMPROW> rows;
    JpegReading reading;
    if (setjmp(jpeg.stop()) != 0) {
        reading.undecodable = true;
        return reading;
    }
    jpeg_stdio_src(jpeg.get(), file);
    jpeg_read_header(jpeg.get(), TRUE);
    if (!chooseOutput(jpeg, path))
        return reading;
    jpeg_start_decompress(jpeg.get());
    readScanlines(jpeg, image, rows);
    jpeg_finish_decompress(jpeg.get());
    if (jpeg->output_components == kCmykComponents)
        cmykToRgb(image, jpeg->saw_Adobe_marker);
    reading.picture = std::move(image);
    return reading;
}
