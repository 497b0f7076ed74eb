// The example show's writers, read back by the player's own loaders.
#include "jpeg_writer.h"
#include "threeds_writer.h"
#include "torus.h"

#include "assets/gfx.h"
#include "gpu/textureloader.h"

#include "gl_window.h"
#include "show_folder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

MeshModel triangle()
{
    MeshModel m;
    // Exactly 19 characters: the refusal test appends one letter to reach 20, so a change of
    // length here breaks that case.
    m.objectName = "nineteen_characters";
    m.textureFile = "a_texture_name.jpg";
    m.vertices = {{0, 0, 0}, {1.5f, 0, -2}, {0, 3, 0.25f}};
    m.mapcoords = {{0, 0}, {1, 0}, {0, 1}};
    m.faces = {{0, 1, 2}};
    return m;
}

}  // namespace

TEST(ThreeDsWriter, ModelReadsBackThroughTheLoader)
{
    const MeshModel written = triangle();
    ShowFolder show;
    show.write("t.3ds", threeDsBytes(written));
    // Load3DS puts the model in the global gfx, so nothing may be read from gfx.objects unless it
    // returned 1.
    ASSERT_EQ(Load3DS(show.dataPath("t.3ds").c_str()), 1);
    const SObjects& read = *gfx.objects;
    EXPECT_STREQ(read.textureName, "a_texture_name.jpg");
    EXPECT_EQ(read.polygonCount, 1);
    ASSERT_EQ(read.vertices.size(), 3u);
    EXPECT_EQ(read.vertices[1].x, 1.5f);
    // Vertex 1 has 0 for y and -2 for z, so swapped axes would show here; both values are exact in
    // binary, which is why plain equality holds.
    EXPECT_EQ(read.vertices[1].z, -2.0f);
    ASSERT_EQ(read.polygons.size(), 1u);
    EXPECT_EQ(read.polygons[0].c, 2);
    EXPECT_TRUE(read.hasMapcoords);
    ASSERT_EQ(read.mapcoords.size(), 3u);
    EXPECT_EQ(read.mapcoords[2].v, 1.0f);
}

TEST(ThreeDsWriter, RefusesWhatTheFormatCannotHold)
{
    struct Case {
        const char* name;
        void (*spoil)(MeshModel&);
    };
    const Case cases[] = {
        {"object name of 20 characters", [](MeshModel& m) { m.objectName += "x"; }},
        {"texture name of 20 characters", [](MeshModel& m) { m.textureFile = "twenty_characters.jpg"; }},
        {"corner beyond the vertices", [](MeshModel& m) { m.faces[0].b = 3; }},
        {"fewer coordinates than vertices", [](MeshModel& m) { m.mapcoords.pop_back(); }},
        {"more than 65535 vertices", [](MeshModel& m) { m.vertices.resize(65536); }},
    };
    for (const Case& c : cases) {
        // A fresh model for each case, or the damage of one would carry into the next and hide
        // which check threw.
        MeshModel m = triangle();
        c.spoil(m);
        EXPECT_THROW(threeDsBytes(m), std::invalid_argument) << c.name;
    }
}

TEST(ThreeDsWriter, TorusClosesItsSeamsWithDoubledVertices)
{
    const MeshModel torus = makeTorus(2.0f, 0.5f, 8, 4, 2.0f, "skin.jpg");
    // Eight steps round the ring and four round the tube need 9 x 5 = 45 vertices, as the first of
    // each comes again at the seam with its own mapping coordinate; 8 x 4 squares make 64
    // triangles.
    EXPECT_EQ(torus.vertices.size(), 9u * 5u);
    EXPECT_EQ(torus.faces.size(), 2u * 8u * 4u);
    EXPECT_EQ(torus.mapcoords.back().u, 2.0f);
    EXPECT_NO_THROW(threeDsBytes(torus));
    const VECTOR first = torus.vertices.front();
    // Vertex 40 starts the ninth group of five and must lie where vertex 0 does, up to float
    // rounding.
    const VECTOR seam = torus.vertices[8 * 5];
    EXPECT_NEAR(first.x, seam.x, 1e-5f);
    EXPECT_NEAR(first.y, seam.y, 1e-5f);
}

TEST(JpegWriter, PictureLoadsAsATextureOfItsSizeAndColours)
{
    openTestWindow();
    ShowFolder show;
    const Picture picture = paint(96, 40, [](float u, float) {
        return u < 0.5f ? Color{1, 0, 0} : Color{0, 0, 1};
    });
    writeJpeg(show.dataPath("p.jpg"), picture);
    loadTexture(show.dataPath("p.jpg").c_str());
    EXPECT_EQ(getTexture(0, 1), 96);
    EXPECT_EQ(getTexture(0, 2), 40);

    // GLU scales the picture to powers of two; the left half stays red, the right blue.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(getTexture(0, 0)));
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const auto at = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; };
    // A fifth in from either side keeps clear of the colour edge in the middle, which scaling and
    // JPEG blur: at a width of 128 the columns are 25 and 103, the edge 64.
    EXPECT_GT(at(w / 5, h / 2)[0], 230);
    EXPECT_LT(at(w / 5, h / 2)[2], 25);
    EXPECT_GT(at(w - w / 5, h / 2)[2], 230);
    EXPECT_LT(at(w - w / 5, h / 2)[0], 25);
}
