// The player's command line: what it accepts, what it refuses and how, and
// what the accepted options do to a real run.
#include "app/commandline.h"

#include "jpeg_writer.h"
#include "player_run.h"
#include "show_folder.h"
#include "x11_events.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Parses args as main would receive them, with a program name put in as argv[0]. The name goes in
// before the pointers are taken, because growing the vector afterwards could move the strings they
// point into. No null pointer ends argv here, so the parser must go by the count.
CommandLine parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "vormix");
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

std::string secondLine(const std::string& text)
{
    // npos + 1 wraps to 0, so text without a newline comes back whole; after a single line that
    // ends in one, start equals the size and the result is empty.
    const size_t start = text.find('\n') + 1;
    return text.substr(start, text.find('\n', start) - start);
}

}  // namespace

TEST(CommandLine, AcceptsTheOptionsAndAFolder)
{
    const CommandLine none = parse({});
    EXPECT_EQ(none.action, CommandLine::Action::Play);

    const CommandLine all =
        parse({"--window", "--size", "320x240", "--mute", "--start", "12.5", "--dev", "shows/one"});
    ASSERT_EQ(all.action, CommandLine::Action::Play) << all.error;
    EXPECT_TRUE(all.start.forceWindow);
    EXPECT_TRUE(all.start.mute);
    EXPECT_TRUE(all.start.dev);
    EXPECT_TRUE(all.sizeGiven);
    EXPECT_EQ(all.start.modeWidth, 320);
    EXPECT_EQ(all.start.modeHeight, 240);
    EXPECT_EQ(all.start.startMs, 12500);
    EXPECT_EQ(all.start.showFolder, "shows/one");

    EXPECT_EQ(parse({"--start", "0.3"}).start.startMs, 299) << "as the script turns 0.3 into milliseconds";
    EXPECT_EQ(parse({"--start", "7"}).start.startMs, 7000);
    EXPECT_EQ(parse({"--size", "64x64"}).start.modeWidth, 64);
    // --bogus alone is refused, but not once --help has come before it.
    EXPECT_EQ(parse({"--mute", "--help", "--bogus"}).action, CommandLine::Action::Help);
    EXPECT_EQ(parse({"--version"}).action, CommandLine::Action::Version);
}

TEST(CommandLine, RefusesWhatItCannotUse)
{
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // 63 is one below the width of 64 taken above, and 99999999999 does not fit a 32-bit int; a
    // sign, an exponent, a second point and a point without digits each spoil a time.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"--size"}, "--size needs WxH"},
        {{"--size", "63x480"}, "--size needs WxH"},
        {{"--size", "640"}, "--size needs WxH"},
        {{"--size", "640x-480"}, "--size needs WxH"},
        {{"--size", "99999999999x480"}, "--size needs WxH"},
        {{"--start"}, "--start needs a time"},
        {{"--start", "-1"}, "--start needs a time"},
        {{"--start", "1e3"}, "--start needs a time"},
        {{"--start", "1.2.3"}, "--start needs a time"},
        {{"--start", "."}, "--start needs a time"},
        {{"one", "two"}, "one show folder only, not also two"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.args);
        EXPECT_EQ(line.action, CommandLine::Action::Refuse) << c.args[0];
        // rfind from position 0 can match only at the start, so this checks a prefix and the
        // message may say more.
        EXPECT_EQ(line.error.rfind(c.error, 0), 0u) << line.error;
    }
}

// The real program: statuses and the lines it prints, before any window.
TEST(CommandLine, ProgramAnswersWithStatusAndOneLine)
{
    // This show ends by itself after 0.1 s, so the runs that play it need no key to stop them.
    ShowFolder show;
    show.script("Default !fullscreen !sound\n@sync\n0.1 end\n");
    ShowFolder empty;
    const std::string usage = "usage: vormix [OPTIONS] [SHOW_FOLDER] (vormix --help lists the options)";
    const std::string noShow = "vormix: data/script.txt: no such file (a show folder holds data/script.txt)";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;    // first line of standard output
        std::string error;  // first line of standard error
        std::string hint;   // its second line
    };
    // Status 2 answers a command line that cannot be used, 1 a show that cannot be played as
    // asked, 0 the rest. A start at 0.1 s is refused like one at 5 s, so a start must lie before
    // the show's end, not on it.
    const Case cases[] = {
        {{"--help"}, 0, "usage: vormix [OPTIONS] [SHOW_FOLDER]", "", ""},
        {{"--version"}, 0, "vormix ", "", ""},
        {{"--bogus"}, 2, "", "vormix: unknown option --bogus", "usage: vormix [OPTIONS] [SHOW_FOLDER]"},
        {{"--size", "10x10"}, 2, "", "vormix: --size needs WxH", "usage: vormix [OPTIONS] [SHOW_FOLDER]"},
        {{"--size", "20000x20000"}, 2, "", "vormix: --size 20000x20000 is larger than the display's",
         "usage: vormix [OPTIONS] [SHOW_FOLDER]"},
        {{show.path()}, 0, "", "", ""},
        {{"--window", show.path()}, 0, "", "", ""},
        {{"--start", "5", show.path()}, 1, "", "vormix: --start 5.000 s: the show ends at 0.100 s", ""},
        {{"--start", "0.1", show.path()}, 1, "", "vormix: --start 0.100 s: the show ends at 0.100 s", ""},
        {{show.path() + "/nowhere"}, 1, "", "vormix: " + show.path() + "/nowhere: no such folder", usage},
        {{empty.path()}, 1, "", "vormix: " + empty.path() + "/data/script.txt: no such file", usage},
        // No show here: the same words with options as without.
        {{"--mute"}, 1, "", noShow, usage},
        {{}, 1, "", noShow, usage},
    };
    for (const Case& c : cases) {
        PlayerOptions options;
        options.args = c.args;
        // Run where there is no show, so that only a named folder plays.
        const PlayerResult result = runPlayer(empty.path(), options);
        // The last case has no arguments, and args[0] of an empty vector is undefined.
        const std::string what = c.args.empty() ? "no arguments" : c.args[0];
        ASSERT_TRUE(result.exited) << what;
        EXPECT_EQ(result.status, c.status) << what << ": " << result.stdErr;
        EXPECT_EQ(firstLine(result.stdOut).rfind(c.out, 0), 0u) << what << ": " << result.stdOut;
        EXPECT_EQ(firstLine(result.stdErr).rfind(c.error, 0), 0u) << what << ": " << result.stdErr;
        EXPECT_EQ(secondLine(result.stdErr).rfind(c.hint, 0), 0u) << what << ": " << result.stdErr;
        // An empty prefix matches any text, so the checks above prove nothing where no error is
        // expected; this one wants standard error bare.
        if (c.error.empty()) {
            EXPECT_EQ(result.stdErr, "") << what;
        }
    }
}

