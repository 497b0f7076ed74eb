/*
 * Builds small solid or four-colour textures and a ready-made image layer, draws a frame through
 * the global effect at a chosen show time, and compares colours with a little slack. Named
 * textures are also entered in the global gfx list. The texture and drawing helpers need a current
 * GL context.
 */
#include "frame_fixture.h"

#include "assets/gfx.h"
#include "timeline/effect.h"

#include <cstdlib>
#include <vector>

namespace {

GLuint uploadTexture(int width, int height, const std::vector<uint8_t>& pixels)
{
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // GL's default minifying filter expects mipmaps, and with only level 0 uploaded the texture
    // would be incomplete. Nearest sampling also keeps the quarters from blending into each other.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

}  // namespace

GLuint makeTexture(int width, int height, Rgba color)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), color.begin(), color.end());
    return uploadTexture(width, height, pixels);
}

// GL takes the first row as the one at texture coordinate t = 0, so quarters 0 and 1 lie there,
// left then right, and 2 and 3 lie at t = 1.
GLuint makeQuartersTexture(const std::array<Rgba, 4>& quarters)
{
    std::vector<uint8_t> pixels;
    for (const Rgba& color : quarters)
        pixels.insert(pixels.end(), color.begin(), color.end());
    return uploadTexture(2, 2, pixels);
}

GLuint makeNamedTexture(const std::string& name, int width, int height, Rgba color)
{
    auto record = std::make_unique<STextures>();
    record->name = name;
    record->width = static_cast<int16_t>(width);
    record->height = static_cast<int16_t>(height);
    record->textureId = makeTexture(width, height, color);
    // The new record takes over the old list and becomes its head, so a search from the head meets
    // it before an older one of the same name.
    record->next = std::move(gfx.textures);
    gfx.textures = std::move(record);
    return gfx.textures->textureId;
}

CScene imageLayer(GLuint texture, int width, int height)
{
    CScene s{};
    s.type = 1;
    s.track = 1;
    s.startTime = 0;
    s.duration = 10000;
    s.endTime = 10000;
    // Source alpha with one adds the layer to what is already drawn: at full alpha, 100 over 50
    // gives 150.
    s.blendSrc = GL_SRC_ALPHA;
    s.blendDst = GL_ONE;
    s.objectFrom = static_cast<int32_t>(texture);
    s.maskFrom = -1;
    s.width = width;
    s.height = height;
    return s;
}

void drawFrameAt(int32_t now)
{
    effect.DrawGLScene(now);
}

::testing::AssertionResult sameColor(const Rgba& got, const Rgba& want)
{
    // Alpha is left out, and each channel may be off by 2 for rounding: 130 passes for 128, 131
    // fails.
    for (int i = 0; i < 3; ++i) {
        if (std::abs(got[i] - want[i]) > 2)
            return ::testing::AssertionFailure()
                   << "got (" << int(got[0]) << ", " << int(got[1]) << ", " << int(got[2]) << "), want ("
                   << int(want[0]) << ", " << int(want[1]) << ", " << int(want[2]) << ")";
    }
    return ::testing::AssertionSuccess();
}
