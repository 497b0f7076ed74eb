// The real player process: how it ends.
#include "player_run.h"
#include "show_folder.h"
#include "x11_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr const char* kWindowedScript = "Default !fullscreen !sound\n@sync\n";

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// True once the process has ended (a zombie waiting to be reaped counts).
bool hasEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const size_t afterName = line.rfind(')');
    return afterName == std::string::npos || line.compare(afterName + 2, 1, "Z") == 0;
}

// Runs the player and hands its window to `act` once it is on screen. The
// window is looked up afresh and `act` repeated while the player runs on,
// since a busy machine may still be replacing the window when it first shows.
// A player without a window after that is on its way out: under the leak
// check its exit takes a while, and there is nothing left to act on. The
// video modes the player set are noted in videoLog.
PlayerResult playAndAct(const ShowFolder& show, const std::string& videoLog,
                        const std::function<void(unsigned long)>& act)
{
    PlayerOptions options;
    options.timeoutMs = 60000;
    preloadSdlProbe(options, "", "", videoLog);
    options.whileRunning = [&](pid_t pid) {
        unsigned long window = x11::waitForWindowOf(pid, 30000);
        ASSERT_NE(window, 0ul) << "the player's window never appeared";
        for (int attempt = 0; attempt < 20 && window != 0 && !hasEnded(pid); ++attempt) {
            pause(200);  // let the frame loop run
            act(window);
            for (int wait = 0; wait < 10 && !hasEnded(pid); ++wait)
                pause(100);
            if (!hasEnded(pid))
                window = x11::waitForWindowOf(pid, 5000);
        }
    };
    return runPlayer(show.path(), options);
}

void pressEscape(unsigned long window)
{
    x11::sendKey(window, "Escape");
}

}  // namespace

// A script of only "@sync" leaves every option at its default: full screen.
TEST(PlayerExit, EscapeAndWindowCloseQuitWithStatusZero)
{
    struct Case {
        const char* name;
        const char* script;
        void (*act)(unsigned long);
        const char* mode;
    };
    const Case cases[] = {
        {"Escape", kWindowedScript, pressEscape, "640x480 window\n"},
        {"Escape in full screen", "@sync\n", pressEscape, "640x480 full screen\n"},
        {"window closed", kWindowedScript, x11::sendCloseRequest, "640x480 window\n"},
    };
    for (const Case& c : cases) {
        ShowFolder show;
        show.script(c.script);
        const std::string videoLog = show.path() + "/video.log";
        const PlayerResult result = playAndAct(show, videoLog, c.act);
        EXPECT_FALSE(result.timedOut) << c.name;
        EXPECT_TRUE(result.exited) << c.name;
        EXPECT_EQ(result.status, 0) << c.name;
        EXPECT_EQ(result.stdErr, "") << c.name << ": a successful run prints nothing";
        EXPECT_EQ(readFile(videoLog), c.mode) << c.name;
    }
}

TEST(PlayerExit, OtherKeysAndEscapeReleaseDoNothing)
{
    ShowFolder show;
    show.script(kWindowedScript);
    bool stillRunning = false;
    PlayerOptions options;
    options.whileRunning = [&](pid_t pid) {
        const unsigned long window = x11::waitForWindowOf(pid, 30000);
        ASSERT_NE(window, 0ul);
        x11::sendKey(window, "space");
        x11::sendKey(window, "a");
        x11::sendKeyRelease(window, "Escape");
        pause(500);
        stillRunning = !hasEnded(pid);
        x11::sendKey(window, "Escape");
    };
    const PlayerResult result = runPlayer(show.path(), options);
    EXPECT_TRUE(stillRunning);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0);
}

// The show ends after the frame in which the signal came, through the same
// shutdown as Escape.
TEST(PlayerExit, TermAndInterruptSignalsQuitWithStatusZero)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        ShowFolder show;
        show.script(kWindowedScript);
        PlayerOptions options;
        options.whileRunning = [&](pid_t pid) {
            ASSERT_NE(x11::waitForWindowOf(pid, 30000), 0ul);
            pause(200);
            kill(pid, signal);
        };
        const PlayerResult result = runPlayer(show.path(), options);
        EXPECT_FALSE(result.timedOut) << signal;
        EXPECT_TRUE(result.exited) << signal;
        EXPECT_EQ(result.status, 0) << signal;
        EXPECT_EQ(result.stdErr, "") << signal;
    }
}

// True while the process has the file open.
bool isReading(pid_t pid, const std::string& path)
{
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        if (std::filesystem::read_symlink(fd.path(), error) == path)
            return true;
    return false;
}

// A signal while a long script is read ends the player as at any other time,
// without reading the rest of it or opening a window.
TEST(PlayerExit, TermSignalWhileTheScriptIsReadQuitsWithStatusZero)
{
    ShowFolder show;
    std::string script = kWindowedScript;
    for (int i = 0; i < 2000000; ++i)
        script += std::to_string(i) + " track 1 type 1 duration 1.0\n";
    show.script(script);
    PlayerOptions options;
    bool signalled = false;
    options.whileRunning = [&](pid_t pid) {
        const std::string path = std::filesystem::canonical(show.dataPath("script.txt")).string();
        for (int waited = 0; waited < 20000 && !isReading(pid, path) && !hasEnded(pid); ++waited)
            pause(1);
        signalled = kill(pid, SIGTERM) == 0 && !hasEnded(pid);
    };
    const PlayerResult result = runPlayer(show.path(), options);
    ASSERT_TRUE(signalled) << "the script was read before the signal could come";
    EXPECT_FALSE(result.timedOut);
    EXPECT_TRUE(result.exited) << "ended by the signal";
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stdErr, "");
}

// Without a display SDL would draw off screen and the show play unseen: the
// player refuses, unless the user chose a video driver.
TEST(PlayerExit, NoDisplayGivesOneLineAndStatusOne)
{
    ShowFolder show;
    show.script("Default !fullscreen !sound\n@sync\n0.2 end\n");
    const struct {
        const char* name;
        std::vector<std::string> env;  // a name alone removes the variable
        int status;
        std::string line;              // the start of the one line, or empty for none
    } cases[] = {
        {"display that does not answer", {"DISPLAY=:4242", "SDL_VIDEODRIVER=x11"}, 1, "vormix: "},
        {"no display named", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, 1,
         "vormix: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set): play the show in a "
         "desktop session, or under xvfb-run for a test\n"},
        {"off screen by the user's choice", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen"}, 0, ""},
    };
    for (const auto& c : cases) {
        PlayerOptions options;
        options.env = c.env;
        const PlayerResult result = runPlayer(show.path(), options);
        EXPECT_FALSE(result.timedOut) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.stdErr;
        EXPECT_EQ(result.stdErr.rfind(c.line, 0), 0u) << c.name << "\n" << result.stdErr;
        EXPECT_EQ(std::count(result.stdErr.begin(), result.stdErr.end(), '\n'), c.line.empty() ? 0 : 1)
            << c.name << "\n" << result.stdErr;
    }
}
