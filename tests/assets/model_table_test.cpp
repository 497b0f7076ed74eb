// The model table: Load3DS on files of a data folder, and lookups by name.
#include "assets/gfx.h"
#include "assets/threedschunks.h"

#include "chunk_writer.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Builds the bytes of a small but complete model: one object, three vertices and one face, so a
// successful load gives a polygonCount of 1.
std::string triangleFile()
{
    using namespace chunks;
    return file(object("tri", vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + faceList({{0, 1, 2}})));
}

// Each test runs inside its own folder, so the relative data/ paths reach only the files that test
// wrote. The tests count positions from an empty gfx.objects list.
class ModelTable : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(chdir(show.path().c_str()), 0); }
    ShowFolder show;
};

}  // namespace

TEST_F(ModelTable, EmptyTableFindsNothing)
{
    EXPECT_EQ(getObjectNum("a.3ds"), -1);
    EXPECT_EQ(getObjectNum(""), -1);
}

TEST_F(ModelTable, LastLoadedIsPositionZeroAndNamesMatchExactly)
{
    show.write("a.3ds", triangleFile());
    show.write("b.3ds", triangleFile());
    EXPECT_EQ(Load3DS("data/a.3ds"), 1);
    EXPECT_EQ(Load3DS("data/b.3ds"), 1);
    // A new model goes in at the head of the list, so loading b moves a from position 0 to 1.
    EXPECT_EQ(getObjectNum("b.3ds"), 0);
    EXPECT_EQ(getObjectNum("a.3ds"), 1);
    // A different case, a name cut short and a name with its folder all miss: the table holds the
    // bare file name and compares the whole of it.
    EXPECT_EQ(getObjectNum("A.3ds"), -1);
    EXPECT_EQ(getObjectNum("a.3d"), -1);
    EXPECT_EQ(getObjectNum("data/a.3ds"), -1);
    EXPECT_EQ(gfx.objects->polygonCount, 1);
}

TEST_F(ModelTable, FilesThatCannotBeOpenedAreLeftOutWithOneLine)
{
    show.write("a.3ds", triangleFile());
    std::filesystem::create_symlink("nowhere.3ds", show.dataPath("gone.3ds"));
    std::filesystem::create_directory(show.dataPath("folder.3ds"));
    // A named pipe with no writer would block a plain open for ever.
    ASSERT_EQ(mkfifo(show.dataPath("pipe.3ds").c_str(), 0644), 0);
    // One good model goes in first, so that the checks at the end can show the failed loads
    // neither added an entry nor moved this one.
    EXPECT_EQ(Load3DS("data/a.3ds"), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load3DS("data/gone.3ds"), 0);
    EXPECT_EQ(Load3DS("data/folder.3ds"), 0);
    EXPECT_EQ(Load3DS("data/pipe.3ds"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vormix: data/gone.3ds: cannot open: No such file or directory\n"
              "vormix: data/folder.3ds: cannot open: Is a directory\n"
              "vormix: data/pipe.3ds: cannot open: a named pipe, not a regular file\n");
    EXPECT_EQ(getObjectNum("a.3ds"), 0);
    EXPECT_EQ(getObjectNum("gone.3ds"), -1);
    EXPECT_EQ(getObjectNum("folder.3ds"), -1);
    EXPECT_EQ(gfx.objects->next, nullptr);
}

TEST_F(ModelTable, ModelsPastTheirBoundsAreLeftOutWithOneLine)
{
    using namespace chunks;
    std::string meshes;
    // The bound is inclusive on purpose: 0 to 65535 makes 65536 mesh chunks, one more than a model
    // may hold.
    for (int i = 0; i <= 65535; ++i)
        meshes += chunk(kChunkTriangleMesh, "");
    show.write("many.3ds", file(meshes));
    show.write("huge.3ds", triangleFile());
    // Stretches a valid model to 268435456 + 1 bytes. Its beginning would load, so only the length
    // can be the reason for refusing it.
    std::filesystem::resize_file(show.dataPath("huge.3ds"), (std::uintmax_t{256} << 20) + 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load3DS("data/many.3ds"), 0);
    EXPECT_EQ(Load3DS("data/huge.3ds"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vormix: data/many.3ds: holds more than 65535 objects (the most a model may hold); the show goes on "
              "without it\n"
              "vormix: data/huge.3ds: holds more than 256 MB (the most a model may hold); the show goes on without "
              "it\n");
    EXPECT_EQ(gfx.objects, nullptr);
}

TEST_F(ModelTable, AFileThatIsNoModelGivesAnEmptyModel)
{
    show.write("notes.3ds", "Just some text that happens to end in 3ds.\n");
    show.write("empty.3ds", "");
    // A return of 1 means the file got a place in the table, even when nothing in it could be read
    // as a model.
    EXPECT_EQ(Load3DS("data/notes.3ds"), 1);
    EXPECT_EQ(Load3DS("data/empty.3ds"), 1);
    // Both entries must exist before the checks below follow gfx.objects and its next pointer.
    for (const char* name : {"notes.3ds", "empty.3ds"}) {
        ASSERT_NE(getObjectNum(name), -1) << name;
    }
    // The head is empty.3ds, the last one loaded, and the entry after it is notes.3ds.
    EXPECT_TRUE(gfx.objects->vertices.empty());
    EXPECT_EQ(gfx.objects->next->polygonCount, 0);
    EXPECT_TRUE(gfx.objects->next->polygons.empty());
}

TEST_F(ModelTable, FileLengthIsTheSizeOfTheOpenFile)
{
    // The content is no model, since only the byte count matters here.
    show.write("a.3ds", std::string(1234, 'x'));
    std::FILE* file = std::fopen("data/a.3ds", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(filelength(fileno(file)), 1234);
    std::fclose(file);
}
