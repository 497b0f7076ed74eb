// The texture table in a real GL context: loading, positions, lookups, and
// the texture state loadTexture leaves.
#include "assets/gfx.h"
#include "assets/jpegreader.h"
#include "gpu/textureloader.h"

#include "gl_window.h"
#include "jpeg_writer.h"
#include "show_folder.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

// Starts at -1, which glGetIntegerv does not give for a binding, so a query that failed is not
// taken for 0, the state of nothing bound.
GLint boundTexture()
{
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
}

// The colour survives the JPEG compression only nearly, so tests compare texels with a small
// tolerance.
std::string solidPicture(int width, int height, std::vector<uint8_t> rgb)
{
    return jpegBytes({width, height, JCS_RGB, JCS_UNKNOWN, true, false, solid(std::move(rgb))});
}

// The texture a grey picture made when it was spread to R, G and B first.
std::vector<std::vector<uint8_t>> levelsOfRgbCopy(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // Reads the file with the same decoder as the loader, so both textures start from the same
    // grey values and can differ only in how they are uploaded.
    const std::optional<tImageJPG> grey = readJpeg(file, path.c_str(), kMaxTextureSide).picture;
    std::fclose(file);
    std::vector<uint8_t> rgb;
    for (const uint8_t value : grey->pixels)
        rgb.insert(rgb.end(), {value, value, value});
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The copied rows are packed without gaps. At 37 pixels a row is 111 bytes, and the default
    // alignment of 4 would make GL look for the next row at byte 112.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Asks for four components, as loadTexture does, so the levels of the two textures can be
    // compared byte for byte.
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, grey->width, grey->height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    // Puts back the GL default, since the context is shared by the whole suite and later uploads
    // would inherit the change.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The levels must be read before the texture is deleted. Deleting it while it is bound also
    // sets the binding back to 0.
    auto levels = textureLevels(id);
    glDeleteTextures(1, &id);
    return levels;
}

// The GL context is shared by the tests of the suite, while the folder is new for each, so a test
// that depends on a binding sets it itself.
class TextureTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() { openTestWindow(64, 64); }
    void SetUp() override { ASSERT_EQ(chdir(show.path().c_str()), 0); }
    ShowFolder show;
};

}  // namespace

TEST_F(TextureTable, EmptyTableAnswersMinusOne)
{
    EXPECT_EQ(getTextureNum("a.jpg"), -1);
    EXPECT_EQ(getTextureNum(""), -1);
    // A failed lookup gives -1, and passing that on as a position must give -1 again, so a caller
    // may nest the two calls without a check between them.
    for (int what : {0, 1, 2, 3, -1})
        EXPECT_EQ(getTexture(-1, what), -1) << what;
}

TEST_F(TextureTable, LastLoadedIsPositionZero)
{
    for (const char* name : {"first.jpg", "second.jpg", "third.jpg"}) {
        show.write(name, solidPicture(8, 8, {1, 2, 3}));
        loadTexture((std::string("data/") + name).c_str());
    }
    // Each load pushes the earlier pictures one place back, so the first of three ends at position
    // 2.
    EXPECT_EQ(getTextureNum("third.jpg"), 0);
    EXPECT_EQ(getTextureNum("second.jpg"), 1);
    EXPECT_EQ(getTextureNum("first.jpg"), 2);
    EXPECT_EQ(getTextureNum("First.jpg"), -1);
    EXPECT_EQ(getTextureNum("first.JPG"), -1);
    EXPECT_EQ(getTextureNum("first"), -1);

    // The second argument picks what is returned: 0 the GL texture, 1 the width, 2 the height.
    // Anything else gives -1, as the last checks show.
    const GLint ids[] = {getTexture(0, 0), getTexture(1, 0), getTexture(2, 0)};
    for (GLint id : ids)
        EXPECT_TRUE(glIsTexture(static_cast<GLuint>(id))) << id;
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_EQ(getTexture(3, 0), -1) << "a position past the end";
    EXPECT_EQ(getTexture(0, 3), -1);
    EXPECT_EQ(getTexture(0, -1), -1);
}

TEST_F(TextureTable, OddSizedPictureKeepsItsDeclaredSize)
{
    // Neither side is a power of two, so the texture itself has another size. The table must still
    // answer with 37 and 5.
    show.write("odd.jpg", solidPicture(37, 5, {250, 40, 10}));
    loadTexture("data/odd.jpg");
    const int position = getTextureNum("odd.jpg");
    ASSERT_EQ(position, 0);
    EXPECT_EQ(getTexture(position, 1), 37);
    EXPECT_EQ(getTexture(position, 2), 5);
}

