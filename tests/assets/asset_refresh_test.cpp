// Loading the files of data/ again while the show plays: only what changed,
// and the tables as a fresh scan would leave them.
#include "app/startup.h"
#include "assets/gfx.h"
#include "gpu/assetrefresh.h"
#include "platform/settings.h"

#include "chunk_writer.h"
#include "gl_window.h"
#include "jpeg_writer.h"
#include "show_folder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>

namespace {

std::string picture(uint8_t grey)
{
    return jpegBytes({8, 8, JCS_RGB, JCS_UNKNOWN, true, false, solid({grey, grey, grey})});
}

std::string model()
{
    using namespace chunks;
    return file(object("o", vertexList({{0, 0, 0}}) + faceList({{0, 0, 0}})));
}

// Texture names by file name, in table order.
std::vector<std::pair<std::string, GLuint>> textures()
{
    std::vector<std::pair<std::string, GLuint>> table;
    for (const STextures* t = gfx.textures.get(); t != nullptr; t = t->next.get())
        table.emplace_back(t->name, t->textureId);
    return table;
}

// Returns the nodes' own addresses, so an equal pointer after a refresh shows that the model was
// kept in place. They do not own the nodes and must not be followed once a refresh has dropped
// one.
std::vector<const SObjects*> models()
{
    std::vector<const SObjects*> table;
    for (const SObjects* m = gfx.objects.get(); m != nullptr; m = m->next.get())
        table.push_back(m);
    return table;
}

}  // namespace

TEST(AssetRefresh, ReadsOnlyWhatChangedAndDropsWhatIsGone)
{
    openTestWindow(64, 64);
    ShowFolder show;
    ASSERT_EQ(chdir(show.path().c_str()), 0);
    show.write("a.jpg", picture(10));
    show.write("c.jpg", picture(30));
    show.write("m.3ds", model());
    show.write("notes.txt", "not an asset");
    startup::dir();
    FolderStamps stamps = stampDataFolder();
    const auto before = textures();
    const SObjects* modelBefore = models().at(0);

    AssetRefresh refresh = refreshAssets(stamps);
    EXPECT_FALSE(refresh.changed);
    EXPECT_EQ(textures(), before) << "unchanged pictures keep their textures";
    EXPECT_EQ(models().at(0), modelBefore);

    // An editor saves a.jpg by renaming a new file over it; b.jpg comes, c.jpg
    // goes, the model and the notes stay.
    show.write("a.new", picture(200));
    ASSERT_EQ(std::rename(show.dataPath("a.new").c_str(), show.dataPath("a.jpg").c_str()), 0);
    show.write("b.jpg", picture(20));
    ASSERT_EQ(std::remove(show.dataPath("c.jpg").c_str()), 0);
    refresh = refreshAssets(stamps);
    EXPECT_TRUE(refresh.changed);
    EXPECT_FALSE(refresh.musicChanged);

    const auto after = textures();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].first, "b.jpg") << "the last name in front, as the scan puts it";
    EXPECT_EQ(after[1].first, "a.jpg");
    EXPECT_NE(after[1].second, before[1].second) << "a.jpg was not read again";
    EXPECT_EQ(models().at(0), modelBefore);
    for (const auto& [name, id] : before)
        EXPECT_FALSE(glIsTexture(id)) << name << "'s old texture was not deleted";
    EXPECT_TRUE(glIsTexture(after[1].second));
}

// Follows one `stamps` through four refreshes. The last expectation needs each call to bring the
// stamps up to date: measured against the first ones, b.mp3 would still count as changed.
TEST(AssetRefresh, NamesTheMusicToOpenWhenItChanges)
{
    ShowFolder show;
    ASSERT_EQ(chdir(show.path().c_str()), 0);
    show.write("a.ogg", "one");
    FolderStamps stamps = stampDataFolder();
    EXPECT_FALSE(refreshAssets(stamps).musicChanged);

    show.write("b.mp3", "two");  // sorts last: the scan plays it
    AssetRefresh refresh = refreshAssets(stamps);
    EXPECT_TRUE(refresh.musicChanged);
    EXPECT_EQ(refresh.music, "data/b.mp3");

    // The longer text changes the file's size too, so the difference does not rest on a
    // modification time that two quick writes may share.
    show.write("b.mp3", "two, longer");
    EXPECT_TRUE(refreshAssets(stamps).musicChanged);
    show.write("a.ogg", "one, longer");
    EXPECT_FALSE(refreshAssets(stamps).musicChanged) << "a.ogg does not play";
}
