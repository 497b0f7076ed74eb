// The scene line parser: keywords and operands, name resolution, batches of
// equal start times and insertion in track order.
#include "app/main.h"
#include "assets/gfx.h"
#include "base/stopsignal.h"
#include "effects/ribbon.h"
#include "script/scriptstore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Feeds hand-made scene tables to the parser and checks the scene records that come out. The
// fixture puts known names into the gfx tables, setSceneTable gives the global script one line and
// one start time per entry, and each script.parse() call turns one batch of equal start times into
// records in script.scenes. script.nextLine carries the position from call to call, and
// script.sceneCursor points to the record placed last. The texture ids all differ from each other
// and from the model positions 0 and 1, so a result tells which record a name led to.
constexpr uint32_t kTextureA = 11, kTextureB = 12, kTextureLogo = 13, kTextureMask = 14;

// The texture and model tables put the newest record in front.
void addTexture(const std::string& name, int16_t width, int16_t height, uint32_t textureId)
{
    auto record = std::make_unique<STextures>();
    record->name = name;
    record->width = width;
    record->height = height;
    record->textureId = textureId;
    // The old head has to move into next before the new record becomes the head: each record owns
    // the one behind it, so replacing the head first would destroy the whole chain.
    record->next = std::move(gfx.textures);
    gfx.textures = std::move(record);
}

// Models carry no id here. A scene refers to one by its position counted from the head of the
// list, so each model added moves the earlier ones up by one.
void addModel(const std::string& name)
{
    auto record = std::make_unique<SObjects>();
    record->name = name;
    record->next = std::move(gfx.objects);
    gfx.objects = std::move(record);
}

class Parser : public testing::Test {
protected:
    void SetUp() override
    {
        // The names mix the endings .jpg and .JPG, .3ds and .3DS, as the parser has to accept both
        // spellings. Records left by an earlier test in the same process lie behind these, so the
        // positions 0 and 1 hold all the same.
        addTexture("a.jpg", 64, 32, kTextureA);
        addTexture("b.JPG", 16, 8, kTextureB);
        addTexture("logo.jpg", 256, 128, kTextureLogo);
        addTexture("m.jpg", 32, 32, kTextureMask);
        addModel("model.3ds");  // position 1
        addModel("z.3DS");      // position 0
    }

    // A fresh scene table; each line's start time is its leading number.
    static void setSceneTable(const std::vector<std::string>& lines)
    {
        // Replacing the whole object also resets the scenes, the cursor and the next line, so one
        // test can set several tables in turn. The gfx tables are not touched.
        script = CScript();
        for (const std::string& line : lines) {
            script.sceneLines.push_back(line);
            // Lines and times have to stay equal in number. atoi gives 2000 for "2000 track 1" but
            // 0 for a blank line, so a test with blank lines must set the times itself.
            script.sceneTimes.push_back(std::atoi(line.c_str()));
        }
    }

    // Reduces the scene list to its track numbers, in list order.
    static std::vector<int32_t> tracks()
    {
        std::vector<int32_t> result;
        for (const CScene& s : script.scenes)
            result.push_back(s.track);
        return result;
    }
};

}  // namespace

