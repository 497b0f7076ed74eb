// The player in dev mode, driven through its window as an author drives it:
// keys and the mouse sent through X, the caption read back, and the frames
// it shows noted by the SDL probe (the window's own pixels may lie under
// another test's window). What the session makes of each event is held by
// tests/dev without a window; these hold that the real events arrive, and
// what the files, the music and the frames drawn do.
#include "disk_capture.h"
#include "fixtures.h"
#include "jpeg_writer.h"
#include "played_music.h"
#include "player_run.h"
#include "png_pixels.h"
#include "show_folder.h"
#include "x11_events.h"

#include "timeline/seek.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Bounds that only catch a hang: a loaded machine may be slow, never this slow.
constexpr int kHangMs = 30000;

// The ribbon turns all the time, so every show time has a frame of its own.
constexpr const char* kRibbonScript =
    "Default !fullscreen !sound\n@sync\n"
    "0 scene 1 track 1 duration 600.0 translate 0 0 -45 rotate 1 0 0 angle 0 to 36000 blend\n";

// The same with sound.
constexpr const char* kSoundRibbonScript =
    "Default !fullscreen\n@sync\n"
    "0 scene 1 track 1 duration 600.0 translate 0 0 -45 rotate 1 0 0 angle 0 to 36000 blend\n";

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Polls until `done` holds; false after the hang bound.
bool waitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        pause(20);
    }
    return false;
}

struct Caption {
    int timeMs = 0;
    bool paused = false;
    std::string text;
};

// "show | 12.345 s | 60.0 fps | paused | loop 1.000-2.000 s"
std::optional<Caption> parseCaption(const std::string& text)
{
    const size_t afterName = text.find(" | ");
    int seconds = 0, millis = 0, end = 0;
    float fps = 0;
    if (afterName == std::string::npos ||
        std::sscanf(text.c_str() + afterName, " | %d.%3d s | %f fps%n", &seconds, &millis, &fps, &end) != 3 ||
        end == 0)
        return std::nullopt;
    return Caption{seconds * 1000 + millis, text.find("| paused", afterName + end) != std::string::npos, text};
}

std::optional<Caption> readCaption(unsigned long window)
{
    return parseCaption(x11::windowTitle(window));
}

// Waits for a caption that `wanted` accepts and returns it.
Caption waitForCaption(unsigned long window, const std::function<bool(const Caption&)>& wanted)
{
    Caption found;
    const bool seen = waitUntil([&] {
        const std::optional<Caption> caption = readCaption(window);
        if (caption && wanted(*caption))
            found = *caption;
        return caption && wanted(*caption);
    });
    EXPECT_TRUE(seen) << "caption now: " << x11::windowTitle(window);
    return found;
}

// What the probe notes in the show folder: a line with the centre's colour
// for each frame shown, and the last frame shown.
std::string swapLog(const ShowFolder& show)
{
    return show.path() + "/swaps.log";
}

std::string lastFrame(const ShowFolder& show)
{
    return readFile(show.path() + "/frame.rgb");
}

int framesShown(const ShowFolder& show)
{
    const std::string log = readFile(swapLog(show));
    return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
}

bool centreIs(const ShowFolder& show, std::array<int, 3> colour)
{
    const std::string log = readFile(swapLog(show));
    const size_t lastLine = log.rfind('\n', log.size() >= 2 ? log.size() - 2 : 0);
    std::array<int, 3> seen{-1, -1, -1};
    std::sscanf(log.c_str() + (lastLine == std::string::npos ? 0 : lastLine + 1), "%d %d %d", &seen[0], &seen[1],
                &seen[2]);
    for (int i = 0; i < 3; ++i)
        if (std::abs(seen[i] - colour[i]) > 8)
            return false;
    return true;
}

// Runs the player in dev mode in the show folder and hands its window to
// `drive`; Escape ends it afterwards. `audio` is SDL's audio driver and its
// settings; `args` come after "--dev".
PlayerResult playDev(const ShowFolder& show, const std::function<void(unsigned long)>& drive,
                     const std::vector<std::string>& audio = {"SDL_AUDIODRIVER=dummy"},
                     const std::vector<std::string>& args = {})
{
    PlayerOptions options;
    options.args = {"--dev"};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.timeoutMs = 240000;
    options.env = audio;
    options.env.push_back("SWAP_PROBE_FRAME=" + show.path() + "/frame.rgb");
    preloadSdlProbe(options, swapLog(show));
    options.whileRunning = [&](pid_t pid) {
        const unsigned long window = x11::waitForWindowOf(pid, kHangMs);
        if (window == 0)
            kill(pid, SIGTERM);  // no key can reach it; do not wait out the timeout
        ASSERT_NE(window, 0ul) << "the player's window never appeared";
        drive(window);
        x11::sendKey(window, "Escape");
    };
    return runPlayer(show.path(), options);
}

