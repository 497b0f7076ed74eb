// Decoding one JPEG file into a tImageJPG of grey or R, G, B bytes.
#include "assets/jpegreader.h"

#include "base/stopsignal.h"

#include <jpeglib.h>

#include <csetjmp>
#include <string>

namespace {

constexpr int kGreyComponents = 1;
constexpr int kRgbComponents = 3;
constexpr int kCmykComponents = 4;

// What one picture may cost while its texture is built: the decoded pixels,
// GLU's copy at power-of-two sides and the texture with its mipmaps (a third
// more than its first level, four bytes a pixel). Pictures of 4096 pixels a
// side fit whole; one that declares a huge size in a few bytes is decoded at
// a smaller scale instead of taking gigabytes.
constexpr std::size_t kMaxTextureBuildBytes = std::size_t{256} << 20;
constexpr std::size_t kTextureBytesPerPixel = 4;
// libjpeg decodes at 1, 1/2, 1/4 or 1/8 of the size for little more than the
// cost of the smaller picture.
constexpr unsigned kSmallestScaleDenominator = 8;

// The library's error manager, and where its error exit jumps back to.
struct ErrorManager {
    jpeg_error_mgr library{};  // first, so the library's pointer to it is one to this
    std::jmp_buf stop{};
};

// What the library's messages are about and where they go.
struct MessageLog {
    const char* path;
    std::vector<Message>& messages;

    void add(MessageLevel level, const std::string& what) { messages.push_back({level, path, what}); }
};

std::string messageOf(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    return message;
}

MessageLog& logOf(j_common_ptr info)
{
    return *static_cast<MessageLog*>(info->client_data);
}

void warn(j_common_ptr info)
{
    logOf(info).add(MessageLevel::Warning, messageOf(info));
}

// The library's error exit: on data it cannot decode it gives up. Its
// message is an error, and the decoding jumps back to readJpeg, which
// tells the loader that the show cannot go on.
[[noreturn]] void giveUp(j_common_ptr info)
{
    logOf(info).add(MessageLevel::Error, messageOf(info));
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->stop, 1);
}

