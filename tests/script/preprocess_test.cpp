// Reading and preprocessing: the file as written, the logical lines as kept.
#include "base/report.h"
#include "script/preprocess.h"
#include "script/scriptstore.h"
#include "script_fixture.h"
#include "show_folder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One script text with the lines it must turn into. The text may hold several physical lines,
// parted by \n, and joined or skipped ones make the two counts differ.
struct Case {
    const char* name;
    std::string written;
    Lines stored;  // without the closing "@end"
};

// Adds the closing "@end", which the stored lines have even when the text has none.
void expectStored(const Case& c)
{
    Lines expected = c.stored;
    expected.push_back("@end");
    EXPECT_EQ(preprocessedLines(c.written), expected) << c.name;
}

}  // namespace

TEST(Preprocess, OneLineWithoutMacros)
{
    // A number with a decimal point is seconds, one without is milliseconds. 0.3 becomes 299
    // because the nearest double lies just below 0.3, and the product is cut off, not rounded.
    // "1.2.3" is read as 1.2 and gives 1199 for the same reason. The converted text replaces its
    // first occurrence in the line, so for "Sync 1.5x 1.5 1.5" it also lands inside "1.5x". Past
    // the range of int32_t the value stops at 2147483647.
    const Case cases[] = {
        {"opening value and value after duration", "1.5 scene 0 duration 2.5", {"1500 scene 0 duration 2500"}},
        {"whole numbers are milliseconds", "2 scene 0 duration 2", {"2 scene 0 duration 2"}},
        {"truncation of the extended product", "0.3 scene 0", {"299 scene 0"}},
        {"truncation again", "2.3 scene 0", {"2299 scene 0"}},
        {"only converted positions", "1.0 scene 0 angle 0.5 to 1.5", {"1000 scene 0 angle 0.5 to 1.5"}},
        {"every value after Sync", "Sync 0 1.5 1 0.25", {"Sync 0 1500 1 250"}},
        {"a value lands inside an earlier token first", "Sync 1.5x 1.5 1.5", {"Sync 1500x 1500 1500"}},
        {"track number with a point", "Sync 1.0 500", {"Sync 1000 500"}},
        {"point first", ".5 x", {"500 x"}},
        {"read as far as a number goes", "1.2.3 x", {"1199 x"}},
        {"a sign keeps a token from conversion", "+1.5 scene 0", {"+1.5 scene 0"}},
        {"symbolic constants", "blendFunc GL_SRC_ALPHA GL_ONE", {"blendFunc 770 1"}},
        {"more constants", "blendFunc GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA", {"blendFunc 770 771"}},
        {"constants at the end of the line", "blendFunc GL_ONE GL_ZERO", {"blendFunc 1 0"}},
        {"letter case matters", "blendFunc gl_one gl_zero", {"blendFunc gl_one gl_zero"}},
        {"a constant lands inside a longer token", "GL_ONEX GL_ONE y", {"1X 1 y"}},
        {"definition lines are not stored", "Define X scene 2", {}},
        {"a definition without a name", "Define", {}},
        {"blanks only", " \t ", {" \t "}},
        {"blank before the hash", " # not a comment", {" # not a comment"}},
        {"@end with a blank", "@end \nx", {"@end ", "x"}},
        {"carriage return stays", "1.5 x\r\n", {"1500 x\r"}},
        {"largest value that fits", "2147483.647 x", {"2147483646 x"}},
        {"saturates past 32 bits", "2147483.648 x", {"2147483647 x"}},
        {"saturates far past 32 bits", std::string(400, '9') + ".0 x", {"2147483647 x"}},
    };
    for (const Case& c : cases)
        expectStored(c);
}