// Eight seconds of a tone rising from 200 Hz, at a rate and in channels the
// audio device takes as they are: no stretch of it is like another, so what
// is heard tells where in the music it comes from.
constexpr int kRisingToneRate = 44100;
std::string risingToneOgg()
{
    std::vector<int16_t> pcm;
    for (int i = 0; i < 8 * kRisingToneRate; ++i) {
        const double t = static_cast<double>(i) / kRisingToneRate;
        const auto sample = static_cast<int16_t>(8000 * std::sin(2 * M_PI * (200 * t + 100 * t * t)));
        pcm.insert(pcm.end(), {sample, sample});
    }
    return encodeOggVorbis(pcm, kRisingToneRate, 2);
}

std::string solidJpeg(std::vector<uint8_t> rgb)
{
    JpegPicture picture;
    picture.width = picture.height = 64;
    picture.paint = solid(std::move(rgb));
    return jpegBytes(picture);
}

// As an editor saves: a new file renamed over the old one.
void saveByRename(const ShowFolder& show, const std::string& name, const std::string& bytes)
{
    writeFile(show.dataPath(name + ".new"), bytes);
    ASSERT_EQ(std::rename(show.dataPath(name + ".new").c_str(), show.dataPath(name).c_str()), 0);
}

}  // namespace

// A picture, then the script, changed while the show plays; then a script that
// no longer loads, which leaves the show as it was and says where and why, on
// the terminal and in the caption until the script loads again.
TEST(DevMode, ChangedFilesReloadAndABrokenScriptKeepsTheShow)
{
    ShowFolder show;
    const std::string layer = "0 track 1 type 1 duration 600.0 object pic.jpg center scale 20 20 1 "
                              "blendFunc GL_ONE GL_ZERO color ";
    show.write("pic.jpg", solidJpeg({255, 255, 255}));
    show.script(std::string("Default !fullscreen !sound\n@sync\n") + layer + "1 1 1\n");
    std::string diagnostics;
    bool redAfterBreak = false;
    std::string brokenCaption, mendedCaption;
    const PlayerResult result = playDev(show, [&](unsigned long window) {
        EXPECT_TRUE(waitUntil([&] { return centreIs(show, {255, 255, 255}); }));
        saveByRename(show, "pic.jpg", solidJpeg({255, 0, 255}));
        EXPECT_TRUE(waitUntil([&] { return centreIs(show, {255, 0, 255}); })) << "the picture was not reloaded";
        saveByRename(show, "script.txt", std::string("Default !fullscreen !sound\n@sync\n") + layer + "1 0 0\n");
        EXPECT_TRUE(waitUntil([&] { return centreIs(show, {255, 0, 0}); })) << "the script was not reloaded";
        // Saved with a byte order mark, the first line's "@sync" is no "@sync".
        saveByRename(show, "script.txt", "\xEF\xBB\xBF@sync\n" + layer + "0 1 0\n");
        waitUntil([&] {
            diagnostics = readFile(show.path() + "/.stderr");
            return diagnostics.find("plays on as it was") != std::string::npos &&
                   diagnostics.find("byte order mark") != std::string::npos;
        });
        pause(300);
        redAfterBreak = centreIs(show, {255, 0, 0});
        brokenCaption = waitForCaption(window, [](const Caption& c) {
            return c.text.find("| script broken") != std::string::npos;
        }).text;
        saveByRename(show, "script.txt", std::string("Default !fullscreen !sound\n@sync\n") + layer + "0 0 1\n");
        EXPECT_TRUE(waitUntil([&] { return centreIs(show, {0, 0, 255}); })) << "the mended script was not reloaded";
        mendedCaption = waitForCaption(window, [](const Caption& c) {
            return c.text.find("script broken") == std::string::npos;
        }).text;
    });
    EXPECT_EQ(result.status, 0) << result.stdErr;
    // Each reload that worked said so in a line of its own, with what changed.
    std::string reloaded;
    std::string broken;
    std::istringstream lines(diagnostics);
    for (std::string line; std::getline(lines, line);)
        (line.rfind("vormix: reloaded ", 0) == 0 ? reloaded : broken) += line + "\n";
    EXPECT_EQ(reloaded.rfind("vormix: reloaded data/pic.jpg; the show stays at ", 0), 0u) << reloaded;
    EXPECT_NE(reloaded.find("\nvormix: reloaded data/script.txt; the show stays at "), std::string::npos) << reloaded;
    EXPECT_EQ(broken, "vormix: data/script.txt:2: no \"@sync\" ends the option section; "
                           "the show plays on as it was\n"
                           "vormix: data/script.txt:1: warning: the file begins with a UTF-8 byte order mark "
                           "(the bytes EF BB BF), which the player reads as part of the first word; save the "
                           "script without it\n");
    EXPECT_TRUE(redAfterBreak) << "a script that does not load replaced the show";
    EXPECT_NE(brokenCaption.find("| script broken: line 2"), std::string::npos) << brokenCaption;
    EXPECT_FALSE(mendedCaption.empty());
}

