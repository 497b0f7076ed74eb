// Changing a scene's start or duration in the script's text: the number
// rewritten in its own form, the line moved to where the player reads it,
// and the changes the text cannot take refused.
#include "script/sceneedit.h"
#include "script/scriptstore.h"
#include "scene_changes.h"
#include "script_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The same two option lines that `show` writes, kept apart for a script whose last line has no
// line feed: `show` ends every line it adds, so it cannot build that one.
const std::string kOptions = "Default 640x480 !sound\n@sync\n";

// A script of the options above and these lines, each ended by `end`.
std::string show(const std::vector<std::string>& lines, const std::string& end = "\n")
{
    std::string text = "Default 640x480 !sound" + end + "@sync" + end;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// One change that must succeed. The whole text is compared, so a stray change anywhere in the
// script fails the row, not only one in the edited line.
struct Rewritten {
    const char* what;
    std::string script;
    SceneChange change;
    std::string expected;
    // Counts in the expected text and means the scene line itself, not the comments that travel
    // above it. An edit that moves nothing gives back the line number it was asked for.
    int line;  // where the changed line now starts
};

// Sync track 0 shows the scenes of tracks 2 and 3 by turns; the scene lines
// start on line 4.
std::string syncShow(const std::vector<std::string>& lines)
{
    return "Sync 2 0.5 3 0.5\n" + show(lines);
}

// Everything of a scene line but its start, so that a row can put the start in front in the very
// form it tests: "1.0 ", ".5 ", "0500 ".
const std::string kTitle = "track 1 type 1 duration 2.0 object a.jpg";

// Each row also stands for the scene table that the player reads from the
// expected text; MatchesTheSameChangeTypedByHand holds that part.
const std::vector<Rewritten>& rewrittenRows()
{
    // The form is chosen from the number already there: ".5" set to 750 ms needs a second decimal
    // and becomes ".75", while "0500" keeps its four digits as "0750". A duration that is missing
    // goes right after the start and borrows its form, so 500 ms is "0.5" behind "1.5" but "500"
    // behind "1500". The last row also moves its line, from 4 to 3, and the line that had no line
    // feed gains one, or the two scenes would run together.
    static const std::vector<Rewritten> rows = {
        {"decimal seconds keep their decimals", show({"1.0 " + kTitle, "9.0 end"}), start(3, 1500),
         show({"1.5 " + kTitle, "9.0 end"}), 3},
        {"three decimals that hold the value", show({"1.000 " + kTitle, "9.0 end"}), start(3, 1250),
         show({"1.250 " + kTitle, "9.0 end"}), 3},
        // 12.35 reads as 12349 ms and 12.366 as 12365: one more decimal lands
        // on the frame's millisecond, 12366.
        {"a value its decimals cannot hold gets the fewest more", show({"12.35 " + kTitle, "20.0 end"}),
         start(3, 12366), show({"12.3661 " + kTitle, "20.0 end"}), 3},
        {"seconds without a whole part", show({".5 " + kTitle, "9.0 end"}), start(3, 750),
         show({".75 " + kTitle, "9.0 end"}), 3},
        {"whole milliseconds stay milliseconds", show({"1000 " + kTitle, "9.0 end"}), start(3, 1017),
         show({"1017 " + kTitle, "9.0 end"}), 3},
        {"milliseconds keep their leading zeros", show({"0500 " + kTitle, "9.0 end"}), start(3, 750),
         show({"0750 " + kTitle, "9.0 end"}), 3},
        {"a duration in seconds", show({"1.0 " + kTitle, "9.0 end"}), duration(3, 2500),
         show({"1.0 track 1 type 1 duration 2.5 object a.jpg", "9.0 end"}), 3},
        {"a duration in milliseconds", show({"1.0 track 1 duration 2000 type 1", "9.0 end"}), duration(3, 2017),
         show({"1.0 track 1 duration 2017 type 1", "9.0 end"}), 3},
        {"the last duration is the one read", show({"1.0 duration 1.0 track 1 duration 2.0", "9.0 end"}),
         duration(3, 3000), show({"1.0 duration 1.0 track 1 duration 3.0", "9.0 end"}), 3},
        {"a missing duration follows the start, in its form", show({"1.5 track 1 type 1 object a.jpg", "9.0 end"}),
         duration(3, 500), show({"1.5 duration 0.5 track 1 type 1 object a.jpg", "9.0 end"}), 3},
        {"a missing duration in milliseconds", show({"1500 track 1 type 1 object a.jpg", "9.0 end"}),
         duration(3, 500), show({"1500 duration 500 track 1 type 1 object a.jpg", "9.0 end"}), 3},
        {"tabs, spaces and CRLF line ends stay",
         show({"# intro", "1.0\ttrack 1  type 1 duration 2.0   object a.jpg  ", "9.0 end"}, "\r\n"),
         start(4, 1500), show({"# intro", "1.5\ttrack 1  type 1 duration 2.0   object a.jpg  ", "9.0 end"}, "\r\n"),
         4},
        {"a file without a last line feed",
         kOptions + "1.0 track 1 type 1 duration 1.0 object a.jpg\n2.0 track 2 type 1 duration 1.0 object b.jpg",
         start(4, 500),
         kOptions + "0.5 track 2 type 1 duration 1.0 object b.jpg\n1.0 track 1 type 1 duration 1.0 object a.jpg\n",
         3},
    };
    return rows;
}

// Lines read in file order: a start moved past its neighbours moves its line
// and the comments directly above it.
const std::vector<std::string> kThree = {
    "# first",                                          // 3
    "1.0 track 1 type 1 duration 1.0 object a.jpg",     // 4
    "",                                                 // 5
    "# second",                                         // 6
    "2.0 track 2 type 1 duration 1.0 object b.jpg",     // 7
    "3.0 track 3 type 1 duration 1.0 object c.jpg",     // 8
    "10.0 end",                                         // 9
};

const std::vector<Rewritten>& movedRows()
{
    static const std::vector<Rewritten> rows = {
        {"later, right after the line it passes", show(kThree), start(4, 2500),
         show({"", "# second", "2.0 track 2 type 1 duration 1.0 object b.jpg", "# first",
               "2.5 track 1 type 1 duration 1.0 object a.jpg", "3.0 track 3 type 1 duration 1.0 object c.jpg",
               "10.0 end"}),
         7},
        {"earlier, right before the comments of the line it passes", show(kThree), start(8, 1500),
         show({"# first", "1.0 track 1 type 1 duration 1.0 object a.jpg", "",
               "1.5 track 3 type 1 duration 1.0 object c.jpg", "# second",
               "2.0 track 2 type 1 duration 1.0 object b.jpg", "10.0 end"}),
         6},
        {"to the last scene line, before the end", show(kThree), start(4, 9000),
         show({"", "# second", "2.0 track 2 type 1 duration 1.0 object b.jpg",
               "3.0 track 3 type 1 duration 1.0 object c.jpg", "# first",
               "9.0 track 1 type 1 duration 1.0 object a.jpg", "10.0 end"}),
         8},
        {"onto a neighbour's time it stays in place, first of the batch", show(kThree), start(4, 2000),
         show({"# first", "2.0 track 1 type 1 duration 1.0 object a.jpg", "", "# second",
               "2.0 track 2 type 1 duration 1.0 object b.jpg", "3.0 track 3 type 1 duration 1.0 object c.jpg",
               "10.0 end"}),
         4},
        {"back onto a neighbour's time it goes last of the batch", show(kThree), start(8, 2000),
         show({"# first", "1.0 track 1 type 1 duration 1.0 object a.jpg", "", "# second",
               "2.0 track 2 type 1 duration 1.0 object b.jpg", "2.0 track 3 type 1 duration 1.0 object c.jpg",
               "10.0 end"}),
         8},
        // Left in place it would take over track 4 from the line above.
        {"a line that leaves its track unset goes first, to take over nothing",
         show({"1.0 track 4 type 1 duration 0.5 object a.jpg", "2.0 type 1 duration 1.0 object c.jpg", "9.0 end"}),
         start(4, 1000),
         show({"1.0 type 1 duration 1.0 object c.jpg", "1.0 track 4 type 1 duration 0.5 object a.jpg", "9.0 end"}),
         3},
        {"past a definition of a macro it does not use",
         show({"Define FADE opacity 0 to 1", "1.0 track 1 type 1 duration 1.0 object a.jpg FADE",
               "Define FADE opacity 1 to 0", "3.0 track 2 type 1 duration 1.0 object b.jpg", "9.0 end"}),
         start(6, 500),
         show({"Define FADE opacity 0 to 1", "0.5 track 2 type 1 duration 1.0 object b.jpg",
               "1.0 track 1 type 1 duration 1.0 object a.jpg FADE", "Define FADE opacity 1 to 0", "9.0 end"}),
         4},
        {"a sync scene whose tracks only templates read before it carry",
         syncShow({"0.0 track 2 type 1 duration 100 object a.jpg insync",
                   "0.0 track 3 type 1 duration 100 object b.jpg insync",
                   "1.0 track 1 type 1 sync 0 duration 8.0 object a.jpg",
                   "2.0 track 0 type 1 duration 1.0 object c.jpg", "10.0 end"}),
         start(6, 2500),
         syncShow({"0.0 track 2 type 1 duration 100 object a.jpg insync",
                   "0.0 track 3 type 1 duration 100 object b.jpg insync",
                   "2.0 track 0 type 1 duration 1.0 object c.jpg",
                   "2.5 track 1 type 1 sync 0 duration 8.0 object a.jpg", "10.0 end"}),
         7},
    };
    return rows;
}

// Uses expectations that do not stop the test, so one run reports every failing row, each named by
// its `what`.
void expectRewritten(const std::vector<Rewritten>& rows)
{
    for (const Rewritten& row : rows) {
        const SceneEdit edit = editScene(row.script, row.change);
        // Comes first so that a failure shows the reason for the refusal before the text and line
        // that differ because of it.
        EXPECT_EQ(edit.refusal, "") << row.what;
        EXPECT_EQ(edit.text, row.expected) << row.what;
        EXPECT_EQ(edit.line, row.line) << row.what;
    }
}

}  // namespace