TEST(Preprocess, LinesAfterEarlierLines)
{
    // A macro replaces the first place where its name occurs, even inside a longer word. In "INTRO
    // IN blend" that is the start of INTRO, and the rescan then finds the IN that is left. If the
    // name is the last word there is no rescan, so "INTRO IN" ends as "xTRO IN", and a decimal or
    // constant brought in by the macro stays as written.
    const Case cases[] = {
        {"macro with a decimal duration", "Define X scene 2 duration 0.5\n1.0 X blend",
         {"1000 scene 2 duration 500 blend"}},
        {"a replaced last token is not examined again", "Define X scene 2 duration 0.5\n1.0 scene 0 X",
         {"1000 scene 0 scene 2 duration 0.5"}},
        {"the replaced name is the previous token", "Define X 1.5\nX scene 0", {"1.5 scene 0"}},
        {"first occurrence, then rescan", "Define IN x\n1.0 INTRO IN blend", {"1000 xTRO x blend"}},
        {"first occurrence of the last token", "Define IN x\n1.0 INTRO IN", {"1000 xTRO IN"}},
        {"converted digits that name a macro", "Define 1500 x\nSync 1 1.5 y 2.5", {"Sync 1 x y 2500"}},
        {"a definition is recorded again after a replacement", "Define F opacity 0 to GL_ONE blend\n1.0 F",
         {"1000 opacity 0 to 1 blend"}},
        {"not when the last token was replaced", "Define F a GL_ONE\n1.0 F", {"1000 a GL_ONE"}},
        {"a definition with empty text", "Define E\n1.0 x E y", {"1000 x  y"}},
        {"a definition inside a line", "a Define X b\nX", {"b"}},
        {"the constant wins over a macro", "Define GL_ONE 5\nx GL_ONE", {"x 1"}},
        {"redefinition applies to later lines", "Define X a\nX y\nDefine X b\nX y", {"a y", "b y"}},
        {"comments and empty lines are skipped", "# c\n\na", {"a"}},
    };
    for (const Case& c : cases)
        expectStored(c);
}

TEST(Preprocess, JoiningMark)
{
    // The next physical line is put directly behind the text, without its mark and with no blank
    // added. What the scan knows goes on across the join: 2.0 is not an opening value, while the
    // 2.5 after "duration" and the 0.5 after "Sync 1" are converted. In the definition case the
    // "b" belongs to the definition's line, so it is neither part of the macro nor stored.
    const Case cases[] = {
        {"the 2.0 does not open its line", "1.0 a \\\nb 2.0", {"1000 a b 2.0"}},
        {"previous token carries over", "x duration \\\n2.5 y", {"x duration 2500 y"}},
        {"Sync flag carries over", "Sync 1 \\\n0.5 2 0.5", {"Sync 1 500 2 500"}},
        {"a comment line is joined", "a \\\n# c\nb", {"a # c", "b"}},
        {"an empty line is joined", "a \\\n\nb", {"a ", "b"}},
        {"the last character goes, whatever it is", "a \\ b\nc", {"a \\ c"}},
        {"at the end of the file", "a \\", {"a "}},
        {"a definition's text ends with its physical line", "Define X a \\\nb\nX", {"a \\"}},
    };
    for (const Case& c : cases)
        expectStored(c);
}

TEST(Preprocess, EndOfTheScript)
{
    // Reading stops at the first "@end", so the b and the second "@end" are not stored.
    EXPECT_EQ(preprocessedLines("a\n@end\nb\n@end\n"), (Lines{"a", "@end"}));
    EXPECT_EQ(preprocessedLines("a \\\n@end\nb"), (Lines{"@end"})) << "the join buffer is dropped";
    EXPECT_EQ(preprocessedLines(""), (Lines{"@end"}));
}

TEST(Preprocess, LineNumbersNameWhereEachLineStarts)
{
    preprocessedLines("# c\n\na \\\nb\nDefine X y\nX\n");
    EXPECT_EQ(linesOf(script.lines), (Lines{"a b", "y", "@end"}));
    EXPECT_EQ(script.lineNumbers, (std::vector<int>{3, 6, 7}));
}

