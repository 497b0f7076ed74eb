/*
 * Keeps the part of OpenGL's state that the engine changes as plain values, and works out what
 * popping an attribute stack leaves of it; no GL call is made here. The setters record changes,
 * and the queries answer from that record, falling back on GL's initial value for a capability
 * with no entry. A pop takes the newest stack entry and mixes its saved state into the current one
 * as the entry's mask says. One table of attribute groups decides both which enables a mask
 * restores and which mask bits are known.
 */
#include "platform/glstate.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

namespace {

struct AttribGroup {
    GLbitfield bit;
    std::initializer_list<GLenum> caps;  // the enables it saves besides GL_ENABLE_BIT
};

// The groups of glPushAttrib, with the enables each saves, as the GL
// defines them. The state that no call of the engine changes (fog, the
// viewport, stencil and the like) needs no saving.
const AttribGroup kGroups[] = {
    {GL_CURRENT_BIT, {}},
    {GL_POINT_BIT, {GL_POINT_SMOOTH}},
    {GL_LINE_BIT, {GL_LINE_SMOOTH, GL_LINE_STIPPLE}},
    {GL_POLYGON_BIT,
     {GL_CULL_FACE, GL_POLYGON_SMOOTH, GL_POLYGON_STIPPLE, GL_POLYGON_OFFSET_POINT, GL_POLYGON_OFFSET_LINE,
      GL_POLYGON_OFFSET_FILL}},
    {GL_POLYGON_STIPPLE_BIT, {}},
    {GL_PIXEL_MODE_BIT, {}},
    {GL_LIGHTING_BIT,
     {GL_LIGHTING, GL_COLOR_MATERIAL, GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3, GL_LIGHT4, GL_LIGHT5, GL_LIGHT6,
      GL_LIGHT7}},
    {GL_FOG_BIT, {GL_FOG}},
    {GL_DEPTH_BUFFER_BIT, {GL_DEPTH_TEST}},
    {GL_ACCUM_BUFFER_BIT, {}},
    {GL_STENCIL_BUFFER_BIT, {GL_STENCIL_TEST}},
    {GL_VIEWPORT_BIT, {}},
    {GL_TRANSFORM_BIT,
     {GL_NORMALIZE, GL_RESCALE_NORMAL, GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3,
      GL_CLIP_PLANE4, GL_CLIP_PLANE5}},
    {GL_ENABLE_BIT, {}},
    {GL_COLOR_BUFFER_BIT, {GL_ALPHA_TEST, GL_BLEND, GL_DITHER, GL_COLOR_LOGIC_OP}},
    {GL_HINT_BIT, {}},
    {GL_EVAL_BIT, {}},
    {GL_LIST_BIT, {}},
    {GL_TEXTURE_BIT,
     {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q}},
    {GL_SCISSOR_BIT, {GL_SCISSOR_TEST}},
    {GL_MULTISAMPLE_BIT, {GL_MULTISAMPLE}},
};

// GL_ENABLE_BIT covers every capability, even one missing from the table. Otherwise a group in the
// mask must list it: GL_BLEND is saved by GL_COLOR_BUFFER_BIT but not by GL_LINE_BIT.
bool savedBy(GLbitfield mask, GLenum cap)
{
    if (mask & GL_ENABLE_BIT)
        return true;
    for (const AttribGroup& group : kGroups)
        if (mask & group.bit)
            for (GLenum c : group.caps)
                if (c == cap)
                    return true;
    return false;
}

// The caps either state has set, with `saved`'s value where the mask saves it.
std::map<GLenum, bool> poppedCaps(const GlState& now, const GlState& saved, GLbitfield mask)
{
    std::map<GLenum, bool> caps = now.enabled;
    for (const auto& [cap, on] : saved.enabled)
        caps.emplace(cap, on);
    // The saved value is asked through isEnabled() because a capability first touched after the
    // push has no saved entry. With GL_COLOR_BUFFER_BIT, a GL_BLEND enabled since then goes back
    // to off, and a GL_DITHER disabled since then goes back to on.
    for (auto& [cap, on] : caps)
        if (savedBy(mask, cap))
            on = saved.isEnabled(cap);
    return caps;
}

std::optional<std::string> unknownBits(GLbitfield mask, GLbitfield known)
{
    if ((mask & ~known) == 0)
        return std::nullopt;
    // Ten characters and the terminator are the most a 32-bit mask needs. A mask of 0x5 with 0x1
    // known gives "0x4".
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(mask & ~known));
    return std::string(hex);
}

}  // namespace

void GlState::blendFunc(GLenum source, GLenum destination)
{
    blendSource = source;
    blendDestination = destination;
}

void GlState::setPolygonMode(GLenum face, GLenum mode)
{
    // Index 0 is the front face and 1 the back; GL_FRONT_AND_BACK passes both tests.
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK)
        polygonMode[0] = mode;
    if (face == GL_BACK || face == GL_FRONT_AND_BACK)
        polygonMode[1] = mode;
}

