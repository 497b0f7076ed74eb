// vormix-check run in small show folders: what it reports, where, and how it
// exits.
#include "show_assets.h"

#include "assets/threedschunks.h"

#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {

// Runs the checker with the show's own folder as the working directory, which is why the findings
// below begin with "data/". The time limit stays at the default of PlayerOptions; a test that
// needs another one fills in the options itself.
PlayerResult runCheck(const ShowFolder& show, std::vector<std::string> args = {})
{
    PlayerOptions options;
    options.program = VORMIX_CHECK;
    options.args = std::move(args);
    return runPlayer(show.path(), options);
}

// The compiler-style lines of a report, without the quoted script lines.
std::vector<std::string> findingLines(const std::string& report)
{
    std::vector<std::string> findings;
    std::istringstream lines(report);
    // A finding starts at the first column with the path of its file, while a quoted script line
    // is indented by four blanks, so the prefix tells them apart. Messages that begin with
    // "vormix-check: " are dropped as well; tests of those compare stdErr itself.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("data/", 0) == 0)
            findings.push_back(line);
    return findings;
}

// An 8-bit picture whose frame header claims 12 bits a sample.
std::string twelveBitPicture()
{
    std::string bytes = pictureBytes();
    // FF C0 is the marker of a baseline JPEG frame header. Two length bytes follow it and then the
    // sample precision, hence offset 4. The search result is used unchecked, so pictureBytes()
    // must go on yielding a baseline picture.
    const std::size_t frame = bytes.find("\xFF\xC0");
    bytes[frame + 4] = 12;
    return bytes;
}

// Each holds the rest of the line: together far more text than the bound.
std::string manyDefinitionsOnOneLine()
{
    // A definition runs to the end of its line, so the text of M0 takes in the 11999 definitions
    // after it. The line is about 157,000 characters long and the texts shrink evenly along it,
    // which adds up to some 940 million characters, far past 64 MiB; the bound is already passed
    // after a few hundred definitions.
    std::string line;
    for (int i = 0; i < 12000; ++i)
        line += "Define M" + std::to_string(i) + " ";
    // The closing word gives the last macro, M11999, a text of its own; without it that definition
    // would end at its name and be a different fault.
    return line + "x";
}

// One row of the table below: what to put into a fresh show folder, the single finding the checker
// must print for it, and its exit status.
struct FaultCase {
    const char* name;
    // Names alone are enough here: goodAsset() is handed the name and supplies the contents, so
    // the ending decides what kind of file is written.
    std::vector<std::string> files;  // in data/ besides the script, each a good one of its kind
    std::vector<std::pair<std::string, std::string>> rawFiles;  // name and bytes
    std::string script;
    // Compared as a prefix, so a row may stop before the wordy or changeable part of a message,
    // such as the decoder's own reason after "cannot be played: ".
    std::string finding;             // the start of the one line reported
    // 1 when the finding is an error; 0 when it is a warning or a note, which leave the check
    // passed.
    int status;
};

// Fills data/ for one row but leaves the script to the caller. Bad contents belong in rawFiles,
// where the row states the bytes itself.
void writeFiles(const ShowFolder& show, const FaultCase& c)
{
    for (const std::string& file : c.files)
        show.write(file, goodAsset(file));
    for (const auto& [name, bytes] : c.rawFiles)
        show.write(name, bytes);
}

}  // namespace

