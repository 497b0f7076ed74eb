// What dev mode prints when it reloads an edited show: a line saying so, or
// the line that stops the script, then the same findings about the script's
// lines that vormix-check reports, in the player's message format.
#include "gl_window.h"
#include "player_run.h"
#include "show_assets.h"
#include "show_folder.h"

#include "base/report.h"
#include "dev/showreload.h"
#include "gpu/assetrefresh.h"
#include "script/scriptstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The player runs in the show's folder; the reload reads data/ from there.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

// What a reload of the show in `show` at 1.5 s prints, a line each.
std::vector<std::string> reloadMessages(const ShowFolder& show, bool loads = false)
{
    const InFolder inShow(show.path());
    std::vector<std::string> lines;
    const ScopedMessageSink heard([&lines](const Message& message) { lines.push_back(messageLine(message)); });
    // Stamps from before the script was written.
    ShowStamps stamps;
    stamps.script = {};
    EXPECT_EQ(!reloadShow(stamps, 1500).scriptFailure, loads) << "whether the script was taken";
    return lines;
}

// vormix-check's findings about lines of the script, as the player words them.
std::vector<std::string> checkerLineFindings(const ShowFolder& show)
{
    PlayerOptions options;
    options.program = VORMIX_CHECK;
    const PlayerResult result = runPlayer(show.path(), options);
    static const std::regex atLine(R"(^data/script\.txt:\d+: .*)");
    std::vector<std::string> findings;
    std::istringstream lines(result.stdErr);
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, atLine))
            findings.push_back("vormix: " + line + "\n");
    return findings;
}

}  // namespace

// A byte order mark hides "@sync" on the first line; a runaway macro and a
// joining mark before a DOS line end are found too.
TEST(ReloadDiagnostics, AreTheCheckersFindingsAtTheScriptsLines)
{
    ShowFolder show;
    show.script("\xEF\xBB\xBF@sync\nDefine LOOP LOOP z\n0 track 1 type 1 \\\r\n  duration 1.0\n9.0 end\n");
    std::vector<std::string> checker = checkerLineFindings(show);
    ASSERT_EQ(checker.size(), 4u);
    std::vector<std::string> printed = reloadMessages(show);
    ASSERT_FALSE(printed.empty());
    const std::string stop = "no \"@sync\" ends the option section";
    EXPECT_NE(printed.front().find(stop + "; the show plays on as it was"), std::string::npos) << printed.front();
    printed.erase(printed.begin());
    // The checker's finding about the missing "@sync" is what the reload said first.
    checker.erase(std::remove_if(checker.begin(), checker.end(),
                                 [&stop](const std::string& line) { return line.find(stop) != std::string::npos; }),
                  checker.end());
    EXPECT_EQ(printed, checker);
}

// A script that loads: one line naming what was read again and the time the
// show keeps, then the checker's findings, such as a misspelt keyword.
TEST(ReloadDiagnostics, AReloadThatWorksSaysSoAndWhatTheCheckerFinds)
{
    ShowFolder show;
    show.script("Default !sound\n@sync\n0 track 1 type 1 duration 1.0 objet a.jpg\n9.0 end\n");
    const std::vector<std::string> checker = checkerLineFindings(show);
    ASSERT_EQ(checker.size(), 1u);
    std::vector<std::string> expected = {"vormix: reloaded data/script.txt; the show stays at 1.500 s\n"};
    expected.insert(expected.end(), checker.begin(), checker.end());
    EXPECT_EQ(reloadMessages(show, true), expected);
}

TEST(ReloadDiagnostics, StopAfterTenWithHowManyMore)
{
    std::string script = "Default !sound\n";
    for (int i = 0; i < 14; ++i)
        script += "0 track 1 \\\r\n";
    ShowFolder show;
    show.script(script);
    const std::vector<std::string> printed = reloadMessages(show);
    ASSERT_EQ(printed.size(), 12u);
    EXPECT_EQ(printed.back(), "vormix: data/script.txt: 4 more findings; vormix-check lists them all\n");
}

// Nothing changed since the last reload, and R pressed: no file is named.
// A script that broke is said with its line until a good reload.
TEST(ReloadDiagnostics, NamesOnlyWhatChangedAndGivesTheBrokenLine)
{
    ShowFolder show;
    show.script("Default !sound\n@sync\n9.0 end\n");
    const InFolder inShow(show.path());
    std::vector<std::string> lines;
    ReloadOutcome broken;
    {
        const ScopedMessageSink heard([&lines](const Message& message) { lines.push_back(messageLine(message)); });
        ShowStamps stamps;
        EXPECT_FALSE(reloadShow(stamps, 1500).scriptFailure);
        show.script("Default !sound\n9.0 end\n");
        broken = reloadShow(stamps, 1500);
    }
    ASSERT_TRUE(broken.scriptFailure);
    EXPECT_EQ(broken.scriptFailure->line, 2);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "vormix: reloaded, no file changed; the show stays at 1.500 s\n");
}

// A picture or model that no longer decodes after an edit is said as
// vormix-check says it, for the player would stop at it, or draw nothing.
TEST(ReloadDiagnostics, NamesAPictureOrModelThatNoLongerDecodes)
{
    const struct {
        const char* name;
        const char* finding;
    } cases[] = {
        {"a.jpg", "vormix: data/a.jpg: error: cannot be decoded: "},
        {"m.3ds", "vormix: data/m.3ds: error: is not a 3DS file"},
    };
    openTestWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFolder show;
        show.script("Default !sound\n@sync\n9.0 end\n");
        show.write(c.name, goodAsset(c.name));
        const InFolder inShow(show.path());
        std::vector<std::string> lines;
        const ScopedMessageSink heard([&lines](const Message& message) { lines.push_back(messageLine(message)); });
        ShowStamps stamps;
        reloadShow(stamps, 1500);
        ASSERT_TRUE(lines.size() == 1) << lines.front();
        show.write(c.name, "no picture and no model\n");
        reloadShow(stamps, 1500);
        const auto found = std::find_if(lines.begin(), lines.end(), [&c](const std::string& line) {
            return line.rfind(c.finding, 0) == 0;
        });
        EXPECT_TRUE(found != lines.end()) << ::testing::PrintToString(lines);
    }
}
