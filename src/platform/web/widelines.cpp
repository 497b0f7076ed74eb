#include "platform/web/widelines.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kVerticesAtOnce = 6 * 1024;

using Matrix = std::array<GLfloat, 16>;  // column-major, as the GL keeps it
using Vector4 = std::array<GLfloat, 4>;

Vector4 transform(const Matrix& m, const Vector4& v)
{
    Vector4 out{};
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
    return out;
}

struct ClipCorner {
    Vector4 clip;
    LineCorner corner;
};

ClipCorner mix(const ClipCorner& a, const ClipCorner& b, GLfloat t)
{
    ClipCorner out = a;
    for (int i = 0; i < 4; ++i) {
        out.clip[i] = a.clip[i] + (b.clip[i] - a.clip[i]) * t;
        out.corner.color[i] = a.corner.color[i] + (b.corner.color[i] - a.corner.color[i]) * t;
    }
    for (int i = 0; i < 2; ++i)
        out.corner.texCoord[i] = a.corner.texCoord[i] + (b.corner.texCoord[i] - a.corner.texCoord[i]) * t;
    return out;
}

// The smoothed line's coverage as a texture: across, texel i is the
// coverage at i pixels from the quad's edge; along, 0 at each end and 1 a
// pixel in. Texel centres fall on the bends, so bilinear filtering gives
// the coverage exactly.
struct CoverageTexture {
    GLuint id = 0;
    GLfloat width = 0;
    GLfloat halfWidth = 0;
    GLfloat acrossFirst = 0;  // s at the left and right edges
    GLfloat acrossLast = 0;
    std::array<GLfloat, 4> along{};  // t at the four rows' centres
};

const CoverageTexture& coverageTexture(GLfloat width)
{
    static CoverageTexture texture;
    if (texture.id != 0 && texture.width == width)
        return texture;
    if (texture.id == 0)
        glGenTextures(1, &texture.id);
    texture.width = width;
    texture.halfWidth = 0.5f * width + 0.5f;
    const int across = static_cast<int>(std::lround(2 * texture.halfWidth)) + 1;
    constexpr int kAlong = 4;
    constexpr GLfloat kAlongCoverage[kAlong] = {0, 1, 1, 0};
    std::vector<unsigned char> texels;
    for (int j = 0; j < kAlong; ++j)
        for (int i = 0; i < across; ++i) {
            const GLfloat distance = std::fabs(i - texture.halfWidth);
            const GLfloat coverage = std::clamp(texture.halfWidth - distance, 0.0f, 1.0f) * kAlongCoverage[j];
            texels.insert(texels.end(), {255, 255, 255, static_cast<unsigned char>(std::lround(coverage * 255))});
        }
    texture.acrossFirst = 0.5f / across;
    texture.acrossLast = (across - 0.5f) / across;
    for (int j = 0; j < kAlong; ++j)
        texture.along[j] = (j + 0.5f) / kAlong;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, across, kAlong, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return texture;
}

// Cut at the near plane, so that no corner has a w at or behind the eye.
bool clipNear(ClipCorner& a, ClipCorner& b)
{
    const GLfloat da = a.clip[2] + a.clip[3];
    const GLfloat db = b.clip[2] + b.clip[3];
    if (da < 0 && db < 0)
        return false;
    if (da < 0)
        a = mix(a, b, da / (da - db));
    else if (db < 0)
        b = mix(b, a, db / (db - da));
    return a.clip[3] > 0 && b.clip[3] > 0;
}

// A point of a line in normalised device coordinates, with what goes with it.
struct LinePoint {
    GLfloat x, y, z;
    LineCorner corner;
};

LinePoint toDevice(const ClipCorner& c)
{
    return {c.clip[0] / c.clip[3], c.clip[1] / c.clip[3], c.clip[2] / c.clip[3], c.corner};
}

LinePoint mix(const LinePoint& a, const LinePoint& b, GLfloat t)
{
    LinePoint out = a;
    out.x = a.x + (b.x - a.x) * t;
    out.y = a.y + (b.y - a.y) * t;
    out.z = a.z + (b.z - a.z) * t;
    for (int i = 0; i < 4; ++i)
        out.corner.color[i] = a.corner.color[i] + (b.corner.color[i] - a.corner.color[i]) * t;
    for (int i = 0; i < 2; ++i)
        out.corner.texCoord[i] = a.corner.texCoord[i] + (b.corner.texCoord[i] - a.corner.texCoord[i]) * t;
    return out;
}

// Vertices in normalised device coordinates (w = 1), so that everything is
// interpolated across the screen linearly, as the desktop's line stages do.
struct Vertices {
    std::vector<GLfloat> positions;
    std::vector<GLfloat> colors;
    std::vector<GLfloat> texCoords;  // the lines' own
    std::vector<GLfloat> coverageCoords;

    void add(const LinePoint& p, GLfloat dx, GLfloat dy, const std::array<GLfloat, 2>& coverage)
    {
        positions.insert(positions.end(), {p.x + dx, p.y + dy, p.z, 1});
        colors.insert(colors.end(), p.corner.color.begin(), p.corner.color.end());
        texCoords.insert(texCoords.end(), p.corner.texCoord.begin(), p.corner.texCoord.end());
        coverageCoords.insert(coverageCoords.end(), coverage.begin(), coverage.end());
    }

    // The quad from a to b, offset by ±(ox, oy), with coverage coordinates
    // (s across from left to right, t along at a and at b).
    void addQuad(const LinePoint& a, const LinePoint& b, GLfloat ox, GLfloat oy, const std::array<GLfloat, 4>& st)
    {
        add(a, ox, oy, {st[0], st[2]});
        add(a, -ox, -oy, {st[1], st[2]});
        add(b, ox, oy, {st[0], st[3]});
        add(a, -ox, -oy, {st[1], st[2]});
        add(b, -ox, -oy, {st[1], st[3]});
        add(b, ox, oy, {st[0], st[3]});
    }
};