// Each row holds one fault and must give exactly one finding, so a row also shows that the fault
// brings no follow-up report with it: a misspelt "object" must not also be reported as a layer
// without a picture.
TEST(Check, EachKindOfFaultIsReportedOnceAtItsLine)
{
    // Appended to nearly every script, because one without "end" earns a warning of its own, as
    // the "no end" row shows, and that would be a second finding. Rows that test what follows
    // "end" or its absence place it themselves.
    const std::string end = "9.0 end\n";
    const FaultCase cases[] = {
        {"unknown keyword", {"a.jpg"}, {},
         "@sync\n0 track 1 type 1 duration 1.0 object a.jpg Blend\n" + end,
         "data/script.txt:2: warning: \"Blend\" is no keyword; the player skips it (did you mean \"blend\"?)", 0},
        {"operand that is no number", {"a.jpg"}, {},
         "@sync\n0 track 1 type 1 duration 1.0 object a.jpg opacity x\n" + end,
         "data/script.txt:2: warning: operand \"x\" of \"opacity\" is not a number", 0},
        {"picture name in the wrong letter case", {"a.jpg"}, {},
         "@sync\n0 track 1 type 1 duration 1.0 object A.jpg\n" + end,
         "data/script.txt:2: error: picture \"A.jpg\" is not in data/ (did you mean \"a.jpg\"?)", 1},
        {"picture file ending in .jpeg", {"b.jpeg"}, {},
         "@sync\n0 track 1 type 1 duration 1.0 object b.jpg\n" + end,
         "data/script.txt:2: error: picture \"b.jpg\" is not in data/ (data/ holds \"b.jpeg\", but the player "
         "does not load files with that ending)", 1},
        {"model file ending in .3DS", {"m.3DS"}, {},
         "@sync\n0 track 1 type 0 duration 1.0 object m.3ds\n" + end,
         "data/script.txt:2: error: model \"m.3ds\" is not in data/ (data/ holds \"m.3DS\"", 1},
        {"picture with a blank in its name", {"beat one.jpg"}, {},
         "@sync\n0 track 1 type 1 duration 1.0 object beat one.jpg\n" + end,
         "data/script.txt:2: error: \"data/beat one.jpg\" has a blank in its name, and a line splits at blanks, so "
         "no line can name it; rename it", 1},
        {"mask that names no picture", {"a.jpg"}, {},
         "@sync\n0 track 1 type 1 duration 1.0 object a.jpg mask m.png\n" + end,
         "data/script.txt:2: error: mask \"m.png\" is no number and names no picture", 1},
        {"sync scene naming a track that does not exist", {"a.jpg"}, {},
         "Sync 1 500\n@sync\n0 track 1 type 1 duration 1.0 object a.jpg sync 1\n" + end,
         "data/script.txt:3: error: sync track 1 does not exist; the script defines 0 to 0", 1},
        {"sync entry whose track no scene carries", {"a.jpg"}, {},
         "Default !sound\nSync 1 0.5 2 0.5\n@sync\n0 track 1 type 1 duration 1.0 object a.jpg sync 0\n" + end,
         "data/script.txt:2: warning: sync track 0 shows track 2, but no scene line is on that track", 0},
        {"start time earlier than the line before", {"a.jpg"}, {},
         "@sync\n2.0 track 1 type 1 duration 1.0 object a.jpg\n1.0 track 1 type 1 duration 1.0 object a.jpg\n" + end,
         "data/script.txt:3: warning: start time 1000 ms is earlier than 2000 ms of line 2 above", 0},
        {"scene without a duration", {"a.jpg"}, {},
         "@sync\n0 track 1 type 1 object a.jpg\n" + end,
         "data/script.txt:2: error: the line has no \"duration\"; its scene is never drawn", 1},
        {"second line of a batch without a type", {"a.jpg"}, {},
         "@sync\n0 track 1 type 1 duration 1.0 object a.jpg\n0 duration 1.0 object a.jpg\n" + end,
         "data/script.txt:3: error: the line has no \"type\"; its scene draws nothing", 1},
        {"type that draws nothing", {"a.jpg"}, {},
         "@sync\n0 track 1 type 2 duration 1.0 object a.jpg\n" + end,
         "data/script.txt:2: error: type 2 draws nothing", 1},
        {"macro that never ends", {}, {},
         "Define LOOP LOOP z\n@sync\n" + end,
         "data/script.txt:1: error: macro \"LOOP\" keeps expanding for ever", 1},
        {"definitions past the bound of the macros' texts", {}, {},
         manyDefinitionsOnOneLine() + "\n@sync\n" + end,
         "data/script.txt:1: error: the macros' texts pass 64 MiB here; the player ignores this definition", 1},
        {"word the option section ignores", {}, {},
         "Default fullscreen\n@sync\n" + end,
         "data/script.txt:1: warning: \"fullscreen\" is no keyword or option of the option section", 0},
        {"screen size the option section does not take", {}, {},
         "Default 1280x720\n@sync\n" + end,
         "data/script.txt:1: warning: \"1280x720\" is no screen size of the option section, which takes 640x480, "
         "800x600 or 1024x768; the player ignores it (for another size, start it with --size 1280x720)", 0},
        {"decimal start time from a macro", {"a.jpg"}, {},
         "Define AT 1.5\n@sync\nAT track 1 type 1 duration 1.0 object a.jpg\n" + end,
         "data/script.txt:3: warning: start time \"1.5\" is read as 1 ms; a start time from a macro is not turned "
         "into milliseconds: write 1500 in the macro, or the seconds at the line's start", 0},
        {"fault on the continuation of a joined line", {"a.jpg"}, {},
         "@sync\n0 track 1 type 1 duration 1.0 \\\n   object A.jpg\n" + end,
         "data/script.txt:3: error: picture \"A.jpg\"", 1},
        {"lines after end", {"a.jpg"}, {},
         "@sync\n" + end + "10.0 track 1 type 1 duration 1.0 object a.jpg\n",
         "data/script.txt:3: warning: the show ends at \"end\" in line 2, so this scene line is never read", 0},
        {"no end", {"a.jpg"}, {},
         "@sync\n0 track 1 type 1 duration 1.0 object a.jpg\n",
         "data/script.txt: warning: no scene line holds \"end\"", 0},
        {"no @sync", {}, {},
         "Default !sound\n0 track 1 type 1 duration 1.0\n",
         "data/script.txt:2: error: no \"@sync\" ends the option section", 1},
        {"misspelt keyword, its operands passed over", {"a.jpg"}, {},
         "@sync\n0 track 1 type 1 duration 1.0 object a.jpg opacit 0 to 1\n" + end,
         "data/script.txt:2: warning: \"opacit\" is no keyword; the player skips it (did you mean \"opacity\"?)", 0},
        {"misspelt object, no second warning for the missing picture", {"a.jpg"}, {},
         "@sync\n0 track 1 type 1 duration 1.0 objet a.jpg\n" + end,
         "data/script.txt:2: warning: \"objet\" is no keyword; the player skips it (did you mean \"object\"?)", 0},
        {"image layer without a picture", {}, {},
         "@sync\n0 track 1 type 1 duration 1.0 center\n" + end,
         "data/script.txt:2: warning: the image layer has no \"object\"; nothing is drawn", 0},
        {"sync scene without a picture", {"a.jpg"}, {},
         "Sync 1 500\n@sync\n0 track 1 type 1 duration 100 object a.jpg insync\n0.5 track 2 type 1 sync 0 duration 1.0\n" + end,
         "data/script.txt:4: warning: the sync scene has no \"object\"", 0},
        {"sync step of 0 ms", {"a.jpg"}, {},
         "Sync 1 0\n@sync\n0 track 1 type 1 duration 100 object a.jpg insync\n0.5 track 2 type 1 sync 0 duration 1.0 object a.jpg\n" + end,
         "data/script.txt:1: warning: the sync step on track 1 lasts 0 ms", 0},
        {"decimal from a macro as the last word of a Sync line", {"a.jpg"}, {},
         "Define STEP 0.5\nSync 1 STEP\n@sync\n0 track 1 type 1 duration 100 object a.jpg insync\n"
         "0.5 track 2 type 1 sync 0 duration 1.0 object a.jpg\n" + end,
         "data/script.txt:2: warning: sync step \"0.5\" lasts 0 ms: a decimal that a macro brings in", 0},
        {"option after @sync", {}, {},
         "@sync\nDefault !sound\n" + end,
         "data/script.txt:2: warning: \"Default\" is an option, but options go before @sync", 0},
        {"macro used before its definition", {"a.jpg"}, {},
         "@sync\n0 track 1 type 1 duration 1.0 object a.jpg FADE\nDefine FADE blend\n" + end,
         "data/script.txt:2: warning: macro \"FADE\" is used before its definition in line 3", 0},
        {"picture that is no JPEG", {}, {{"a.jpg", "junk"}},
         "@sync\n" + end,
         "data/a.jpg: error: cannot be decoded: Not a JPEG file: starts with 0x6a 0x75; the player stops", 1},
        {"12-bit picture", {}, {{"a.jpg", twelveBitPicture()}},
         "@sync\n" + end,
         "data/a.jpg: error: cannot be decoded: Unsupported JPEG data precision 12", 1},
        {"picture cut short", {}, {{"a.jpg", pictureBytes().substr(0, pictureBytes().size() - 8)}},
         "@sync\n" + end,
         "data/a.jpg: warning: Premature end of JPEG file; the player shows what it can decode", 0},
        {"model file that is no 3DS file", {}, {{"m.3ds", "junk"}},
         "@sync\n" + end,
         "data/m.3ds: error: is not a 3DS file", 1},
        {"model without faces", {}, {{"m.3ds", modelBytes({})}},
         "@sync\n" + end,
         "data/m.3ds: error: holds no mesh with faces", 1},
        {"model cut short in its only face", {}, {{"m.3ds", modelBytes().substr(0, modelBytes().size() - 2)}},
         "@sync\n" + end,
         "data/m.3ds: error: is cut short (its main chunk declares", 1},
        {"model whose objects' materials have different maps", {}, {{"m.3ds", readFile(corpusPath("3ds/test1.3ds"))}},
         "@sync\n" + end,
         "data/m.3ds: warning: its objects name materials of different texture maps: \"", 0},
        {"music that cannot be played", {}, {{"z.ogg", "junk"}},
         "@sync\n" + end,
         "data/z.ogg: error: cannot be played: ", 1},
        {"several music files", {"a.xm", "b.xm"}, {},
         "@sync\n" + end,
         "data/b.xm: note: is the music that plays", 0},
        {"music switched off is not loaded", {}, {{"z.ogg", "junk"}, {"a.jpg", pictureBytes()}},
         "Default !sound\n@sync\n0 track 1 type 1 object a.jpg\n" + end,
         "data/script.txt:3: error: the line has no \"duration\"", 1},
    };
    for (const FaultCase& c : cases) {
        // A new folder for each row keeps the files of one case from being checked, or offered as
        // a "did you mean", in the next.
        ShowFolder show;
        writeFiles(show, c);
        show.script(c.script);
        const PlayerResult result = runCheck(show);
        const std::vector<std::string> findings = findingLines(result.stdErr);
        // The next line reads findings[0], so this has to be an ASSERT. It ends the whole test,
        // which means that the rows after a failing one are not run.
        ASSERT_EQ(findings.size(), 1u) << c.name << "\n" << result.stdErr;
        // Cuts the report to the length of the expected start. A report shorter than that is left
        // whole and so fails the comparison too.
        EXPECT_EQ(findings[0].substr(0, c.finding.size()), c.finding) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
        // Findings belong on standard error; standard output stays free for what --dump, --models
        // and --help print.
        EXPECT_EQ(result.stdOut, "") << c.name;
    }
}

