/*
 * Puts a test's text into a show folder and has the global `script` read it from there, after a
 * reset that clears what an earlier test loaded. `preprocessedLines` goes only as far as `load`;
 * `loadScript` runs `init` and applies the settings it returns to a freshly defaulted `einit`.
 */
#include "script_fixture.h"

#include "app/startup.h"
#include "script/scriptstore.h"
#include "show_folder.h"

#include <gtest/gtest.h>

std::vector<std::string> preprocessedLines(const std::string& text)
{
    ShowFolder show;
    show.script(text);
    script = CScript();
    const auto failure = script.load(show.dataPath("script.txt").c_str());
    // The streamed `*failure` is evaluated only when the expectation fails, so an empty one is
    // never dereferenced.
    EXPECT_FALSE(failure) << *failure;
    return linesOf(script.lines);
}

std::vector<std::string> linesOf(const LineTable& table)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < table.size(); ++i)
        lines.emplace_back(table[i]);
    return lines;
}

void loadScript(const std::string& text)
{
    ShowFolder show;
    show.script(text);
    script = CScript();
    einit.setDefaults();
    const ScriptRead read = script.init(show.dataPath("script.txt").c_str());
    EXPECT_FALSE(read.failure) << read.failure->what;
    applyScriptSettings(einit, read.settings);
}
