// Real 3DS files nobody on the team wrote: the counts an independent chunk
// walk found in each (sums over all lists, and the face list read last).
// Beside them, two generated files too big to keep in the repository: a large
// torus knot, and a real model damaged by a line-end conversion.
#include "assets/gfx.h"

#include "show_folder.h"
#include "threeds_writer.h"
#include "torus.h"

#include <gtest/gtest.h>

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
    {"tgtcam.3ds", 26, 12, 26, 12, ""},
    {"rotcube.3ds", 26, 12, 26, 12, ""},
    {"camchild.3ds", 52, 24, 52, 12, ""},
    {"fels.3ds", 386, 768, 0, 768, ""},
    {"fmtdetect.3ds", 762, 1368, 0, 1368, ""},
    // Ends inside the last object's vertex list: its whole vertices count.
    {"jeep1_cut.3ds", 1664, 840, 888, 36, "jeep1.jpg"},
};

std::string largeKnot()
{
    return threeDsBytes(makeTorusKnot(3, 7, 0.4f, 1000, 16));
}

// A text-mode transfer in either direction: a CR put before every LF, or
// every CR that precedes an LF dropped.
std::string withCrlfLineEnds(const std::string& bytes)
{
    std::string converted;
    for (char c : bytes) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

std::string withLfLineEnds(const std::string& bytes)
{
    std::string converted;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            converted += bytes[i];
    }
    return converted;
}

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

// Far more faces than any file above, in one object.
TEST(ModelCorpus, LargeTorusKnotLoadsWhole)
{
    ShowFolder show;
    show.write("knot.3ds", largeKnot());
    ASSERT_EQ(Load3DS(show.dataPath("knot.3ds").c_str()), 1);
    const SObjects& model = *gfx.objects;
    EXPECT_EQ(model.vertices.size(), 1001u * 17u);
    EXPECT_EQ(model.mapcoords.size(), 1001u * 17u);
    EXPECT_EQ(model.polygons.size(), 32000u);
    EXPECT_EQ(model.polygonCount, 32000);
    EXPECT_STREQ(model.textureName, "");
}

// Line-end conversion damages chunk headers, so what follows them is lost,
// but the file still loads with what came before. Every 3DS file carries an
// LF at byte 8 (its version chunk is 10 bytes long), so a CR put there
// loses everything; the knot's first CR LF pair lies inside its vertex list,
// so dropping the CRs keeps the vertices and misaligns the chunks after.
TEST(ModelCorpus, FilesDamagedByLineEndConversionKeepWhatCameBefore)
{
    const struct {
        const char* name;
        std::string bytes;
        std::size_t vertices;
        std::size_t faces;
        std::size_t mapcoords;
    } cases[] = {
        {"jeep1 with CRLF", withCrlfLineEnds(readFile(corpusPath("3ds/jeep1.3ds"))), 0, 0, 0},
        {"knot without CR", withLfLineEnds(largeKnot()), 17017, 0, 0},
    };
    ShowFolder show;
    for (const auto& c : cases) {
        show.write("damaged.3ds", c.bytes);
        ASSERT_EQ(Load3DS(show.dataPath("damaged.3ds").c_str()), 1) << c.name;
        const SObjects& model = *gfx.objects;
        EXPECT_EQ(model.vertices.size(), c.vertices) << c.name;
        EXPECT_EQ(model.polygons.size(), c.faces) << c.name;
        EXPECT_EQ(model.mapcoords.size(), c.mapcoords) << c.name;
        EXPECT_EQ(model.polygonCount, 0) << c.name;
    }
}