// The blend factors and depth functions are OpenGL's own enumerants, as
// <GL/gl.h> defines them; the light names are the light rig's slot and
// parameter indices instead.
TEST(Preprocess, ConstantsTable)
{
    script.defineInit();
    // The whole map is compared, so a name too many fails as well as one missing. The transparent
    // comparator is part of the map's type and has to match that of script.constants for the
    // comparison to compile.
    const std::map<std::string, int32_t, std::less<>> expected{
#define ENUMERANT(name) {#name, name}
        ENUMERANT(GL_TRUE), ENUMERANT(GL_FALSE),
        ENUMERANT(GL_NEVER), ENUMERANT(GL_LESS), ENUMERANT(GL_EQUAL), ENUMERANT(GL_LEQUAL),
        ENUMERANT(GL_GREATER), ENUMERANT(GL_NOTEQUAL), ENUMERANT(GL_GEQUAL), ENUMERANT(GL_ALWAYS),
        ENUMERANT(GL_ONE), ENUMERANT(GL_ZERO), ENUMERANT(GL_SRC_COLOR), ENUMERANT(GL_ONE_MINUS_SRC_COLOR),
        ENUMERANT(GL_SRC_ALPHA), ENUMERANT(GL_ONE_MINUS_SRC_ALPHA), ENUMERANT(GL_DST_ALPHA),
        ENUMERANT(GL_ONE_MINUS_DST_ALPHA), ENUMERANT(GL_DST_COLOR), ENUMERANT(GL_ONE_MINUS_DST_COLOR),
        ENUMERANT(GL_SRC_ALPHA_SATURATE),
#undef ENUMERANT
        {"GL_LIGHT0", 0}, {"GL_LIGHT1", 1}, {"GL_LIGHT2", 2}, {"GL_LIGHT3", 3},
        {"GL_LIGHT4", 4}, {"GL_LIGHT5", 5}, {"GL_LIGHT6", 6}, {"GL_LIGHT7", 7},
        {"GL_AMBIENT", 0}, {"GL_DIFFUSE", 1}, {"GL_SPECULAR", 2}, {"GL_SHININESS", 3},
        {"GL_EMISSION", 4}, {"GL_POSITION", 5},
    };
    EXPECT_EQ(script.constants, expected);
}

// A macro that brings back its own name would rescan its line for ever.
TEST(Preprocess, RunawayMacrosEndWithOneWarningAndLoadingGoesOn)
{
    struct Runaway {
        const char* name;
        std::string written;
        // The physical lines a warning names, in the order in which the warnings come.
        std::vector<int> lines;
    };
    const Runaway cases[] = {
        {"growing", "Define X y X\n\nX z\n1.5 ok", {3}},
        {"circular", "Define A B\nDefine B A\nA z\n1.5 ok", {3}},
        {"on a joined line", "Define A B\nDefine B A\nok \\\nA z\n1.5 ok", {4}},
        {"inside its own definition", "Define X X X\n1.5 ok", {1}},
        {"growing on both sides", "Define A B A C\nA z\n1.5 ok", {1, 2}},
        {"doubling with a definition inside", "Define L L L Define M L z\n1.5 ok", {1}},
    };
    for (const Runaway& c : cases) {
        testing::internal::CaptureStderr();
        const Lines lines = preprocessedLines(c.written);
        const std::string warnings = testing::internal::GetCapturedStderr();
        std::string expected;
        // The captured text is compared as a whole, so a second warning for the same line would
        // fail the test.
        for (const int line : c.lines)
            expected += messageLine({MessageLevel::Warning, atLine(script.sourcePath, line), runawayMacroWarning()});
        EXPECT_EQ(warnings, expected) << c.name;
        EXPECT_EQ(script.runawayLines, c.lines) << c.name;
        ASSERT_GE(lines.size(), 2u) << c.name;
        // The last line is "@end", so the one before it is the line after the runaway. Its 1500
        // shows that conversion still works there.
        EXPECT_EQ(lines[lines.size() - 2], "1500 ok") << c.name;
    }
    EXPECT_EQ(messageLine({MessageLevel::Warning, atLine("data/script.txt", 12), runawayMacroWarning()}),
              "vormix: data/script.txt:12: macros keep expanding; the line is left as it stands\n");
}

