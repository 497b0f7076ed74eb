// Decoding JPEG pictures to R, G, B: every colour space, odd sizes, damaged
// data, and the size limit.
#include "assets/jpegreader.h"

#include "jpeg_writer.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

using Rgb = std::array<int, 3>;

// A picture in memory behind a FILE*. The stream reads straight from data, so data is declared
// first: it is filled before fmemopen takes its address, and it outlives the fclose in the
// destructor. A copy would share the stream and close it twice, so each object stays where it was
// made.
struct MemoryFile {
    explicit MemoryFile(std::string bytes) : data(std::move(bytes)), file(fmemopen(data.data(), data.size(), "rb")) {}
    ~MemoryFile() { std::fclose(file); }
    std::string data;
    std::FILE* file;
};

// The path just names the picture in messages, and the expected error lines quote it; the bytes
// come from memory. The picture is returned by value, so it outlives the stream.
std::optional<tImageJPG> decode(const std::string& bytes)
{
    MemoryFile memory(bytes);
    return readJpeg(memory.file, "data/test.jpg").picture;
}

// The same bytes with another size in the frame header, to stand for a
// picture too large to write.
std::string declaringSize(std::string bytes, int width, int height)
{
    // Needs a baseline JPEG, whose frame header starts with FF C0. Two marker bytes, two length
    // bytes and one precision byte come before the height, at offset 5, and the width, at 7, both
    // high byte first: 32768 is written as 80 00. The compressed data stays as it was, so it is
    // too short for a larger size.
    const std::size_t frame = bytes.find("\xFF\xC0");
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}

Rgb pixelAt(const tImageJPG& image, int x, int y)
{
    // Steps by rowBytes and not by the width, and widens y before multiplying. In a 5 x 3 picture
    // with rows of 15 bytes, pixel (4, 2) starts at 2 * 15 + 4 * 3 = 42, the last three of 45
    // bytes.
    const unsigned char* p = image.pixels.data() + static_cast<std::size_t>(y) * image.rowBytes + x * 3;
    return {p[0], p[1], p[2]};
}

// JPEG is lossy, so colours are compared within a tolerance for each component.
void expectNear(const Rgb& got, const Rgb& want, int tolerance, const std::string& what)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], want[c], tolerance) << what << " component " << c;
}

}  // namespace

TEST(PictureDecode, EveryColourSpaceGivesRgbOfItsTrueColour)
{
    // Expected colours of the inverted CMYK rows are ink times black over 255: with black at 128,
    // 255 gives 255 * 128 / 255 = 128 and 0 stays 0. In the plain row 0 means no ink, so full
    // magenta and yellow without cyan leave red.
    const struct {
        const char* name;
        JpegPicture picture;
        Rgb colour;
    } cases[] = {
        {"colour", {5, 3, JCS_RGB, JCS_UNKNOWN, true, false, solid({200, 100, 50})}, {200, 100, 50}},
        {"stored as RGB", {4, 4, JCS_RGB, JCS_RGB, true, false, solid({10, 220, 130})}, {10, 220, 130}},
        {"greyscale", {7, 9, JCS_GRAYSCALE, JCS_UNKNOWN, true, false, solid({90})}, {90, 90, 90}},
        {"progressive", {33, 17, JCS_RGB, JCS_UNKNOWN, true, true, solid({30, 60, 240})}, {30, 60, 240}},
        // Written with an Adobe marker the values are inverted: 255 is no ink.
        {"Adobe CMYK", {6, 6, JCS_CMYK, JCS_CMYK, true, false, solid({255, 0, 0, 255})}, {255, 0, 0}},
        {"Adobe CMYK with black", {6, 6, JCS_CMYK, JCS_CMYK, true, false, solid({255, 255, 0, 128})}, {128, 128, 0}},
        {"Adobe YCCK", {6, 6, JCS_CMYK, JCS_YCCK, true, false, solid({0, 255, 255, 255})}, {0, 255, 255}},
        {"plain CMYK ink", {6, 6, JCS_CMYK, JCS_CMYK, false, false, solid({0, 255, 255, 0})}, {255, 0, 0}},
    };
    for (const auto& c : cases) {
        const std::optional<tImageJPG> image = decode(jpegBytes(c.picture));
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->width, c.picture.width) << c.name;
        EXPECT_EQ(image->height, c.picture.height) << c.name;
        // Rows are packed at three bytes a pixel whatever the source held: the grey picture 7 wide
        // has rows of 21 bytes, with no padding to a multiple of four.
        EXPECT_EQ(image->rowBytes, 3 * c.picture.width) << c.name;
        ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(image->rowBytes) * image->height) << c.name;
        expectNear(pixelAt(*image, 0, 0), c.colour, 3, c.name);
        // The far corner is the last pixel of the buffer, so a wrong row step or an unfilled end
        // shows up here though the first pixel is right.
        expectNear(pixelAt(*image, c.picture.width - 1, c.picture.height - 1), c.colour, 3, c.name);
    }
}

