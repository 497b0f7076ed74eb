#include "platform/web/glcompat.h"

#include "base/report.h"
#include "platform/glstate.h"
#include "platform/mipmaps.h"
#include "platform/spheremap.h"
#include "platform/web/widelines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

// This file calls the emulation's own functions: the renames stop here.
#undef glEnable
#undef glDisable
#undef glGetIntegerv
#undef glBlendFunc
#undef glEnableClientState
#undef glDisableClientState
#undef glVertexPointer
#undef glColorPointer
#undef glDrawArrays
#undef glBegin
#undef glEnd
#undef glColor4f
#undef glNormal3f
#undef glTexCoord2f
#undef glVertex3f
#undef glMatrixMode
#undef glReadPixels
#undef glBindTexture
#undef glDeleteTextures
#undef glPixelStorei

namespace {

// The arguments of a gl*Pointer call, starting at GL's initial values. The address alone is kept,
// so the engine's array must outlive the draw.
struct ArrayPointer {
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const GLvoid* pointer = nullptr;
};

// A vertex between glBegin and glEnd, with what goes with it.
struct BlockVertex {
    LineCorner corner;
    std::array<GLfloat, 3> normal;
};

// The state the emulation does not keep, or keeps but cannot give back, and
// the vertices of the glBegin block being drawn.
struct Shadow {
    GlState gl;
    ArrayPointer vertexPointer;
    ArrayPointer colorPointer;
    AttribStacks stacks;
    // The emulation wants the same attributes with every vertex of a block,
    // so a block is drawn at glEnd, each vertex with all that any was given.
    bool inBlock = false;
    GLenum primitive = GL_POINTS;
    bool colorGiven = false;
    bool normalGiven = false;
    bool texCoordGiven = false;
    std::vector<BlockVertex> block;
    std::array<GLfloat, 16> modelview{};
    std::set<GLuint> pictures;  // textures whose levels are all uploaded
};

// One record for the one GL context; its defaults are GL's own initial state, so it is right
// before the first call.
Shadow shadow;

// Whether what is drawn now takes its colours from a picture. The desktop's
// GL draws with a texture that holds none (no name bound, or a name never
// uploaded) as if texturing were off; WebGL samples black from it.
bool texturing()
{
    return shadow.gl.isEnabled(GL_TEXTURE_2D) && shadow.pictures.count(shadow.gl.texture2D) > 0;
}

// Texturing off in the emulation while a draw without a picture goes on.
class DrawnAsTheDesktopTextures {
public:
    DrawnAsTheDesktopTextures() : off_(shadow.gl.isEnabled(GL_TEXTURE_2D) && !texturing())
    {
        if (off_)
            glDisable(GL_TEXTURE_2D);
    }
    ~DrawnAsTheDesktopTextures()
    {
        if (off_)
            glEnable(GL_TEXTURE_2D);
    }
    DrawnAsTheDesktopTextures(const DrawnAsTheDesktopTextures&) = delete;
    DrawnAsTheDesktopTextures& operator=(const DrawnAsTheDesktopTextures&) = delete;

private:
    bool off_;
};

// What the stand-ins cannot do is said once, by name.
void reportUnsupported(const std::string& call)
{
    static std::set<std::string> said;
    if (said.insert(call).second)
        reportWarning("", call + " is not supported in the browser");
}

// The names of the enums the stand-ins may refuse, for their messages.
std::string enumName(GLenum value)
{
    static const std::map<GLenum, const char*> kNames = {
        {GL_S, "GL_S"}, {GL_T, "GL_T"}, {GL_R, "GL_R"}, {GL_Q, "GL_Q"},
        {GL_TEXTURE_GEN_MODE, "GL_TEXTURE_GEN_MODE"}, {GL_OBJECT_LINEAR, "GL_OBJECT_LINEAR"},
        {GL_EYE_LINEAR, "GL_EYE_LINEAR"}, {GL_SPHERE_MAP, "GL_SPHERE_MAP"},
        {GL_FRONT, "GL_FRONT"}, {GL_BACK, "GL_BACK"}, {GL_FRONT_AND_BACK, "GL_FRONT_AND_BACK"},
        {GL_POINT, "GL_POINT"}, {GL_LINE, "GL_LINE"}, {GL_FILL, "GL_FILL"},
        {GL_PERSPECTIVE_CORRECTION_HINT, "GL_PERSPECTIVE_CORRECTION_HINT"},
        {GL_POINT_SMOOTH_HINT, "GL_POINT_SMOOTH_HINT"}, {GL_POLYGON_SMOOTH_HINT, "GL_POLYGON_SMOOTH_HINT"},
        {GL_FOG_HINT, "GL_FOG_HINT"},
    };
    const auto found = kNames.find(value);
    if (found != kNames.end())
        return found->second;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", value);
    return hex;
}

void setArray(GLenum array, bool on)
{
    shadow.gl.setArray(array, on);
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

// The edges of the collected triangles or quads, as lines.
std::vector<LineCorner> outlines(const std::vector<BlockVertex>& vertices, GLenum primitive)
{
    const std::size_t sides = primitive == GL_QUADS ? 4 : 3;
    std::vector<LineCorner> lines;
    for (std::size_t first = 0; first + sides <= vertices.size(); first += sides)
        for (std::size_t k = 0; k < sides; ++k) {
            lines.push_back(vertices[first + k].corner);
            lines.push_back(vertices[first + (k + 1) % sides].corner);
        }
    return lines;
}

// Reads one component from client memory. The array must hold floats, which vxDrawArrays checks
// before it comes here.
float readFloat(const ArrayPointer& array, GLsizei index, int component)
{
    // Stride 0 means tightly packed: with size 3 an element takes 12 bytes, so index 2 starts at
    // byte 24.
    const GLsizei stride = array.stride != 0 ? array.stride : array.size * static_cast<GLsizei>(sizeof(GLfloat));
    const auto* bytes = static_cast<const unsigned char*>(array.pointer) + index * stride;
    return reinterpret_cast<const GLfloat*>(bytes)[component];
}

// The corners of client-array lines, for the emulation's one-pixel lines to
// be replaced.
std::vector<LineCorner> arrayCorners(GLint first, GLsizei count)
{
    std::vector<LineCorner> corners;
    for (GLsizei i = first; i < first + count; ++i) {
        LineCorner corner;
        corner.color = shadow.gl.color;
        for (int c = 0; c < shadow.vertexPointer.size && c < 4; ++c)
            corner.position[c] = readFloat(shadow.vertexPointer, i, c);
        if (shadow.vertexPointer.size < 4)
            corner.position[3] = 1;
        if (shadow.gl.isArrayEnabled(GL_COLOR_ARRAY))
            for (int c = 0; c < shadow.colorPointer.size && c < 4; ++c)
                corner.color[c] = readFloat(shadow.colorPointer, i, c);
        corners.push_back(corner);
    }
    return corners;
}

void drawLines(const std::vector<LineCorner>& corners)
{
    const GlState before = shadow.gl;
    {
        const DrawnAsTheDesktopTextures textures;
        drawWideLines(corners, before.lineWidth, {before.isEnabled(GL_LINE_SMOOTH), texturing(), before.matrixMode});
    }
    // The wide lines brought their own arrays; the engine's come back.
    for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY})
        setArray(array, before.isArrayEnabled(array));
    if (before.isArrayEnabled(GL_VERTEX_ARRAY))
        glVertexPointer(shadow.vertexPointer.size, shadow.vertexPointer.type, shadow.vertexPointer.stride,
                        shadow.vertexPointer.pointer);
    if (before.isArrayEnabled(GL_COLOR_ARRAY))
        glColorPointer(shadow.colorPointer.size, shadow.colorPointer.type, shadow.colorPointer.stride,
                       shadow.colorPointer.pointer);
    glColor4f(before.color[0], before.color[1], before.color[2], before.color[3]);
}

