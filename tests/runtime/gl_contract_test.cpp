// The browser's GL stand-ins against the desktop's GL: after each call of a
// table of sequences (the engine's own among them), the state the stand-ins
// keep answers as Mesa's glIsEnabled and glGet do. And the engine calls no
// GL function that the web platform's contract does not list.
#include "platform/glcontract.h"
#include "platform/glstate.h"

#include "gl_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One call, made on the desktop's GL and on the stand-ins' state alike.
struct Call {
    // Shown when a comparison fails, so that the message says which call the two sides first
    // disagreed after.
    std::string name;
    // The two functions are only stored here. The test runs them later, one straight after the
    // other, so neither side is ever more than one call ahead.
    std::function<void()> desktop;
    std::function<void(GlState&, AttribStacks&)> standIn;
};

// The capability goes into the name as a decimal number, since most calls in a sequence are of
// this kind: GL_BLEND gives "glEnable 3042". As in the other builders, the lambdas capture by
// value, because they run long after the arguments are gone.
Call enable(GLenum cap, bool on)
{
    return {std::string(on ? "glEnable " : "glDisable ") + std::to_string(cap),
            [=] { on ? glEnable(cap) : glDisable(cap); }, [=](GlState& s, AttribStacks&) { s.enable(cap, on); }};
}

Call blendFunc(GLenum source, GLenum destination)
{
    return {"glBlendFunc", [=] { glBlendFunc(source, destination); },
            [=](GlState& s, AttribStacks&) { s.blendFunc(source, destination); }};
}

Call polygonMode(GLenum face, GLenum mode)
{
    return {"glPolygonMode", [=] { glPolygonMode(face, mode); },
            [=](GlState& s, AttribStacks&) { s.setPolygonMode(face, mode); }};
}

// The GL keeps one mode for each coordinate, so S and T are set by separate calls and may differ.
// Setting the mode does not switch generation on; that takes enable() with GL_TEXTURE_GEN_S or
// GL_TEXTURE_GEN_T.
Call texGen(GLenum coord, GLenum mode)
{
    return {"glTexGeni", [=] { glTexGeni(coord, GL_TEXTURE_GEN_MODE, mode); },
            [=](GlState& s, AttribStacks&) { s.setTexGenMode(coord, mode); }};
}

Call sphereMap(GLenum coord)
{
    return texGen(coord, GL_SPHERE_MAP);
}

Call bindTexture(GLuint texture)
{
    return {"glBindTexture", [=] { glBindTexture(GL_TEXTURE_2D, texture); },
            [=](GlState& s, AttribStacks&) { s.bindTexture(GL_TEXTURE_2D, texture); }};
}

Call deleteTexture(GLuint texture)
{
    // The address is that of the lambda's own copy of the name, which lives as long as the call
    // does.
    return {"glDeleteTextures", [=] { glDeleteTextures(1, &texture); },
            [=](GlState& s, AttribStacks&) { s.deleteTexture(texture); }};
}

Call color(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    return {"glColor4f", [=] { glColor4f(r, g, b, a); },
            [=](GlState& s, AttribStacks&) { s.color = {r, g, b, a}; }};
}

Call texCoord(GLfloat u, GLfloat v)
{
    return {"glTexCoord2f", [=] { glTexCoord2f(u, v); }, [=](GlState& s, AttribStacks&) { s.texCoord = {u, v}; }};
}

Call normal(GLfloat x, GLfloat y, GLfloat z)
{
    return {"glNormal3f", [=] { glNormal3f(x, y, z); }, [=](GlState& s, AttribStacks&) { s.normal = {x, y, z}; }};
}

Call lineWidth(GLfloat width)
{
    return {"glLineWidth", [=] { glLineWidth(width); }, [=](GlState& s, AttribStacks&) { s.lineWidth = width; }};
}

Call lineSmoothHint(GLenum mode)
{
    return {"glHint", [=] { glHint(GL_LINE_SMOOTH_HINT, mode); },
            [=](GlState& s, AttribStacks&) { s.lineSmoothHint = mode; }};
}

Call matrixMode(GLenum mode)
{
    return {"glMatrixMode", [=] { glMatrixMode(mode); }, [=](GlState& s, AttribStacks&) { s.matrixMode = mode; }};
}