// What a runaway macro grew is dropped: its line stays as it stood before its
// macros (an opening decimal already converted), and a definition that runs
// away keeps its text as written.
TEST(Preprocess, RunawayLineIsLeftAsItStoodBeforeItsMacros)
{
    // The opening 1.5 is converted before the macros are looked at and stays 1500, while the 2.5
    // behind the macro stays as written. "0 L" is different: a name at the end of the line is
    // replaced once without a rescan, so it gives "0 L L" and does not run away. In the joined
    // case the two blanks come from the end of the first line and the start of the second.
    const Case cases[] = {
        {"growing use", "Define X y X\n1.5 X z duration 2.5", {"1500 X z duration 2.5"}},
        {"circular pair", "Define A B\nDefine B A\n1.5 A z", {"1500 A z"}},
        {"definition and use", "Define L L L\nL w", {"L w"}},
        {"definition used as the last word", "Define L L L\n0 L", {"0 L L"}},
        {"joined runaway line", "Define L L L\nL w \\\n 1.5 L", {"L w  1.5 L"}},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        expectStored(c);
        // The warnings are not checked here, but the capture has to be closed: GoogleTest allows
        // only one at a time.
        testing::internal::GetCapturedStderr();
    }
}

// A runaway macro used on many lines: the first lines are named, the rest
// stop at once and are summed up in one warning.
TEST(Preprocess, RunawayLinesShareOneBudgetForTheFile)
{
    constexpr int kLines = 2000;
    std::string written = "Define A A A\n";
    for (int i = 0; i < kLines; ++i)
        written += "0 A x\n";
    written += "1.5 ok\n";
    testing::internal::CaptureStderr();
    const Lines lines = preprocessedLines(written);
    const std::string warnings = testing::internal::GetCapturedStderr();

    // The definition runs away too, as its own text brings back its name.
    ASSERT_EQ(script.runawayLines.size(), static_cast<std::size_t>(kLines + 1));
    EXPECT_EQ(script.runawayLines.front(), 1);
    EXPECT_EQ(script.runawayLines.back(), kLines + 1);
    // Each warning is one line of output and the last one is the summary, so the newlines less one
    // give the number of lines named singly.
    const auto named = static_cast<int>(std::count(warnings.begin(), warnings.end(), '\n')) - 1;
    ASSERT_GT(named, 0);
    EXPECT_LT(named, 10) << "the file's budget is spent after a few lines";
    // Cuts out the last warning: the search starts before the closing newline and finds the end of
    // the warning before it. The summary stands on the first line not named singly. As the n-th
    // runaway is on line n, that is line named + 1, and 2001 - named lines are left for it to
    // count.
    EXPECT_EQ(warnings.substr(warnings.rfind('\n', warnings.size() - 2) + 1),
              messageLine({MessageLevel::Warning, atLine(script.sourcePath, named + 1),
                           quietRunawaysWarning(kLines + 1 - named)}));
    // 2000 uses, the "1.5 ok" line and "@end"; the definition itself is not stored.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLines + 2));
    EXPECT_EQ(lines[kLines], "1500 ok");
    EXPECT_EQ(lines[kLines - 1].substr(0, 4), "0 A ") << "a runaway line is left as it stands";
    // The count includes the line the warning stands on: 7 lines are this one and 6 more.
    EXPECT_EQ(quietRunawaysWarning(7), "macros keep expanding on this line and 6 more after it; they are left as they stand");
}