// An editor or a sync tool may delete data/ and make it again: the new
// folder is watched as the old one was.
TEST(DevMode, ADataFolderMadeAgainIsWatchedAgain)
{
    ShowFolder show;
    show.write("pic.jpg", solidJpeg({255, 255, 255}));
    show.script("Default !fullscreen !sound\n@sync\n0 track 1 type 1 duration 600.0 object pic.jpg center "
                "scale 20 20 1 blendFunc GL_ONE GL_ZERO\n");
    const PlayerResult result = playDev(show, [&](unsigned long) {
        EXPECT_TRUE(waitUntil([&] { return centreIs(show, {255, 255, 255}); }));
        const std::string data = show.path() + "/data";
        std::filesystem::copy(data, data + ".bak", std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(data);
        std::filesystem::copy(data + ".bak", data, std::filesystem::copy_options::recursive);
        pause(500);
        saveByRename(show, "pic.jpg", solidJpeg({255, 0, 255}));
        EXPECT_TRUE(waitUntil([&] { return centreIs(show, {255, 0, 255}); })) << "the new data/ is not watched";
    });
    EXPECT_EQ(result.status, 0) << result.stdErr;
}

// Music dropped into a show that had none starts at the show's time: the
// clock follows the music heard, and music from its start would hold the
// show until it caught up. What the audio device, SDL's disk driver here,
// plays is the music from the time the show was at when the file came.
TEST(DevMode, MusicAddedWhilePlayingStartsAtTheShowsTime)
{
    ShowFolder show;
    show.script(kSoundRibbonScript);
    const std::string music = show.path() + "/rising.ogg";
    writeFile(music, risingToneOgg());
    DiskCapture capture(Pace::RealTime);
    int beforeAdding = 0, whenHeard = 0, later = 0;
    const PlayerResult result = playDev(
        show,
        [&](unsigned long window) {
            beforeAdding = waitForCaption(window, [](const Caption& c) { return c.timeMs > 2000; }).timeMs;
            writeFile(show.dataPath("music.new"), readFile(music));
            ASSERT_EQ(std::rename(show.dataPath("music.new").c_str(), show.dataPath("music.ogg").c_str()), 0);
            EXPECT_TRUE(waitUntil([&] { return !allSilent(capture.samples()); })) << "the music was never heard";
            whenHeard = readCaption(window).value_or(Caption{}).timeMs;
            pause(1500);
            later = readCaption(window).value_or(Caption{}).timeMs;
        },
        capture.environment());
    EXPECT_EQ(result.status, 0) << result.stdErr;
    EXPECT_GT(later, whenHeard + 500) << "the show stood still after the music came";
    const std::optional<size_t> from = whereFirstSoundIsFrom(capture.samples(), decodeAll(music));
    ASSERT_TRUE(from) << "what was heard is not the music";
    const int fromMs = static_cast<int>(*from / 2 * 1000 / kRisingToneRate);
    // The caption may lag the show by its update interval.
    EXPECT_GE(fromMs, beforeAdding) << "the music did not start at the show's time";
    EXPECT_LE(fromMs, whenHeard + 500) << "the music did not start at the show's time";
}

// A named pipe dropped in as music is refused in one line, as at start-up;
// the show, its clock and its keys go on.
TEST(DevMode, APipeDroppedInAsMusicIsRefusedAndTheShowGoesOn)
{
    ShowFolder show;
    show.script(kSoundRibbonScript);
    int before = 0, after = 0;
    const PlayerResult result = playDev(show, [&](unsigned long window) {
        waitForCaption(window, [](const Caption& c) { return c.timeMs > 500; });
        ASSERT_EQ(mkfifo(show.dataPath("music.ogg").c_str(), 0644), 0);
        pause(1000);
        before = readCaption(window).value_or(Caption{}).timeMs;
        pause(1000);
        after = readCaption(window).value_or(Caption{}).timeMs;
    });
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0) << result.stdErr;
    EXPECT_GT(after, before + 500) << "the show stood still";
    EXPECT_NE(result.stdErr.find("vormix: data/music.ogg: cannot be played: cannot be opened: a named pipe, not a "
                                 "regular file; the show goes on without music\n"),
              std::string::npos)
        << result.stdErr;
}