TEST_F(TextureTable, TextureIsMipmappedRgbaAndLeftUnbound)
{
    // Starts from nothing bound, so that the check after the load speaks of what loadTexture left
    // behind.
    glBindTexture(GL_TEXTURE_2D, 0);
    show.write("tex.jpg", solidPicture(20, 12, {250, 40, 10}));
    loadTexture("data/tex.jpg");
    EXPECT_EQ(boundTexture(), 0);

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(getTexture(0, 0)));
    // Everything starts at 0, a value that none of the checks accept, so a failed query cannot
    // pass.
    GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0, width = 0, height = 0, format = 0, smallest = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    // From a side of 16 the levels go 16, 8, 4, 2, 1, so level 4 is the last and one texel wide.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 4, GL_TEXTURE_WIDTH, &smallest);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(wrapS, GL_REPEAT);
    EXPECT_EQ(wrapT, GL_REPEAT);
    // GLU picks the nearer power of two: 20 goes down to 16 and 12 goes up to 16.
    EXPECT_EQ(width, 16) << "GLU brings the sides to powers of two";
    EXPECT_EQ(height, 16);
    EXPECT_EQ(format, 4) << "four components, as the textures are asked for";
    EXPECT_EQ(smallest, 1) << "every mipmap level is built";

    std::vector<uint8_t> texels(static_cast<std::size_t>(width) * height * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_NEAR(texels[0], 250, 4);
    EXPECT_NEAR(texels[1], 40, 4);
    EXPECT_NEAR(texels[2], 10, 4);
    // The picture has no alpha of its own, and GL fills a missing alpha with full opacity.
    EXPECT_EQ(texels[3], 255);
    // GL keeps an error until it is asked for, so one check at the end covers the calls before it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Grey pictures go to GL one byte a pixel; every level of the texture must
// hold what the R, G, B copy of the picture gave.
TEST_F(TextureTable, GreyPictureTexelsEqualThoseOfItsRgbCopy)
{
    JpegPicture gradient{37, 23, JCS_GRAYSCALE, JCS_UNKNOWN, true, false, {}};
    // The far corner, 36 * 6 + 22 * 3 = 282, wraps to 26 in a byte. That does no harm, as both
    // textures are made from the same decoded values.
    gradient.paint = [](int x, int y) { return std::vector<uint8_t>{uint8_t(x * 6 + y * 3)}; };
    show.write("gradient.jpg", jpegBytes(gradient));
    show.copyIn(corpusPath("jpeg/hopper_gray.jpg"), "hopper.jpg");
    show.copyIn(corpusPath("jpeg/gray_1000x1.jpg"), "line.jpg");
    for (const char* name : {"gradient.jpg", "hopper.jpg", "line.jpg"}) {
        const std::string path = std::string("data/") + name;
        loadTexture(path.c_str());
        // Position 0 is the picture just loaded, so each round looks at its own texture though the
        // table keeps growing.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(getTexture(0, 0)));
        GLint format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        EXPECT_EQ(format, 4) << name << ": four components, as every texture is asked for";
        const auto levels = textureLevels(static_cast<GLuint>(getTexture(0, 0)));
        const auto expected = levelsOfRgbCopy(path);
        // Without this, two textures that both lacked their mipmaps could pass as equal.
        ASSERT_GT(levels.size(), 1u) << name;
        ASSERT_EQ(levels.size(), expected.size()) << name;
        // The levels must match exactly and not nearly: both ways give GLU the same values, so its
        // scaling has to give the same texels.
        for (std::size_t level = 0; level < levels.size(); ++level)
            EXPECT_TRUE(levels[level] == expected[level]) << name << " level " << level;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Rows of an odd width are not padded: a misread row would shift the colours
// of every row after the first.
TEST_F(TextureTable, OddWidthRowsArriveStraight)
{
    JpegPicture picture;
    picture.width = 37;
    picture.height = 5;
    // The colours meet at x = 16, on the edge of a JPEG block, so the compression mixes them
    // little.
    picture.paint = [](int x, int) {
        return x < 16 ? std::vector<uint8_t>{250, 0, 0} : std::vector<uint8_t>{0, 0, 250};
    };
    show.write("odd.jpg", jpegBytes(picture));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    loadTexture("data/odd.jpg");

    GLint unchanged = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unchanged);
    // The loader has to change the alignment for rows of 111 bytes, and must put back the value it
    // found, or uploads elsewhere would read their rows wrongly.
    EXPECT_EQ(unchanged, alignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(getTexture(0, 0)));
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> texels(static_cast<std::size_t>(width) * height * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    for (int y = 0; y < height; ++y) {
        const uint8_t* left = &texels[static_cast<std::size_t>(y) * width * 4];
        // Points at the last column but one. GLU makes 32 columns of 37, so this is column 30, at
        // 30 * 4 = 120 bytes into the row, well inside the blue part.
        const uint8_t* right = left + (width - 2) * 4;
        // Red on the left and blue on the right are checked in each row, because a wrong row
        // length moves the colours further with every row.
        EXPECT_GT(left[0], 200) << "row " << y;
        EXPECT_LT(left[2], 50) << "row " << y;
        EXPECT_LT(right[0], 50) << "row " << y;
        EXPECT_GT(right[2], 200) << "row " << y;
        EXPECT_EQ(right[3], 255) << "row " << y;
    }
}

TEST_F(TextureTable, PictureThatCannotBeOpenedIsLeftOutWithOneLine)
{
    std::filesystem::create_symlink("nowhere.jpg", show.dataPath("gone.jpg"));
    std::filesystem::create_directory(show.dataPath("pics.jpg"));
    // A pipe with nobody writing to it: a loader that simply opened it would hang the test instead
    // of failing it.
    ASSERT_EQ(mkfifo(show.dataPath("pipe.jpg").c_str(), 0644), 0);
    const struct {
        const char* path;
        const char* line;
    } cases[] = {
        {"data/gone.jpg", "vormix: data/gone.jpg: cannot open: No such file or directory\n"},
        {"data/pics.jpg", "vormix: data/pics.jpg: cannot open: Is a directory\n"},
        {"data/pipe.jpg", "vormix: data/pipe.jpg: cannot open: a named pipe, not a regular file\n"},
    };
    for (const auto& c : cases) {
        // Captures anew for each path, so each failure must give exactly its own line and no
        // other.
        testing::internal::CaptureStderr();
        loadTexture(c.path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
    // None of the three left an entry, and no texture stayed bound on the way out.
    EXPECT_EQ(gfx.textures, nullptr);
    EXPECT_EQ(boundTexture(), 0);
}

TEST_F(TextureTable, TooLargePictureIsLeftOut)
{
    // One pixel wider than the reader accepts, and fully encoded, so the width is the only reason
    // to leave it out.
    show.write("wide.jpg", jpegBytes({32768, 1, JCS_GRAYSCALE, JCS_UNKNOWN, true, false, solid({0})}));
    testing::internal::CaptureStderr();
    loadTexture("data/wide.jpg");
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(getTextureNum("wide.jpg"), -1);
}

// A picture larger than the driver's textures is uploaded smaller, while the
// table keeps the size that the show's layers are drawn at.
TEST_F(TextureTable, HugePictureIsUploadedWithinTheDriverLimitAndKeepsItsSize)
{
    const std::string small = solidPicture(16, 16, {0, 0, 200});
    // Declares 30000 x 20000 over the data of a 16 x 16 picture, so the file stays tiny and the
    // decoder runs out of data, which is the one warning expected below.
    show.write("huge.jpg", declaringSize(small, 30000, 20000));
    testing::internal::CaptureStderr();
    loadTexture("data/huge.jpg");
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(warning.rfind("vormix: data/huge.jpg: ", 0), 0u) << "the data is cut short: " << warning;
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    ASSERT_EQ(getTextureNum("huge.jpg"), 0);
    // Layers are drawn at this size, so the reduced size of the upload must not reach the table.
    EXPECT_EQ(getTexture(0, 1), 30000);
    EXPECT_EQ(getTexture(0, 2), 20000);
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(getTexture(0, 0)));
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_GT(width, 0);
    EXPECT_LE(width, maxSide);
    // 30000 / 8 is 3750, which GLU brings to 4096, and 20000 / 8 is 2500, which goes to 2048. Both
    // stay within the bound checked here.
    EXPECT_LE(width, 4096) << "decoded at 1/8 and rounded to a power of two";
    EXPECT_GT(height, 0);
    EXPECT_LE(height, 4096);
}

// Every corpus picture that libjpeg can decode loads with its true size; the
// two with damaged data say so once each.
TEST_F(TextureTable, CorpusPicturesLoadWithTheirTrueSize)
{
    // The sizes are those in the files' headers. They hold for the damaged pictures as well, which
    // load with a warning and are not left out.
    const struct {
        const char* file;
        int width;
        int height;
    } cases[] = {
        {"jpeg/testorig.jpg", 227, 149},   {"jpeg/testimgari.jpg", 227, 149}, {"jpeg/progressive3.jpg", 650, 470},
        {"jpeg/hopper_gray.jpg", 128, 128}, {"jpeg/gray_1000x1.jpg", 1000, 1}, {"jpeg/cmyk_ycck.jpg", 100, 100},
        {"jpeg/size_1x1.jpg", 1, 1},       {"jpeg/restarts.jpg", 33, 33},     {"jpeg/exif_orient6.jpg", 128, 128},
        {"jpeg/truncated.jpg", 100, 100},  {"jpeg/junk_header.jpg", 1024, 768}, {"3ds/IMAGE1.jpg", 400, 300},
        {"3ds/CWALL02.jpg", 800, 446},     {"3ds/IMAGE2.jpg", 800, 608},      {"3ds/jeep1.jpg", 512, 512},
    };
    // One capture spans the whole loop, so the two lines must come in table order and the other
    // thirteen pictures must load without a word.
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        // Drops the corpus folder from the path, since the copies lie directly in the data folder
        // and are looked up by the bare name.
        const std::string name = std::filesystem::path(c.file).filename().string();
        show.copyIn(corpusPath(c.file), name);
        loadTexture(("data/" + name).c_str());
        // A picture that failed to load would give -1 here instead of its width, so no separate
        // check of the lookup is needed.
        EXPECT_EQ(getTexture(getTextureNum(name), 1), c.width) << c.file;
        EXPECT_EQ(getTexture(getTextureNum(name), 2), c.height) << c.file;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vormix: data/truncated.jpg: Premature end of JPEG file\n"
              "vormix: data/junk_header.jpg: Corrupt JPEG data: 5 extraneous bytes before marker 0xdb\n");
    EXPECT_EQ(boundTexture(), 0);
}
