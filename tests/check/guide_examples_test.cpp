// Every script shown in the guide and the README, run through vormix-check
// as a show of its own, so that the documents cannot drift from the player.
#include "show_assets.h"

#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct CodeBlock {
    int line;          // of the opening fence
    std::string info;  // the word after the fence: "sh" for commands, "text" for output
    std::string text;
};

// Fenced blocks, with the fence's own indentation taken off their lines.
std::vector<CodeBlock> codeBlocks(const std::string& markdown)
{
    std::vector<CodeBlock> blocks;
    std::istringstream lines(markdown);
    std::string line;
    CodeBlock* open = nullptr;
    std::size_t indent = 0;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::size_t start = line.find_first_not_of(' ');
        const bool fence = start != std::string::npos && line.compare(start, 3, "```") == 0;
        if (fence && open == nullptr) {
            blocks.push_back({number, line.substr(start + 3), ""});
            open = &blocks.back();
            indent = start;
        } else if (fence) {
            open = nullptr;
        } else if (open != nullptr) {
            open->text += (line.size() >= indent ? line.substr(indent) : "") + "\n";
        }
    }
    return blocks;
}

// Every picture and model that a script names, as a good file.
void writeNamedAssets(const ShowFolder& show, const std::string& script)
{
    std::istringstream words(script);
    for (std::string word; words >> word;)
        if (!goodAsset(word).empty())
            show.write(word, goodAsset(word));
}

void expectScriptsCheckClean(const std::string& document)
{
    int scripts = 0;
    for (const CodeBlock& block : codeBlocks(readFile(std::string(VORMIX_SOURCE_DIR) + "/" + document))) {
        if (block.info == "sh" || block.info == "text")
            continue;
        ++scripts;
        ShowFolder show;
        show.script(block.text);
        writeNamedAssets(show, block.text);
        PlayerOptions options;
        options.program = VORMIX_CHECK;
        const PlayerResult result = runPlayer(show.path(), options);
        // Not even a warning: an example that draws one teaches a fault.
        EXPECT_EQ(result.stdErr, "") << document << ":" << block.line;
        EXPECT_EQ(result.status, 0) << document << ":" << block.line;
    }
    EXPECT_GT(scripts, 0) << document << " shows no script";
}

}  // namespace

TEST(GuideExamples, EveryScriptOfTheGuideChecksClean)
{
    expectScriptsCheckClean("docs/authoring.md");
}

TEST(GuideExamples, EveryScriptOfTheReadmeChecksClean)
{
    expectScriptsCheckClean("README.md");
}