// Music whose file is deleted stops: the audio device, SDL's disk driver
// here, is let go and writes no more.
TEST(DevMode, MusicDeletedWhilePlayingStops)
{
    ShowFolder show;
    show.script(kSoundRibbonScript);
    show.copyIn(corpusPath("music/test.ogg"), "music.ogg");
    const std::string heard = show.path() + "/heard.raw";
    std::uintmax_t heardBefore = 0;
    bool stopped = false;
    const PlayerResult result = playDev(
        show,
        [&](unsigned long window) {
            waitForCaption(window, [](const Caption& c) { return c.timeMs > 500; });
            heardBefore = std::filesystem::file_size(heard);
            ASSERT_EQ(std::remove(show.dataPath("music.ogg").c_str()), 0);
            stopped = waitUntil([&] {
                const std::uintmax_t before = std::filesystem::file_size(heard);
                pause(500);
                return std::filesystem::file_size(heard) == before;
            });
        },
        {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + heard});
    EXPECT_EQ(result.status, 0) << result.stdErr;
    EXPECT_GT(heardBefore, 0u);
    EXPECT_TRUE(stopped) << "the deleted music still plays";
}

// A change the watch cannot see (a picture linked from outside data/,
// changed where it lies) shows only when R asks for it.
TEST(DevMode, RReloadsAtOnce)
{
    ShowFolder show;
    show.script("Default !fullscreen !sound\n@sync\n"
                "0 track 1 type 1 duration 600.0 object pic.jpg center scale 20 20 1 "
                "blendFunc GL_ONE GL_ZERO\n");
    const std::string outside = show.path() + "/outside";
    std::filesystem::create_directory(outside);
    writeFile(outside + "/pic.jpg", solidJpeg({255, 255, 255}));
    std::filesystem::create_symlink("../outside/pic.jpg", show.dataPath("pic.jpg"));
    bool seenWithoutR = true, reloaded = false;
    const PlayerResult result = playDev(show, [&](unsigned long window) {
        EXPECT_TRUE(waitUntil([&] { return centreIs(show, {255, 255, 255}); }));
        writeFile(outside + "/red.jpg", solidJpeg({255, 0, 0}));
        std::filesystem::rename(outside + "/red.jpg", outside + "/pic.jpg");
        pause(1000);
        seenWithoutR = centreIs(show, {255, 0, 0});
        x11::sendKey(window, "r");
        reloaded = waitUntil([&] { return centreIs(show, {255, 0, 0}); });
    });
    EXPECT_EQ(result.status, 0) << result.stdErr;
    EXPECT_FALSE(seenWithoutR) << "the watch saw the swap: R is not what this test sees";
    EXPECT_TRUE(reloaded) << "R did not reload";
}

namespace {

// The example show, in a window and silent.
void copyExampleShow(const ShowFolder& show)
{
    const std::string examples = std::string(VORMIX_SOURCE_DIR) + "/examples/data/";
    for (const char* name : {"beat1.jpg", "beat2.jpg", "beat3.jpg", "checker.jpg", "glow.jpg", "plasma.jpg",
                             "rings.jpg", "title.jpg", "torus.3ds"})
        show.copyIn(examples + name, name);
    std::string script = readFile(examples + "script.txt");
    const std::string options = "Default 640x480";
    script.replace(script.find(options), options.size(), options + " !fullscreen !sound");
    show.script(script);
}

}  // namespace

namespace {

// The frames vormix-capture writes from `startMs` on, as RGB.
std::vector<std::string> capturedFrames(const ShowFolder& show, int startMs, int frames)
{
    PlayerOptions capture;
    capture.program = VORMIX_CAPTURE;
    char start[32];
    std::snprintf(start, sizeof start, "%d.%03d", startMs / 1000, startMs % 1000);
    const int durationMs = gridTime(firstFrameAtOrAfter(startMs, kSeekGridFps) + frames, kSeekGridFps) - startMs;
    capture.args = {"--png", "frames", "--start", start, "--duration", std::to_string(durationMs / 1000.0)};
    capture.timeoutMs = 240000;
    const PlayerResult result = runPlayer(show.path(), capture);
    EXPECT_EQ(result.status, 0) << result.stdErr;
    std::vector<std::string> rgb;
    for (int i = 0; i < frames; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/frames/frame%06d.png", i);
        const std::vector<uint8_t> pixels = readPngPixels(show.path() + name).rgb;
        rgb.emplace_back(pixels.begin(), pixels.end());
    }
    return rgb;
}

bool onSeekGrid(int ms)
{
    return gridTime(firstFrameAtOrAfter(ms, kSeekGridFps), kSeekGridFps) == ms;
}

}  // namespace