struct Viewport {
    GLfloat halfWidth;  // pixels per normalised device unit
    GLfloat halfHeight;
};

// A line of the given width, widened across its major axis, its own texture
// coordinates kept.
void addPlainLine(Vertices& out, const LinePoint& a, const LinePoint& b, GLfloat width, const Viewport& view)
{
    const GLfloat dx = (b.x - a.x) * view.halfWidth;
    const GLfloat dy = (b.y - a.y) * view.halfHeight;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const GLfloat ox = xMajor ? 0 : 0.5f * width / view.halfWidth;
    const GLfloat oy = xMajor ? 0.5f * width / view.halfHeight : 0;
    out.addQuad(a, b, ox, oy, {});
}

// A smoothed line as the desktop GL draws one: a quad half a pixel longer at
// each end and (width + 1) / 2 to each side, its alpha scaled by the
// coverage texture, which falls off over the outer pixel on every side. The
// quad comes in three parts along, so that each end's fall-off lies between
// texel centres and is interpolated exactly.
void addSmoothLine(Vertices& out, const LinePoint& a, const LinePoint& b, const CoverageTexture& coverage,
                   const Viewport& view)
{
    const GLfloat dx = (b.x - a.x) * view.halfWidth;
    const GLfloat dy = (b.y - a.y) * view.halfHeight;
    const GLfloat length = std::sqrt(dx * dx + dy * dy);
    if (length == 0)
        return;
    const GLfloat c = dx / length;
    const GLfloat s = dy / length;
    const GLfloat halfWidth = coverage.halfWidth;
    const GLfloat ox = -halfWidth * s / view.halfWidth;
    const GLfloat oy = halfWidth * c / view.halfHeight;
    // Half a pixel further at each end, carrying the end's own values.
    LinePoint start = a;
    start.x -= 0.5f * c / view.halfWidth;
    start.y -= 0.5f * s / view.halfHeight;
    LinePoint end = b;
    end.x += 0.5f * c / view.halfWidth;
    end.y += 0.5f * s / view.halfHeight;
    const GLfloat inner = std::min(1 / (length + 1), 0.5f);
    const LinePoint first = mix(start, end, inner);
    const LinePoint last = mix(start, end, 1 - inner);
    const GLfloat left = coverage.acrossFirst;
    const GLfloat right = coverage.acrossLast;
    out.addQuad(start, first, ox, oy, {left, right, coverage.along[0], coverage.along[1]});
    out.addQuad(first, last, ox, oy, {left, right, coverage.along[1], coverage.along[2]});
    out.addQuad(last, end, ox, oy, {left, right, coverage.along[2], coverage.along[3]});
}

// The coverage goes on a texture unit of its own: the first, or the second
// when the lines keep their texture on the first.
void bindCoverage(const CoverageTexture& coverage, GLenum unit, GLint& bound)
{
    glActiveTexture(unit);
    glClientActiveTexture(unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, coverage.id);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void unbindCoverage(GLenum unit, GLint bound)
{
    glActiveTexture(unit);
    glClientActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
}

void drawQuads(const Vertices& quads, const CoverageTexture* coverage, bool textured)
{
    const GLenum coverageUnit = textured ? GL_TEXTURE1 : GL_TEXTURE0;
    GLint bound = 0;
    if (coverage)
        bindCoverage(*coverage, coverageUnit, bound);
    glClientActiveTexture(GL_TEXTURE0);
    if (textured)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else if (!coverage)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // In parts, as the emulation copies client arrays through buffers of a
    // bounded size.
    const std::size_t count = quads.positions.size() / 4;
    for (std::size_t first = 0; first < count; first += kVerticesAtOnce) {
        glVertexPointer(4, GL_FLOAT, 0, quads.positions.data() + first * 4);
        glColorPointer(4, GL_FLOAT, 0, quads.colors.data() + first * 4);
        if (textured) {
            glClientActiveTexture(GL_TEXTURE0);
            glTexCoordPointer(2, GL_FLOAT, 0, quads.texCoords.data() + first * 2);
        }
        if (coverage) {
            glClientActiveTexture(coverageUnit);
            glTexCoordPointer(2, GL_FLOAT, 0, quads.coverageCoords.data() + first * 2);
        }
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(std::min(kVerticesAtOnce, count - first)));
    }
    if (coverage)
        unbindCoverage(coverageUnit, bound);
    glClientActiveTexture(GL_TEXTURE0);
}

}  // namespace

void drawWideLines(const std::vector<LineCorner>& corners, GLfloat width, const LineStyle& style)
{
    Matrix projection{};
    Matrix modelview{};
    GLint viewport[4] = {0, 0, 1, 1};
    glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.data());
    glGetIntegerv(GL_VIEWPORT, viewport);
    const Viewport view{0.5f * viewport[2], 0.5f * viewport[3]};
    const bool smooth = style.smooth;
    const CoverageTexture& coverage = coverageTexture(width);
    Vertices quads;
    for (std::size_t i = 0; i + 1 < corners.size(); i += 2) {
        ClipCorner a{transform(projection, transform(modelview, corners[i].position)), corners[i]};
        ClipCorner b{transform(projection, transform(modelview, corners[i + 1].position)), corners[i + 1]};
        if (!clipNear(a, b))
            continue;
        if (smooth)
            addSmoothLine(quads, toDevice(a), toDevice(b), coverage, view);
        else
            addPlainLine(quads, toDevice(a), toDevice(b), width, view);
    }
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    drawQuads(quads, smooth ? &coverage : nullptr, style.textured);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(style.matrixMode);
}
