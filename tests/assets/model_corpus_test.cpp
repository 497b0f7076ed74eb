// Real 3DS files nobody on the team wrote: the counts an independent chunk
// walk found in each (sums over all lists, and the face list read last).
#include "assets/gfx.h"

#include "show_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

struct CorpusModel {
    const char* file;
    std::size_t vertices;
    std::size_t faces;
    std::size_t mapcoords;
    int lastFaceCount;
    const char* mapFile;
};

const CorpusModel kCorpus[] = {
    {"cube_diff.3ds", 32, 12, 32, 12, "TEST.PNG"},
    {"test1.3ds", 288, 108, 288, 12, "IMAGE2.JPG"},
    {"cubes_alpha.3ds", 130, 60, 130, 12, "BERETTA_.JPG"},
    {"jeep1.3ds", 1948, 2032, 1948, 1192, "jeep1.jpg"},
    {"pyramob.3ds", 18876, 31460, 18876, 31460, ""},
    {"tgtcam.3ds", 26, 12, 26, 12, ""},
    {"rotcube.3ds", 26, 12, 26, 12, ""},
    {"camchild.3ds", 52, 24, 52, 12, ""},
    {"fels.3ds", 386, 768, 0, 768, ""},
    {"fmtdetect.3ds", 762, 1368, 0, 1368, ""},
    // Lost its CR bytes: the faces after the damage point past the vertices,
    // and the chunk after the face list is garbage.
    {"pyramob_crlf.3ds", 18876, 31460, 18876, 31460, ""},
    // Ends inside the last object's vertex list: its whole vertices count.
    {"jeep1_cut.3ds", 1664, 840, 888, 36, "jeep1.jpg"},
};

}  // namespace

TEST(ModelCorpus, EveryFileLoadsWithItsCounts)
{
    for (const CorpusModel& c : kCorpus) {
        ASSERT_EQ(Load3DS(corpusPath(std::string("3ds/") + c.file).c_str()), 1) << c.file;
        const SObjects& model = *gfx.objects;
        EXPECT_EQ(model.vertices.size(), c.vertices) << c.file;
        EXPECT_EQ(model.polygons.size(), c.faces) << c.file;
        EXPECT_EQ(model.mapcoords.size(), c.mapcoords) << c.file;
        EXPECT_EQ(model.hasMapcoords, c.mapcoords > 0) << c.file;
        EXPECT_EQ(model.polygonCount, c.lastFaceCount) << c.file;
        EXPECT_STREQ(model.textureName, c.mapFile) << c.file;
    }
}

TEST(ModelCorpus, DamagedPyramobKeepsItsShiftedFaces)
{
    ASSERT_EQ(Load3DS(corpusPath("3ds/pyramob_crlf.3ds").c_str()), 1);
    const SObjects& model = *gfx.objects;
    const auto outside = std::count_if(model.polygons.begin(), model.polygons.end(), [&](const polygon_type& p) {
        const auto n = static_cast<int32_t>(model.vertices.size());
        return p.a >= n || p.b >= n || p.c >= n;
    });
    EXPECT_EQ(outside, 19480);
}