void GlState::setTexGenMode(GLenum coord, GLenum mode)
{
    // Only S and T are kept, at 0 and 1; other coordinates are ignored.
    if (coord == GL_S || coord == GL_T)
        texGenMode[coord == GL_S ? 0 : 1] = mode;
}

void GlState::bindTexture(GLenum target, GLuint texture)
{
    if (target == GL_TEXTURE_2D)
        texture2D = texture;
}

void GlState::deleteTexture(GLuint texture)
{
    // GL binds texture 0 in place of a bound texture that is deleted, so the record must follow.
    if (texture == texture2D)
        texture2D = 0;
}

void GlState::pixelStore(GLenum name, GLint value)
{
    if (name == GL_PACK_ALIGNMENT)
        packAlignment = value;
    else if (name == GL_UNPACK_ALIGNMENT)
        unpackAlignment = value;
}

bool GlState::isEnabled(GLenum cap) const
{
    const auto found = enabled.find(cap);
    if (found != enabled.end())
        return found->second;
    // These two start enabled in GL; every other capability starts disabled.
    return cap == GL_DITHER || cap == GL_MULTISAMPLE;
}

bool GlState::isArrayEnabled(GLenum array) const
{
    const auto found = arrays.find(array);
    return found != arrays.end() && found->second;
}

bool GlState::wireframe() const
{
    return polygonMode[0] == GL_LINE && polygonMode[1] == GL_LINE;
}

bool GlState::generatesSphereMap() const
{
    // Both coordinates must be switched on and in sphere map mode; one alone does not count.
    return isEnabled(GL_TEXTURE_GEN_S) && isEnabled(GL_TEXTURE_GEN_T) && texGenMode[0] == GL_SPHERE_MAP &&
           texGenMode[1] == GL_SPHERE_MAP;
}

std::optional<GlState> AttribStacks::pop(const GlState& now)
{
    if (attribs_.empty())
        return std::nullopt;
    // Copied, not referenced: pop_back() destroys the entry before its state and mask are used.
    const Saved saved = attribs_.back();
    attribs_.pop_back();
    return poppedAttrib(now, saved.state, saved.mask);
}

std::optional<GlState> AttribStacks::popClient(const GlState& now)
{
    if (clientAttribs_.empty())
        return std::nullopt;
    const Saved saved = clientAttribs_.back();
    clientAttribs_.pop_back();
    return poppedClientAttrib(now, saved.state, saved.mask);
}

// Starts from the current state and overwrites only the groups in the mask, so changes made since
// the push survive in the others. Neither argument is altered; the caller gets the result as a new
// value.
GlState poppedAttrib(const GlState& now, const GlState& saved, GLbitfield mask)
{
    GlState out = now;
    out.enabled = poppedCaps(now, saved, mask);
    if (mask & GL_CURRENT_BIT) {
        out.color = saved.color;
        out.normal = saved.normal;
        out.texCoord = saved.texCoord;
    }
    if (mask & GL_COLOR_BUFFER_BIT) {
        out.blendSource = saved.blendSource;
        out.blendDestination = saved.blendDestination;
    }
    if (mask & GL_POLYGON_BIT)
        out.polygonMode = saved.polygonMode;
    if (mask & GL_TEXTURE_BIT) {
        out.texGenMode = saved.texGenMode;
        out.texture2D = saved.texture2D;
    }
    if (mask & GL_LINE_BIT)
        out.lineWidth = saved.lineWidth;
    if (mask & GL_HINT_BIT)
        out.lineSmoothHint = saved.lineSmoothHint;
    if (mask & GL_TRANSFORM_BIT)
        out.matrixMode = saved.matrixMode;
    return out;
}

GlState poppedClientAttrib(const GlState& now, const GlState& saved, GLbitfield mask)
{
    GlState out = now;
    if (mask & GL_CLIENT_VERTEX_ARRAY_BIT) {
        out.arrays = saved.arrays;
        // An array first touched after the push has no saved entry. It is added as off, so that
        // the map still names it; emplace leaves the saved entries as they are.
        for (const auto& [array, on] : now.arrays)
            out.arrays.emplace(array, false);
    }
    if (mask & GL_CLIENT_PIXEL_STORE_BIT) {
        out.packAlignment = saved.packAlignment;
        out.unpackAlignment = saved.unpackAlignment;
    }
    return out;
}

// Gives the bits that no group in the table claims, as hex text, or nothing when all are known.
// The all-bits mask is let through first, since it would otherwise be reported for its unnamed
// bits.
std::optional<std::string> unknownAttribBits(GLbitfield mask)
{
    GLbitfield known = 0;
    for (const AttribGroup& group : kGroups)
        known |= group.bit;
    // GL_ALL_ATTRIB_BITS has every bit set, named or not.
    return mask == GL_ALL_ATTRIB_BITS ? std::nullopt : unknownBits(mask, known);
}

std::optional<std::string> unknownClientAttribBits(GLbitfield mask)
{
    return mask == GL_CLIENT_ALL_ATTRIB_BITS
               ? std::nullopt
               : unknownBits(mask, GL_CLIENT_VERTEX_ARRAY_BIT | GL_CLIENT_PIXEL_STORE_BIT);
}
