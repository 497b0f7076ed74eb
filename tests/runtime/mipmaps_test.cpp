// The web build's mipmaps against the desktop's GLU: the same texels at
// every level, for pictures of every kind the texture table uploads.
#include "platform/mipmaps.h"

#include "gl_window.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Builds a mipmap chain for each picture twice, once with GLU and once with buildMipmaps, and
// compares the two byte by byte. GLU's chain goes up to a texture and is read back level by level
// as RGBA, so the texture has to stay bound until the last query. The suite opens one window
// before its first test, since every OpenGL call here needs a current context.
struct Picture {
    const char* name;
    int width;
    int height;
    int components;  // 1 luminance, 3 RGB
};

// Noise, so that every rounding shows.
std::vector<unsigned char> noise(const Picture& p)
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(p.width) * p.height * p.components);
    // The seed depends only on the size, so a failing picture is the same on every run: 64x64
    // starts from 12345 + 1984 + 64 = 14393.
    uint32_t state = 12345u + static_cast<uint32_t>(p.width * 31 + p.height);
    for (unsigned char& byte : pixels) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        byte = static_cast<unsigned char>(state >> 24);
    }
    return pixels;
}

// What GLU uploaded at `level`, as RGBA.
std::vector<unsigned char> uploadedLevel(int level, int width, int height)
{
    std::vector<unsigned char> texels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

class Mipmaps : public ::testing::TestWithParam<Picture> {
protected:
    static void SetUpTestSuite() { openTestWindow(64, 64); }
};

TEST_P(Mipmaps, EqualGluAtEveryLevel)
{
    const Picture p = GetParam();
    const std::vector<unsigned char> pixels = noise(p);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // OpenGL pads rows to 4 bytes by default; a 33 pixel gray row would then be read as 36 bytes
    // and run past the tightly packed noise.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ASSERT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, 4, p.width, p.height, p.components == 1 ? GL_LUMINANCE : GL_RGB,
                                GL_UNSIGNED_BYTE, pixels.data()),
              0);
    const std::vector<MipLevel> levels = buildMipmaps(pixels.data(), p.width, p.height, p.components, 1);
    ASSERT_FALSE(levels.empty());
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const MipLevel& ours = levels[level];
        GLint width = 0;
        GLint height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(level), GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(level), GL_TEXTURE_HEIGHT, &height);
        // The sizes must match before the texels are compared, so a mismatch ends the test here.
        ASSERT_EQ(ours.width, width) << p.name << " level " << level;
        ASSERT_EQ(ours.height, height) << p.name << " level " << level;
        EXPECT_EQ(ours.rgba, uploadedLevel(static_cast<GLint>(level), width, height)) << p.name << " level " << level;
    }
    // A level that was never defined reports width 0. For 64x64 the levels 0 to 6 end at 1x1, and
    // level 7 is asked for.
    GLint beyond = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(levels.size()), GL_TEXTURE_WIDTH, &beyond);
    EXPECT_EQ(beyond, 0) << p.name << ": GLU made more levels";
    glDeleteTextures(1, &id);
}

// Sides such as 100, 75, 48 and 33 are no powers of two, so GLU rescales them before halving. The
// names become test names and must be unique, of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, Mipmaps,
                         ::testing::Values(Picture{"square_rgb", 64, 64, 3}, Picture{"tall_rgb", 16, 64, 3},
                                           Picture{"wide_gray", 32, 4, 1}, Picture{"column_rgb", 1, 16, 3},
                                           Picture{"odd_rgb", 100, 75, 3}, Picture{"three_sides", 48, 12, 1},
                                           Picture{"odd_gray", 33, 17, 1}),
                         [](const ::testing::TestParamInfo<Picture>& info) { return info.param.name; });

}  // namespace