// Caps that WebGL does not know are kept here and never reach it.
bool keptHere(GLenum cap)
{
    switch (cap) {
    case GL_TEXTURE_GEN_S: case GL_TEXTURE_GEN_T: case GL_TEXTURE_GEN_R: case GL_TEXTURE_GEN_Q:
    case GL_LINE_SMOOTH:
    case GL_LIGHTING:
    case GL_LIGHT0: case GL_LIGHT1: case GL_LIGHT2: case GL_LIGHT3:
    case GL_LIGHT4: case GL_LIGHT5: case GL_LIGHT6: case GL_LIGHT7:
        return true;
    default:
        return false;
    }
}

void setCap(GLenum cap, bool on)
{
    shadow.gl.enable(cap, on);
    if (keptHere(cap))
        return;
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// Moves the GL from the state it is in to `to`, call by call.
void restore(const GlState& to)
{
    const GlState from = shadow.gl;
    std::map<GLenum, bool> caps = from.enabled;
    caps.insert(to.enabled.begin(), to.enabled.end());
    for (const auto& entry : caps)
        if (from.isEnabled(entry.first) != to.isEnabled(entry.first))
            setCap(entry.first, to.isEnabled(entry.first));
    if (from.blendSource != to.blendSource || from.blendDestination != to.blendDestination)
        vxBlendFunc(to.blendSource, to.blendDestination);
    if (from.texture2D != to.texture2D)
        vxBindTexture(GL_TEXTURE_2D, to.texture2D);
    if (from.color != to.color)
        vxColor4f(to.color[0], to.color[1], to.color[2], to.color[3]);
    if (from.matrixMode != to.matrixMode)
        vxMatrixMode(to.matrixMode);
    std::map<GLenum, bool> arrays = from.arrays;
    arrays.insert(to.arrays.begin(), to.arrays.end());
    for (const auto& entry : arrays)
        if (from.isArrayEnabled(entry.first) != to.isArrayEnabled(entry.first))
            setArray(entry.first, to.isArrayEnabled(entry.first));
    if (from.packAlignment != to.packAlignment)
        vxPixelStorei(GL_PACK_ALIGNMENT, to.packAlignment);
    if (from.unpackAlignment != to.unpackAlignment)
        vxPixelStorei(GL_UNPACK_ALIGNMENT, to.unpackAlignment);
    // The rest never reaches the emulation.
    shadow.gl = to;
}

// A colour for a vertex of a block: the emulation keeps it as bytes,
// truncated, so it is given as the middle of the byte that the desktop's GL
// rounds it to.
GLfloat vertexColor(GLfloat c)
{
    return (std::round(std::clamp(c, 0.0f, 1.0f) * 255) + 0.5f) / 255;
}

void drawBlock()
{
    const DrawnAsTheDesktopTextures textures;
    const bool texCoords = shadow.texCoordGiven || shadow.gl.generatesSphereMap();
    glBegin(shadow.primitive);
    for (const BlockVertex& v : shadow.block) {
        const LineCorner& c = v.corner;
        if (shadow.colorGiven)
            glColor4f(vertexColor(c.color[0]), vertexColor(c.color[1]), vertexColor(c.color[2]),
                      vertexColor(c.color[3]));
        if (shadow.normalGiven)
            glNormal3f(v.normal[0], v.normal[1], v.normal[2]);
        if (texCoords)
            glTexCoord2f(c.texCoord[0], c.texCoord[1]);
        glVertex3f(c.position[0], c.position[1], c.position[2]);
    }
    glEnd();
}

}  // namespace