TEST(SceneEdit, RewritesOnlyTheNumberInTheFormItHad)
{
    expectRewritten(rewrittenRows());
}

TEST(SceneEdit, MovesTheLineToWhereThePlayerReadsItAtItsNewTime)
{
    expectRewritten(movedRows());
}

// `written` is the number as it stands in the new text, not the value asked for: the milliseconds
// 12366 come back as "12.3661" because the old start was in seconds.
TEST(SceneEdit, GivesTheWrittenNumber)
{
    const SceneEdit edit = editScene(show({"12.35 " + kTitle}), start(3, 12366));
    EXPECT_EQ(edit.written, "12.3661");
}

// The reasons are compared word for word, with the macro names, line numbers and times in them, so
// rewording a message in the editor means changing its row here.
TEST(SceneEdit, RefusesWhatTheTextCannotTakeExactly)
{
    // Like `Rewritten`, but with the expected reason in place of the text and line that a refused
    // change does not have.
    struct Refused {
        const char* what;
        std::string script;
        SceneChange change;
        std::string reason;
    };
    const std::string withSync = syncShow({"0.0 track 2 type 1 duration 100 object a.jpg insync",  // 4
                                       "0.0 track 3 type 1 duration 100 object b.jpg insync",  // 5
                                       "1.0 track 1 type 1 sync 0 duration 8.0 object a.jpg",  // 6
                                       "3.0 track 2 type 1 duration 1.0 object c.jpg",         // 7
                                       "12.0 track 3 type 1 duration 1.0 object c.jpg",        // 8
                                       "20.0 end"});
    const Refused rows[] = {
        {"a start from a macro", show({"Define AT 1.5", "AT track 1 type 1 duration 1.0", "9.0 end"}), start(4, 2000),
         "the start comes from the macro AT; change it where AT is defined"},
        {"a start from a constant", show({"GL_ONE track 1 type 1 duration 1.0", "9.0 end"}), start(3, 2000),
         "the start is the constant GL_ONE; write the number in its place to change it here"},
        {"a start with a sign", show({"+1.5 track 1 type 1 duration 1.0", "9.0 end"}), start(3, 2000),
         "the start \"+1.5\" is no plain number of seconds or milliseconds"},
        {"a duration from a macro",
         show({"Define LONG duration 2.0", "1.0 track 1 type 1 LONG object a.jpg", "9.0 end"}), duration(4, 3000),
         "the duration comes from the macro LONG; change it where the macro is defined"},
        {"a duration after the macro's", show({"Define LONG duration 2.0", "1.0 duration 1.0 LONG", "9.0 end"}),
         duration(4, 3000), "the duration comes from the macro LONG; change it where the macro is defined"},
        {"a duration that is a constant", show({"1.0 track 1 duration GL_ONE", "9.0 end"}), duration(3, 3000),
         "the duration is the constant GL_ONE; write the number in its place to change it here"},
        {"a joined line", show({"1.0 track 1 type 1 \\", "duration 1.0 object a.jpg", "9.0 end"}), start(3, 2000),
         "this line is joined to the next with \"\\\"; a line joined over several lines is not rewritten"},
        {"the second line of a joined line", show({"1.0 track 1 type 1 \\", "duration 1.0 object a.jpg", "9.0 end"}),
         start(4, 2000), "this line continues line 3, joined with \"\\\"; a line joined over several lines is not rewritten"},
        {"a move across a definition of its macro",
         show({"Define FADE opacity 0 to 1", "1.0 track 1 type 1 duration 1.0 object a.jpg FADE",
               "Define FADE opacity 1 to 0", "3.0 track 2 type 1 duration 1.0 object b.jpg", "9.0 end"}),
         start(4, 4000), "moving it past the \"Define\" on line 5 would change what its macros make"},
        {"a template that the sync scene would find too late", withSync, start(4, 2000),
         "the sync scene on line 6 copies track 2, which this line carries; the change would alter what it shows"},
        {"a scene that a step may find in place of the template", withSync, start(8, 5000),
         "the sync scene on line 6 copies track 3, which this line carries; the change would alter what it shows"},
        {"a sync scene one of whose tracks a scene carries while it runs", withSync, start(6, 2500),
         "this sync scene copies track 2, which line 7 carries; the change would alter what it shows"},
        {"a line whose batch would change both ways",
         show({"1.0 track 4 type 1 duration 0.5", "2.0 type 1 duration 1.0 object c.jpg", "9.0 end"}), start(4, 1000),
         "at its new time it would take over other values from the lines read with it"},
        {"a line read late, out of time order, holding back the next",
         show({"5.0 track 1 type 1 duration 1.0", "1.0 track 2 type 1 duration 1.0", "9.0 end"}), start(3, 500),
         "no place in the file reads it at 0.500 s without changing when another line is read"},
        {"a start past the show's end", show({"1.0 " + kTitle, "9.0 end"}), start(3, 9000),
         "the show ends at 9.000 s, before the new start"},
        {"the end line", show({"1.0 " + kTitle, "9.0 end"}), start(4, 8000),
         "this line ends the show; it is no scene to change"},
        {"a line after the end", show({"1.0 end", "2.0 " + kTitle}), start(4, 3000),
         "this line comes after the line that ends the show and is never read"},
        {"a negative start", show({"1.0 " + kTitle}), start(3, -1), "a start below 0 is not written"},
        {"the option section", show({"1.0 " + kTitle}), start(1, 1000), "no scene line starts on this line"},
        {"a comment", show({"# title", "1.0 " + kTitle}), start(3, 1000), "no scene line starts on this line"},
        {"a line past the end of the file", show({"1.0 " + kTitle}), start(9, 1000), "the script has no line 9"},
        {"a script without a scene section", "Default !sound\n1.0 " + kTitle + "\n", start(2, 1000),
         "the script has no scene lines: no \"@sync\" line ends its option section"},
    };
    for (const Refused& row : rows) {
        const SceneEdit edit = editScene(row.script, row.change);
        EXPECT_EQ(edit.refusal, row.reason) << row.what;
        // A refusal must leave the text empty rather than hand back the script unchanged, so a
        // caller cannot take it for a finished edit.
        EXPECT_EQ(edit.text, "") << row.what;
    }
}

