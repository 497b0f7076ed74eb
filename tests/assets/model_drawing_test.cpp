// Show3DS in a real GL context: what it draws, with which texture, and the
// texture it leaves bound.
#include "assets/gfx.h"
#include "gpu/modeldrawing.h"
#include "gpu/textureloader.h"

#include "chunk_writer.h"
#include "gl_window.h"
#include "jpeg_writer.h"
#include "show_folder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Builds small models in memory or loads them from 3DS files, draws them with Show3DS, and checks
// the outcome through GL itself. The first fixture reads back pixels and GL state; the second,
// derived from it, switches GL to feedback mode and gets the triangles as numbers. Both rest on
// shared state: the model list in gfx.objects, whose head the tests draw as position 0, and the
// current directory, which SetUp moves to the show folder so that data/ paths resolve. SetUp also
// sets a projection that lays 0..2 units over the window, and the pixel positions in the tests
// depend on it.
constexpr int kWindowSide = 64;
constexpr float kUnits = 2.0f;  // the window shows 0..2 in x and y
// 64 pixels over 2 units make 32 pixels a unit, so 0.25 units is pixel 8 and 1.75 units is pixel
// 56.
constexpr int kPixelsPerUnit = static_cast<int>(kWindowSide / kUnits);

const Rgba kBlack = {0, 0, 0, 255};
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};
const Rgba kYellow = {255, 255, 0, 255};

// Quarters as the picture shows them: red and green on top.
std::vector<uint8_t> quarterColour(int x, int y)
{
    // The split at 32 falls on a JPEG block edge, so no block mixes two quarters and compression
    // does not smear one colour into the next.
    const Rgba& c = y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kYellow);
    return {c[0], c[1], c[2]};
}

// The value starts at -1, so a query that wrote nothing cannot pass for 0, which means that no
// texture is bound.
GLint boundTexture()
{
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
}

// Tests take the depth before and after Show3DS: an equal value shows that each matrix pushed on
// the way was popped again, on the early exits too.
GLint projectionDepth()
{
    GLint depth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    return depth;
}

// Fills the model as one mesh that covers the arrays from their start. The counts and flags are
// taken before the vectors are moved from, since a moved-from vector no longer tells its size. The
// new model becomes the head of the list and the former head its next, so position 0 is the model
// added last. The returned reference holds as long as the list keeps the model.
SObjects& addModel(std::vector<VECTOR> vertices, std::vector<polygon_type> polygons,
                   std::vector<mapcoord_type> mapcoords = {}, const char* textureName = "")
{
    auto model = std::make_unique<SObjects>();
    MeshObject mesh;
    mesh.vertexCount = vertices.size();
    mesh.mapcoordCount = mapcoords.size();
    mesh.polygonsHeld = polygons.size();
    mesh.polygonCount = static_cast<int>(polygons.size());
    mesh.hasMapcoords = !mapcoords.empty();
    model->meshes = {mesh};
    model->vertices = std::move(vertices);
    model->polygonCount = mesh.polygonCount;
    model->polygons = std::move(polygons);
    model->hasMapcoords = mesh.hasMapcoords;
    model->mapcoords = std::move(mapcoords);
    // Copies at most one byte less than the field holds, which leaves the new model's zero in the
    // last byte as terminator.
    std::strncpy(model->textureName, textureName, sizeof model->textureName - 1);
    model->next = std::move(gfx.objects);
    gfx.objects = std::move(model);
    return *gfx.objects;
}

// The square 0..2 in x and y: the whole window.
SObjects& addSquare(std::vector<mapcoord_type> mapcoords = {}, const char* textureName = "")
{
    // Two triangles share the diagonal from corner 0 to corner 2, and both run counterclockwise.
    return addModel({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2}, {0, 2, 3}}, std::move(mapcoords),
                    textureName);
}

// Coordinates must stay below 2: at 2.0 the result would be pixel 64, one past the window's last.
Rgba pixelAtUnits(float x, float y)
{
    return readPixel(static_cast<int>(x * kPixelsPerUnit), static_cast<int>(y * kPixelsPerUnit));
}

