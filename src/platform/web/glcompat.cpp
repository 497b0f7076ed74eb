/*
 * Stands between the engine's GL calls and the browser's GL emulation: a call is passed on,
 * answered from a shadow copy of the state, rewritten or dropped. The setters write `shadow` along
 * with the emulation, and the attribute stacks, the line drawing and the immediate mode read it
 * back. Between vxBegin and vxEnd a vertex either goes straight to the emulation or, in wire
 * frame, is collected and drawn as lines at the end. Client-array lines wider than one pixel join
 * that same line path.
 */
#include "platform/web/glcompat.h"

#include "platform/mipmaps.h"
#include "platform/web/widelines.h"

#include <array>
#include <cstdint>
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

namespace {

// The arguments of a gl*Pointer call, starting at GL's initial values. The address alone is kept,
// so the engine's array must outlive the draw.
struct ArrayPointer {
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const GLvoid* pointer = nullptr;
};

// GL's initial current values: opaque white, a normal along +z, texture coordinates at the origin.
struct CurrentBits {
    std::array<GLfloat, 4> color{1, 1, 1, 1};
    std::array<GLfloat, 3> normal{0, 0, 1};
    std::array<GLfloat, 2> texCoord{0, 0};
};

struct ColorBufferBits {
    bool blend = false;
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ZERO;
};

// The mask is stored with the values because it is vxPopAttrib that decides by it what to put
// back.
struct SavedAttrib {
    GLbitfield mask;
    CurrentBits current;
    ColorBufferBits colorBuffer;
};

struct ClientArrays {
    bool vertex = false;
    bool color = false;
    bool texCoord = false;
    bool normal = false;
};

// The state that the emulation does not keep, or keeps but cannot give back.
struct Shadow {
    CurrentBits current;
    ColorBufferBits colorBuffer;
    ClientArrays arrays;
    ArrayPointer vertexPointer;
    ArrayPointer colorPointer;
    GLenum matrixMode = GL_MODELVIEW;
    std::array<bool, 2> sphereMap{false, false};  // S and T generate by sphere map
    std::array<bool, 2> texGen{false, false};     // S and T generation enabled
    bool wireframe = false;
    bool texture2D = false;
    bool lineSmooth = false;
    GLfloat lineWidth = 1;
    std::vector<SavedAttrib> attribs;
    std::vector<ClientArrays> clientAttribs;
    // Between glBegin and glEnd.
    GLenum primitive = GL_POINTS;
    bool collecting = false;  // wire frame: the corners wait for glEnd
    bool drawing = false;     // the emulation's own glBegin is open
    // The emulation takes a normal or texture coordinate only inside
    // glBegin and glEnd, and only with a vertex: they go with each vertex.
    bool normalGiven = false;
    bool texCoordGiven = false;
    std::vector<LineCorner> corners;
    std::array<GLfloat, 16> modelview{};
};

// One record for the one GL context; its defaults are GL's own initial state, so it is right
// before the first call.
Shadow shadow;

// Both coordinates must be enabled and in sphere-map mode; S alone leaves the given texture
// coordinates in use.
bool generatesSphereMap()
{
    return shadow.texGen[0] && shadow.texGen[1] && shadow.sphereMap[0] && shadow.sphereMap[1];
}

// Switches an array in the shadow and the emulation together, so that the two agree. An array the
// shadow does not know still reaches the emulation.
void setArray(GLenum array, bool on)
{
    switch (array) {
    case GL_VERTEX_ARRAY: shadow.arrays.vertex = on; break;
    case GL_COLOR_ARRAY: shadow.arrays.color = on; break;
    case GL_TEXTURE_COORD_ARRAY: shadow.arrays.texCoord = on; break;
    case GL_NORMAL_ARRAY: shadow.arrays.normal = on; break;
    default: break;
    }
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

// The edges of the collected triangles or quads, as lines.
std::vector<LineCorner> outlines(const std::vector<LineCorner>& corners, GLenum primitive)
{
    // With quads, five collected corners give one outline: the loop stops when fewer than four are
    // left, and the fifth is dropped, as GL drops an incomplete primitive.
    const std::size_t sides = primitive == GL_QUADS ? 4 : 3;
    std::vector<LineCorner> lines;
    for (std::size_t first = 0; first + sides <= corners.size(); first += sides)
        for (std::size_t k = 0; k < sides; ++k) {
            lines.push_back(corners[first + k]);
            // The modulo closes the outline: in a quad, k = 3 joins corner 3 to corner 0.
            lines.push_back(corners[first + (k + 1) % sides]);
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
        // Without a colour array every corner takes the current colour, as in GL.
        corner.color = shadow.current.color;
        for (int c = 0; c < shadow.vertexPointer.size && c < 4; ++c)
            corner.position[c] = readFloat(shadow.vertexPointer, i, c);
        // Positions of two or three components get w = 1, as in GL; with w = 0 the matrices'
        // translation would have no effect.
        if (shadow.vertexPointer.size < 4)
            corner.position[3] = 1;
        if (shadow.arrays.color)
            for (int c = 0; c < shadow.colorPointer.size && c < 4; ++c)
                corner.color[c] = readFloat(shadow.colorPointer, i, c);
        corners.push_back(corner);
    }
    return corners;
}

// Takes corners in pairs, one line each. The matrix mode goes along because the wide lines load
// matrices of their own and must set the engine's mode again afterwards.
void drawLines(const std::vector<LineCorner>& corners)
{
    const ClientArrays before = shadow.arrays;
    drawWideLines(corners, shadow.lineWidth, {shadow.lineSmooth, shadow.texture2D, shadow.matrixMode});
    // The wide lines brought their own arrays; the engine's come back.
    setArray(GL_VERTEX_ARRAY, before.vertex);
    setArray(GL_COLOR_ARRAY, before.color);
    setArray(GL_TEXTURE_COORD_ARRAY, before.texCoord);
    if (before.vertex)
        glVertexPointer(shadow.vertexPointer.size, shadow.vertexPointer.type, shadow.vertexPointer.stride,
                        shadow.vertexPointer.pointer);
    if (before.color)
        glColorPointer(shadow.colorPointer.size, shadow.colorPointer.type, shadow.colorPointer.stride,
                       shadow.colorPointer.pointer);
    // Drawing with a colour array leaves GL's current colour undefined, so the engine's is sent
    // again.
    glColor4f(shadow.current.color[0], shadow.current.color[1], shadow.current.color[2], shadow.current.color[3]);
}

// Caps that WebGL does not know are kept here and never reach it.
bool keptHere(GLenum cap, bool on)
{
    // True means the cap is dealt with and the caller must not pass it on; false sends it to the
    // emulation, even when it was also noted here.
    switch (cap) {
    case GL_TEXTURE_GEN_S: shadow.texGen[0] = on; return true;
    case GL_TEXTURE_GEN_T: shadow.texGen[1] = on; return true;
    case GL_LINE_SMOOTH: shadow.lineSmooth = on; return true;
    case GL_LIGHTING:
    case GL_LIGHT0: case GL_LIGHT1: case GL_LIGHT2: case GL_LIGHT3:
    case GL_LIGHT4: case GL_LIGHT5: case GL_LIGHT6: case GL_LIGHT7:
        return true;
    // Blending and 2D texturing are real to the emulation; the notes serve the attribute stack and
    // the choice of how wide lines are drawn.
    case GL_BLEND: shadow.colorBuffer.blend = on; return false;
    case GL_TEXTURE_2D: shadow.texture2D = on; return false;
    default: return false;
    }
}

}  // namespace

void vxEnable(GLenum cap)
{
    if (!keptHere(cap, true))
        glEnable(cap);
}

void vxDisable(GLenum cap)
{
    if (!keptHere(cap, false))
        glDisable(cap);
}

// Line smoothing is all the engine hints at, and WebGL has none.
void vxHint(GLenum, GLenum) {}

void vxMatrixMode(GLenum mode)
{
    shadow.matrixMode = mode;
    glMatrixMode(mode);
}

void vxGetIntegerv(GLenum name, GLint* values)
{
    // Answered from the shadow, which vxMatrixMode keeps current; other queries go through.
    if (name == GL_MATRIX_MODE)
        values[0] = static_cast<GLint>(shadow.matrixMode);
    else
        glGetIntegerv(name, values);
}

void vxBlendFunc(GLenum source, GLenum destination)
{
    shadow.colorBuffer.blendSource = source;
    shadow.colorBuffer.blendDestination = destination;
    glBlendFunc(source, destination);
}

void vxPushAttrib(GLbitfield mask)
{
    // Both groups are saved whatever the mask holds; the mask counts only at the pop.
    shadow.attribs.push_back({mask, shadow.current, shadow.colorBuffer});
}

void vxPopAttrib()
{
    // A pop without a push is ignored; back() on an empty vector would be undefined.
    if (shadow.attribs.empty())
        return;
    const SavedAttrib saved = shadow.attribs.back();
    shadow.attribs.pop_back();
    if (saved.mask & GL_CURRENT_BIT) {
        const CurrentBits& c = saved.current;
        // The colour goes through vxColor4f to reach the emulation as well; the normal and texture
        // coordinate are restored in the shadow, from which vxVertex3f reads them.
        vxColor4f(c.color[0], c.color[1], c.color[2], c.color[3]);
        shadow.current.normal = c.normal;
        shadow.current.texCoord = c.texCoord;
    }
    if (saved.mask & GL_COLOR_BUFFER_BIT) {
        vxBlendFunc(saved.colorBuffer.blendSource, saved.colorBuffer.blendDestination);
        if (saved.colorBuffer.blend)
            vxEnable(GL_BLEND);
        else
            vxDisable(GL_BLEND);
    }
}

// Saves which arrays are switched on, whatever the mask.
void vxPushClientAttrib(GLbitfield)
{
    shadow.clientAttribs.push_back(shadow.arrays);
}

void vxPopClientAttrib()
{
    if (shadow.clientAttribs.empty())
        return;
    const ClientArrays saved = shadow.clientAttribs.back();
    shadow.clientAttribs.pop_back();
    // setArray writes the shadow and the emulation, so a later push saves what is really switched
    // on.
    setArray(GL_VERTEX_ARRAY, saved.vertex);
    setArray(GL_COLOR_ARRAY, saved.color);
    setArray(GL_TEXTURE_COORD_ARRAY, saved.texCoord);
    setArray(GL_NORMAL_ARRAY, saved.normal);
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
    // readFloat takes the bytes as floats, so any other type goes to the emulation's own drawing.
    const bool floats = shadow.vertexPointer.type == GL_FLOAT && shadow.colorPointer.type == GL_FLOAT;
    if (mode == GL_LINES && shadow.lineWidth > 1 && shadow.arrays.vertex && floats)
        drawLines(arrayCorners(first, count));
    else
        glDrawArrays(mode, first, count);
}

void vxTexGeni(GLenum coord, GLenum name, GLint param)
{
    // Only the generation mode is noted; a mode other than sphere map clears the flag for that
    // coordinate.
    if (name != GL_TEXTURE_GEN_MODE)
        return;
    const bool sphere = param == GL_SPHERE_MAP;
    if (coord == GL_S)
        shadow.sphereMap[0] = sphere;
    else if (coord == GL_T)
        shadow.sphereMap[1] = sphere;
}

void vxPolygonMode(GLenum, GLenum mode)
{
    // The face is ignored, so the mode holds for both sides. It takes effect at the next vxBegin,
    // where collecting is decided.
    shadow.wireframe = mode == GL_LINE;
}

void vxLineWidth(GLfloat width)
{
    // Kept for drawLines and vxDrawArrays, and not sent to the emulation.
    shadow.lineWidth = width;
}

// Lighting never reaches a drawn pixel in the engine; its set-up is kept out
// of the emulation, which has no such lights.
void vxLightfv(GLenum, GLenum, const GLfloat*) {}

void vxBegin(GLenum mode)
{
    shadow.primitive = mode;
    // Only separate triangles and quads become wire frames; strips, fans and lines are drawn as
    // they come, since outlines() cuts the corners into groups of three or four.
    shadow.collecting = shadow.wireframe && (mode == GL_TRIANGLES || mode == GL_QUADS);
    shadow.corners.clear();
    shadow.normalGiven = false;
    shadow.texCoordGiven = false;
    // Read once for the whole primitive, as GL allows no matrix change before glEnd.
    if (generatesSphereMap())
        glGetFloatv(GL_MODELVIEW_MATRIX, shadow.modelview.data());
    // Exactly one of the two is set: while corners are collected no glBegin is open in the
    // emulation, which leaves vxEnd free to draw with arrays.
    shadow.drawing = !shadow.collecting;
    if (shadow.drawing)
        glBegin(mode);
}

void vxEnd()
{
    if (shadow.drawing) {
        shadow.drawing = false;
        glEnd();
        return;
    }
    shadow.collecting = false;
    // The outlines are drawn at the current line width, even when it is 1.
    drawLines(outlines(shadow.corners, shadow.primitive));
}

void vxColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    // The shadow's copy colours the collected corners and the array lines, and is what
    // vxPushAttrib saves.
    shadow.current.color = {red, green, blue, alpha};
    glColor4f(red, green, blue, alpha);
}

void vxNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    shadow.current.normal = {x, y, z};
    // From here until the next vxBegin, each vertex passed on carries a normal.
    shadow.normalGiven = true;
}

void vxTexCoord2f(GLfloat s, GLfloat t)
{
    shadow.current.texCoord = {s, t};
    shadow.texCoordGiven = true;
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
    // A generated sphere-map coordinate takes the place of the one the engine gave, as texture
    // generation does in GL.
    std::array<GLfloat, 2> texCoord = shadow.current.texCoord;
    if (generatesSphereMap())
        texCoord = sphereMapCoordinates(shadow.modelview, {x, y, z}, shadow.current.normal);
    if (shadow.collecting) {
        LineCorner corner;
        corner.position = {x, y, z, 1};
        corner.color = shadow.current.color;
        corner.texCoord = texCoord;
        shadow.corners.push_back(corner);
        // Nothing goes to the emulation yet: the corner holds position, colour and texture
        // coordinate until vxEnd.
        return;
    }
    // A vertex outside vxBegin and vxEnd is dropped.
    if (!shadow.drawing)
        return;
    if (shadow.normalGiven)
        glNormal3f(shadow.current.normal[0], shadow.current.normal[1], shadow.current.normal[2]);
    // Sent before glVertex3f, because the vertex call takes up the values set so far.
    if (shadow.texCoordGiven || generatesSphereMap())
        glTexCoord2f(texCoord[0], texCoord[1]);
    glVertex3f(x, y, z);
}

GLint vxBuild2DMipmaps(GLenum target, GLint, GLsizei width, GLsizei height, GLenum format, GLenum type,
                       const void* pixels)
{
    // Returns an error and uploads nothing for other than byte images in these three formats.
    if (type != GL_UNSIGNED_BYTE || (format != GL_RGB && format != GL_LUMINANCE && format != GL_RGBA))
        return GL_INVALID_ENUM;
    GLint alignment = 4;
    // The alignment tells buildMipmaps how the source rows are padded.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    const int components = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 1;
    const std::vector<MipLevel> levels =
        buildMipmaps(static_cast<const unsigned char*>(pixels), width, height, components, alignment);
    // Levels are numbered from 0 in the order buildMipmaps returns them, and are uploaded as RGBA
    // whatever the source format was.
    GLint level = 0;
    for (const MipLevel& image : levels)
        glTexImage2D(target, level++, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
    // Zero is GLU's code for success.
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
