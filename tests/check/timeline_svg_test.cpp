// vormix-check --timeline: the show's picture, read back as XML and measured
// against its own time axis.
#include "player_run.h"
#include "show_folder.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// One XML element flattened out of its tree: the nesting is dropped, and `text` holds the
// characters directly inside this element, not those of its children.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
};

// Every element of the file with its attributes and text; nothing when the
// file is no well-formed XML.
std::optional<std::vector<Element>> readXml(const std::string& bytes)
{
    // Shared by the three expat callbacks through the user data pointer. `open` is a stack of
    // indices into `elements`, not pointers, because `elements` may reallocate while an outer
    // element is still open.
    struct State {
        std::vector<Element> elements;
        std::vector<size_t> open;
    } state;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            // Elements are stored at their start tag, so the result is in document order; the
            // tests rely on this when they pair the n-th rect with the n-th expected bar.
            auto& s = *static_cast<State*>(data);
            Element element{name, {}, {}};
            // Expat passes names and values by turns in one array that ends with a null pointer,
            // hence the step of two.
            for (int i = 0; attributes[i]; i += 2)
                element.attributes[attributes[i]] = attributes[i + 1];
            s.open.push_back(s.elements.size());
            s.elements.push_back(std::move(element));
        },
        [](void* data, const XML_Char*) { static_cast<State*>(data)->open.pop_back(); });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        // Expat may deliver one run of text in several pieces, so each is appended to the
        // innermost open element. The length must be passed along, for the piece is not
        // null-terminated.
        auto& s = *static_cast<State*>(data);
        if (!s.open.empty())
            s.elements[s.open.back()].text.append(text, static_cast<size_t>(length));
    });
    // The final 1 marks this as the last of the input, so a document cut off before its closing
    // tag fails too, rather than waiting for more.
    const bool ok = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!ok)
        return std::nullopt;
    return state.elements;
}

// Throws when the attribute is absent or does not begin with a number, which ends the running test
// as a failure.
double number(const Element& e, const std::string& attribute)
{
    return std::stod(e.attributes.at(attribute));
}

// An absent attribute reads as an empty string, so elements without a class can be asked for
// theirs.
std::string attribute(const Element& e, const std::string& name)
{
    const auto found = e.attributes.find(name);
    return found == e.attributes.end() ? "" : found->second;
}

// The picture measured: where a time lies by the axis' labels, which row
// each track has.
class Picture {
public:
    explicit Picture(std::vector<Element> elements) : elements_(std::move(elements))
    {
        for (const Element& e : elements_) {
            int seconds = 0;
            // The ending is checked separately because sscanf returns 1 as soon as the number is
            // read, whether or not " s" follows it. The number in turn keeps out other texts with
            // this ending, such as "data/music.xm, 8.000 s".
            const bool axisLabel = e.text.size() > 2 && e.text.compare(e.text.size() - 2, 2, " s") == 0;
            if (e.name == "text" && axisLabel && std::sscanf(e.text.c_str(), "%d s", &seconds) == 1)
                axis_[seconds] = number(e, "x");
            int track = 0;
            if (e.name == "text" && attribute(e, "class") == "track" &&
                std::sscanf(e.text.c_str(), "track %d", &track) == 1)
                rowLabels_[number(e, "y")] = track;
        }
    }

    // By the first two labels of the axis.
    double x(double seconds) const
    {
        EXPECT_GE(axis_.size(), 2u);
        const auto first = axis_.begin();
        const auto second = std::next(first);
        // A straight line through the two labels; the earliest must stand for 0 s, as `seconds` is
        // counted from its x. With 0 s at 100 and 1 s at 150, 2.5 s lies at 100 + 2.5 * 50 = 225,
        // so times past the last label can be measured too.
        return first->second + seconds * (second->second - first->second) / (second->first - first->first);
    }

    // The track whose row holds y: the last row label above y's bar bottom.
    std::optional<int> trackAt(double y) const
    {
        // The map runs through the labels from top to bottom, so the last match wins. With labels
        // at y 40 for track 1 and y 80 for track 2, a bar at 60 gives 76 and track 1, one at 70
        // gives 86 and track 2. Above the first label there is no track.
        std::optional<int> track;
        for (const auto& [labelY, labelTrack] : rowLabels_)
            if (labelY <= y + 16)
                track = labelTrack;
        return track;
    }

    // The spaces on both sides make `cls` match whole words of the class list: "scene" finds
    // "scene picture" but not "scenery". The pointers lead into `elements_`, so they must not
    // outlive this Picture.
    std::vector<const Element*> withClass(const std::string& name, const std::string& cls) const
    {
        std::vector<const Element*> found;
        for (const Element& e : elements_)
            if (e.name == name && (" " + attribute(e, "class") + " ").find(" " + cls + " ") != std::string::npos)
                found.push_back(&e);
        return found;
    }

private:
    std::vector<Element> elements_;
    std::map<int, double> axis_;
    std::map<double, int> rowLabels_;
};

