// What dev mode prints when an edited script no longer loads: the stopping
// line, then the same findings about the script's lines that vormix-check
// reports, in the player's message format.
#include "player_run.h"
#include "show_folder.h"

#include "assets/assetrefresh.h"
#include "base/report.h"
#include "dev/showreload.h"

#include <gtest/gtest.h>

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

// What a reload of the show in `show` prints, a line each.
std::vector<std::string> reloadMessages(const ShowFolder& show)
{
    const InFolder inShow(show.path());
    std::vector<std::string> lines;
    const MessageSink previous =
        setMessageSink([&lines](const Message& message) { lines.push_back(messageLine(message)); });
    FolderStamps stamps = stampDataFolder();
    EXPECT_FALSE(reloadShow(stamps)) << "a script without \"@sync\" was taken";
    setMessageSink(previous);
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
    const std::vector<std::string> checker = checkerLineFindings(show);
    ASSERT_EQ(checker.size(), 3u);
    std::vector<std::string> printed = reloadMessages(show);
    ASSERT_FALSE(printed.empty());
    EXPECT_NE(printed.front().find("no \"@sync\" ends the option section; the show plays on as it was"),
              std::string::npos)
        << printed.front();
    printed.erase(printed.begin());
    EXPECT_EQ(printed, checker);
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