// Carriage returns change only what a joining mark and "@end" do; other
// lines that end in one are left alone.
TEST(Check, CarriageReturnsBeforeJoiningMarksAndEndAreReported)
{
    ShowFolder show;
    // An empty file exists, so the scene line finds its picture, but it is no decodable JPEG.
    // Other findings can therefore turn up, and the test looks for its two lines among them
    // instead of comparing the whole list.
    show.write("a.jpg", "");
    show.script("Default !sound\r\nSync 1 0.5 \\\r\n 1 0.25\r\n@sync\r\n"
                "0 track 1 type 1 duration 1.0 object a.jpg\r\n9.0 end\r\n@end\r\n");
    const std::vector<std::string> findings = findingLines(runCheck(show).stdErr);
    const std::string advice = "; save the script with Unix line ends";
    const std::vector<std::string> expected = {
        "data/script.txt:2: warning: the line ends in a carriage return, so its joining mark \"\\\" stays in the "
        "joined line" + advice,
        "data/script.txt:7: warning: the line ends in a carriage return, so it does not end the script" + advice,
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(findings.begin(), findings.end(), line), findings.end()) << line;
    // Finding both expected lines does not rule out more of the kind. Counting the mentions does:
    // the five other lines end in a carriage return as well and must not be reported.
    const auto aboutLineEnds = std::count_if(findings.begin(), findings.end(), [](const std::string& line) {
        return line.find("carriage return") != std::string::npos;
    });
    EXPECT_EQ(aboutLineEnds, 2);
}

