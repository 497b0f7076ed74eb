// Decoding JPEG pictures to grey or R, G, B: every colour space, odd sizes,
// damaged data, and the size limit.
#include "assets/jpegreader.h"
#include "base/stopsignal.h"

#include "jpeg_writer.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>

namespace {

using Rgb = std::array<int, 3>;

// Lets the reader take a string as if it were an open file. The stream reads straight from the
// buffer of data, so data must be declared first, to be built before fmemopen uses it and to
// outlive the stream that the destructor closes.
struct MemoryFile {
    explicit MemoryFile(std::string bytes) : data(std::move(bytes)), file(fmemopen(data.data(), data.size(), "rb")) {}
    ~MemoryFile() { std::fclose(file); }
    std::string data;
    std::FILE* file;
};

// For tests that look at the picture alone: the messages of the reading are dropped, so a test
// that cares about warnings uses decodeSaying instead.
std::optional<tImageJPG> decode(const std::string& bytes, int maxTextureSide = kMaxTextureSide)
{
    MemoryFile memory(bytes);
    return readJpeg(memory.file, "data/test.jpg", maxTextureSide).picture;
}

// The picture, and the lines that the reader's messages make when said.
struct Decoded {
    std::optional<tImageJPG> image;
    std::string said;
};

// Joins the message lines in the order the reader gave them, so a test can compare the exact text,
// and an empty string means that nothing was said.
Decoded decodeSaying(const std::string& bytes, int maxTextureSide = kMaxTextureSide)
{
    MemoryFile memory(bytes);
    JpegReading reading = readJpeg(memory.file, "data/test.jpg", maxTextureSide);
    std::string said;
    for (const Message& message : reading.messages)
        said += messageLine(message);
    return {std::move(reading.picture), said};
}

// A grey pixel reads as the same value in all three colours.
Rgb pixelAt(const tImageJPG& image, int x, int y)
{
    // The number of bytes a pixel is worked out from the row, which holds only because rows have
    // no padding: 111 bytes for 37 pixels gives 3.
    const int components = image.rowBytes / image.width;
    // The cast comes before the multiplication, so the offset is computed in std::size_t. In a
    // 16-pixel-wide colour picture, pixel (4, 14) starts at 14 * 48 + 4 * 3 = 684.
    const unsigned char* p = image.pixels.data() + static_cast<std::size_t>(y) * image.rowBytes + x * components;
    return components == 1 ? Rgb{p[0], p[0], p[0]} : Rgb{p[0], p[1], p[2]};
}

// JPEG is lossy, so colours are compared within a tolerance, each component on its own.
void expectNear(const Rgb& got, const Rgb& want, int tolerance, const std::string& what)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], want[c], tolerance) << what << " component " << c;
}

}  // namespace

TEST(PictureDecode, EveryColourSpaceGivesItsTrueColour)
{
    // In the Adobe cases each colour is scaled by the black value: 255, 255, 0 with 128 gives 128,
    // 128, 0. Without the marker the values are amounts of ink, so no cyan, full magenta and
    // yellow and no black give red. The components column is what the decoder must return, so CMYK
    // comes out as 3 and grey stays at 1.
    const struct {
        const char* name;
        JpegPicture picture;
        Rgb colour;
        int components;
    } cases[] = {
        {"colour", {5, 3, JCS_RGB, JCS_UNKNOWN, true, false, solid({200, 100, 50})}, {200, 100, 50}, 3},
        {"stored as RGB", {4, 4, JCS_RGB, JCS_RGB, true, false, solid({10, 220, 130})}, {10, 220, 130}, 3},
        {"greyscale", {7, 9, JCS_GRAYSCALE, JCS_UNKNOWN, true, false, solid({90})}, {90, 90, 90}, 1},
        {"progressive", {33, 17, JCS_RGB, JCS_UNKNOWN, true, true, solid({30, 60, 240})}, {30, 60, 240}, 3},
        // Written with an Adobe marker the values are inverted: 255 is no ink.
        {"Adobe CMYK", {6, 6, JCS_CMYK, JCS_CMYK, true, false, solid({255, 0, 0, 255})}, {255, 0, 0}, 3},
        {"Adobe CMYK with black", {6, 6, JCS_CMYK, JCS_CMYK, true, false, solid({255, 255, 0, 128})}, {128, 128, 0}, 3},
        {"Adobe YCCK", {6, 6, JCS_CMYK, JCS_YCCK, true, false, solid({0, 255, 255, 255})}, {0, 255, 255}, 3},
        {"plain CMYK ink", {6, 6, JCS_CMYK, JCS_CMYK, false, false, solid({0, 255, 255, 0})}, {255, 0, 0}, 3},
    };
    for (const auto& c : cases) {
        const std::optional<tImageJPG> image = decode(jpegBytes(c.picture));
        // Stops the test when there is no picture, since the lines below dereference it.
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->width, c.picture.width) << c.name;
        EXPECT_EQ(image->height, c.picture.height) << c.name;
        EXPECT_EQ(image->rowBytes, c.components * c.picture.width) << c.name;
        // The exact product shows that neither the rows nor the end of the buffer carry padding.
        ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(image->rowBytes) * image->height) << c.name;
        expectNear(pixelAt(*image, 0, 0), c.colour, 3, c.name);
        // The far corner is checked as well as the first pixel, so a wrong row length or rows left
        // undecoded would show.
        expectNear(pixelAt(*image, c.picture.width - 1, c.picture.height - 1), c.colour, 3, c.name);
    }
}

