#include "gpu/textureloader.h"

#include "assets/assetfile.h"
#include "assets/gfx.h"
#include "assets/jpegreader.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <utility>

namespace {

constexpr GLint kFourComponents = 4;  // the internal format the textures are built with

// Uploads the picture as a new mipmapped texture, left bound; returns its
// name. GLU takes the rows as decoded, grey or R, G, B and packed: the
// texture still has four components with alpha at 255 (grey in all three
// colours), and GLU's rescaling and mipmapping only work on the bytes decoded.
GLuint buildTexture(const tImageJPG& picture)
{
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = picture.rowBytes == picture.width ? GL_LUMINANCE : GL_RGB;
    gluBuild2DMipmaps(GL_TEXTURE_2D, kFourComponents, picture.width, picture.height, format, GL_UNSIGNED_BYTE,
                      picture.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return id;
}

// The driver's limit does not change while the program runs: asked once.
GLint maxTextureSide()
{
    static const GLint side = [] {
        GLint value = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
        return value;
    }();
    return side;
}

}  // namespace

TextureLoad loadTexture(const char* path)
{
    TextureReading reading = readTexture(path);
    for (const Message& message : reading.messages)
        reportMessage(message);
    if (reading.undecodable)
        return TextureLoad::Undecodable;
    if (!reading.record)
        return TextureLoad::Skipped;
    reading.record->next = std::move(gfx.textures);
    gfx.textures = std::move(reading.record);
    glBindTexture(GL_TEXTURE_2D, 0);
    return TextureLoad::Loaded;
}

TextureReading readTexture(const char* path)
{
    std::vector<Message> unopened;
    File file = openAsset(path, unopened);
    if (!file)
        return {nullptr, false, std::move(unopened)};
    JpegReading reading = readJpeg(file.get(), path, maxTextureSide());
    file.reset();
    if (!reading.picture)
        return {nullptr, reading.undecodable, std::move(reading.messages)};
    const tImageJPG& picture = *reading.picture;

    auto record = std::make_unique<STextures>();
    record->name = nameInData(path);
    record->width = static_cast<int16_t>(picture.pictureWidth);
    record->height = static_cast<int16_t>(picture.pictureHeight);
    record->textureId = buildTexture(picture);
    return {std::move(record), false, std::move(reading.messages)};
}