// The arrays are client state: glEnableClientState sets them, and pushClientAttrib saves them, not
// pushAttrib.
Call array(GLenum which, bool on)
{
    return {on ? "glEnableClientState" : "glDisableClientState",
            [=] { on ? glEnableClientState(which) : glDisableClientState(which); },
            [=](GlState& s, AttribStacks&) { s.setArray(which, on); }};
}

Call pixelStore(GLenum name, GLint value)
{
    return {"glPixelStorei", [=] { glPixelStorei(name, value); },
            [=](GlState& s, AttribStacks&) { s.pixelStore(name, value); }};
}

Call pushAttrib(GLbitfield mask)
{
    return {"glPushAttrib " + std::to_string(mask), [=] { glPushAttrib(mask); },
            [=](GlState& s, AttribStacks& stacks) { stacks.push(mask, s); }};
}

Call popAttrib()
{
    return {"glPopAttrib", [] { glPopAttrib(); },
            [](GlState& s, AttribStacks& stacks) {
                // With nothing pushed there is no value and the state stays as it was, as the GL
                // leaves its own state alone on a stack underflow.
                if (const auto popped = stacks.pop(s))
                    s = *popped;
            }};
}

Call pushClientAttrib(GLbitfield mask)
{
    return {"glPushClientAttrib", [=] { glPushClientAttrib(mask); },
            [=](GlState& s, AttribStacks& stacks) { stacks.pushClient(mask, s); }};
}

Call popClientAttrib()
{
    return {"glPopClientAttrib", [] { glPopClientAttrib(); },
            [](GlState& s, AttribStacks& stacks) {
                if (const auto popped = stacks.popClient(s))
                    s = *popped;
            }};
}

// Both known() and differences() go through this list, so a capability added here is reset before
// each sequence and compared after each call. One that is missing here is not compared at all.
const GLenum kCaps[] = {GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_DEPTH_TEST, GL_LIGHTING, GL_LIGHT0,
                        GL_CULL_FACE, GL_BLEND, GL_LINE_SMOOTH, GL_DITHER, GL_NORMALIZE};
// These are switched as client state, yet glIsEnabled answers for them as it does for the
// capabilities.
const GLenum kArrays[] = {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_NORMAL_ARRAY};

// Every state the stand-ins keep, set the same on both sides: the player's
// start-up has set some of it on the desktop.
std::vector<Call> known()
{
    std::vector<Call> calls;
    // Dithering is the one capability of the list that starts switched on, as it does in a new GL
    // context.
    for (GLenum cap : kCaps)
        calls.push_back(enable(cap, cap == GL_DITHER));
    for (GLenum which : kArrays)
        calls.push_back(array(which, false));
    for (const Call& call : {blendFunc(GL_ONE, GL_ZERO), polygonMode(GL_FRONT_AND_BACK, GL_FILL),
                             {"glTexGeni", [] {
                                  // Both coordinates are set within one call here, since the
                                  // starting values are compared only after the whole list has
                                  // run.
                                  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
                                  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
                              },
                              [](GlState& s, AttribStacks&) {
                                  s.setTexGenMode(GL_S, GL_EYE_LINEAR);
                                  s.setTexGenMode(GL_T, GL_EYE_LINEAR);
                              }},
                             bindTexture(0), color(1, 1, 1, 1), normal(0, 0, 1), texCoord(0, 0), lineWidth(1),
                             lineSmoothHint(GL_DONT_CARE), matrixMode(GL_MODELVIEW), pixelStore(GL_PACK_ALIGNMENT, 4),
                             pixelStore(GL_UNPACK_ALIGNMENT, 4)})
        calls.push_back(call);
    return calls;
}