// A fault inside a macro shows up at two places an author may look: the Define line that has to be
// changed, and the scene lines that suffer from it. The first is named once however often the
// macro is used, the second at each use.
TEST(Check, FaultInAMacroIsReportedAtItsDefinitionOnceAndAtEachUse)
{
    ShowFolder show;
    show.write("a.jpg", pictureBytes());
    show.script("Define LOGO object A.jpg\n"
                "Define FX opacit 0 to 1\n"
                "Define LEN duration 2.5\n"
                "@sync\n"
                "0 track 1 type 1 duration 1.0 LOGO FX\n"
                "0.5 track 2 type 1 LOGO FX LEN\n"
                "9.0 end\n");
    const PlayerResult result = runCheck(show);
    const std::string missing = "error: picture \"A.jpg\" is not in data/ (did you mean \"a.jpg\"?)";
    const std::string typo = "warning: \"opacit\" is no keyword; the player skips it (did you mean \"opacity\"?)";
    // Seconds that a macro ends a line with stay seconds; the warning says the fix.
    const std::string seconds = "warning: operand \"2.5\" of \"duration\" is read as 2; a macro's seconds at the "
                                "end of a line are not turned into milliseconds: write 2500 in the macro, or move "
                                "the macro off the line's end";
    const std::vector<std::string> expected = {
        "data/script.txt:1: error: in macro \"LOGO\": picture \"A.jpg\" is not in data/ (did you mean \"a.jpg\"?)",
        "data/script.txt:2: warning: in macro \"FX\": \"opacit\" is no keyword; the player skips it (did you mean "
        "\"opacity\"?)",
        "data/script.txt:3: warning: in macro \"LEN\": " + seconds.substr(std::string("warning: ").size()),
        "data/script.txt:5: " + missing,
        "data/script.txt:5: " + typo,
        "data/script.txt:6: " + missing,
        "data/script.txt:6: " + typo,
        "data/script.txt:6: " + seconds,
    };
    // Comparing whole lists pins the number, the order and the full wording at once, unlike the
    // prefix comparison of the table test.
    EXPECT_EQ(findingLines(result.stdErr), expected) << result.stdErr;
    // The missing picture is the one error among these faults, and it is enough to fail the check.
    EXPECT_EQ(result.status, 1);
}

// Each use says the same at the definition, many times over in a long script.
TEST(Check, FaultInAMacroUsedOnManyLinesIsReportedOnceAtItsDefinition)
{
    constexpr int kUses = 300;
    ShowFolder show;
    show.write("a.jpg", pictureBytes());
    std::string script = "Define FX opacit 0 to 1\n@sync\n";
    // The start times rise with i, so no line starts earlier than the one above it, which would
    // add a warning of its own. "9000 end" lies after the last of them for the same reason.
    for (int i = 0; i < kUses; ++i)
        script += std::to_string(i) + " track 1 type 1 duration 1 object a.jpg FX\n";
    show.script(script + "9000 end\n");
    const std::vector<std::string> findings = findingLines(runCheck(show).stdErr);
    // 300 uses and one definition make 301 findings; without the merging, the definition alone
    // would account for 300. The assertion also guards the two index accesses below.
    ASSERT_EQ(findings.size(), static_cast<std::size_t>(kUses) + 1);
    EXPECT_EQ(findings[0], "data/script.txt:1: warning: in macro \"FX\": \"opacit\" is no keyword; the player skips it "
                           "(did you mean \"opacity\"?)");
    EXPECT_EQ(findings[kUses].rfind("data/script.txt:" + std::to_string(kUses + 2) + ": ", 0), 0u);
}

// A constant that a macro ends the line with stays a name; the warning says
// why and what to write, at the use and at the definition.
TEST(Check, ConstantLeftUnreplacedByAMacroAtTheLineEndIsExplained)
{
    ShowFolder show;
    show.write("a.jpg", pictureBytes());
    show.script("Define SEE_THROUGH blendFunc GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA\n"
                "@sync\n"
                "0 track 1 type 1 duration 1.0 object a.jpg SEE_THROUGH\n"
                "0.5 track 2 type 1 duration 1.0 SEE_THROUGH object a.jpg\n"
                "9.0 end\n");
    const PlayerResult result = runCheck(show);
    // 771 is the value of GL_ONE_MINUS_SRC_ALPHA (0x0303) in OpenGL. The message offers the number
    // because a number at the end of a macro needs no replacing.
    const std::string warning =
        "operand \"GL_ONE_MINUS_SRC_ALPHA\" of \"blendFunc\" is not a number; the player keeps the value it had: "
        "\"GL_ONE_MINUS_SRC_ALPHA\" is a constant left unreplaced, because it is the last word of macro "
        "\"SEE_THROUGH\" at the end of the line; end the \"Define\" with another word, or write the number 771";
    const std::vector<std::string> expected = {
        "data/script.txt:1: warning: in macro \"SEE_THROUGH\": " + warning,
        "data/script.txt:3: warning: " + warning,
    };
    EXPECT_EQ(findingLines(result.stdErr), expected) << result.stdErr;
    EXPECT_EQ(result.status, 0);
}