// A decompressor whose error exit comes back to the caller instead of
// ending the process.
class Decompressor {
public:
    explicit Decompressor(MessageLog& log)
    {
        info_.err = jpeg_std_error(&errors_.library);
        errors_.library.output_message = warn;
        errors_.library.error_exit = giveUp;
        jpeg_create_decompress(&info_);
        info_.client_data = &log;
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

bool refuse(MessageLog& log, const std::string& why)
{
    log.add(MessageLevel::Warning, why);
    return false;
}

std::size_t powerOfTwoAtLeast(std::size_t side)
{
    std::size_t power = 1;
    while (power < side)
        power *= 2;
    return power;
}

// GLU rounds each side to a power of two, never above the next one up.
std::size_t textureBuildBytes(std::size_t width, std::size_t height, std::size_t components)
{
    const std::size_t roundedArea = powerOfTwoAtLeast(width) * powerOfTwoAtLeast(height);
    return width * height * components + roundedArea * components + roundedArea * kTextureBytesPerPixel * 4 / 3;
}

// The largest scale at which both sides fit the driver's textures and the
// texture's build fits the memory bound; false when even the smallest fails.
bool chooseScale(Decompressor& jpeg, int maxTextureSide)
{
    const auto limit = static_cast<JDIMENSION>(maxTextureSide);
    for (unsigned denominator = 1; denominator <= kSmallestScaleDenominator; denominator *= 2) {
        jpeg->scale_num = 1;
        jpeg->scale_denom = denominator;
        jpeg_calc_output_dimensions(jpeg.get());
        const bool sidesFit = jpeg->output_width <= limit && jpeg->output_height <= limit;
        if (sidesFit && textureBuildBytes(jpeg->output_width, jpeg->output_height, jpeg->out_color_components) <=
                            kMaxTextureBuildBytes)
            return true;
    }
    return false;
}

// A picture of several scans (progressive ones above all) is decoded from the
// coefficients of the whole picture held at full size, whatever the scale.
std::size_t wholePictureCoefficientBytes(Decompressor& jpeg)
{
    if (!jpeg_has_multiple_scans(jpeg.get()))
        return 0;
    std::size_t bytes = 0;
    for (int c = 0; c < jpeg->num_components; ++c) {
        const jpeg_component_info& component = jpeg->comp_info[c];
        bytes += std::size_t{component.width_in_blocks} * component.height_in_blocks * DCTSIZE2 * sizeof(JCOEF);
    }
    return bytes;
}

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

std::string sizeText(Decompressor& jpeg)
{
    return std::to_string(jpeg->image_width) + " x " + std::to_string(jpeg->image_height) + " pixels";
}

// Greyscale stays one byte a pixel (the texture spreads it to R, G and B);
// libjpeg turns YCbCr into RGB itself, and YCCK into CMYK; CMYK is left for
// cmykToRgb. Anything else is refused, and so is a picture too large for a
// texture even at the smallest scale.
bool chooseOutput(Decompressor& jpeg, MessageLog& log, int maxTextureSide)
{
    if (jpeg->image_width > kMaxTextureSide || jpeg->image_height > kMaxTextureSide)
        return refuse(log, "picture of " + sizeText(jpeg) + " is too large (at most " +
                                std::to_string(kMaxTextureSide) + " a side)");
    jpeg_calc_output_dimensions(jpeg.get());
    const int components = jpeg->out_color_components;
    if (components != kGreyComponents && components != kRgbComponents && components != kCmykComponents)
        return refuse(log, "pictures of " + std::to_string(components) + " colour components are not supported");
    if (const std::size_t coefficients = wholePictureCoefficientBytes(jpeg); coefficients > kMaxTextureBuildBytes)
        return refuse(log, "picture of " + sizeText(jpeg) + " in several scans needs " +
                                std::to_string(coefficients / kMegabyte) + " MB to decode (at most " +
                                std::to_string(kMaxTextureBuildBytes / kMegabyte) + " MB)");
    if (!chooseScale(jpeg, maxTextureSide))
        return refuse(log, "picture of " + sizeText(jpeg) + " does not fit a texture (at most " +
                                std::to_string(maxTextureSide) + " pixels a side) even at 1/" +
                                std::to_string(kSmallestScaleDenominator) + " of its size");
    return true;
}

// The row pointers belong to the caller, so that nothing here needs freeing
// when the library's error exit jumps over this frame. False when a stop
// request ended the decoding: a large picture takes seconds.
bool readScanlines(Decompressor& jpeg, tImageJPG& image, std::vector<JSAMPROW>& rows)
{
    image.width = static_cast<int>(jpeg->output_width);
    image.height = static_cast<int>(jpeg->output_height);
    image.rowBytes = jpeg->output_components * image.width;
    image.pixels.resize(static_cast<std::size_t>(image.rowBytes) * image.height);
    rows.resize(image.height);
    for (int i = 0; i < image.height; ++i)
        rows[i] = image.pixels.data() + static_cast<std::size_t>(i) * image.rowBytes;
    while (jpeg->output_scanline < jpeg->output_height) {
        if (stopRequested())
            return false;
        const JDIMENSION first = jpeg->output_scanline;
        jpeg_read_scanlines(jpeg.get(), rows.data() + first, jpeg->output_height - first);
    }
    return true;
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

JpegReading readJpeg(std::FILE* file, const char* path, int maxTextureSide)
{
    // Everything with a destructor lives here, made before the jump target.
    JpegReading reading;
    MessageLog log{path, reading.messages};
    Decompressor jpeg(log);
    tImageJPG image;
    std::vector<JSAMPROW> rows;
    if (setjmp(jpeg.stop()) != 0) {
        reading.undecodable = true;
        return reading;
    }
    jpeg_stdio_src(jpeg.get(), file);
    jpeg_read_header(jpeg.get(), TRUE);
    if (!chooseOutput(jpeg, log, maxTextureSide))
        return reading;
    jpeg_start_decompress(jpeg.get());
    if (!readScanlines(jpeg, image, rows))
        return reading;
    image.pictureWidth = static_cast<int>(jpeg->image_width);
    image.pictureHeight = static_cast<int>(jpeg->image_height);
    jpeg_finish_decompress(jpeg.get());
    if (jpeg->output_components == kCmykComponents)
        cmykToRgb(image, jpeg->saw_Adobe_marker);
    reading.picture = std::move(image);
    return reading;
}