TEST(PictureDecode, RowsComeTopRowFirst)
{
    JpegPicture picture;
    picture.width = picture.height = 16;
    picture.paint = [](int, int y) {
        return y < 8 ? std::vector<uint8_t>{255, 0, 0} : std::vector<uint8_t>{0, 0, 255};
    };
    const std::optional<tImageJPG> image = decode(jpegBytes(picture));
    ASSERT_TRUE(image);
    // Rows 1 and 14 lie well away from the colour change at row 8, and the tolerance of 12 leaves
    // room for the loss around so sharp an edge.
    expectNear(pixelAt(*image, 4, 1), {255, 0, 0}, 12, "top");
    expectNear(pixelAt(*image, 4, 14), {0, 0, 255}, 12, "bottom");
}

TEST(PictureDecode, CorpusCmykFromPhotoshopShowsRedOnBlack)
{
    const std::optional<tImageJPG> image = decode(readFile(corpusPath("jpeg/cmyk_ycck.jpg")));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 100);
    EXPECT_EQ(image->height, 100);
    expectNear(pixelAt(*image, 0, 0), {255, 13, 25}, 8, "red border");
    expectNear(pixelAt(*image, 50, 50), {1, 4, 5}, 8, "black ground");
}

TEST(PictureDecode, CorpusGreyscaleIsGreyEverywhere)
{
    for (const char* file : {"jpeg/hopper_gray.jpg", "jpeg/gray_1000x1.jpg"}) {
        const std::optional<tImageJPG> image = decode(readFile(corpusPath(file)));
        ASSERT_TRUE(image) << file;
        // Called without a side limit, readJpeg spreads grey to three equal bytes, so i moves a
        // pixel at a time.
        for (std::size_t i = 0; i < image->pixels.size(); i += 3) {
            ASSERT_EQ(image->pixels[i], image->pixels[i + 1]) << file << " byte " << i;
            ASSERT_EQ(image->pixels[i], image->pixels[i + 2]) << file << " byte " << i;
        }
    }
}

TEST(PictureDecode, PictureCutShortDecodesWithOneWarning)
{
    JpegPicture picture;
    picture.width = picture.height = 64;
    // With sides of 64 the largest value is 63 * 4 = 252, so nothing wraps in a byte. The varied
    // colours give the scan data to lose; the cut has to fall behind the headers, because the
    // declared size is still expected.
    picture.paint = [](int x, int y) { return std::vector<uint8_t>{uint8_t(x * 4), uint8_t(y * 4), 77}; };
    const std::string bytes = jpegBytes(picture);
    testing::internal::CaptureStderr();
    const std::optional<tImageJPG> image = decode(bytes.substr(0, bytes.size() / 2));
    const std::string errors = testing::internal::GetCapturedStderr();
    // Data that ends early is a warning for libjpeg, not an error, so a picture of full size comes
    // back.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 64);
    EXPECT_EQ(image->height, 64);
    EXPECT_EQ(errors, "vormix: data/test.jpg: Premature end of JPEG file\n");
}

TEST(PictureDecode, PictureOfTwoComponentsIsRefusedWithOneLine)
{
    const std::string bytes = jpegBytes({8, 8, JCS_UNKNOWN, JCS_UNKNOWN, true, false, solid({1, 2})});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(decode(bytes));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vormix: data/test.jpg: pictures of 2 colour components are not supported\n");
}

TEST(PictureDecode, SidesAbove32767AreRefusedWithOneLine)
{
    // 32767 is the last side accepted, and each direction is tried on its own. 65500 is the most
    // libjpeg itself takes, so the reader's own limit has to refuse that picture, which would need
    // 65500 * 65500 * 3 bytes, nearly 13 GB.
    const struct {
        int width;
        int height;
        bool accepted;
    } cases[] = {{32767, 1, true}, {32768, 1, false}, {1, 32768, false}, {65500, 65500, false}};
    const std::string small = jpegBytes({8, 8, JCS_GRAYSCALE, JCS_UNKNOWN, true, false, solid({0})});
    const std::string widest = jpegBytes({32767, 1, JCS_GRAYSCALE, JCS_UNKNOWN, true, false, solid({0})});
    for (const auto& c : cases) {
        // The accepted case needs a picture really written 32767 wide: a patched header would
        // leave the data short and bring a warning where no output is expected. For the refused
        // ones the header is enough.
        const std::string bytes = c.accepted ? widest : declaringSize(small, c.width, c.height);
        testing::internal::CaptureStderr();
        const std::optional<tImageJPG> image = decode(bytes);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(image.has_value(), c.accepted) << c.width << " x " << c.height;
        if (c.accepted) {
            EXPECT_EQ(image->width, c.width);
            EXPECT_EQ(errors, "");
        } else {
            // rfind with position 0 looks at the start of the text and nowhere else, so this tests
            // for a prefix.
            EXPECT_EQ(errors.rfind("vormix: data/test.jpg: picture of ", 0), 0u) << errors;
            EXPECT_NE(errors.find("too large"), std::string::npos) << errors;
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        }
    }
}