// Each fault that stops or blanks the show, and each that does not, in one
// show: all reported at their lines, and only the first kind fails the check.
TEST(Check, ShowWithEveryFaultOfAFirstShow)
{
    const std::string script = "\xEF\xBB\xBF# a first show\n"
                               "Sync 1 0.5 2 0\n"
                               "@sync\n"
                               "Default !fullscreen\n"
                               "0 track 1 type 1 duration 100 object a.jpg insync\n"
                               "0 track 2 type 1 duration 100 object a.jpg insync\n"
                               "1.0 track 3 type 1 sync 0 duration 4.0\n"
                               "1.0 track 4 type 1 duration 4.0 objet a.jpg\n"
                               "5.0 end\n";
    const std::vector<std::string> warnings = {
        "data/script.txt:1: warning: the file begins with a UTF-8 byte order mark (the bytes EF BB BF)",
        "data/script.txt:1: warning: \"\xEF\xBB\xBF#\", \"a\", \"first\" and \"show\" are no keywords",
        "data/script.txt:2: warning: the sync step on track 2 lasts 0 ms",
        "data/script.txt:4: warning: \"Default\" is an option, but options go before @sync",
        "data/script.txt:7: warning: the sync scene has no \"object\"",
        "data/script.txt:8: warning: \"objet\" is no keyword; the player skips it (did you mean \"object\"?)",
    };
    const std::vector<std::string> errors = {
        "data/bad.jpg: error: cannot be decoded: Not a JPEG file",
        "data/junk.3ds: error: is not a 3DS file",
        "data/junk.ogg: error: cannot be played",
    };
    // Compares by position, so the order of the findings counts. A failing ASSERT in here leaves
    // only the lambda, and the test goes on to check the exit status.
    const auto expectFindings = [](const PlayerResult& result, const std::vector<std::string>& expected) {
        const std::vector<std::string> found = findingLines(result.stdErr);
        ASSERT_EQ(found.size(), expected.size()) << result.stdErr;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(found[i].substr(0, expected[i].size()), expected[i]);
    };

    // The first run has a good picture and nothing broken in data/, so the script's six warnings
    // are the whole report and the status stays 0.
    ShowFolder show;
    show.write("a.jpg", pictureBytes());
    show.script(script);
    const PlayerResult warned = runCheck(show);
    expectFindings(warned, warnings);
    EXPECT_EQ(warned.status, 0);

    // The same folder and script again with three undecodable files added. The six warnings must
    // come out unchanged, followed by three errors, and the status turns to 1.
    show.write("bad.jpg", "junk");
    show.write("junk.3ds", "junk");
    show.write("junk.ogg", "junk");
    const PlayerResult failed = runCheck(show);
    std::vector<std::string> all = warnings;
    // Findings about the files in data/ follow those about the script, in the order in which
    // `errors` lists them.
    all.insert(all.end(), errors.begin(), errors.end());
    expectFindings(failed, all);
    EXPECT_EQ(failed.status, 1);
}

// Compares the whole of stdErr because findingLines() would drop the quote. The line is quoted as
// the author wrote it, with "0.0" and "1.0", not with the milliseconds the player turns them into.
TEST(Check, FindingIsFollowedByTheLineAsWritten)
{
    ShowFolder show;
    show.write("logo.jpg", pictureBytes());
    show.script("# title\nDefault !sound\n@sync\n0.0 track 1 type 1 duration 1.0 object Logo.jpg\n2.0 end\n");
    const PlayerResult result = runCheck(show);
    EXPECT_EQ(result.stdErr,
              "data/script.txt:4: error: picture \"Logo.jpg\" is not in data/ (did you mean \"logo.jpg\"?)\n"
              "    0.0 track 1 type 1 duration 1.0 object Logo.jpg\n");
    EXPECT_EQ(result.status, 1);
}

// A word inside a longer one of the first line is not where the author
// wrote it; the joined line is.
TEST(Check, WordOfAJoinedLineIsFoundAsAWholeToken)
{
    ShowFolder show;
    show.write("a.jpg", pictureBytes());
    show.script("Default !sound\n@sync\n0 track 1 type 1 duration 1.0 object A.jpgx mask xA.jpg \\\n"
                "   object A.jpg\n9.0 end\n");
    const std::vector<std::string> findings = findingLines(runCheck(show).stdErr);
    const auto atLine = [&](const std::string& start) {
        return std::count_if(findings.begin(), findings.end(),
                             [&](const std::string& f) { return f.rfind(start, 0) == 0; });
    };
    EXPECT_EQ(atLine("data/script.txt:4: error: picture \"A.jpg\""), 1) << ::testing::PrintToString(findings);
    EXPECT_EQ(atLine("data/script.txt:3: error: picture \"A.jpg\""), 0);
}

// Wherever a line lies in a long file, and with no line end after the last.
TEST(Check, FindingsQuoteTheirLinesInALongFile)
{
    ShowFolder show;
    show.write("logo.jpg", pictureBytes());
    const std::string faulty = "0.0 track 1 type 1 duration 1.0 object Logo.jpg";
    // With 65496 the comment line takes 65499 bytes, the two lines after it 21 more, so the first
    // faulty line starts at byte 65520 and, being 47 long, runs across 65536, a likely size for a
    // read buffer. With 200000 the faulty lines lie wholly beyond that point.
    for (const std::size_t comment : {std::size_t{65496}, std::size_t{200000}}) {
        SCOPED_TRACE(comment);
        // The same faulty line twice, the second time without a line end. Both must be reported,
        // since they are different lines even though message and quote are equal.
        show.script("# " + std::string(comment, 'x') + "\nDefault !sound\n@sync\n" + faulty + "\n" + faulty);
        const std::string finding = "error: picture \"Logo.jpg\" is not in data/ (did you mean \"logo.jpg\"?)\n    " +
                                    faulty + "\n";
        // Each quote ends in a newline, also that of the last line, which has none in the file.
        // The warning about the missing "end" belongs to no line, so it has neither a line number
        // nor a quote.
        EXPECT_EQ(runCheck(show).stdErr, "data/script.txt:4: " + finding + "data/script.txt:5: " + finding +
                                             "data/script.txt: warning: no scene line holds \"end\"; the show goes "
                                             "on until Escape is pressed\n");
    }
}

