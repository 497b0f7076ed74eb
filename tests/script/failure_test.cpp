// A show that cannot run: the real player stops before any window opens.
#include "player_run.h"
#include "script/scriptstore.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

// With no display at all, reaching the window would give another message.
PlayerResult runWithoutDisplay(const ShowFolder& show)
{
    PlayerOptions options;
    options.env = {"DISPLAY=:4242", "SDL_VIDEODRIVER=x11"};
    return runPlayer(show.path(), options);
}

}  // namespace

TEST(ScriptFailure, MissingScriptOrSyncStopsWithStatusOne)
{
    struct Case {
        const char* name;
        const char* script;  // nullptr: no file at all; "/": a folder, "|": a named pipe in its place
        const char* message;
    };
    const Case cases[] = {
        // The same words as with options, and the usage line.
        {"no script file", nullptr,
         "vormix: data/script.txt: no such file (a show folder holds data/script.txt)\n"
         "usage: vormix [OPTIONS] [SHOW_FOLDER] (vormix --help lists the options)\n"},
        {"a folder in its place", "/", "vormix: data/script.txt: cannot be opened: Is a directory\n"},
        {"a named pipe in its place", "|",
         "vormix: data/script.txt: cannot be opened: a named pipe, not a regular file\n"},
        {"no @sync", "Default !fullscreen\n0.0 end\n",
         "vormix: data/script.txt: no \"@sync\" ends the option section\n"},
        {"@sync only as a value", "Sync 1 @sync\n", "vormix: data/script.txt: no \"@sync\" ends the option section\n"},
    };
    for (const Case& c : cases) {
        ShowFolder show;
        if (c.script && std::string(c.script) == "/")
            std::filesystem::create_directory(show.dataPath("script.txt"));
        else if (c.script && std::string(c.script) == "|")
            ASSERT_EQ(mkfifo(show.dataPath("script.txt").c_str(), 0644), 0);
        else if (c.script)
            show.script(c.script);
        const PlayerResult result = runWithoutDisplay(show);
        EXPECT_FALSE(result.timedOut) << c.name;
        EXPECT_TRUE(result.exited) << c.name;
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(result.stdErr, c.message) << c.name;
    }
}

// The load a playing show uses: the same failures, reported rather than
// fatal, with the line an author looks at.
TEST(ScriptFailure, ReadSaysWhatStopsTheScriptAndWhere)
{
    struct Case {
        const char* name;
        const char* script;  // nullptr: no file at all
        int line;
        const char* what;
    };
    const char* noSync = "no \"@sync\" ends the option section";
    const Case cases[] = {
        {"no script file", nullptr, 0, "cannot be opened: No such file or directory"},
        {"an empty file", "", 1, noSync},
        {"the last line read", "Default !fullscreen\n\n# a comment\n0.0 end\n", 4, noSync},
        {"a joined last line at its first line", "Default !fullscreen\nSync 1 \\\n 100\n", 2, noSync},
        {"up to an @end", "Default\n@end\n@sync\n", 1, noSync},
    };
    for (const Case& c : cases) {
        ShowFolder show;
        if (c.script)
            show.script(c.script);
        CScript store;
        const auto failure = store.init(show.dataPath("script.txt").c_str()).failure;
        ASSERT_TRUE(failure.has_value()) << c.name;
        EXPECT_EQ(failure->line, c.line) << c.name;
        EXPECT_EQ(failure->what, c.what) << c.name;
        EXPECT_TRUE(store.lines.empty()) << c.name;
    }
    ShowFolder show;
    show.script("Default !fullscreen\n@sync\n0.0 track 1\n1.0 end\n");
    CScript store;
    EXPECT_FALSE(store.init(show.dataPath("script.txt").c_str()).failure.has_value());
    EXPECT_EQ(store.sceneTimes, (std::vector<int32_t>{0, 1000}));
}
