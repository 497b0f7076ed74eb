// The manual pages against the programs: every option that a program's
// --help names is explained in its page, in a paragraph of its own, and
// each page names the other programs' pages.
#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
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

// The options that open a paragraph of their own: the tag line after ".TP".
std::set<std::string> taggedOptions(const std::string& text)
{
    std::set<std::string> tagged;
    std::istringstream lines(text);
    bool tag = false;
    for (std::string line; std::getline(lines, line);) {
        std::smatch option;
        if (tag && std::regex_search(line, option, std::regex(R"(^\.B[IR]? (--[a-z][a-z-]*))")))
            tagged.insert(option[1]);
        tag = line == ".TP";
    }
    return tagged;
}

struct ProgramPage {
    const char* program;
    const char* page;
};

const ProgramPage kPages[] = {
    {VORMIX_PLAYER, "vormix.1"},
    {VORMIX_CAPTURE, "vormix-capture.1"},
    {VORMIX_CHECK, "vormix-check.1"},
    {VORMIX_EXPORT, "vormix-export.1"},
};

}  // namespace

TEST(ManualPages, EveryOptionOfTheHelpIsInTheManual)
{
    ShowFolder show;
    for (const ProgramPage& c : kPages) {
        PlayerOptions options;
        options.program = c.program;
        options.args = {"--help"};
        const PlayerResult help = runPlayer(show.path(), options);
        ASSERT_EQ(help.status, 0) << c.program;
        const std::set<std::string> helped = optionsIn(help.stdOut);
        EXPECT_FALSE(helped.empty()) << c.program;
        const std::string text = manualText(c.page);
        const std::set<std::string> documented = optionsIn(text);
        const std::set<std::string> tagged = taggedOptions(text);
        for (const std::string& option : helped) {
            EXPECT_EQ(documented.count(option), 1u) << c.page << " does not explain " << option;
            EXPECT_EQ(tagged.count(option), 1u) << c.page << " gives " << option << " no paragraph of its own";
        }
    }
}

// Each page points the reader at the other programs' pages.
TEST(ManualPages, EachSeesAlsoTheOthers)
{
    for (const ProgramPage& c : kPages) {
        const std::string text = manualText(c.page);
        const std::size_t seeAlso = text.find(".SH SEE ALSO");
        ASSERT_NE(seeAlso, std::string::npos) << c.page;
        const std::string section = text.substr(seeAlso, text.find(".SH", seeAlso + 1) - seeAlso);
        for (const ProgramPage& other : kPages) {
            const std::string page = other.page;
            const std::string name = page.substr(0, page.size() - 2);
            if (page != c.page) {
                EXPECT_NE(section.find(".BR " + name + " (1)"), std::string::npos) << c.page << " does not name " << name;
            }
        }
    }
}
