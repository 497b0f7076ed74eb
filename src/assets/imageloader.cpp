/*
 * Turns JPEG files into mipmapped OpenGL textures and answers lookups about them. loadTexture
 * decodes a file, expands it to RGBA, uploads it and pushes a record on the front of gfx.textures;
 * a file that does not open or is refused adds none. Callers get a position from getTextureNum and
 * pass it to getTexture. Loading needs a current OpenGL context.
 */
#include "assets/imageloader.h"

#include "assets/assetfile.h"
#include "assets/gfx.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

constexpr int kRgbaComponents = 4;
constexpr GLint kFourComponents = 4;  // the internal format the textures are built with

std::vector<unsigned char> expandToRgba(const tImageJPG& picture)
{
    // Widened before multiplying, as four bytes for each of 32767 x 32767 pixels would overflow an
    // int.
    const std::size_t pixelCount = static_cast<std::size_t>(picture.width) * picture.height;
    std::vector<unsigned char> rgba(pixelCount * kRgbaComponents);
    const unsigned char* in = picture.pixels.data();
    unsigned char* out = rgba.data();
    for (std::size_t i = 0; i < pixelCount; ++i, in += 3, out += kRgbaComponents) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 255;
    }
    return rgba;
}

// Uploads RGBA pixels as a new mipmapped texture, left bound; returns its name.
GLuint buildTexture(int width, int height, const std::vector<unsigned char>& rgba)
{
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // This filter samples mipmap levels, so the texture is incomplete until the call below has
    // built the full chain.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    gluBuild2DMipmaps(GL_TEXTURE_2D, kFourComponents, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return id;
}

const STextures* textureAt(int index)
{
    if (index < 0)
        return nullptr;
    const STextures* record = gfx.textures.get();
    for (int i = 0; record != nullptr && i < index; ++i)
        record = record->next.get();
    return record;
}

}  // namespace

void loadTexture(const char* path)
{
    std::string why;
    File file = openAssetFile(path, why);
    if (!file) {
        std::fprintf(stderr, "vormix: %s: cannot open: %s\n", path, why.c_str());
        return;
    }
    std::optional<tImageJPG> picture = readJpeg(file.get(), path);
    file.reset();
    if (!picture)
        return;
    // Copied out because the picture is freed before the upload, so its pixels do not add to GLU's
    // working memory.
    const int width = picture->width;
    const int height = picture->height;
    const std::vector<unsigned char> rgba = expandToRgba(*picture);
    picture.reset();

    auto record = std::make_unique<STextures>();
    record->name = nameInData(path);
    record->width = static_cast<int16_t>(width);
    record->height = static_cast<int16_t>(height);
    record->textureId = buildTexture(width, height, rgba);
    // The old head must move into the record first, or the next line would destroy the whole list.
    // Each load shifts older positions by one: after A then B, B is 0 and A is 1.
    record->next = std::move(gfx.textures);
    gfx.textures = std::move(record);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The search starts at the newest record, so a name loaded twice gives the later one.
int getTextureNum(const std::string& name)
{
    int index = 0;
    for (const STextures* record = gfx.textures.get(); record != nullptr; record = record->next.get(), ++index)
        if (record->name == name)
            return index;
    return -1;
}

// Positions that do not exist answer -1, as -1 itself does.
int getTexture(int index, int what)
{
    const STextures* record = textureAt(index);
    if (record == nullptr)
        return -1;
    switch (what) {
    case 0:
        return static_cast<int>(record->textureId);
    case 1:
        return record->width;
    case 2:
        return record->height;
    default:
        return -1;
    }
}