void vxEnable(GLenum cap)
{
    setCap(cap, true);
}

void vxDisable(GLenum cap)
{
    setCap(cap, false);
}

// Line smoothing is all the engine hints at, and WebGL has none.
void vxHint(GLenum target, GLenum mode)
{
    if (target == GL_LINE_SMOOTH_HINT)
        shadow.gl.lineSmoothHint = mode;
    else
        reportUnsupported("glHint(" + enumName(target) + ")");
}

void vxMatrixMode(GLenum mode)
{
    shadow.gl.matrixMode = mode;
    glMatrixMode(mode);
}

void vxGetIntegerv(GLenum name, GLint* values)
{
    if (name == GL_MATRIX_MODE)
        values[0] = static_cast<GLint>(shadow.gl.matrixMode);
    else
        glGetIntegerv(name, values);
}

void vxBlendFunc(GLenum source, GLenum destination)
{
    shadow.gl.blendFunc(source, destination);
    glBlendFunc(source, destination);
}

void vxBindTexture(GLenum target, GLuint texture)
{
    shadow.gl.bindTexture(target, texture);
    glBindTexture(target, texture);
}

void vxDeleteTextures(GLsizei count, const GLuint* textures)
{
    for (GLsizei i = 0; i < count; ++i) {
        shadow.pictures.erase(textures[i]);
        shadow.gl.deleteTexture(textures[i]);
    }
    glDeleteTextures(count, textures);
}