// The player reading the rewritten text gets the scene table that the same
// change, typed by hand (in milliseconds, with no regard for comments), gives.
TEST(SceneEdit, MatchesTheSameChangeTypedByHand)
{
    // `byHand` is a whole script of its own, not an edited line: it is loaded separately, and only
    // what the player makes of the two scripts is compared, never their text.
    struct Typed {
        std::string script;
        SceneChange change;
        std::string byHand;
    };
    // The hand-typed scripts may look quite different, since loading converts seconds to
    // milliseconds, expands macros and drops comments before the scene lines are compared. The
    // first row thus proves that "12.3661" is read as exactly 12366. In the last, FADE is written
    // out as "opacity 0 to 1", the meaning it has at the line that uses it; a scene moved to the
    // wrong side of a "Define" would show here.
    const Typed rows[] = {
        {show({"12.35 " + kTitle, "20.0 end"}), start(3, 12366),
         show({"12366 track 1 type 1 duration 2000 object a.jpg", "20.0 end"})},
        {show(kThree), start(4, 2500),
         show({"2.0 track 2 type 1 duration 1.0 object b.jpg", "2500 track 1 type 1 duration 1.0 object a.jpg",
               "3.0 track 3 type 1 duration 1.0 object c.jpg", "10.0 end"})},
        {show(kThree), start(8, 1500),
         show({"1.0 track 1 type 1 duration 1.0 object a.jpg", "1500 track 3 type 1 duration 1.0 object c.jpg",
               "2.0 track 2 type 1 duration 1.0 object b.jpg", "10.0 end"})},
        {show({"1.5 track 1 type 1 object a.jpg", "9.0 end"}), duration(3, 500),
         show({"1.5 duration 500 track 1 type 1 object a.jpg", "9.0 end"})},
        {show({"Define FADE opacity 0 to 1", "1.0 track 1 type 1 duration 1.0 object a.jpg FADE",
               "Define FADE opacity 1 to 0", "3.0 track 2 type 1 duration 1.0 object b.jpg", "9.0 end"}),
         start(6, 500),
         show({"500 track 2 type 1 duration 1.0 object b.jpg",
               "1.0 track 1 type 1 duration 1.0 object a.jpg opacity 0 to 1", "9.0 end"})},
    };
    // Each call replaces the global `script`, so the pair carries its own strings and its own
    // times. That lets two results stand in one comparison, whichever of them is loaded first.
    const auto sceneTable = [](const std::string& text) {
        loadScript(text);
        return std::make_pair(linesOf(script.sceneLines), script.sceneTimes);
    };
    for (const Typed& row : rows) {
        const SceneEdit edit = editScene(row.script, row.change);
        // Stops the test at a refusal, unlike the checks in the other tests: a refused edit has no
        // text, and loading an empty script would only bury the reason under further failures.
        ASSERT_TRUE(edit.done()) << edit.refusal;
        EXPECT_EQ(sceneTable(edit.text), sceneTable(row.byHand)) << row.byHand;
    }
}