// Each definition on a line holds the rest of it: 40,000 of them on one line
// would hold 11 GB. The macros' texts stop at their bound with one warning;
// later definitions are ignored, wherever they stand.
TEST(Preprocess, DefinitionsStopAtTheBoundOfTheirText)
{
    constexpr int kDefinitions = 40000;
    std::string written = "Define EARLY z\n";
    // The line comes to about 549,000 characters and each early definition holds nearly all of it,
    // so 64 MiB are passed after little more than a hundred definitions.
    for (int i = 0; i < kDefinitions; ++i)
        written += "Define M" + std::to_string(i) + " ";
    written += "x\nDefine LATE y\n1.5 EARLY M39999 LATE\n";
    testing::internal::CaptureStderr();
    const Lines lines = preprocessedLines(written);
    const std::string warnings = testing::internal::GetCapturedStderr();

    EXPECT_EQ(warnings, messageLine({MessageLevel::Warning, atLine(script.sourcePath, 2), definitionsFullWarning()}));
    // EARLY was defined before the bound was reached and is still replaced. M39999, at the end of
    // the long line, and LATE, on the line after it, come too late and stay as they are. The long
    // line is a definition line and is not stored.
    EXPECT_EQ(lines, (Lines{"1500 z M39999 LATE", "@end"}));
    EXPECT_EQ(script.definitionsFullLine, 2);
    EXPECT_EQ(definitionsFullWarning(), "the macros' texts pass 64 MiB; this definition and those after it are ignored");
}

// Decimal seconds never make a line grow, so a long line is converted
// wherever its values stand and is no runaway line.
TEST(Preprocess, LongLinesAreConvertedWithoutWarning)
{
    // 2 MiB of blanks put the second value far behind the first. They must come out unchanged in
    // number.
    const std::string padding(std::size_t{2} << 20, ' ');
    std::string syncWritten = "Sync";
    std::string syncStored = "Sync";
    // Each 0.25 becomes 250 and makes the line one character shorter, so 3000 conversions in one
    // line must not be taken for a macro that keeps expanding.
    for (int i = 0; i < 3000; ++i) {
        syncWritten += " 1 0.25";
        syncStored += " 1 250";
    }
    const Case cases[] = {
        {"a scene line of 2 MiB", "0.500 track 1" + padding + "duration 1.5",
         {"500 track 1" + padding + "duration 1500"}},
        {"a sync track of 3000 decimal values", syncWritten, {syncStored}},
        {"constants in a line of 2 MiB", "0.5 blendFunc GL_ONE" + padding + "GL_ZERO",
         {"500 blendFunc 1" + padding + "0"}},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        expectStored(c);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_TRUE(script.runawayLines.empty()) << c.name;
    }
}

// Seconds are read as strtod reads them, then truncated from the extended
// product: short values take a quicker road that must land on the same
// millisecond, long ones and those past a double's range the usual one.
TEST(Preprocess, SecondsAreReadAsStrtodReadsThem)
{
    // The slow but plain reference. The limit is checked before the cast, as casting a value
    // outside the range of int32_t is undefined.
    const auto byStrtod = [](const std::string& token) {
        const long double ms = static_cast<long double>(std::strtod(token.c_str(), nullptr)) * 1000.0L;
        return ms >= static_cast<long double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(ms);
    };
    // Besides the usual values these are the edges: a point at either end, the last value that
    // fits and the first that does not, many leading zeros, a number too large for a double and
    // one so small that it becomes 0.
    std::vector<std::string> tokens = {"0.3", "2.3", "5.", ".5", "0.001", "0.0005", "1.2.3", "4.35", "8.675",
                                       "2147483.647", "2147483.648", "999999999999999.9",
                                       "0.0000000000000000000001", "0.00000000000000000000001",
                                       std::string(400, '9') + ".5", "0." + std::string(400, '0') + "1"};
    // The fixed start value gives the same 20,000 tokens on each run, so a failure can be
    // repeated. The step below relies on unsigned arithmetic wrapping at 64 bits.
    uint64_t state = 7;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        // 1 to 18 digits, so that short and long values both occur. The upper bits are used
        // because the low bits of such a generator repeat after a short period.
        const int digits = 1 + static_cast<int>((state >> 33) % 18);
        std::string token;
        for (int d = 0; d < digits; ++d)
            token += static_cast<char>('0' + (state >> (d % 30)) % 10);
        // The remainder runs from 0 to digits, both included, so the point can also stand before
        // the first digit or after the last one.
        token.insert(static_cast<size_t>((state >> 40) % static_cast<uint64_t>(digits + 1)), ".");
        tokens.push_back(token);
    }
    for (const std::string& token : tokens)
        EXPECT_EQ(secondsToMilliseconds(token), byStrtod(token)) << token;
}