TEST(PictureDecode, RowsComeTopRowFirst)
{
    JpegPicture picture;
    picture.width = picture.height = 16;
    // Red fills rows 0 to 7 and blue rows 8 to 15. The samples at rows 1 and 14 stay away from the
    // border, where the compression mixes the two colours, and a picture delivered bottom row
    // first would swap them.
    picture.paint = [](int, int y) {
        return y < 8 ? std::vector<uint8_t>{255, 0, 0} : std::vector<uint8_t>{0, 0, 255};
    };
    const std::optional<tImageJPG> image = decode(jpegBytes(picture));
    ASSERT_TRUE(image);
    expectNear(pixelAt(*image, 4, 1), {255, 0, 0}, 12, "top");
    expectNear(pixelAt(*image, 4, 14), {0, 0, 255}, 12, "bottom");
}

TEST(PictureDecode, CorpusCmykFromPhotoshopShowsRedOnBlack)
{
    const std::optional<tImageJPG> image = decode(readFile(corpusPath("jpeg/cmyk_ycck.jpg")));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 100);
    EXPECT_EQ(image->height, 100);
    // Inverted or wrongly converted ink values would miss these colours by far more than the
    // tolerance of 8.
    expectNear(pixelAt(*image, 0, 0), {255, 13, 25}, 8, "red border");
    expectNear(pixelAt(*image, 50, 50), {1, 4, 5}, 8, "black ground");
}

TEST(PictureDecode, CorpusGreyscaleKeepsOneBytePerPixel)
{
    // One of the two is a single row of 1000 pixels, so the rule of one byte a pixel is also held
    // at a height of 1.
    for (const char* file : {"jpeg/hopper_gray.jpg", "jpeg/gray_1000x1.jpg"}) {
        const std::optional<tImageJPG> image = decode(readFile(corpusPath(file)));
        ASSERT_TRUE(image) << file;
        EXPECT_EQ(image->rowBytes, image->width) << file;
        EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * image->height) << file;
    }
}

TEST(PictureDecode, PictureCutShortDecodesWithOneWarning)
{
    JpegPicture picture;
    picture.width = picture.height = 64;
    // The gradient gives the picture enough compressed data for the cut at half its bytes to fall
    // in the pixels and not in the headers. The largest value, 63 * 4 = 252, still fits a byte.
    picture.paint = [](int x, int y) { return std::vector<uint8_t>{uint8_t(x * 4), uint8_t(y * 4), 77}; };
    const std::string bytes = jpegBytes(picture);
    const auto [image, errors] = decodeSaying(bytes.substr(0, bytes.size() / 2));
    ASSERT_TRUE(image);
    // The size comes from the header, which survives the cut, so the picture keeps all its rows
    // though the data for the later ones is gone.
    EXPECT_EQ(image->width, 64);
    EXPECT_EQ(image->height, 64);
    EXPECT_EQ(errors, "vormix: data/test.jpg: Premature end of JPEG file\n");
}