void expectColour(const Rgba& got, const Rgba& want, const std::string& where)
{
    // The tolerance of 40 takes up the loss from JPEG compression and texture filtering, yet keeps
    // apart colours that differ by 255 in a component. Alpha is not compared.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], want[c], 40) << where << " component " << c;
}

class ModelDrawing : public ::testing::Test {
protected:
    // Runs once for each suite, not for each test; the derived feedback fixture inherits it and so
    // gets its window the same way.
    static void SetUpTestSuite() { openTestWindow(kWindowSide, kWindowSide); }

    void SetUp() override
    {
        ASSERT_EQ(chdir(show.path().c_str()), 0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Leaves GL_PROJECTION as the matrix mode. The corpus tests count on this when they call
        // glLoadIdentity and glOrtho to set a projection of their own.
        glOrtho(0, kUnits, 0, kUnits, -1, 1);
        clear();
    }

    static void clear()
    {
        glClearColor(0, 0, 0, 1);
        // Depth is cleared along with colour because TextureChoice draws the same square at the
        // same depth several times: under a less-than depth test, depths left from one case would
        // reject the next.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Writes the picture first, loads it by its data/ path, then looks it up by its bare name. The
    // result is the GL texture name, so it can be compared with boundTexture().
    GLint loadPicture(const std::string& name, const JpegPicture& picture)
    {
        show.write(name, jpegBytes(picture));
        loadTexture(("data/" + name).c_str());
        return getTexture(getTextureNum(name), 0);
    }

    GLint loadSolid(const std::string& name, const Rgba& colour)
    {
        return loadPicture(name, {16, 16, JCS_RGB, JCS_UNKNOWN, true, false, solid({colour[0], colour[1], colour[2]})});
    }

    GLint loadQuarters()
    {
        return loadPicture("quarters.jpg", {64, 64, JCS_RGB, JCS_UNKNOWN, true, false, quarterColour});
    }

    ShowFolder show;
};

}  // namespace

TEST_F(ModelDrawing, WithoutMappingTheTextureLiesOnXAndYOncePerUnit)
{
    const GLint quarters = loadQuarters();
    addSquare();
    // The model has no mapping coordinates, so x and y serve as s and t and the picture repeats at
    // each whole unit: 1.25 samples like 0.25 and 1.75 like 0.75.
    Show3DS(0, quarters);
    // Texture coordinate t = 0 is the picture's top row.
    expectColour(pixelAtUnits(0.25f, 0.25f), kRed, "first repeat, top left");
    expectColour(pixelAtUnits(0.75f, 0.25f), kGreen, "first repeat, top right");
    expectColour(pixelAtUnits(0.25f, 0.75f), kBlue, "first repeat, bottom left");
    expectColour(pixelAtUnits(0.75f, 0.75f), kYellow, "first repeat, bottom right");
    expectColour(pixelAtUnits(1.25f, 0.25f), kRed, "second repeat in x");
    expectColour(pixelAtUnits(1.75f, 1.75f), kYellow, "second repeat in x and y");
}

TEST_F(ModelDrawing, MappingCoordinatesPlaceTheTexture)
{
    const GLint quarters = loadQuarters();
    // u runs against x, v with y, over one repeat.
    addSquare({{1, 0}, {0, 0}, {0, 1}, {1, 1}});
    // Over the square u is 1 - x/2 and v is y/2. At x 0.25, y 0.25 that gives u 0.875 and v 0.125,
    // the picture's top right quarter, which is green.
    Show3DS(0, quarters);
    expectColour(pixelAtUnits(0.25f, 0.25f), kGreen, "u near 1, v near 0");
    expectColour(pixelAtUnits(1.75f, 0.25f), kRed, "u near 0, v near 0");
    expectColour(pixelAtUnits(1.75f, 1.75f), kBlue, "u near 0, v near 1");
}

TEST_F(ModelDrawing, TextureChoice)
{
    const GLint red = loadSolid("red.jpg", kRed);
    const GLint blue = loadSolid("blue.jpg", kBlue);
    // A texture of -1 takes the one the model's material names, 0 draws untextured in white, and a
    // texture name overrides the material. The lookup respects case, so RED.JPG does not find
    // red.jpg.
    const struct {
        const char* material;
        int texture;
        Rgba colour;
        GLint bound;
    } cases[] = {
        {"red.jpg", -1, kRed, red},      {"red.jpg", 0, kWhite, 0},    {"red.jpg", blue, kBlue, blue},
        {"", blue, kBlue, blue},         {"RED.JPG", -1, kWhite, 0},   {"missing.jpg", -1, kWhite, 0},
        {"", -1, kWhite, 0},
    };
    for (const auto& c : cases) {
        gfx.objects.reset();
        addSquare({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}, c.material);
        clear();
        Show3DS(0, c.texture);
        const std::string name = std::string("material \"") + c.material + "\", texture " + std::to_string(c.texture);
        expectColour(pixelAtUnits(1, 1), c.colour, name);
        // Nothing unbinds between the cases, so a 0 after a textured case, as in the second one
        // after the first, shows that Show3DS itself let the earlier texture go.
        EXPECT_EQ(boundTexture(), c.bound) << name << ": the texture stays bound";
    }
}

TEST_F(ModelDrawing, NoModelAtThePositionDrawsNothingAndUnbinds)
{
    const GLint red = loadSolid("red.jpg", kRed);
    addSquare({}, "red.jpg");
    const GLint depth = projectionDepth();
    for (int position : {-1, 1, 7}) {
        // Binds a texture before each call; otherwise the 0 expected afterwards could simply be
        // left from the round before.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(red));
        Show3DS(position, red);
        EXPECT_EQ(boundTexture(), 0) << position;
        expectColour(pixelAtUnits(1, 1), kBlack, "position " + std::to_string(position));
    }
    EXPECT_EQ(projectionDepth(), depth);
}

TEST_F(ModelDrawing, ModelWithoutFacesDrawsNothing)
{
    // The vertices and triangles stay in their arrays: the mesh's own count decides what is drawn,
    // not the size of the arrays.
    addSquare().meshes[0].polygonCount = 0;
    const GLint depth = projectionDepth();
    Show3DS(0, 0);
    EXPECT_EQ(projectionDepth(), depth);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    expectColour(pixelAtUnits(1, 1), kBlack, "centre");
}

// Feedback mode reports each triangle's corners in the order they were sent,
// with their texture coordinates.
class ModelFeedback : public ModelDrawing {
protected:
    // GL_3D_COLOR_TEXTURE gives 11 values a corner in RGBA mode, which puts s, t and r at offsets
    // 7, 8 and 9.
    static constexpr int kFloatsPerCorner = 3 + 4 + 4;  // window position, colour, texture coordinates