TEST(Check, CleanShowReportsNothing)
{
    ShowFolder show;
    for (const char* file : {"a.jpg", "B.JPG", "m.3ds", "song.xm"})
        show.write(file, goodAsset(file));
    // Comes close to many of the faults above without committing them: the macro has GL constants
    // but ends in "center", both tracks of the Sync line carry scenes, a line is joined by a
    // backslash, and a picture ends in .JPG in capitals. A new check that is too eager should fail
    // here first.
    show.script("# a show that uses every kind of line\n"
                "Default !fullscreen !sound 800x600\n"
                "Define LAYER type 1 blendFunc GL_SRC_ALPHA GL_ONE center\n"
                "Sync 2 0.5 3 0.5\n"
                "@sync\n"
                "0 track 2 LAYER duration 100 object a.jpg insync\n"
                "0 track 3 LAYER duration 100 object B.JPG insync\n"
                "1.0 track 1 LAYER sync 0 duration 8.0 object a.jpg\n"
                "1.0 track 4 type 0 duration 8.0 object m.3ds mask a.jpg envmap \\\n"
                "    translate 0 0 -9 rotate 0 1 0 angle 0 to 360 color 1 1 1 to 0 0 0 wireframe\n"
                "\n"
                "2.0 scene 1 track 5 duration 3.0 translate 0 0 -40 blend\n"
                "3.0 track 0 LAYER duration 2.0 object a.jpg to B.JPG move 0 0 to 10 10 opacity 0 to 1 blend\n"
                "10.0 end\n");
    const PlayerResult result = runCheck(show);
    EXPECT_EQ(result.stdErr, "");
    EXPECT_EQ(result.stdOut, "");
    EXPECT_EQ(result.status, 0);
}

TEST(Check, ExampleShowChecksClean)
{
    ShowFolder show;
    const std::string examples = std::string(VORMIX_SOURCE_DIR) + "/examples/data";
    // The example is checked in a copy, so the run works in a private folder and the source tree
    // is only read.
    for (const auto& entry : std::filesystem::directory_iterator(examples))
        show.copyIn(entry.path().string(), entry.path().filename().string());
    const PlayerResult result = runCheck(show);
    EXPECT_EQ(result.stdErr, "");
    EXPECT_EQ(result.stdOut, "");
    EXPECT_EQ(result.status, 0);
}

// The checker reads music as the player does: a pipe or a device is refused
// at once, never waited on or read without end.
TEST(Check, PipeOrDeviceAsMusicIsAnErrorFoundAtOnce)
{
    ShowFolder show;
    show.script("@sync\n9.0 end\n");
    // Opening a named pipe for reading normally blocks until someone opens it for writing, and
    // nobody does so here. A checker that opened it the plain way would hang.
    ASSERT_EQ(mkfifo(show.dataPath("a.ogg").c_str(), 0644), 0);
    // /dev/zero never reports an end of file, so reading it whole would not finish. The symbolic
    // link gives it a name with a music ending.
    std::filesystem::create_symlink("/dev/zero", show.dataPath("b.it"));
    const PlayerResult result = runCheck(show);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> findings = findingLines(result.stdErr);
    // Of several music files the last in name order plays, here b.it, so its failure is an error
    // and sets the status to 1. The pipe a.ogg would not be played anyway and gets a mere warning.
    for (const char* expected :
         {"data/a.ogg: warning: cannot be played: cannot be opened: a named pipe, not a regular file (it would not "
          "play anyway)",
          "data/b.it: error: cannot be played: cannot be opened: not a regular file; the show runs without music"})
        EXPECT_NE(std::find(findings.begin(), findings.end(), expected), findings.end()) << result.stdErr;
}

// A finding on each of many lines: every one is reported, and the checker
// does not compare each with all before it (the bound only catches that).
TEST(Check, AFindingOnEachOfManyLinesIsReportedPromptly)
{
    constexpr int kLines = 250000;
    ShowFolder show;
    std::string script = "@sync\n";
    // Each line names a different missing picture, so no two findings have the same text and none
    // can be merged away.
    for (int i = 0; i < kLines; ++i)
        script += std::to_string(i) + " track 1 type 1 duration 1.0 object missing" + std::to_string(i) + ".jpg\n";
    show.script(script);
    // Sets the options by hand because runCheck() offers no way to change the time limit.
    // Comparing each of 250,000 findings with those before it would take some 31 billion
    // comparisons.
    PlayerOptions options;
    options.program = VORMIX_CHECK;
    options.timeoutMs = 100000;  // minutes when each finding is compared with all before it
    const PlayerResult result = runPlayer(show.path(), options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 1);
    // The script has no "end" line, which adds one finding to the 250,000.
    EXPECT_EQ(findingLines(result.stdErr).size(), static_cast<std::size_t>(kLines) + 1) << "one a line, and no end";
}