// What the desktop's GL answers and what the stand-ins' state says differ in.
std::string differences(const GlState& s)
{
    // Stays empty while both sides agree, which is what the test compares with. Otherwise each
    // state that differs adds its own words, so one failure can name several.
    std::ostringstream out;
    for (GLenum cap : kCaps)
        if ((glIsEnabled(cap) == GL_TRUE) != s.isEnabled(cap))
            out << " cap " << cap;
    for (GLenum which : kArrays)
        if ((glIsEnabled(which) == GL_TRUE) != s.isArrayEnabled(which))
            out << " array " << which;
    // Returns the first value of a state. The second element gives room for a state that answers
    // with two, which would otherwise be written past the end.
    const auto integer = [](GLenum name) {
        GLint values[2] = {0, 0};
        glGetIntegerv(name, values);
        return values[0];
    };
    if (integer(GL_BLEND_SRC) != static_cast<GLint>(s.blendSource) ||
        integer(GL_BLEND_DST) != static_cast<GLint>(s.blendDestination))
        out << " blend function";
    // The GL answers with the front mode, then the back mode. After polygonMode(GL_FRONT, GL_FILL)
    // on a frame drawn in lines, that is GL_FILL and GL_LINE, so both have to be compared.
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    if (modes[0] != static_cast<GLint>(s.polygonMode[0]) || modes[1] != static_cast<GLint>(s.polygonMode[1]))
        out << " polygon mode";
    GLint genS = 0, genT = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &genS);
    glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &genT);
    if (genS != static_cast<GLint>(s.texGenMode[0]) || genT != static_cast<GLint>(s.texGenMode[1]))
        out << " texture generation " << genS << " " << genT;
    if (integer(GL_TEXTURE_BINDING_2D) != static_cast<GLint>(s.texture2D))
        out << " texture binding";
    // Four floats because the colour and the texture coordinates each write four; the normal
    // writes three. The comparisons are exact: a value has to come back just as it was set, also
    // after a push and a pop.
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    if (current[0] != s.color[0] || current[1] != s.color[1] || current[2] != s.color[2] || current[3] != s.color[3])
        out << " colour";
    glGetFloatv(GL_CURRENT_NORMAL, current);
    if (current[0] != s.normal[0] || current[1] != s.normal[1] || current[2] != s.normal[2])
        out << " normal";
    // The GL answers with s, t, r and q. Only s and t are compared, as glTexCoord2f sets no
    // others.
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, current);
    if (current[0] != s.texCoord[0] || current[1] != s.texCoord[1])
        out << " texture coordinates";
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    if (width != s.lineWidth)
        out << " line width";
    if (integer(GL_LINE_SMOOTH_HINT) != static_cast<GLint>(s.lineSmoothHint))
        out << " line smoothing hint";
    if (integer(GL_MATRIX_MODE) != static_cast<GLint>(s.matrixMode))
        out << " matrix mode";
    if (integer(GL_PACK_ALIGNMENT) != s.packAlignment || integer(GL_UNPACK_ALIGNMENT) != s.unpackAlignment)
        out << " pixel store";
    return out.str();
}

// A frame's state before the engine's sequences run: everything they change
// set otherwise.
std::vector<Call> aFramesState()
{
    // The values are chosen to differ from those of known(): line width 3 for 1, texture 7 for 0,
    // lines for filled polygons. A pop that wrongly restored defaults would therefore show.
    // Blending, the arrays, the matrix mode and the pixel alignments stay as known() left them.
    return {enable(GL_TEXTURE_2D, true),  sphereMap(GL_S),      sphereMap(GL_T),
            enable(GL_TEXTURE_GEN_S, true), enable(GL_TEXTURE_GEN_T, true), enable(GL_DEPTH_TEST, true),
            enable(GL_LIGHTING, true),    enable(GL_LIGHT0, true), enable(GL_CULL_FACE, true),
            enable(GL_LINE_SMOOTH, true), polygonMode(GL_FRONT_AND_BACK, GL_LINE), bindTexture(7),
            lineWidth(3),                 lineSmoothHint(GL_NICEST), color(0.25f, 0.5f, 0.75f, 1),
            normal(0, 1, 0),              texCoord(0.5f, 0.25f)};
}

// The calls run on top of aFramesState(), and their pushes and pops have to balance, because the
// desktop's stacks live on into the next sequence.
struct Sequence {
    const char* name;
    std::vector<Call> calls;
};