    struct Corner {
        float x, y, s, t, r;
    };

    // Draws in feedback mode and splits the returned values into polygons. An unclipped triangle
    // takes 2 + 3 * 11 = 35 values, so the largest corpus model here, with 2032 faces, needs 71120
    // of the buffer's 1048576. If the buffer overflowed, glRenderMode would return a negative
    // number and the result would be empty.
    static std::vector<std::vector<Corner>> trianglesOf(int objectIndex)
    {
        std::vector<GLfloat> buffer(1 << 20);
        // The buffer has to be named before feedback mode is entered; GL reports an error the
        // other way round.
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        Show3DS(objectIndex, 0);
        const GLint used = glRenderMode(GL_RENDER);
        std::vector<std::vector<Corner>> triangles;
        for (GLint i = 0; i < used;) {
            EXPECT_EQ(buffer[i], GL_POLYGON_TOKEN);
            const int count = static_cast<int>(buffer[i + 1]);
            i += 2;
            std::vector<Corner> corners;
            for (int k = 0; k < count; ++k, i += kFloatsPerCorner) {
                const GLfloat* v = &buffer[i];
                // Window positions are turned back into units, 16 pixels into 0.5, which holds
                // under the fixture's own projection. The corpus test changes the projection and
                // therefore uses just the number of triangles.
                corners.push_back({v[0] / kPixelsPerUnit, v[1] / kPixelsPerUnit, v[7], v[8], v[9]});
            }
            triangles.push_back(corners);
        }
        return triangles;
    }