TEST(CommandLine, HelpListsTheKeysOfDevMode)
{
    const std::string help = playerHelp();
    // The single letters carry a space so that a word merely beginning with one, such as Play,
    // does not count as its key.
    for (const char* key : {"Space", "Left, Right", "Shift+Left/Right", "Home", ", and .", "[ and ]", "L ", "T ", "I ",
                            "P ", "R ", "Escape", "click a bar", "drag it", "Shift", "Ctrl+Left/Right",
                            "Ctrl+Down/Up", "Ctrl+Z", "Ctrl+Y", "S "})
        EXPECT_NE(help.find(key), std::string::npos) << key;
}

// The script asks for full screen at 640x480; the command line wins, and the
// drawing follows the size: a 64-pixel picture is 64 pixels wide in the
// 320x240 frame, where drawn at 640x480 it would shrink to 32.
TEST(CommandLine, WindowAndSizeGiveAWindowOfThatSize)
{
    ShowFolder show;
    JpegPicture picture;
    picture.width = picture.height = 64;
    picture.paint = solid({255, 255, 255});
    show.write("pic.jpg", jpegBytes(picture));
    show.script("Default 640x480 !sound\n@sync\n"
                "0 track 1 type 1 duration 600.0 object pic.jpg center blendFunc GL_ONE GL_ZERO\n");
    const std::string frameFile = show.path() + "/frame.rgb";
    x11::WindowSize size;
    std::string frame;
    // Red of the pixel at (x, y) counted from the lower left; 0 before a whole frame.
    const auto red = [&](int x, int y) {
        // Three bytes a pixel and 320 pixels a row: (160, 120) starts at byte (120 * 320 + 160) *
        // 3 = 115680. The size check keeps the index inside the data when the frame is missing or
        // half written, and the cast gives 255 for full red where plain char is signed and would
        // give -1.
        return frame.size() == 320u * 240u * 3u ? static_cast<unsigned char>(frame[(y * 320 + x) * 3]) : 0;
    };
    PlayerOptions options;
    options.args = {"--window", "--size", "320x240", show.path()};
    options.timeoutMs = 60000;
    preloadSdlProbe(options, "");
    options.env.push_back("SWAP_PROBE_FRAME=" + frameFile);
    options.whileRunning = [&](pid_t pid) {
        const unsigned long window = x11::waitForWindowOf(pid, 30000);
        ASSERT_NE(window, 0ul) << "the player's window never appeared";
        size = x11::windowSize(window);
        // The first frames may come before the picture's batch is read.
        for (int wait = 0; wait < 300 && red(160, 120) != 255; ++wait) {
            // Up to 300 waits of 100 ms, about 30 s, end as soon as the centre is white; if it
            // never is, Escape is still sent and the checks after the run report it.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            frame = readFile(frameFile);
        }
        x11::sendKey(window, "Escape");
    };
    const PlayerResult result = runPlayer(show.path(), options);
    EXPECT_EQ(result.status, 0) << result.stdErr;
    EXPECT_EQ(size.width, 320);
    EXPECT_EQ(size.height, 240);
    // This must stop the test on a short frame: red would then give 0, which is just what the last
    // check wants.
    ASSERT_EQ(frame.size(), 320u * 240u * 3u) << "the frame is not 320x240";
    EXPECT_EQ(red(160, 120), 255) << "centre";
    // Centred at 160, the picture covers columns 128 to 191, so 129 is inside and 127 outside.
    // Shrunk to 32 pixels it would cover only 144 to 175 and miss 129.
    EXPECT_EQ(red(160 - 31, 120), 255) << "left edge of a 64-pixel picture";
    EXPECT_EQ(red(160 - 33, 120), 0) << "left of it";
}