// A stop request ends the decoding between rows, as a large picture takes
// seconds: no picture comes of it, and no message, since the program is on
// its way out.
TEST(PictureDecode, StopRequestEndsTheDecoding)
{
    JpegPicture picture;
    picture.width = picture.height = 64;
    picture.paint = solid({200, 100, 50});
    const std::string bytes = jpegBytes(picture);
    // Runs in a child process, so neither the signal nor the exit touches the test program. The
    // handler is installed before SIGTERM is raised, as the signal would otherwise kill the child.
    // The stop is then already pending when reading starts, which leaves nothing to timing. Exit
    // code 0 needs both no picture and no report of an undecodable one, and the pattern needs an
    // empty stderr.
    EXPECT_EXIT(
        {
            catchStopSignals();
            std::raise(SIGTERM);
            MemoryFile memory(bytes);
            const JpegReading reading = readJpeg(memory.file, "data/test.jpg", kMaxTextureSide);
            std::exit(!reading.picture && !reading.undecodable ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^$");
}

TEST(PictureDecode, PictureOfTwoComponentsIsRefusedWithOneLine)
{
    // JCS_UNKNOWN lets libjpeg store two components without a colour meaning, which gives a
    // well-formed file that the reader still has to turn down.
    const std::string bytes = jpegBytes({8, 8, JCS_UNKNOWN, JCS_UNKNOWN, true, false, solid({1, 2})});
    const Decoded decoded = decodeSaying(bytes);
    EXPECT_FALSE(decoded.image);
    EXPECT_EQ(decoded.said, "vormix: data/test.jpg: pictures of 2 colour components are not supported\n");
}

TEST(PictureDecode, SidesAbove32767AreRefusedWithOneLine)
{
    // 32767 is the last side accepted. Width and height each go one past it alone, so a check of
    // only one of them would fail here.
    const struct {
        int width;
        int height;
        bool accepted;
    } cases[] = {{32767, 1, true}, {32768, 1, false}, {1, 32768, false}, {65500, 65500, false}};
    const std::string small = jpegBytes({8, 8, JCS_GRAYSCALE, JCS_UNKNOWN, true, false, solid({0})});
    const std::string widest = jpegBytes({32767, 1, JCS_GRAYSCALE, JCS_UNKNOWN, true, false, solid({0})});
    for (const auto& c : cases) {
        // The accepted case needs a picture really encoded at that width, because it must load
        // without a message. The refused ones only declare their size over the data of a small
        // picture, as the declared size is enough to turn them down.
        const std::string bytes = c.accepted ? widest : declaringSize(small, c.width, c.height);
        const auto [image, errors] = decodeSaying(bytes);
        EXPECT_EQ(image.has_value(), c.accepted) << c.width << " x " << c.height;
        if (c.accepted) {
            EXPECT_EQ(image->width, c.width);
            EXPECT_EQ(errors, "");
        } else {
            // Searching backwards from position 0 can only match at the start, so this tests for a
            // prefix.
            EXPECT_EQ(errors.rfind("vormix: data/test.jpg: picture of ", 0), 0u) << errors;
            EXPECT_NE(errors.find("too large"), std::string::npos) << errors;
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        }
    }
}

// A few bytes may declare a picture of gigabytes: it is decoded at the largest
// scale that fits the texture limit and the memory bound, and keeps its size.
TEST(PictureDecode, DeclaredHugePicturesDecodeAtAScaleThatFits)
{
    // Scales go by halves down to 1/8 and sides round up. 32767 / 8 is 4095.9 and gives 4096,
    // while 8193 / 8 is 1024.1 and gives 1025, one over the limit of 1024. For 2000 x 100 half the
    // size is enough, as 1000 fits within 1024.
    const struct {
        int width;
        int height;
        int limit;  // the driver's texture size
        int decodedWidth;
        int decodedHeight;  // 0: refused
    } cases[] = {
        {4096, 4096, 16384, 4096, 4096},     // fits whole
        {16000, 16000, 16384, 4000, 4000},   // half size would take too much memory
        {30000, 30000, 16384, 3750, 3750},
        {32767, 32767, 16384, 4096, 4096},
        {2000, 100, 1024, 1000, 50},         // the texture limit decides
        {8193, 8, 1024, 0, 0},               // over the limit even at 1/8
    };
    const std::string small = jpegBytes({16, 16, JCS_RGB, JCS_UNKNOWN, true, false, solid({200, 0, 0})});
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.width) + " x " + std::to_string(c.height);
        const auto [image, errors] = decodeSaying(declaringSize(small, c.width, c.height), c.limit);
        ASSERT_EQ(image.has_value(), c.decodedHeight > 0) << name;
        if (!image) {
            // The limit of 1024 can stand in the expected text because the only refused case uses
            // it.
            EXPECT_EQ(errors, "vormix: data/test.jpg: picture of " + name +
                                  " pixels does not fit a texture (at most 1024 pixels a side) even at 1/8 of its "
                                  "size\n");
            continue;
        }
        // The decoded size and the declared size are checked apart: the first describes the pixels
        // held, the second is the size the picture keeps for its users.
        EXPECT_EQ(image->width, c.decodedWidth) << name;
        EXPECT_EQ(image->height, c.decodedHeight) << name;
        EXPECT_EQ(image->pictureWidth, c.width) << name;
        EXPECT_EQ(image->pictureHeight, c.height) << name;
        EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(c.decodedWidth) * c.decodedHeight * 3) << name;
        // Only the beginning of the declared picture has data behind it, so the colour is checked
        // at the first pixel.
        expectNear(pixelAt(*image, 0, 0), {200, 0, 0}, 8, name);
    }
}

// A picture in several scans keeps the coefficients of all of it while it
// decodes, at any scale: one that declares a huge size is refused.
TEST(PictureDecode, HugeProgressivePictureIsRefusedWithOneLine)
{
    const std::string small = jpegBytes({16, 16, JCS_RGB, JCS_UNKNOWN, true, true, solid({200, 0, 0})});
    // The size alone decides: both cases declare it over the same small progressive data.
    const struct {
        int side;
        bool accepted;
    } cases[] = {{2048, true}, {30000, false}};
    for (const auto& c : cases) {
        const auto [image, errors] = decodeSaying(declaringSize(small, c.side, c.side), 16384);
        EXPECT_EQ(image.has_value(), c.accepted) << c.side;
        // For 30000 a side this makes 30000 * 30000 * 1.5 * 2 = 2700000000 bytes, or 2574 MB
        // rounded down. The accepted picture is not checked for messages, since its data ends long
        // before its declared size.
        if (!c.accepted) {
            // 4:2:0 sampling: one and a half samples a pixel, two bytes each.
            EXPECT_EQ(errors, "vormix: data/test.jpg: picture of 30000 x 30000 pixels in several scans needs 2574 MB "
                              "to decode (at most 256 MB)\n");
        }
    }
}