// A pause while playing stops on a frame of the 60 fps grid, and frame steps
// go from grid frame to grid frame (forward by playing on, back by a seek):
// each paused frame is the one a capture started at the caption's time writes.
// After 5 s the ribbon turns, so every grid frame looks different.
TEST(DevMode, PausesAndFrameStepsShowTheCapturedFrameOfTheirTime)
{
    ShowFolder show;
    copyExampleShow(show);
    Caption paused, stepped;
    std::string pausedFrame, steppedFrame;
    const PlayerResult result = playDev(show, [&](unsigned long window) {
        waitForCaption(window, [](const Caption& c) { return c.timeMs > 5300; });
        x11::sendKey(window, "space");
        paused = waitForCaption(window, [](const Caption& c) { return c.paused; });
        pausedFrame = lastFrame(show);
        for (const char* key : {"period", "period", "period", "comma"})
            x11::sendKey(window, key);
        const int twoOn = gridTime(firstFrameAtOrAfter(paused.timeMs, kSeekGridFps) + 2, kSeekGridFps);
        stepped = waitForCaption(window, [&](const Caption& c) { return c.paused && c.timeMs == twoOn; });
        steppedFrame = lastFrame(show);
    });
    ASSERT_EQ(result.status, 0) << result.stdErr;
    EXPECT_TRUE(onSeekGrid(paused.timeMs)) << paused.text;

    const std::vector<std::string> captured = capturedFrames(show, paused.timeMs, 3);
    ASSERT_EQ(pausedFrame.size(), 640u * 480u * 3u);
    EXPECT_TRUE(pausedFrame == captured[0]) << "the paused frame differs from the captured one";
    EXPECT_TRUE(steppedFrame == captured[2]) << "the frame stepped to differs from the captured one";
}

