// The data folder scan: which entries it loads, and in which order.
#include "app/startup.h"
#include "assets/dir.h"
#include "assets/gfx.h"
#include "platform/settings.h"

#include "chunk_writer.h"
#include "gl_window.h"
#include "jpeg_writer.h"
#include "show_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Walks the list from its head, so the index of a name in the result is the position that
// getTextureNum gives for it.
std::vector<std::string> textureNames()
{
    std::vector<std::string> names;
    for (const STextures* t = gfx.textures.get(); t != nullptr; t = t->next.get())
        names.push_back(t->name);
    return names;
}

// The same walk over the models: the last one loaded comes first.
std::vector<std::string> modelNames()
{
    std::vector<std::string> names;
    for (const SObjects* m = gfx.objects.get(); m != nullptr; m = m->next.get())
        names.push_back(m->name);
    return names;
}

// The files of a scan share this content, as the tests tell them apart by name alone.
std::string picture()
{
    return jpegBytes({8, 8, JCS_RGB, JCS_UNKNOWN, true, false, solid({1, 2, 3})});
}

// One vertex, used three times by a single face, is enough for a file that loads as a model.
std::string model()
{
    using namespace chunks;
    return file(object("o", vertexList({{0, 0, 0}}) + faceList({{0, 0, 0}})));
}

// Loading a texture needs a current GL context, so the window is opened once, before the first
// test of the suite. The scan finds the data folder relative to the working directory, which is
// why each test moves into its own folder.
class Scan : public ::testing::Test {
protected:
    static void SetUpTestSuite() { openTestWindow(64, 64); }
    void SetUp() override { ASSERT_EQ(chdir(show.path().c_str()), 0); }
    ShowFolder show;
};

}  // namespace

TEST(ScanChoice, ByTheLastThreeCharactersOfThePath)
{
    // The dot is not needed before three-letter endings, so photojpg is a texture. With two-letter
    // endings the dot is one of the three characters, so tune.xm is music and tunexm is not.
    // Endings in mixed case are ignored, and 3ds counts in lower case only.
    const struct {
        const char* path;
        AssetKind kind;
    } cases[] = {
        {"data/a.jpg", AssetKind::Texture},    {"data/a.JPG", AssetKind::Texture},
        {"data/photojpg", AssetKind::Texture}, {"data/jpg", AssetKind::Texture},
        {"data/a.Jpg", AssetKind::Ignored},    {"data/a.jpeg", AssetKind::Ignored},
        {"data/model.3ds", AssetKind::Model},  {"data/model.3DS", AssetKind::Ignored},
        {"data/model3ds", AssetKind::Model},   {"data/tune.mp3", AssetKind::Music},
        {"data/tune.MP3", AssetKind::Music},   {"data/tune.ogg", AssetKind::Music},
        {"data/tune.OGG", AssetKind::Music},   {"data/tune.xm", AssetKind::Music},
        {"data/tune.XM", AssetKind::Music},    {"data/tune.it", AssetKind::Music},
        {"data/tune.IT", AssetKind::Music},    {"data/tunexm", AssetKind::Ignored},
        {"data/tuneit", AssetKind::Ignored},   {"data/tune.Xm", AssetKind::Ignored},
        {"data/xm", AssetKind::Ignored},       {"data/tune.mp3.txt", AssetKind::Ignored},
        {"data/readme.txt", AssetKind::Ignored}, {"data/script.txt", AssetKind::Ignored},
    };
    for (const auto& c : cases)
        EXPECT_EQ(assetKindOf(c.path), c.kind) << c.path;
}

TEST_F(Scan, LoadsInByteOrderSoTheLastNameIsPositionZero)
{
    // Written out of order, so the expected result has to come from sorting. The last bytes of the
    // accented name are above 0x7F.
    for (const char* name : {"b.jpg", "a.jpg", "B.jpg", "\xC3\xA9t\xC3\xA9.jpg", "photo.JPG", "photo.jpg", "photojpg"})
        show.write(name, picture());
    for (const char* name : {"model.3ds", "model.3DS", "a.3ds"})
        show.write(name, model());
    show.write("readme.txt", "not an asset");
    show.script("@sync\n");

    startup::dir();

    // Upper case before lower case, and bytes above 0x7F last.
    EXPECT_EQ(textureNames(), (std::vector<std::string>{"\xC3\xA9t\xC3\xA9.jpg", "photojpg", "photo.jpg", "photo.JPG",
                                                        "b.jpg", "a.jpg", "B.jpg"}));
    // The list is the loading order reversed, and model.3DS is missing because its upper-case
    // ending is no model.
    EXPECT_EQ(modelNames(), (std::vector<std::string>{"model.3ds", "a.3ds"}));
    EXPECT_EQ(getTextureNum("b.jpg"), 4);
    EXPECT_EQ(getTextureNum("a.jpg"), 5);
}

TEST_F(Scan, SubfolderIsHandedToTheLoaderAndTheScanGoesOn)
{
    // The folders carry asset endings, so the scan picks them by name and it is the loaders that
    // find they are no files.
    std::filesystem::create_directory(show.dataPath("pics.jpg"));
    std::filesystem::create_directory(show.dataPath("more.3ds"));
    show.write("pics.jpg/inside.jpg", picture());
    // Sorts after both folders, so it is loaded only if the scan survives their failures.
    show.write("z.jpg", picture());
    testing::internal::CaptureStderr();
    startup::dir();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "vormix: data/more.3ds: cannot open: Is a directory\n"
                                                      "vormix: data/pics.jpg: cannot open: Is a directory\n");
    EXPECT_EQ(textureNames(), std::vector<std::string>{"z.jpg"}) << "nothing inside the subfolder is loaded";
    EXPECT_TRUE(modelNames().empty());
}

TEST_F(Scan, EmptyOrMissingDataFolderLoadsNothing)
{
    startup::dir();
    EXPECT_EQ(gfx.textures, nullptr);
    EXPECT_EQ(gfx.objects, nullptr);

    // This remove deletes a folder only when it is empty, which holds because the test wrote
    // nothing into it.
    std::filesystem::remove(show.path() + "/data");
    startup::dir();
    EXPECT_EQ(gfx.textures, nullptr);
    EXPECT_EQ(gfx.objects, nullptr);
}