    static void expectCorner(const Corner& got, const Corner& want, const std::string& what)
    {
        // Positions get a wider tolerance than texture coordinates because they have gone through
        // the projection and the viewport and back.
        EXPECT_NEAR(got.x, want.x, 1e-4) << what;
        EXPECT_NEAR(got.y, want.y, 1e-4) << what;
        EXPECT_NEAR(got.s, want.s, 1e-6) << what;
        EXPECT_NEAR(got.t, want.t, 1e-6) << what;
        EXPECT_NEAR(got.r, want.r, 1e-6) << what;
    }
};

TEST_F(ModelFeedback, CornersInOrderAndTrianglesOutsideTheArraysLeftOut)
{
    // Four vertices, but mapping coordinates for the first three only.
    addModel({{0.5f, 0.5f, 0}, {1.5f, 0.5f, 0}, {0.5f, 1.5f, 0}, {1.5f, 1.5f, 0}},
             {{0, 1, 2}, {0, 1, 7}, {1, 3, 2}, {-1, 0, 1}, {2, 1, 0}, {0, 1, 2}},
             {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}});
    gfx.objects->meshes[0].polygonCount = 5;  // the sixth triangle is not drawn
    const auto triangles = trianglesOf(0);
    // Of the five triangles within the count, the second names vertex 7 of four, the third names
    // vertex 3, which has no mapping coordinates, and the fourth has a negative index. The first
    // and the fifth remain.
    ASSERT_EQ(triangles.size(), 2u);
    expectCorner(triangles[0][0], {0.5f, 0.5f, 0.1f, 0.2f, 0}, "first triangle, corner a");
    expectCorner(triangles[0][1], {1.5f, 0.5f, 0.3f, 0.4f, 0}, "first triangle, corner b");
    expectCorner(triangles[0][2], {0.5f, 1.5f, 0.5f, 0.6f, 0}, "first triangle, corner c");
    expectCorner(triangles[1][0], {0.5f, 1.5f, 0.5f, 0.6f, 0}, "last triangle, corner a");
    expectCorner(triangles[1][2], {0.5f, 0.5f, 0.1f, 0.2f, 0}, "last triangle, corner c");

    // Each corner's normal is its vertex's position.
    GLfloat normal[3];
    // GL keeps the last normal it was sent, which belongs to the last triangle's corner c, vertex
    // 0 at (0.5, 0.5, 0).
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_FLOAT_EQ(normal[0], 0.5f);
    EXPECT_FLOAT_EQ(normal[1], 0.5f);
}

TEST_F(ModelFeedback, WithoutMappingTheTextureCoordinatesAreThePositions)
{
    // The z values differ so that r can be told apart at each corner, and they stay within the
    // -1..1 the projection shows, so no corner is clipped.
    addModel({{0.5f, 0.5f, 0.25f}, {1.5f, 0.5f, 0.5f}, {0.5f, 1.5f, 0.75f}}, {{0, 1, 2}});
    const auto triangles = trianglesOf(0);
    ASSERT_EQ(triangles.size(), 1u);
    expectCorner(triangles[0][0], {0.5f, 0.5f, 0.5f, 0.5f, 0.25f}, "corner a");
    expectCorner(triangles[0][2], {0.5f, 1.5f, 0.5f, 1.5f, 0.75f}, "corner c");
}

// Each object's faces name its own vertices and mapping coordinates, and one
// object without mapping coordinates is textured by its positions.
TEST_F(ModelFeedback, EveryObjectOfAFileIsDrawnFromItsOwnArrays)
{
    using namespace chunks;
    const std::string first = vertexList({{0.5f, 0.5f, 0}, {1.5f, 0.5f, 0}, {0.5f, 1.5f, 0}}) + faceList({{0, 1, 2}}) +
                              mappingList({{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}});
    const std::string second =
        vertexList({{1.5f, 1.5f, 0.25f}, {1.0f, 1.5f, 0.5f}, {1.5f, 1.0f, 0.75f}}) + faceList({{0, 1, 2}, {2, 1, 0}});
    show.write("two.3ds", file(object("first", first) + object("second", second)));
    ASSERT_EQ(Load3DS("data/two.3ds"), 1);
    const auto triangles = trianglesOf(0);
    // One face from the first object and two from the second. Index 0 in the second object means
    // its own first vertex, entry 3 of the shared array; taken as a position in the whole array it
    // would give the first object's corner.
    ASSERT_EQ(triangles.size(), 3u);
    expectCorner(triangles[0][1], {1.5f, 0.5f, 0.3f, 0.4f, 0}, "first object, corner b");
    expectCorner(triangles[1][0], {1.5f, 1.5f, 1.5f, 1.5f, 0.25f}, "second object, corner a");
    expectCorner(triangles[1][1], {1.0f, 1.5f, 1.0f, 1.5f, 0.5f}, "second object, corner b");
    expectCorner(triangles[2][0], {1.5f, 1.0f, 1.5f, 1.0f, 0.75f}, "second object's second face, corner a");
}