// An expected bar. `line` counts from the top of the script, option section included, and `kind`
// is the second word of the rect's class.
struct Bar {
    int line;
    int track;
    std::string kind;
    double start, end;  // seconds
};

// `bars` and `steps` are listed in the order in which the file draws them, times in seconds; `end`
// is empty when no end line is expected.
struct TimelineCase {
    const char* name;
    std::string scenes;  // after the option section
    std::vector<Bar> bars;
    std::vector<double> steps;
    std::optional<double> end;
};

// Runs the checker on the show and reads back the drawing, which it expects in the show's folder.
// Empty when the file is not well-formed, so callers assert on the result before using it.
std::optional<Picture> timelineOf(const ShowFolder& show)
{
    PlayerOptions options;
    options.program = VORMIX_CHECK;
    options.args = {"--timeline", "show.svg"};
    const PlayerResult result = runPlayer(show.path(), options);
    // Status 2 is what an unwritable picture gives. Other statuses pass, since these tests judge
    // the drawing and not the findings about the script.
    EXPECT_NE(result.status, 2) << result.stdErr;
    const std::optional<std::vector<Element>> elements = readXml(readFile(show.path() + "/show.svg"));
    if (!elements)
        return std::nullopt;
    return Picture(*elements);
}

// Allowed difference between two x positions, in the drawing's units and not in seconds.
constexpr double kPixel = 0.02;

}  // namespace

TEST(TimelinePicture, BarsStepsAndEndLieWhereTheParserPutsThem)
{
    // In the second case the track 2 line waits until 2 s but still ends at 1 + 3 = 4 s, by its
    // written time. In the third the steps come 0.5 s and 1 s apart by turns from the sync scene's
    // start: 1.5, 2.5, 3.0; the next would fall on its end at 4 s and is not expected. The file
    // name in the last must be escaped for the XML to parse.
    const TimelineCase cases[] = {
        {"scenes on two tracks, two batches",
         "1.0 track 1 type 1 duration 2.0 object a.jpg\n"
         "1.0 track 2 type 1 duration 3.0 object b.jpg\n"
         "4.0 track 1 type 0 duration 1.0 object m.3ds\n"
         "5.0 end\n",
         {{4, 1, "picture", 1, 3}, {5, 2, "picture", 1, 4}, {6, 1, "model", 4, 5}},
         {},
         5.0},
        {"a line earlier than the one above waits for it",
         "2.0 track 1 type 1 duration 3.0 object a.jpg\n"
         "1.0 track 2 type 1 duration 3.0 object b.jpg\n",
         {{4, 1, "picture", 2, 5}, {5, 2, "picture", 2, 4}},
         {},
         std::nullopt},
        {"a sync scene's steps follow its track until it ends",
         "0 track 5 type 1 insync object a.jpg\n"
         "1.0 track 1 sync 0 duration 3.0\n",
         {{4, 5, "template", 0, 4}, {5, 1, "sync", 1, 4}},
         {1.5, 2.5, 3.0},
         std::nullopt},
        {"the ribbon, overlapping scenes of one track, and lines after the end left out",
         "1.0 scene 1 track 1 duration 2.0\n"
         "1.5 track 1 type 1 duration 1.0 object a&b<c>.jpg\n"
         "3.0 end\n"
         "4.0 track 1 type 1 duration 1.0 object late.jpg\n",
         {{4, 1, "ribbon", 1, 3}, {5, 1, "picture", 1.5, 2.5}},
         {},
         3.0},
    };
    for (const TimelineCase& c : cases) {
        ShowFolder show;
        show.script("Default !fullscreen !sound\nSync 5 0.5 5 1.0\n@sync\n" + c.scenes);
        const std::optional<Picture> picture = timelineOf(show);
        ASSERT_TRUE(picture) << c.name << ": not well-formed";
        const std::vector<const Element*> rects = picture->withClass("rect", "scene");
        // Must stop the test on a mismatch, because the loop indexes `c.bars` by the rects'
        // positions.
        ASSERT_EQ(rects.size(), c.bars.size()) << c.name;
        std::vector<double> tops;
        for (size_t i = 0; i < rects.size(); ++i) {
            const Element& r = *rects[i];
            const Bar& want = c.bars[i];
            EXPECT_EQ(attribute(r, "class"), "scene " + want.kind) << c.name << ": bar " << i;
            EXPECT_EQ(attribute(r, "data-line"), std::to_string(want.line)) << c.name << ": bar " << i;
            EXPECT_NEAR(number(r, "x"), picture->x(want.start), kPixel) << c.name << ": bar " << i;
            EXPECT_NEAR(number(r, "x") + number(r, "width"), picture->x(want.end), kPixel) << c.name << ": bar " << i;
            EXPECT_EQ(picture->trackAt(number(r, "y")), want.track) << c.name << ": bar " << i;
            tops.push_back(number(r, "y"));
        }
        const std::vector<const Element*> steps = picture->withClass("line", "step");
        ASSERT_EQ(steps.size(), c.steps.size()) << c.name;
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_NEAR(number(*steps[i], "x1"), picture->x(c.steps[i]), kPixel) << c.name << ": step " << i;
        const std::vector<const Element*> ends = picture->withClass("line", "end");
        ASSERT_EQ(ends.size(), c.end ? 1u : 0u) << c.name;
        if (c.end) {
            EXPECT_NEAR(number(*ends[0], "x1"), picture->x(*c.end), kPixel) << c.name;
        }
        // Bars that overlap on one track must not cover each other.
        for (size_t i = 0; i < c.bars.size(); ++i)
            for (size_t j = i + 1; j < c.bars.size(); ++j)
                if (c.bars[i].track == c.bars[j].track && c.bars[i].start < c.bars[j].end &&
                    c.bars[j].start < c.bars[i].end) {
                    // Reached by the last case, where 1 to 3 s and 1.5 to 2.5 s share track 1.
                    // Their tops must differ while `trackAt` still puts both in that track's row.
                    // Bars that merely touch do not count as overlapping.
                    EXPECT_NE(tops[i], tops[j]) << c.name << ": bars " << i << " and " << j << " overlap";
                }
    }
}

