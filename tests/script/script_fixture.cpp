/*
 * Writes the text to a temporary show's script.txt and loads it into the global script, which is
 * replaced first so that nothing carries over between tests. Only loadScript goes on to reset and
 * fill einit.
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
    EXPECT_FALSE(failure) << *failure;
    return script.lines;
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