std::vector<Sequence> sequences()
{
    // Saves the current colour, normal and texture coordinates, and the blend switch and function,
    // but not the texture binding. In the picture layer, texture 3 is therefore still bound after
    // the pop, where texture 7 was before.
    const GLbitfield layer = GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT;
    // What a pop leaves alone matters as much as what it restores. In the nested pushes, the inner
    // pop brings back colour, normal and texture coordinates but leaves the depth test off; only
    // the outer one, which saved the enable bits, turns it on again. The picture read again
    // deletes a texture that is not bound, then the bound one, and last one whose binding a push
    // has saved.
    return {
        {"the timeline strip",
         {pushAttrib(GL_ALL_ATTRIB_BITS), matrixMode(GL_PROJECTION), enable(GL_TEXTURE_2D, false),
          enable(GL_TEXTURE_GEN_S, false), enable(GL_TEXTURE_GEN_T, false), enable(GL_DEPTH_TEST, false),
          enable(GL_LIGHTING, false), enable(GL_CULL_FACE, false), polygonMode(GL_FRONT_AND_BACK, GL_FILL),
          enable(GL_BLEND, true), blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), color(0, 0, 0, 0.7f),
          matrixMode(GL_MODELVIEW), popAttrib()}},
        {"a picture layer",
         {pushAttrib(layer), enable(GL_BLEND, true), blendFunc(GL_SRC_ALPHA, GL_ONE), color(1, 0.9f, 0.7f, 0.6f),
          bindTexture(3), popAttrib()}},
        {"the ribbon",
         {pushAttrib(layer), pushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT), array(GL_VERTEX_ARRAY, true),
          array(GL_COLOR_ARRAY, true), enable(GL_BLEND, true), blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
          lineWidth(3), popClientAttrib(), popAttrib()}},
        {"a shot", {pushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT), pixelStore(GL_PACK_ALIGNMENT, 1), popClientAttrib()}},
        {"nested pushes",
         {pushAttrib(GL_ENABLE_BIT), enable(GL_BLEND, true), pushAttrib(GL_CURRENT_BIT), color(0, 1, 0, 1),
          normal(1, 0, 0), texCoord(0.75f, 1), enable(GL_DEPTH_TEST, false), popAttrib(), popAttrib()}},
        {"one group at a time",
         {pushAttrib(GL_TEXTURE_BIT), enable(GL_TEXTURE_2D, false), enable(GL_TEXTURE_GEN_S, false),
          texGen(GL_T, GL_EYE_LINEAR), bindTexture(5), popAttrib(), pushAttrib(GL_LINE_BIT), lineWidth(5), enable(GL_LINE_SMOOTH, false),
          popAttrib(), pushAttrib(GL_POLYGON_BIT), polygonMode(GL_FRONT, GL_FILL), enable(GL_CULL_FACE, false),
          popAttrib(), pushAttrib(GL_LIGHTING_BIT), enable(GL_LIGHTING, false), enable(GL_LIGHT0, false),
          popAttrib(), pushAttrib(GL_DEPTH_BUFFER_BIT), enable(GL_DEPTH_TEST, false), popAttrib(),
          pushAttrib(GL_TRANSFORM_BIT), matrixMode(GL_TEXTURE), popAttrib(), pushAttrib(GL_HINT_BIT),
          lineSmoothHint(GL_FASTEST), popAttrib()}},
        {"groups that save other state",
         {pushAttrib(GL_CURRENT_BIT), enable(GL_DEPTH_TEST, false), lineWidth(2), popAttrib(),
          pushAttrib(GL_COLOR_BUFFER_BIT), enable(GL_TEXTURE_2D, false), polygonMode(GL_BACK, GL_FILL),
          popAttrib()}},
        {"a picture read again", {deleteTexture(3), deleteTexture(7), bindTexture(8), pushAttrib(GL_TEXTURE_BIT),
                                  deleteTexture(8), popAttrib()}},
        {"a pop with nothing pushed", {popAttrib(), popClientAttrib()}},
    };
}

TEST(GlStandIns, KeepTheStateTheDesktopsGlKeeps)
{
    // Has to come first: the GL calls below need a current context. All sequences share this one.
    openTestWindow(64, 64);
    for (const Sequence& sequence : sequences()) {
        GlState state;
        AttribStacks stacks;
        for (const Call& call : known()) {
            call.desktop();
            call.standIn(state, stacks);
        }
        // Ends the test at once, since a difference at the start would show again after every
        // later call and say nothing about them.
        ASSERT_EQ(differences(state), "") << "before " << sequence.name;
        std::vector<Call> calls = aFramesState();
        calls.insert(calls.end(), sequence.calls.begin(), sequence.calls.end());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            calls[i].desktop();
            calls[i].standIn(state, stacks);
            // The index counts the calls of aFramesState() too: those are 0 to 16, so the
            // sequence's own first call is number 17.
            EXPECT_EQ(differences(state), "") << sequence.name << ", after call " << i << " (" << calls[i].name << ")";
        }
        // Popping an empty stack raises a GL error. glGetError clears one error at a time, so it
        // is asked until none is left for the next sequence.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
}