// Thousands of words that are no keywords, in one long line or in a macro
// that many lines use: each line names the first few and sums up the rest,
// quotes itself cut short, and the checker does not search the line and the
// macros again for each word (it took minutes; the time limit only catches
// that).
TEST(Check, ManyFaultyWordsInALineAreNamedAFewAndSummedUp)
{
    std::string words;
    // Each word is different, so a memory of words already seen would not spare the checker any
    // work. Together they make a line of more than a million characters.
    for (int i = 0; i < 100000; ++i)
        words += " qwert" + std::to_string(i);
    std::string macroLines;
    for (int i = 0; i < 100; ++i)
        macroLines += std::to_string(i) + " track 1 type 1 duration 9 object a.jpg M\n";
    const struct {
        const char* name;
        std::string script;
        int line;  // of the summary
        // 0 leaves the number out of the search below, so that row checks that there is a summary
        // but not its count.
        int more;  // words it sums up
    } cases[] = {
        {"one long line", "@sync\n0 track 1 type 1 duration 9 object a.jpg" + words + "\n9.0 end\n", 2, 99984},
        {"a macro on many lines", "Define M" + words.substr(0, 20000 * 11) + "\n@sync\n" + macroLines + "9.0 end\n", 3,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFolder show;
        show.write("a.jpg", pictureBytes());
        show.script(c.script);
        const PlayerResult result = runCheck(show);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.status, 0);
        const std::string summary = "data/script.txt:" + std::to_string(c.line) + ": warning: ";
        // With a count this finds the summary itself. Without one it finds the first warning of
        // that line, and the next search starts from there to reach the summary behind it.
        const std::size_t at = result.stdErr.find(summary + (c.more ? std::to_string(c.more) : std::string()));
        ASSERT_NE(at, std::string::npos) << result.stdErr.substr(0, 2000);
        EXPECT_NE(result.stdErr.find(" more words of the line have faults like the 16 named; mend those first", at),
                  std::string::npos);
        std::istringstream lines(result.stdErr);
        std::size_t longest = 0;
        int named = 0;
        for (std::string line; std::getline(lines, line);) {
            // Measured over the whole output, so the quoted script lines are covered as well as
            // the findings; quoted in full, the first case would print a line of over a million
            // characters.
            longest = std::max(longest, line.size());
            // The comparison adds 1 for a finding on the summary's line that names one of the
            // words. The summary starts with a number instead of a quoted word and is not counted.
            named += line.rfind(summary + "\"qwert", 0) == 0;
        }
        EXPECT_EQ(named, 16);
        EXPECT_LT(longest, 600u) << "the line is quoted cut short";
    }
}

// Models past the bounds are refused as the player refuses them, the big
// file without being read; and a model whose objects name thousands of
// materials of different maps gets one warning of readable length, found
// without comparing each material with all others (the time limit only
// catches that).
TEST(Check, HostileModelsGetOneShortLineEach)
{
    using namespace chunks;
    std::string meshes;
    // The bound is inclusive, giving 65536 empty meshes, one more than a model may hold.
    for (int i = 0; i <= 65535; ++i)
        meshes += chunk(kChunkTriangleMesh, "");
    std::string materials;
    std::string named;
    // 65535 materials, each with its own texture map and a face list entry that names it. `named`
    // is then shared by the nine objects, so an unabridged warning would hold 9 times 65535 object
    // names.
    for (int i = 0; i < 65535; ++i) {
        const std::string name = "m" + std::to_string(i);
        materials += material(name + ".jpg", name);
        named += faceMaterial(name);
    }
    std::string objects;
    for (int i = 0; i < 9; ++i)
        objects += object("o" + std::to_string(i), vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                                         faceList({{0, 1, 2}}, named));
    ShowFolder show;
    show.script("@sync\n9.0 end\n");
    show.write("many.3ds", file(meshes));
    show.write("maps.3ds", file(materials + objects));
    show.write("huge.3ds", modelBytes());
    // Grows a good model to one byte over 256 MiB. The added bytes are zeros, and since the front
    // is a valid model, the size is what gets it refused.
    std::filesystem::resize_file(show.dataPath("huge.3ds"), (std::uintmax_t{256} << 20) + 1);
    const PlayerResult result = runCheck(show);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> findings = findingLines(result.stdErr);
    const std::string refused = " (the most a model may hold); the player leaves the model out";
    const std::vector<std::string> expected = {
        "data/huge.3ds: error: holds more than 256 MB" + refused,
        "data/many.3ds: error: holds more than 65535 objects" + refused,
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(findings.begin(), findings.end(), line), findings.end()) << line;
    // Has to hold before findings[2] is read. It also shows that each of the three models gets a
    // single line.
    ASSERT_EQ(findings.size(), 3u) << result.stdErr;
    const std::string& maps = findings[2];  // in name order, after huge.3ds and many.3ds
    // Of the nine objects eight are named and "1 more" is counted. Materials are cut in the same
    // way: 65535 less the eight named leaves the 65527 expected below.
    EXPECT_EQ(maps.rfind("data/maps.3ds: warning: its objects name materials of different texture maps: "
                         "\"m0\" (m0.jpg) in \"o0\", \"o1\", \"o2\", \"o3\", \"o4\", \"o5\", \"o6\", \"o7\" and 1 more; "
                         "\"m1\" (m1.jpg) in \"o0\", ",
                         0),
              0u)
        << maps;
    EXPECT_NE(maps.find("; and 65527 more materials; "), std::string::npos) << maps;
    EXPECT_LT(maps.size(), 1500u);
}