// The music's row runs for the music's length (test.xm plays 8 s); with the
// sound off in the script the player plays none, and there is no row.
TEST(TimelinePicture, MusicRowHasTheMusicsLengthWhenItPlays)
{
    for (const bool sound : {true, false}) {
        ShowFolder show;
        show.copyIn(corpusPath("music/test.xm"), "music.xm");
        show.script(std::string("Default !fullscreen") + (sound ? "" : " !sound") +
                    "\n@sync\n0 track 1 type 1 duration 2.0 object a.jpg\n2.0 end\n");
        const std::optional<Picture> picture = timelineOf(show);
        ASSERT_TRUE(picture);
        const std::vector<const Element*> music = picture->withClass("rect", "music");
        ASSERT_EQ(music.size(), sound ? 1u : 0u);
        if (sound) {
            EXPECT_NEAR(number(*music[0], "x"), picture->x(0), kPixel);
            // The show ends at 2 s, yet the bar must reach 8 s: the music's row is not cut at the
            // end of the script.
            EXPECT_NEAR(number(*music[0], "x") + number(*music[0], "width"), picture->x(8), kPixel);
        }
    }
}

// The legend names every colour; the music's row names its file and length;
// a scene that goes from one picture to another names both; what runs past
// "end" lies under a veil from the end on.
TEST(TimelinePicture, LegendMusicNameBothPicturesAndWhatRunsPastTheEnd)
{
    ShowFolder show;
    show.copyIn(corpusPath("music/test.xm"), "music.xm");
    show.script("Default !fullscreen\n@sync\n0 track 1 type 1 duration 4.0 object a.jpg to b.jpg\n2.0 end\n");
    const std::optional<Picture> picture = timelineOf(show);
    ASSERT_TRUE(picture);
    std::vector<std::string> legend;
    for (const Element* key : picture->withClass("text", "key"))
        legend.push_back(key->text);
    // Compares the whole list, so a new, renamed or reordered legend entry has to be changed here
    // as well.
    EXPECT_EQ(legend, (std::vector<std::string>{"picture layer", "model", "ribbon", "sync scene", "template",
                                                "draws nothing", "music", "lines read", "end", "after the end"}));
    const std::vector<const Element*> musicName = picture->withClass("text", "music-name");
    ASSERT_EQ(musicName.size(), 1u);
    EXPECT_EQ(musicName[0]->text, "data/music.xm, 8.000 s");
    std::vector<std::string> labels;
    for (const Element* label : picture->withClass("text", "label"))
        labels.push_back(label->text);
    // The label closes with the number of the scene's script line, here the third.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "a.jpg to b.jpg :3"), labels.end());
    const std::vector<const Element*> veil = picture->withClass("rect", "past-end");
    ASSERT_EQ(veil.size(), 1u);
    EXPECT_NEAR(number(*veil[0], "x"), picture->x(2), kPixel);
    // Only a lower bound: the veil has to cover the music, which at 8 s outlasts the scene's 4 s,
    // and may go on beyond it.
    EXPECT_GE(number(*veil[0], "x") + number(*veil[0], "width"), picture->x(8));
}

// Calls `runPlayer` directly, as `timelineOf` counts status 2 as a failure. The message has to
// carry the path as it was given, along with the system's reason.
TEST(TimelinePicture, AFileThatCannotBeWrittenIsReportedWithStatusTwo)
{
    ShowFolder show;
    show.script("Default !fullscreen !sound\n@sync\n0 track 1 type 1 duration 2.0 object a.jpg\n");
    PlayerOptions options;
    options.program = VORMIX_CHECK;
    options.args = {"--timeline", "no/such/folder/show.svg"};
    const PlayerResult result = runPlayer(show.path(), options);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.stdErr.find("vormix-check: "), std::string::npos) << result.stdErr;
    EXPECT_NE(result.stdErr.find("no/such/folder/show.svg: No such file or directory"), std::string::npos)
        << result.stdErr;
}