TEST(GlStandIns, NameTheMaskBitsTheyDoNotKnow)
{
    // No value means that every bit of the mask is known.
    EXPECT_EQ(unknownAttribBits(GL_ALL_ATTRIB_BITS), std::nullopt);
    EXPECT_EQ(unknownAttribBits(GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT), std::nullopt);
    // Only the unknown bit is named, in hexadecimal; the known GL_TEXTURE_BIT beside it is left
    // out.
    EXPECT_EQ(unknownAttribBits(GL_TEXTURE_BIT | 0x40000000), "0x40000000");
    EXPECT_EQ(unknownClientAttribBits(GL_CLIENT_PIXEL_STORE_BIT), std::nullopt);
    EXPECT_EQ(unknownClientAttribBits(0x4), "0x4");
}

// The GL and GLU functions of the GL headers that a source calls.
std::set<std::string> glCalls(const std::string& text, const std::set<std::string>& declared)
{
    std::set<std::string> calls;
    // Matches gl or glu, a capital letter and an opening bracket, with or without space between:
    // "glEnd ()" gives glEnd. The word boundary keeps out names that merely contain gl, and the
    // capital those such as "global(".
    const std::regex call(R"(\b(glu?[A-Z][A-Za-z0-9]*)\s*\()");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
        if (declared.count((*it)[1]))
            calls.insert((*it)[1]);
    return calls;
}

std::string fileText(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty text and no error, so the tests below check that
    // they found something in what they read.
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GlContract, ListsEveryGlCallOfTheEngine)
{
    // What the GL headers declare, so that the engine's own gl-named
    // functions are not taken for GL's.
    std::set<std::string> declared;
    const std::regex declaration(R"(\b(glu?[A-Z][A-Za-z0-9]*)\s*\()");
    for (const char* header : {"/usr/include/GL/gl.h", "/usr/include/GL/glu.h"}) {
        const std::string text = fileText(header);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it)
            declared.insert((*it)[1]);
    }
    // Guards against headers that are absent or laid out otherwise. With nothing declared,
    // glCalls() would find no calls and the engine would seem to make none.
    ASSERT_GT(declared.size(), 300u);

    std::set<std::string> listed;
    for (const GlCall& call : kGlContract)
        listed.insert(call.name);
    const std::filesystem::path src = std::filesystem::path(VORMIX_SOURCE_DIR) / "src";
    std::set<std::string> called;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        // The path below src, so that the prefixes tested next match the top folder only:
        // "platform/web/glcompat.h" is passed over, while a platform folder deeper down is not.
        const std::string relative = entry.path().lexically_relative(src).string();
        const std::string extension = entry.path().extension().string();
        // The platform provides GL; the floors above call it. The frames
        // floor reads frames back for the desktop's tools only.
        if (relative.rfind("platform/", 0) == 0 || relative.rfind("frames/", 0) == 0 ||
            (extension != ".cpp" && extension != ".h"))
            continue;
        for (const std::string& name : glCalls(fileText(entry.path()), declared)) {
            // Goes on after a failure, so one run reports each unlisted call with the file it
            // stands in.
            EXPECT_TRUE(listed.count(name)) << relative << " calls " << name << ", which the GL contract does not list";
            called.insert(name);
        }
    }
    // The other direction, which keeps the contract from outliving the code. A function called
    // only from the folders passed over above counts as no longer called.
    for (const std::string& name : listed)
        EXPECT_TRUE(called.count(name)) << name << " is listed but no longer called";
}

// The contract says truly which of the engine's calls the browser build
// renames to a stand-in (glcompat.h) and which go to the emulation.
TEST(GlContract, NamesTheStandInsThatTheBrowserBuildCalls)
{
    const std::string header =
        fileText(std::filesystem::path(VORMIX_SOURCE_DIR) / "src" / "platform" / "web" / "glcompat.h");
    std::set<std::string> renamed;
    // Takes the GL name from a line such as "#define glEnable vxEnable". The single spaces are
    // part of the pattern, so the header has to keep to that layout.
    const std::regex rename(R"(#define (glu?[A-Z][A-Za-z0-9]*) vx)");
    for (auto it = std::sregex_iterator(header.begin(), header.end(), rename); it != std::sregex_iterator(); ++it)
        renamed.insert((*it)[1]);
    ASSERT_FALSE(renamed.empty());
    for (const GlCall& call : kGlContract)
        EXPECT_EQ(std::string(call.web).rfind("stand-in", 0) == 0, renamed.count(call.name) == 1)
            << call.name << ": the contract says \"" << call.web << "\"";
}

}  // namespace