// The checker's own messages, about its command line and the folder: one
// line each, in the form every program uses, and status 2.
TEST(Check, CommandLineAndFolderMessages)
{
    // Three folders for the table: one with data/ but no script, one without data/, and one with a
    // script that gives no findings. They must outlive the table, whose rows refer to them.
    ShowFolder noScript;
    ShowFolder noData;
    std::filesystem::remove_all(noData.path() + "/data");
    ShowFolder elsewhere;
    elsewhere.script("@sync\n9.0 end\n");
    // Follows the message when the command line itself is at fault; the folder messages come
    // without it.
    const std::string usage =
        "usage: vormix-check [--dump] [--models] [--timeline FILE.svg] [SHOW_FOLDER] (vormix-check --help "
        "explains the options)\n";
    const struct {
        const char* name;
        // The folder the checker is started in, which is not always the one it checks: the last
        // row starts it where there is no data/ and names a good folder as an argument, which must
        // win.
        const ShowFolder& runIn;
        std::vector<std::string> args;
        std::string stdErr;
        int status;
    } cases[] = {
        {"no script", noScript, {}, "vormix-check: data/script.txt: cannot be opened: No such file or directory\n", 2},
        {"no data/ here", noData, {},
         "vormix-check: data: no such folder (run vormix-check in a show's folder, or name one)\n", 2},
        {"named folder without data/", elsewhere, {noData.path()},
         "vormix-check: " + noData.path() + "/data: no such folder (a show folder holds data/)\n", 2},
        {"unknown option", elsewhere, {"--dmp"}, "vormix-check: unknown option \"--dmp\"\n" + usage, 2},
        {"two folders", elsewhere, {"a", "b"}, "vormix-check: one show folder only, not also \"b\"\n" + usage, 2},
        {"named folder checked instead", noData, {elsewhere.path()}, "", 0},
    };
    for (const auto& c : cases) {
        const PlayerResult result = runCheck(c.runIn, c.args);
        EXPECT_EQ(result.stdErr, c.stdErr) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
    }
    const PlayerResult help = runCheck(elsewhere, {"--help"});
    // The blanks around each option match its entry in the list of options, not a mention such as
    // "[--dump]" in the usage line.
    for (const char* option : {"  --dump ", "  --help ", "  --version "})
        EXPECT_NE(help.stdOut.find(option), std::string::npos) << "--help explains " << option;
}

// What an author needs to place a model: its objects, its size and a
// translate that shows it whole, for a one-triangle model and a real file
// of several objects.
TEST(Check, ModelsListsEachModelWithItsSizeAndAPlaceInView)
{
    ShowFolder show;
    // No scene line uses a model, and both are listed all the same: the listing goes by the files
    // in data/.
    show.script("@sync\n9.0 end\n");
    show.write("m.3ds", modelBytes());
    show.copyIn(corpusPath("3ds/jeep1.3ds"), "jeep1.3ds");
    const PlayerResult result = runCheck(show, {"--models"});
    EXPECT_EQ(result.status, 0) << result.stdErr;
    // The figures can be checked by hand: the jeep's seven objects add up to 1948 vertices and
    // 2032 faces. The translate takes the box's centre to the middle of the view, so x and y are
    // its negatives, and z moves the model away. For the triangle the centre lies 0.707 from the
    // box's corners, and 2.207 is that plus 1.5.
    EXPECT_EQ(result.stdOut,
              "data/jeep1.3ds: 7 objects, 1948 vertices, 2032 faces\n"
              "    objects: \"frw\" (210 vertices, 192 faces), \"rrw\" (210 vertices, 192 faces), \"flw\" (210 "
              "vertices, 192 faces), \"rlw\" (210 vertices, 192 faces), \"rsteer\" (24 vertices, 36 faces), "
              "\"lsteer\" (24 vertices, 36 faces), \"main\" (1060 vertices, 1192 faces)\n"
              "    box: x -5.529 to 5.529, y -4.348 to 12.3, z -0.02605 to 7.614; centre 0 3.975 3.794\n"
              "    in view, whole: translate 0 -3.975 -23.08\n"
              // The triangle's enclosing sphere is small: the near plane, not the
              // view's height, sets how far away it goes.
              "data/m.3ds: 1 object, 3 vertices, 1 face\n"
              "    objects: \"tri\" (3 vertices, 1 face)\n"
              "    box: x 0 to 1, y 0 to 1, z 0 to 0; centre 0.5 0.5 0\n"
              "    in view, whole: translate -0.5 -0.5 -2.207\n");
}

TEST(Check, DumpPrintsOptionsSceneTableAndSyncTracks)
{
    ShowFolder show;
    show.write("a.jpg", pictureBytes());
    // Mixes the two ways to write a time: 0.25, 1.0 and 1.5 have a decimal point and are seconds,
    // while the 500 has none and is taken as milliseconds already.
    show.script("Default !sound\n"
                "Define FADE opacity 0 to 1\n"
                "Sync 1 0.25 1 500\n"
                "@sync\n"
                "0 track 1 type 1 duration 1.0 object a.jpg insync\n"
                "1.5 track 2 type 1 duration 2.0 object a.jpg FADE sync 0\n"
                "4.0 end\n");
    const PlayerResult result = runCheck(show, {"--dump"});
    EXPECT_EQ(result.stdOut,
              "option lines:\n"
              "     1  Default !sound\n"
              "     3  Sync 1 250 1 500\n"
              "     4  @sync\n"
              "scene table:\n"
              "  line     start s    start ms  scene line\n"
              "     5       0.000           0  0 track 1 type 1 duration 1000 object a.jpg insync\n"
              "     6       1.500        1500  1500 track 2 type 1 duration 2000 object a.jpg opacity 0 to 1 sync 0\n"
              "     7       4.000        4000  4000 end\n"
              "sync tracks:\n"
              "     0  line 3: track 1 for 250 ms, track 1 for 500 ms\n");
    // The dump goes to standard output, so a show without faults leaves standard error empty here
    // too.
    EXPECT_EQ(result.stdErr, "");
    EXPECT_EQ(result.status, 0);
}