void vxPixelStorei(GLenum name, GLint value)
{
    shadow.gl.pixelStore(name, value);
    glPixelStorei(name, value);
}

void vxPushAttrib(GLbitfield mask)
{
    if (const auto unknown = unknownAttribBits(mask))
        reportUnsupported("glPushAttrib(" + *unknown + ")");
    shadow.stacks.push(mask, shadow.gl);
}

void vxPopAttrib()
{
    if (const auto popped = shadow.stacks.pop(shadow.gl))
        restore(*popped);
}

void vxPushClientAttrib(GLbitfield mask)
{
    if (const auto unknown = unknownClientAttribBits(mask))
        reportUnsupported("glPushClientAttrib(" + *unknown + ")");
    shadow.stacks.pushClient(mask, shadow.gl);
}

void vxPopClientAttrib()
{
    if (const auto popped = shadow.stacks.popClient(shadow.gl))
        restore(*popped);
}

void vxEnableClientState(GLenum array)
{
    setArray(array, true);
}

void vxDisableClientState(GLenum array)
{
    setArray(array, false);
}

void vxVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    // Remembered because arrayCorners reads the vertices from it and drawLines sets it again after
    // the wide lines.
    shadow.vertexPointer = {size, type, stride, pointer};
    glVertexPointer(size, type, stride, pointer);
}

void vxColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    shadow.colorPointer = {size, type, stride, pointer};
    glColorPointer(size, type, stride, pointer);
}

void vxDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    const bool floats = shadow.vertexPointer.type == GL_FLOAT && shadow.colorPointer.type == GL_FLOAT;
    if (mode == GL_LINES && shadow.gl.lineWidth > 1 && shadow.gl.isArrayEnabled(GL_VERTEX_ARRAY) && floats) {
        drawLines(arrayCorners(first, count));
        return;
    }
    const DrawnAsTheDesktopTextures textures;
    glDrawArrays(mode, first, count);
}

// Only the sphere map is generated, for s and t.
void vxTexGeni(GLenum coord, GLenum name, GLint param)
{
    const bool known = name == GL_TEXTURE_GEN_MODE && (coord == GL_S || coord == GL_T) && param == GL_SPHERE_MAP;
    if (!known) {
        reportUnsupported("glTexGeni(" + enumName(coord) + ", " + enumName(name) + ", " +
                          enumName(static_cast<GLenum>(param)) + ")");
        return;
    }
    shadow.gl.setTexGenMode(coord, static_cast<GLenum>(param));
}

// Filled or outlined, both faces alike.
void vxPolygonMode(GLenum face, GLenum mode)
{
    if (face != GL_FRONT_AND_BACK || (mode != GL_FILL && mode != GL_LINE)) {
        reportUnsupported("glPolygonMode(" + enumName(face) + ", " + enumName(mode) + ")");
        return;
    }
    shadow.gl.setPolygonMode(face, mode);
}

void vxLineWidth(GLfloat width)
{
    shadow.gl.lineWidth = width;
}

// Lighting never reaches a drawn pixel in the engine; its set-up is kept out
// of the emulation, which has no such lights.
void vxLightfv(GLenum, GLenum, const GLfloat*) {}