// Real files of several objects draw all their faces (none of them names a
// vertex outside its own object).
TEST_F(ModelFeedback, CorpusModelsDrawEveryFace)
{
    const struct {
        const char* file;
        std::size_t faces;
    } cases[] = {{"cube_diff.3ds", 12}, {"camchild.3ds", 24}, {"test1.3ds", 108}, {"jeep1.3ds", 2032}};
    for (const auto& c : cases) {
        gfx.objects.reset();
        ASSERT_EQ(Load3DS(corpusPath(std::string("3ds/") + c.file).c_str()), 1) << c.file;
        float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
        for (const VECTOR& v : gfx.objects->vertices) {
            const float p[3] = {v.x, v.y, v.z};
            for (int i = 0; i < 3; ++i)
                low[i] = std::min(low[i], p[i]), high[i] = std::max(high[i], p[i]);
        }
        // The whole model in view, so that no face is clipped away.
        glLoadIdentity();
        // The near and far planes are distances along negative z, hence the swapped signs: a model
        // with z from 0 to 5 gets near -6 and far 1, which shows z from -1 to 6.
        glOrtho(low[0] - 1, high[0] + 1, low[1] - 1, high[1] + 1, -high[2] - 1, -low[2] + 1);
        EXPECT_EQ(trianglesOf(0).size(), c.faces) << c.file;
    }
}

TEST_F(ModelDrawing, CorpusJeepWearsItsOwnTexture)
{
    show.copyIn(corpusPath("3ds/jeep1.3ds"), "jeep1.3ds");
    show.copyIn(corpusPath("3ds/jeep1.jpg"), "jeep1.jpg");
    loadTexture("data/jeep1.jpg");
    ASSERT_EQ(Load3DS("data/jeep1.3ds"), 1);
    const SObjects& jeep = *gfx.objects;
    float low[2] = {1e9f, 1e9f}, high[2] = {-1e9f, -1e9f};
    for (const VECTOR& v : jeep.vertices) {
        low[0] = std::min(low[0], v.x), high[0] = std::max(high[0], v.x);
        low[1] = std::min(low[1], v.y), high[1] = std::max(high[1], v.y);
    }
    glLoadIdentity();
    glOrtho(low[0], high[0], low[1], high[1], -1e4, 1e4);
    // Without the depth test faces paint over each other in the order drawn, so no depth value
    // decides which pixels count as covered.
    glDisable(GL_DEPTH_TEST);

    Show3DS(getObjectNum("jeep1.3ds"), -1);

    EXPECT_EQ(boundTexture(), getTexture(getTextureNum("jeep1.jpg"), 0));
    // Covered pixels are the ones that are not black; coloured ones are also neither white nor
    // grey, so an untextured white jeep would count as covered but not as coloured. A quarter of
    // the window is 1024 pixels.
    int covered = 0, coloured = 0;
    for (int y = 0; y < kWindowSide; ++y) {
        for (int x = 0; x < kWindowSide; ++x) {
            const Rgba p = readPixel(x, y);
            covered += p != kBlack;
            coloured += p != kBlack && p != kWhite && !(p[0] == p[1] && p[1] == p[2]);
        }
    }
    // Seen from above, the whole jeep fills much of its bounding box.
    EXPECT_GT(covered, kWindowSide * kWindowSide / 4);
    EXPECT_GT(coloured, covered / 2) << "textured, not white";
}
