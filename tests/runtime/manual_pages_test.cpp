// The manual pages against the programs: every option that a program's
// --help names is explained in its page.
#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

std::set<std::string> optionsIn(const std::string& text)
{
    static const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// The page's text as a reader sees it: roff writes a minus as "\-".
std::string manualText(const std::string& page)
{
    const std::string roff = readFile(std::string(VORMIX_SOURCE_DIR) + "/docs/man/" + page);
    return std::regex_replace(roff, std::regex(R"(\\-)"), "-");
}

}  // namespace

TEST(ManualPages, EveryOptionOfTheHelpIsInTheManual)
{
    const struct {
        const char* program;
        const char* page;
    } cases[] = {
        {VORMIX_PLAYER, "vormix.1"},
        {VORMIX_CAPTURE, "vormix-capture.1"},
        {VORMIX_CHECK, "vormix-check.1"},
        {VORMIX_EXPORT, "vormix-export.1"},
    };
    ShowFolder show;
    for (const auto& c : cases) {
        PlayerOptions options;
        options.program = c.program;
        options.args = {"--help"};
        const PlayerResult help = runPlayer(show.path(), options);
        ASSERT_EQ(help.status, 0) << c.program;
        const std::set<std::string> helped = optionsIn(help.stdOut);
        EXPECT_FALSE(helped.empty()) << c.program;
        const std::set<std::string> documented = optionsIn(manualText(c.page));
        for (const std::string& option : helped)
            EXPECT_EQ(documented.count(option), 1u) << c.page << " does not explain " << option;
    }
}