void vxBegin(GLenum mode)
{
    shadow.inBlock = true;
    shadow.primitive = mode;
    shadow.block.clear();
    shadow.colorGiven = false;
    shadow.normalGiven = false;
    shadow.texCoordGiven = false;
    if (shadow.gl.generatesSphereMap())
        glGetFloatv(GL_MODELVIEW_MATRIX, shadow.modelview.data());
}

void vxEnd()
{
    shadow.inBlock = false;
    const bool polygons = shadow.primitive == GL_TRIANGLES || shadow.primitive == GL_QUADS;
    if (shadow.gl.wireframe() && polygons)
        drawLines(outlines(shadow.block, shadow.primitive));
    else
        drawBlock();
    // The block's last colour is the current one from now on.
    if (shadow.colorGiven)
        glColor4f(shadow.gl.color[0], shadow.gl.color[1], shadow.gl.color[2], shadow.gl.color[3]);
}

void vxColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    shadow.gl.color = {red, green, blue, alpha};
    if (shadow.inBlock)
        shadow.colorGiven = true;
    else
        glColor4f(red, green, blue, alpha);
}

void vxNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    shadow.gl.normal = {x, y, z};
    shadow.normalGiven = shadow.normalGiven || shadow.inBlock;
}

void vxTexCoord2f(GLfloat s, GLfloat t)
{
    shadow.gl.texCoord = {s, t};
    shadow.texCoordGiven = shadow.texCoordGiven || shadow.inBlock;
}

// A 2D texture reads s and t alone.
void vxTexCoord3f(GLfloat s, GLfloat t, GLfloat)
{
    vxTexCoord2f(s, t);
}

void vxVertex2f(GLfloat x, GLfloat y)
{
    vxVertex3f(x, y, 0);
}

void vxVertex2d(GLdouble x, GLdouble y)
{
    vxVertex3f(static_cast<GLfloat>(x), static_cast<GLfloat>(y), 0);
}

void vxVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    if (!shadow.inBlock)
        return;
    BlockVertex vertex;
    vertex.corner.position = {x, y, z, 1};
    vertex.corner.color = shadow.gl.color;
    vertex.corner.texCoord = shadow.gl.generatesSphereMap()
                                 ? sphereMapCoordinates(shadow.modelview, {x, y, z}, shadow.gl.normal)
                                 : shadow.gl.texCoord;
    vertex.normal = shadow.gl.normal;
    shadow.block.push_back(vertex);
}

GLint vxBuild2DMipmaps(GLenum target, GLint, GLsizei width, GLsizei height, GLenum format, GLenum type,
                       const void* pixels)
{
    if (type != GL_UNSIGNED_BYTE || (format != GL_RGB && format != GL_LUMINANCE && format != GL_RGBA))
        return GL_INVALID_ENUM;
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    const int components = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 1;
    const std::vector<MipLevel> levels =
        buildMipmaps(static_cast<const unsigned char*>(pixels), width, height, components, alignment);
    GLint level = 0;
    for (const MipLevel& image : levels)
        glTexImage2D(target, level++, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
    if (target == GL_TEXTURE_2D && !levels.empty())
        shadow.pictures.insert(shadow.gl.texture2D);
    return 0;
}

// WebGL reads bytes only as RGBA: RGB rows are packed from them, at the pack
// alignment the caller set.
void vxReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels)
{
    if (format != GL_RGB || type != GL_UNSIGNED_BYTE) {
        glReadPixels(x, y, width, height, format, type, pixels);
        return;
    }
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Rounds a row up to the alignment: width 5 is 15 bytes, at alignment 4 (15 + 3) / 4 * 4 = 16.
    // The caller's buffer needs that much for each row, and the padding bytes are left untouched.
    const size_t stride = (static_cast<size_t>(width) * 3 + alignment - 1) / alignment * alignment;
    auto* rgb = static_cast<uint8_t*>(pixels);
    for (GLsizei row = 0; row < height; ++row)
        for (GLsizei column = 0; column < width; ++column)
            for (int c = 0; c < 3; ++c)
                rgb[row * stride + column * 3 + c] = rgba[(static_cast<size_t>(row) * width + column) * 4 + c];
}