// The shots in the show folder.
std::vector<std::string> shotFiles(const ShowFolder& show)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(show.path()))
        if (entry.path().filename().string().rfind("shot-", 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}

// P while playing writes the grid frame of the time in the shot's name, the
// frame a capture from that time writes, and the show plays on. The strip on
// screen is no part of the show's frame, nor of the shot.
TEST(DevMode, AShotIsTheCapturedFrameOfTheTimeInItsName)
{
    ShowFolder show;
    copyExampleShow(show);
    Caption later;
    int shotAt = 0;
    const PlayerResult result = playDev(show, [&](unsigned long window) {
        x11::sendKey(window, "t");
        waitForCaption(window, [](const Caption& c) { return c.timeMs > 5300; });
        x11::sendKey(window, "p");
        EXPECT_TRUE(waitUntil([&] { return !shotFiles(show).empty(); })) << "no shot was written";
        later = waitForCaption(window, [](const Caption& c) { return c.timeMs > 6300; });
    });
    ASSERT_EQ(result.status, 0) << result.stdErr;
    EXPECT_FALSE(later.paused);
    const std::vector<std::string> shots = shotFiles(show);
    ASSERT_EQ(shots.size(), 1u);
    int seconds = 0, millis = 0;
    ASSERT_EQ(std::sscanf(shots[0].c_str(), "shot-%d.%3d.png", &seconds, &millis), 2) << shots[0];
    shotAt = seconds * 1000 + millis;
    EXPECT_TRUE(onSeekGrid(shotAt)) << shots[0];
    EXPECT_NE(result.stdErr.find("vormix: shot written to "), std::string::npos) << result.stdErr;
    EXPECT_NE(result.stdErr.find("/" + shots[0] + "\n"), std::string::npos) << result.stdErr;

    const std::vector<uint8_t> shot = readPngPixels(show.path() + "/" + shots[0]).rgb;
    const std::vector<std::string> captured = capturedFrames(show, shotAt, 1);
    EXPECT_TRUE(std::string(shot.begin(), shot.end()) == captured[0]) << "the shot differs from the captured frame";
}

// I prints the scenes of the frame on screen in drawing order, each with its
// script line and the values the frame draws it with; a scene that has ended
// is not among them. A sync scene keeps its own track and names the line of
// the template it shows.
TEST(DevMode, InspectorPrintsTheScenesAliveWithTheirLinesAndValues)
{
    ShowFolder show;
    const std::string examples = std::string(VORMIX_SOURCE_DIR) + "/examples/data/";
    show.copyIn(examples + "title.jpg", "title.jpg");
    show.copyIn(examples + "torus.3ds", "torus.3ds");
    show.script("Default 640x480 !fullscreen !sound\nSync 9 5.0\n@sync\n"
                "# a picture fading in, a model turning, a layer over by 1 s, a sync scene\n"
                "0 track 2 type 1 duration 10.0 object title.jpg center opacity 0 to 1\n"
                "0 track 1 type 0 duration 10.0 object torus.3ds translate 0 0 -6 angle 0 to 100 rotate 0 1 0\n"
                "0.5 track 3 type 1 duration 0.2 object title.jpg\n"
                "0.6 track 9 type 1 duration 100 object title.jpg insync\n"
                "0.6 track 4 type 1 sync 0 duration 5.0 object title.jpg\n");
    const PlayerResult result = playDev(show, [&](unsigned long window) {
        waitForCaption(window, [](const Caption&) { return true; });
        x11::sendKey(window, "space");
        x11::sendKey(window, "Home");
        x11::sendKey(window, "Right");
        waitForCaption(window, [](const Caption& c) { return c.paused && c.timeMs == 1000; });
        x11::sendKey(window, "i");
        EXPECT_TRUE(waitUntil([&] { return readFile(show.path() + "/.stdout").find("alive") != std::string::npos; }));
    });
    ASSERT_EQ(result.status, 0) << result.stdErr;
    EXPECT_EQ(result.stdOut, "vormix: 1.000 s: 3 scenes alive, in drawing order\n"
                             "  line 9  track 4  sync scene, now picture layer  title.jpg  template line 8 track 9"
                             "  at 0 0-256 64\n"
                             "  line 5  track 2  picture layer  title.jpg  at 192 208-448 272  opacity 0.1\n"
                             "  line 6  track 1  model  torus.3ds  translate 0 0 -6  angle 10 axis 0 1 0\n");
}

// The rows of an RGB frame, bottom row first, that differ between a and b.
std::vector<int> differingRows(const std::string& a, const std::string& b, int width)
{
    std::vector<int> rows;
    const size_t stride = static_cast<size_t>(width) * 3;
    for (size_t row = 0; row * stride < std::min(a.size(), b.size()); ++row)
        if (a.compare(row * stride, stride, b, row * stride, stride) != 0)
            rows.push_back(static_cast<int>(row));
    return rows;
}

// T shows the strip over the lower part of the paused frame and leaves the
// rest of it as it was; hidden again, the frame is the same to the byte. A
// click in the strip's band of seconds seeks to the time under the pointer
// (time runs from 0 at the left edge), and the pointer on a bar names its
// scene in the caption: going down from the top row, the highest track, the
// first bar at half the show is the example's torus on track 4.
TEST(DevMode, TimelineStripCoversOnlyItsPartAndClicksSeek)
{
    ShowFolder show;
    copyExampleShow(show);
    std::string hidden, withStrip, hiddenAgain;
    int half = 0, quarter = 0;
    std::string pointed;
    const PlayerResult result = playDev(show, [&](unsigned long window) {
        waitForCaption(window, [](const Caption&) { return true; });
        x11::sendKey(window, "space");
        x11::sendKey(window, "Home");
        x11::sendShiftedKey(window, "Right");
        waitForCaption(window, [](const Caption& c) { return c.paused && c.timeMs == 10000; });
        hidden = lastFrame(show);
        const auto toggled = [&] {
            const int frames = framesShown(show);
            x11::sendKey(window, "t");
            EXPECT_TRUE(waitUntil([&] { return framesShown(show) > frames; }));
            pause(200);  // a frame drawn again for an uncovered window is the same frame
            return lastFrame(show);
        };
        withStrip = toggled();
        hiddenAgain = toggled();
        toggled();
        const std::vector<int> strip = differingRows(hidden, withStrip, 640);
        ASSERT_FALSE(strip.empty());
        const int stripTop = 480 - 1 - strip.back();
        for (int y = stripTop; y < 478 && pointed.empty(); y += 2) {
            x11::sendPointerMove(window, 320, y);
            pause(300);
            const std::string caption = x11::windowTitle(window);
            if (caption.find("| line ") != std::string::npos)
                pointed = caption;
        }
        const auto clickAt = [&](int x) {
            const Caption before = *readCaption(window);
            x11::sendClick(window, x, stripTop + 10);
            return waitForCaption(window, [&](const Caption& c) { return c.paused && c.timeMs != before.timeMs; })
                .timeMs;
        };
        half = clickAt(320);
        quarter = clickAt(160);
    });
    ASSERT_EQ(result.status, 0) << result.stdErr;
    ASSERT_EQ(hidden.size(), 640u * 480u * 3u);
    EXPECT_TRUE(hidden == hiddenAgain) << "the frame with the strip hidden again differs";
    const std::vector<int> rows = differingRows(hidden, withStrip, 640);
    ASSERT_FALSE(rows.empty()) << "no strip was drawn";
    EXPECT_EQ(rows.front(), 0) << "the strip does not lie at the bottom";
    EXPECT_LT(rows.back(), 480 * 2 / 5) << "the frame changed above the strip";

    // Paused, a seek lands on a frame of the grid: within one frame.
    constexpr int kFrameMs = 17;
    EXPECT_GT(half, 1000);
    EXPECT_NEAR(quarter * 2, half, 2 * kFrameMs);
    EXPECT_NE(pointed.find("torus.3ds"), std::string::npos) << pointed;
}

namespace {

// Where in `captured` the stretch of `music` from `frame` on first plays, and
// for how many frames it then goes on alike; none when it never plays.
std::optional<std::pair<size_t, size_t>> findPlayed(const std::vector<int16_t>& captured,
                                                    const std::vector<int16_t>& music, size_t frame)
{
    constexpr size_t kMatch = 2400 * 2;  // 50 ms of stereo at 48 kHz: no chance likeness
    const size_t from = frame * 2;
    if (from + kMatch > music.size())
        return std::nullopt;
    const auto found = std::search(captured.begin(), captured.end(), music.begin() + static_cast<std::ptrdiff_t>(from),
                                   music.begin() + static_cast<std::ptrdiff_t>(from + kMatch));
    if (found == captured.end())
        return std::nullopt;
    const auto at = static_cast<size_t>(found - captured.begin());
    const auto differs = std::mismatch(found, captured.end(), music.begin() + static_cast<std::ptrdiff_t>(from),
                                       music.end());
    return std::make_pair(at / 2, static_cast<size_t>(differs.first - found) / 2);
}

// "order 3 row 12" in a caption, as rows from the song's start (64 a pattern).
std::optional<int> songRow(const std::string& caption)
{
    const size_t at = caption.find("| order ");
    int order = 0, row = 0;
    if (at == std::string::npos || std::sscanf(caption.c_str() + at, "| order %d row %d", &order, &row) != 2)
        return std::nullopt;
    return order * 64 + row;
}

}  // namespace

// Late in a module, 10 s back: the caption names the row of the time it is
// paused at, and what is heard from there is the song as played from its
// start, sample for sample.
TEST(DevMode, AModulesRowIsInTheCaptionAndASeekBackPlaysTheSongFromThere)
{
    ShowFolder show;
    show.script(kSoundRibbonScript);
    show.write("song.xm", longModule(40));
    DiskCapture capture(Pace::RealTime);
    Caption back, playing;
    const PlayerResult result = playDev(
        show,
        [&](unsigned long window) {
            playing = waitForCaption(window, [](const Caption& c) { return c.timeMs > 20500 && !c.paused; });
            x11::sendKey(window, "space");
            const Caption paused = waitForCaption(window, [](const Caption& c) { return c.paused; });
            x11::sendShiftedKey(window, "Left");
            back = waitForCaption(window, [&](const Caption& c) { return c.paused && c.timeMs < paused.timeMs; });
            x11::sendKey(window, "space");
            waitForCaption(window, [&](const Caption& c) { return c.timeMs > back.timeMs + 1500; });
        },
        capture.environment(), {"--start", "20"});
    ASSERT_EQ(result.status, 0) << result.stdErr;

    constexpr double kRowMs = 6 * 2.5 / 125 * 1000;  // speed 6, tempo 125
    const std::optional<int> row = songRow(back.text);
    ASSERT_TRUE(row) << back.text;
    EXPECT_NEAR(*row, back.timeMs / kRowMs, 1) << back.text;
    EXPECT_TRUE(songRow(playing.text)) << playing.text;

    const std::vector<int16_t> song = decodeAll(show.dataPath("song.xm"));
    const std::optional<std::pair<size_t, size_t>> heard = findPlayed(capture.samples(), song, back.timeMs * 48);
    ASSERT_TRUE(heard) << "the song from " << back.timeMs << " ms was not heard";
    EXPECT_GE(heard->second, 48000u) << "the song broke off within a second";
}

namespace {

// A white square turning from 1 s to 3 s, on line 4, and "end" at 10 s: the
// strip has one row of bars, 464 to 477 pixels down, 16.4 ms a pixel across.
std::string squareScript(const std::string& start, const std::string& colour = "")
{
    return "Default 640x480 !fullscreen !sound\n@sync\n# the square\n" + start +
           " track 2 type 1 duration 2.0 object pic.jpg center scale 4 4 1 angle 0 to 90 rotate 0 0 1 "
           "blendFunc GL_ONE GL_ZERO" + colour + "\n10.0 end\n";
}
constexpr int kSquareBarY = 470;

// Paused at 2 s with the strip shown and the square's scene selected: a
// click on its bar at 1.64 s.
void selectTheSquare(const ShowFolder& show, unsigned long window)
{
    waitForCaption(window, [](const Caption&) { return true; });
    x11::sendKey(window, "space");
    x11::sendKey(window, "Home");
    x11::sendKey(window, "Right");
    x11::sendKey(window, "Right");
    waitForCaption(window, [](const Caption& c) { return c.paused && c.timeMs == 2000; });
    const int frames = framesShown(show);
    x11::sendKey(window, "t");
    EXPECT_TRUE(waitUntil([&] { return framesShown(show) > frames; }));
    x11::sendClick(window, 100, kSquareBarY);
    waitForCaption(window, [](const Caption& c) { return c.text.find("| selected line 4 pic.jpg") != std::string::npos; });
}

// The selected bar dragged from x 100 to `toX`.
void dragTheSquare(unsigned long window, int toX)
{
    x11::sendLeftButton(window, 100, kSquareBarY, true);
    x11::sendPointerMove(window, (100 + toX) / 2, kSquareBarY, true);
    x11::sendPointerMove(window, toX, kSquareBarY, true);
    x11::sendLeftButton(window, toX, kSquareBarY, false);
}

// The frame on screen without the strip, which goes again after it.
std::string frameWithoutStrip(const ShowFolder& show, unsigned long window)
{
    const int frames = framesShown(show);
    x11::sendKey(window, "t");
    EXPECT_TRUE(waitUntil([&] { return framesShown(show) > frames; }));
    pause(300);  // a frame drawn again for an uncovered window is the same frame
    const std::string frame = lastFrame(show);
    x11::sendKey(window, "t");
    return frame;
}

}  // namespace

// The square's bar dragged 30 pixels on (492 ms, to the grid frame at 1.5
// s): the line is rewritten as the author would have typed it, the paused
// show reloads at its time and shows the frame vormix-capture makes of the
// script changed by hand, the square turned less far, and Ctrl+Z gives back
// the file byte for byte. Each edit says so in one line, and no reload says
// it again.
TEST(DevMode, ADragOnTheStripRewritesTheScriptAsTypedAndUndoGivesItBack)
{
    ShowFolder show;
    show.write("pic.jpg", solidJpeg({255, 255, 255}));
    const std::string before = squareScript("1.0");
    const std::string after = squareScript("1.5");
    show.script(before);
    std::string edited, undone, shown;
    const PlayerResult result = playDev(show, [&](unsigned long window) {
        selectTheSquare(show, window);
        dragTheSquare(window, 130);
        EXPECT_TRUE(waitUntil([&] { return readFile(show.dataPath("script.txt")) != before; }));
        edited = readFile(show.dataPath("script.txt"));
        EXPECT_TRUE(waitUntil([&] { return readFile(show.path() + "/.stderr").find("start") != std::string::npos; }));
        shown = frameWithoutStrip(show, window);
        x11::sendControlKey(window, "z");
        EXPECT_TRUE(waitUntil([&] { return readFile(show.dataPath("script.txt")) == before; }));
        undone = readFile(show.dataPath("script.txt"));
        x11::sendKey(window, "Escape");  // the selection; the next quits
    });
    ASSERT_EQ(result.status, 0) << result.stdErr;
    EXPECT_EQ(edited, after);
    EXPECT_EQ(undone, before);
    EXPECT_NE(result.stdErr.find("vormix: data/script.txt:4: start 1.000 \u2192 1.500 s\n"), std::string::npos)
        << result.stdErr;
    EXPECT_NE(result.stdErr.find("vormix: data/script.txt:4: undone: start 1.000 \u2192 1.500 s\n"), std::string::npos)
        << result.stdErr;
    EXPECT_EQ(result.stdErr.find("reloaded"), std::string::npos) << result.stdErr;

    const std::string original = capturedFrames(show, 2000, 1)[0];
    show.script(after);
    const std::string byHand = capturedFrames(show, 2000, 1)[0];
    ASSERT_EQ(shown.size(), 640u * 480u * 3u);
    EXPECT_TRUE(shown == byHand) << "the rewritten show differs from the one changed by hand";
    EXPECT_FALSE(shown == original) << "the show did not change";
}

// The script saved by another program a moment before the drop, through a
// link whose file the watch does not see, so that dev mode has not read the
// save yet: the drop is refused and writes nothing, the file as saved is
// loaded (its square red), and the link stays a link.
TEST(DevMode, ADropOnAScriptSavedElsewhereIsRefusedAndTheSaveIsLoaded)
{
    ShowFolder show;
    show.write("pic.jpg", solidJpeg({255, 255, 255}));
    const std::string outside = show.path() + "/outside";
    std::filesystem::create_directory(outside);
    writeFile(outside + "/script.txt", squareScript("1.0"));
    std::remove(show.dataPath("script.txt").c_str());
    std::filesystem::create_symlink("../outside/script.txt", show.dataPath("script.txt"));
    const std::string saved = squareScript("1.0", " color 1 0 0");
    bool loaded = false;
    const PlayerResult result = playDev(show, [&](unsigned long window) {
        selectTheSquare(show, window);
        writeFile(outside + "/saved.txt", saved);
        std::filesystem::rename(outside + "/saved.txt", outside + "/script.txt");
        dragTheSquare(window, 130);
        loaded = waitUntil([&] { return centreIs(show, {255, 0, 0}); });
        x11::sendKey(window, "Escape");  // the selection; the next quits
    });
    ASSERT_EQ(result.status, 0) << result.stdErr;
    EXPECT_TRUE(loaded) << "the saved script was not loaded";
    EXPECT_EQ(readFile(outside + "/script.txt"), saved);
    EXPECT_TRUE(std::filesystem::is_symlink(show.dataPath("script.txt")));
    EXPECT_NE(result.stdErr.find("vormix: data/script.txt: changed since dev mode read it; nothing is written, and "
                                 "the file as it is now is loaded\n"),
              std::string::npos)
        << result.stdErr;
}