TEST_F(Parser, OneLine)
{
    struct Case {
        const char* line;
        std::function<void(const CScene&)> expect;
    };
    // Each line is parsed alone in a fresh table. Where 1000 is added to a duration of 2147483647,
    // the end time stays at the largest int32_t instead of wrapping to a negative number.
    const Case cases[] = {
        {"2000 track 1 type 1 duration 3000 object logo.jpg center",
         [](const CScene& s) {
             EXPECT_EQ(s.startTime, 2000);
             // The end time is start plus duration: 2000 + 3000.
             EXPECT_EQ(s.endTime, 5000);
             EXPECT_EQ(s.track, 1);
             EXPECT_EQ(s.type, 1);
             // A picture name resolves to its texture id, and the scene takes over the picture's
             // width and height.
             EXPECT_EQ(s.objectFrom, static_cast<int32_t>(kTextureLogo));
             EXPECT_EQ(s.width, 256);
             EXPECT_EQ(s.height, 128);
             EXPECT_TRUE(s.center);
             // The line has no blendFunc, so these are the default factors, and -1 stands for no
             // mask.
             EXPECT_EQ(s.blendSrc, 770);
             EXPECT_EQ(s.blendDst, 1);
             EXPECT_EQ(s.maskFrom, -1);
             EXPECT_FALSE(s.hasMask);
         }},
        {"0 opacity 0 to 1 blend",
         [](const CScene& s) {
             // "to" takes just one value here, so "blend" behind it is read as a keyword again.
             EXPECT_TRUE(s.hasOpacity && s.opacityHasTo && s.blend);
             EXPECT_EQ(s.opacityFrom, 0.0f);
             EXPECT_EQ(s.opacityTo, 1.0f);
         }},
        {"0 opacity 0.5 blend",
         [](const CScene& s) {
             EXPECT_EQ(s.opacityFrom, 0.5f);
             // The word after 0.5 is not "to", so it must not be swallowed as part of the opacity.
             EXPECT_TRUE(s.blend);
             EXPECT_FALSE(s.opacityHasTo);
         }},
        {"0 opacity x", [](const CScene& s) { EXPECT_TRUE(s.hasOpacity); EXPECT_EQ(s.opacityFrom, 0.0f); }},
        {"0 opacity 1e3 to -2", [](const CScene& s) { EXPECT_EQ(s.opacityFrom, 1000.0f); EXPECT_EQ(s.opacityTo, -2.0f); }},
        {"0 opacity nan to .5e1", [](const CScene& s) { EXPECT_EQ(s.opacityFrom, 0.0f); EXPECT_EQ(s.opacityTo, 5.0f); }},
        {"0 object 12", [](const CScene& s) { EXPECT_EQ(s.objectFrom, 12); }},
        {"0 object 0012", [](const CScene& s) { EXPECT_EQ(s.objectFrom, 12); }},
        {"0 object a.jpg to b.JPG",
         [](const CScene& s) {
             EXPECT_EQ(s.objectFrom, static_cast<int32_t>(kTextureA));
             EXPECT_TRUE(s.objectHasTo);
             EXPECT_EQ(s.objectTo, static_cast<int32_t>(kTextureB));
             EXPECT_EQ(s.width, 64) << "the size stays that of the first picture";
             EXPECT_EQ(s.height, 32);
         }},
        {"0 object x.jpg",
         [](const CScene& s) {
             // An unknown picture is no error: the id and both sizes become -1.
             EXPECT_EQ(s.objectFrom, -1);
             EXPECT_EQ(s.width, -1);
             EXPECT_EQ(s.height, -1);
         }},
        {"0 object model.3ds to z.3DS", [](const CScene& s) { EXPECT_EQ(s.objectFrom, 1); EXPECT_EQ(s.objectTo, 0); }},
        {"0 object a.Jpg", [](const CScene& s) { EXPECT_EQ(s.objectFrom, 0) << "read as a number"; }},
        {"0 object a.jpg to", [](const CScene& s) { EXPECT_TRUE(s.objectHasTo); EXPECT_EQ(s.objectTo, 0); }},
        {"0 mask m.jpg", [](const CScene& s) { EXPECT_TRUE(s.hasMask); EXPECT_EQ(s.maskFrom, static_cast<int32_t>(kTextureMask)); }},
        {"0 mask 3 to 4",
         [](const CScene& s) {
             EXPECT_TRUE(s.hasMask && s.maskHasTo);
             EXPECT_EQ(s.maskFrom, 3);
             EXPECT_EQ(s.maskTo, 4);
         }},
        {"1000 sync 2 duration 8000",
         [](const CScene& s) {
             EXPECT_TRUE(s.sync);
             EXPECT_EQ(s.syncTrack, 2);
             EXPECT_EQ(s.syncIndex, -1);
             // 1000 + 8000. The sync end time starts out equal to the end time.
             EXPECT_EQ(s.endTime, 9000);
             EXPECT_EQ(s.syncEndTime, 9000);
         }},
        {"1000 duration 2147483647", [](const CScene& s) { EXPECT_EQ(s.endTime, std::numeric_limits<int32_t>::max()); }},
        {"0 color 1 0.5 0.25 to 0 0 1 blend",
         [](const CScene& s) {
             EXPECT_TRUE(s.hasColor && s.colorHasTo && s.blend);
             EXPECT_EQ(s.colorFrom.g, 0.5f);
             EXPECT_EQ(s.colorFrom.b, 0.25f);
             EXPECT_EQ(s.colorTo.b, 1.0f);
         }},
        {"0 rotate 0 0 1 angle 10 to 370",
         [](const CScene& s) {
             EXPECT_TRUE(s.hasRotate && s.angleHasTo);
             // The "to" belongs to the angle, the keyword just before it, and not to the axis
             // given by rotate.
             EXPECT_FALSE(s.rotateHasTo);
             EXPECT_EQ(s.rotateFrom.z, 1.0f);
             EXPECT_EQ(s.angleFrom, 10.0f);
             EXPECT_EQ(s.angleTo, 370.0f);
         }},
        {"0 scale 1 2 3 to 4 5 6 translate 7 8 9 move 4 5 to 6 7",
         [](const CScene& s) {
             EXPECT_TRUE(s.hasScale && s.scaleHasTo && s.hasTranslate && s.hasMove && s.moveHasTo);
             // Each keyword looks for its own "to": scale and move have one, and translate between
             // them does not pick up either.
             EXPECT_FALSE(s.translateHasTo);
             EXPECT_EQ(s.scaleFrom.y, 2.0f);
             EXPECT_EQ(s.scaleTo.z, 6.0f);
             EXPECT_EQ(s.translateFrom.x, 7.0f);
             EXPECT_EQ(s.moveFrom.y, 5.0f);
             EXPECT_EQ(s.moveTo.x, 6.0f);
         }},
        {"0 blendFunc 1 0 envmap wireframe reflect ??? insync word",
         [](const CScene& s) {
             // blendFunc replaces the default factors. The unknown words are skipped one at a
             // time, so the keyword "insync" between them is still found.
             EXPECT_EQ(s.blendSrc, 1);
             EXPECT_EQ(s.blendDst, 0);
             EXPECT_TRUE(s.envmap && s.wireframe && s.insync);
         }},
        {"0 type 12abc track 1.5", [](const CScene& s) { EXPECT_EQ(s.type, 12); EXPECT_EQ(s.track, 1); }},
        {"0 track blend", [](const CScene& s) { EXPECT_FALSE(s.blend) << "an operand is never a keyword"; }},
        {"0 move 1", [](const CScene& s) { EXPECT_TRUE(s.hasMove); EXPECT_EQ(s.moveFrom.x, 1.0f); EXPECT_EQ(s.moveFrom.y, 0.0f); }},
        {"1000",
         [](const CScene& s) {
             EXPECT_EQ(s.startTime, 1000);
             // Without a duration on the line the end time is 0, not the start time, and the type
             // falls back to 100.
             EXPECT_EQ(s.endTime, 0);
             EXPECT_EQ(s.type, 100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        setSceneTable({c.line});
        script.parse();
        // Has to be an ASSERT: front() on an empty list is undefined.
        ASSERT_EQ(script.scenes.size(), 1u);
        c.expect(script.scenes.front());
    }
}

TEST_F(Parser, LaterLinesOfABatchTakeOverWhatTheyDoNotSet)
{
    // The second line names only its object. The track, the duration and the opacity values come
    // from the line before, while the type, the end time and the flags start over.
    setSceneTable({"1000 track 4 type 1 duration 500 object a.jpg opacity 0.5 to 1", "1000 object b.JPG"});
    script.parse();
    ASSERT_EQ(script.scenes.size(), 2u);
    const CScene& second = script.scenes[1];
    EXPECT_EQ(second.track, 4);
    EXPECT_EQ(second.duration, 500);
    EXPECT_EQ(second.opacityTo, 1.0f);
    EXPECT_FALSE(second.opacityHasTo) << "flags are reset at every line";
    EXPECT_EQ(second.type, 100);
    // The duration of 500 is taken over, yet the end time is not worked out from it: that happens
    // only for a duration written on the line itself.
    EXPECT_EQ(second.endTime, 0);
    EXPECT_EQ(second.objectFrom, static_cast<int32_t>(kTextureB));
    EXPECT_EQ(second.width, 16);
}

TEST_F(Parser, EachBatchStartsFromAZeroedRecord)
{
    // The start times differ, so these are two batches and need two calls. What the first line
    // sets must not show up in the second, unlike within one batch.
    setSceneTable({"1000 track 5 duration 100 opacity 0.5", "2000 type 1"});
    script.parse();
    script.parse();
    ASSERT_EQ(script.scenes.size(), 2u);
    const CScene& later = script.scenes[1];
    EXPECT_EQ(later.track, 0);
    EXPECT_EQ(later.duration, 0);
    EXPECT_EQ(later.opacityFrom, 0.0f);
}

TEST_F(Parser, OneBatchPerCallUntilTheTableIsUsedUp)
{
    setSceneTable({"1000 track 1", "1000 track 2", "2000 track 3", "500 track 4"});
    script.parse();
    EXPECT_EQ(script.nextLine, 2);
    EXPECT_EQ(script.scenes.size(), 2u);
    script.parse();
    EXPECT_EQ(script.nextLine, 3) << "a later batch is never read in the same call";
    script.parse();
    script.parse();
    EXPECT_EQ(script.nextLine, 4);
    EXPECT_EQ(script.scenes.size(), 4u);
}

TEST_F(Parser, BlankLineJoinsTheBatchOfTheLineBefore)
{
    setSceneTable({"1000 track 2 duration 50", " "});
    // Overrides the times from setSceneTable, which reads the blank line as 0 and would make it a
    // batch of its own.
    script.sceneTimes = {1000, 1000};
    script.parse();
    ASSERT_EQ(script.scenes.size(), 2u);
    EXPECT_EQ(script.scenes[1].startTime, 1000);
    EXPECT_EQ(script.scenes[1].track, 2);
    // The track is taken over from the line before, but as in any line without a duration of its
    // own the end time is 0.
    EXPECT_EQ(script.scenes[1].endTime, 0);
}

TEST_F(Parser, ScenesAreKeptInDescendingTrackOrder)
{
    // The 2000 line goes behind the track 2 already listed and before track 1, so it lands at
    // index 2 of 3, 2, 2, 1.
    setSceneTable({"1000 track 1", "1000 track 3", "1000 track 2", "2000 track 2 type 7"});
    script.parse();
    EXPECT_EQ(tracks(), (std::vector<int32_t>{3, 2, 1}));
    script.parse();
    EXPECT_EQ(tracks(), (std::vector<int32_t>{3, 2, 2, 1}));
    EXPECT_EQ(script.scenes[2].type, 7) << "a new scene goes behind those of its own track";
    // The cursor follows the record placed last, wherever in the list that is.
    EXPECT_EQ(script.sceneCursor->type, 7);
}

// A batch lands where inserting its lines one by one would put them: before
// the first scene of a smaller track, even in a list that a sync scene has
// put out of track order by taking the track of the scene it copied.
TEST_F(Parser, BatchGoesWhereOneByOneInsertionPutsIt)
{
    struct Case {
        const char* name;
        std::vector<int32_t> listed;  // tracks already in the list
        std::vector<int32_t> batch;   // tracks of the batch's lines, in order
    };
    // The same batches are run against ordered, unordered and empty lists, and in short and long
    // form, so that a result cannot depend on the size of the batch or on the list being sorted.
    const Case cases[] = {
        {"empty list", {}, {1, 3, 2, 3, 1}},
        {"ordered list", {5, 3, 3, 1}, {3, 0, 6, 3, 1, 4}},
        {"a sync scene out of order", {5, 1, 4, 2}, {3, 1, 4, 5, 0, 2}},
        {"all on one track", {2, 2}, {2, 2, 2}},
        {"negative tracks", {0, -3}, {-1, -3, 1}},
        {"a long batch", {5, 1, 4, 2}, {3, 1, 4, 5, 0, 2, 6, 2, 3, 1, 5, 0}},
        {"a long batch behind every listed scene", {9, 7}, {3, 1, 4, 5, 0, 2, 6, 2, 3, 1}},
    };
    // Types serve as name tags: each line of a batch gets 100 plus its index and the listed scenes
    // get -1, so scenes on the same track can be told apart and their order checked.
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < c.batch.size(); ++i)
            lines.push_back("1000 track " + std::to_string(c.batch[i]) + " type " + std::to_string(100 + i));
        setSceneTable(lines);
        std::vector<CScene> expected;
        for (const int32_t track : c.listed) {
            CScene listed{};
            listed.track = track;
            listed.type = -1;
            expected.push_back(listed);
        }
        // Must come after setSceneTable, which replaces the script together with its scene list.
        script.scenes = expected;
        // The plain method the parser is measured against. With 5, 1, 4, 2 listed, a 3 passes the
        // 5 and stops at the 1, giving 5, 3, 1, 4, 2. A 1 that follows passes all of these and
        // goes to the end.
        for (std::size_t i = 0; i < c.batch.size(); ++i) {
            // The search starts anew for each line, also because insert invalidates the iterators
            // into the vector.
            auto at = expected.begin();
            while (at != expected.end() && at->track >= c.batch[i])
                ++at;
            CScene record{};
            record.track = c.batch[i];
            record.type = static_cast<int32_t>(100 + i);
            expected.insert(at, record);
        }
        script.parse();
        std::vector<std::pair<int32_t, int32_t>> got, want;
        for (const CScene& s : script.scenes)
            got.emplace_back(s.track, s.type);
        for (const CScene& s : expected)
            want.emplace_back(s.track, s.type);
        EXPECT_EQ(got, want) << c.name;
        // The last line of the batch carries the type 100 + size - 1, and the cursor must be on it
        // even if it was not placed last in the list.
        EXPECT_EQ(script.sceneCursor->type, static_cast<int32_t>(100 + c.batch.size() - 1)) << c.name;
    }
}

// A stop request leaves the rest of a batch unread; the frame loop then ends
// the show.
TEST_F(Parser, StopRequestEndsTheBatchEarly)
{
    setSceneTable({"1000 track 1", "1000 track 2", "1000 track 3"});
    // Runs in a child process, so the raised signal and the stop request do not reach the other
    // tests. The child reports by its exit code: 0 only if a stop was requested, no line was used
    // up and no scene was made.
    EXPECT_EXIT(
        {
            catchStopSignals();
            std::raise(SIGTERM);
            script.parse();
            std::exit(stopRequested() && script.nextLine == 0 && script.scenes.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Parser, RibbonLineIsHandedToTheRibbonAndListed)
{
    // "scene 1" selects the ribbon. parse() returns its record, and the scene must still appear in
    // the list like any other.
    setSceneTable({"0 scene 1 track 3 duration 500 color 1 0 0"});
    const std::optional<CScene> ribbon = script.parse().ribbon;
    ASSERT_TRUE(ribbon);
    EXPECT_EQ(ribbon->sceneKind, 1);
    EXPECT_EQ(ribbon->duration, 500);
    EXPECT_EQ(ribbon->colorFrom.r, 1.0f);
    ASSERT_EQ(script.scenes.size(), 1u);
    EXPECT_EQ(script.scenes[0].sceneKind, 1);
}

// The parser only says the show ended; the frame loop leaves through the teardown.
TEST_F(Parser, EndMarksTheShowAsOverAndReadsNothingAfterIt)
{
    // All three lines share one start time, so the end falls in the middle of a batch. The scene
    // made before it is kept.
    setSceneTable({"5000 track 1", "5000 end", "5000 track 2"});
    EXPECT_TRUE(script.parse().endsShow);
    EXPECT_EQ(tracks(), (std::vector<int32_t>{1})) << "the end line's scene and the lines after it are not made";
    EXPECT_EQ(script.nextLine, 1) << "the parser stays on the end line";
}

// "end" is a keyword only where the parser reads one: as the operand of
// another keyword it ends nothing.
TEST_F(Parser, EndAsAnOperandEndsNothing)
{
    // In "track end" the word is the value of track, so the first batch ends nothing. In the
    // second line track already has its 2, and "end" is read as a keyword.
    setSceneTable({"500 track end", "700 track 2 end"});
    EXPECT_FALSE(script.parse().endsShow);
    // The end time is searched for in the whole table, ahead of the parser, which has only read
    // the line at 500 so far.
    EXPECT_EQ(script.endTime(), std::optional<int32_t>(700));
    EXPECT_TRUE(script.parse().endsShow);

    // Both words behind object are operands, one before and one after "to", so the table has no
    // end and no end time.
    setSceneTable({"500 track end", "600 object end to end"});
    EXPECT_EQ(script.endTime(), std::nullopt);
}

TEST_F(Parser, EmptyTableDoesNothing)
{
    // With no lines at all there is no first start time to form a batch from, so parse() must
    // check for that before it reads one.
    setSceneTable({});
    script.parse();
    EXPECT_TRUE(script.scenes.empty());
    EXPECT_EQ(script.nextLine, 0);
}
