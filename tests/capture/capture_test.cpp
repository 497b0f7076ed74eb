// vormix-capture, run for real in small show folders.
#include "ffmpeg_children.h"
#include "gl_window.h"
#include "jpeg_writer.h"
#include "frames/pixel_buffers.h"
#include "player_run.h"
#include "png_pixels.h"
#include "probe.h"
#include "show_folder.h"

#include "assets/dir.h"
#include "platform/settings.h"
#include "timeline/effect.h"

#include "app/startup.h"
#include "audio/musicdecode.h"

#include <sstream>

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

// A red square that fades in from 0.2 s to 1.2 s, the show ending at 0.5 s
// unless the script is given another end.
std::string fadeScript(const std::string& end = "0.5 end\n")
{
    return "Default !fullscreen !sound\n@sync\n"
           "0.2 track 1 type 1 duration 1.0 object red.jpg center opacity 0 to 1\n" +
           end;
}

void writeRedPicture(const ShowFolder& show)
{
    JpegPicture picture;
    picture.width = picture.height = 64;
    picture.paint = solid({255, 0, 0});
    show.write("red.jpg", jpegBytes(picture));
}

PlayerResult capture(const ShowFolder& show, std::vector<std::string> args)
{
    PlayerOptions options;
    options.program = VORMIX_CAPTURE;
    options.args = std::move(args);
    options.timeoutMs = 60000;
    return runPlayer(show.path(), options);
}

std::string framePath(const ShowFolder& show, int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "/frame%06d.png", n);
    return show.path() + "/frames" + name;
}

int countFrames(const std::string& y4m, size_t frameBytes)
{
    const size_t header = y4m.find('\n') + 1;
    const size_t perFrame = std::strlen("FRAME\n") + frameBytes;
    return static_cast<int>((y4m.size() - header) / perFrame);
}

uint32_t le32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

double wavSeconds(const std::string& path)
{
    const std::string wav = readFile(path);
    if (wav.size() < 44)
        return -1;
    const double bytesPerSecond = le32(wav, 28);
    return le32(wav, 40) / bytesPerSecond;
}

// What a capture says on standard error before its progress line starts.
std::string messagesBeforeProgress(const std::string& stdErr)
{
    return stdErr.substr(0, stdErr.find('\r'));
}

// The entries of a folder, sorted, but for the run's own .stdout and .stderr.
std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string()[0] != '.')
            entries.push_back(entry.path().filename().string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

TEST(Capture, Y4mStreamHasItsHeaderAndOneFramePerStepUntilTheEnd)
{
    ShowFolder show;
    writeRedPicture(show);
    show.script(fadeScript());
    const PlayerResult result = capture(show, {"--fps", "10"});
    ASSERT_TRUE(result.exited) << result.stdErr;
    EXPECT_EQ(result.status, 0) << result.stdErr;
    const std::string header = "YUV4MPEG2 W640 H480 F10:1 Ip A1:1 C444\n";
    ASSERT_EQ(result.stdOut.compare(0, header.size(), header), 0) << result.stdOut.substr(0, 60);
    // Frames at 0, 100, ..., 400 ms; the frame at 500 ms meets "end" and is not written.
    EXPECT_EQ(countFrames(result.stdOut, 640 * 480 * 3), 5);
    EXPECT_EQ((result.stdOut.size() - header.size()) % (6 + 640 * 480 * 3), 0u);
    // The last progress line covers the five frames: half a second of the show.
    const std::string last = result.stdErr.substr(result.stdErr.rfind('\r') + 1);
    EXPECT_EQ(last.rfind("[##############################] frame 5  show 0.500 s  speed ", 0), 0u) << last;
}

// A capture needs no visible window: without a display it draws the same
// frames off screen, and a run that succeeds says nothing like an error.
TEST(Capture, WithoutADisplayTheFramesAreTheSameAndNoErrorIsPrinted)
{
    ShowFolder show;
    writeRedPicture(show);
    show.script(fadeScript());
    const PlayerResult onDisplay = capture(show, {"--fps", "10"});
    PlayerOptions options;
    options.program = VORMIX_CAPTURE;
    options.args = {"--fps", "10"};
    options.env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"};
    const PlayerResult offScreen = runPlayer(show.path(), options);
    ASSERT_EQ(offScreen.status, 0) << offScreen.stdErr;
    EXPECT_TRUE(offScreen.stdOut == onDisplay.stdOut) << "the frames differ";
    EXPECT_EQ(offScreen.stdErr.find("error"), std::string::npos) << offScreen.stdErr;
    EXPECT_EQ(messagesBeforeProgress(offScreen.stdErr), messagesBeforeProgress(onDisplay.stdErr));
}

TEST(Capture, DurationStopsTheCaptureAtTheScriptsSize)
{
    ShowFolder show;
    writeRedPicture(show);
    show.script("Default 800x600 !fullscreen !sound\n@sync\n0.1 track 1 type 1 duration 1.0 object red.jpg center\n");
    const PlayerResult result = capture(show, {"--fps", "25", "--duration", "1"});
    EXPECT_EQ(result.status, 0) << result.stdErr;
    EXPECT_EQ(result.stdOut.rfind("YUV4MPEG2 W800 H600 F25:1", 0), 0u);
    EXPECT_EQ(countFrames(result.stdOut, 800 * 600 * 3), 25);
}

// The capture reads the show's end as the parser does: in "0.5 track end" the
// word is the operand of "track", and the show never ends.
TEST(Capture, EndAsAnOperandIsNoEndAndNeedsADuration)
{
    ShowFolder show;
    writeRedPicture(show);
    show.script(fadeScript("0.5 track end\n"));
    PlayerResult result = capture(show, {"--fps", "10", "--png", "frames"});
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.stdErr.find("the show has no \"end\"; give --duration"), std::string::npos) << result.stdErr;

    result = capture(show, {"--fps", "10", "--png", "frames", "--duration", "0.8"});
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0) << result.stdErr;
    EXPECT_TRUE(std::filesystem::exists(framePath(show, 7)));
    EXPECT_FALSE(std::filesystem::exists(framePath(show, 8)));
}

// A start near or past the last show time 32 bits hold is past any end, at
// every rate, and is refused like one.
TEST(Capture, StartPastTheLastShowTimeIsRefused)
{
    ShowFolder show;
    writeRedPicture(show);
    show.script(fadeScript());
    for (const char* start : {"2147483.631", "2147483.647", "99999999999999999999"})
        for (const char* fps : {"60", "7", "1000"}) {
            const PlayerResult result = capture(show, {"--fps", fps, "--start", start, "--png", "frames"});
            EXPECT_FALSE(result.timedOut) << start << " at " << fps;
            EXPECT_EQ(result.status, 2) << start << " at " << fps;
            EXPECT_NE(result.stdErr.find("the show ends at 0.500 s"), std::string::npos) << result.stdErr;
        }
}

// --duration is read as --start is, and a stretch that holds no frame is refused.
TEST(Capture, DurationIsSecondsThatHoldAFrame)
{
    ShowFolder show;
    writeRedPicture(show);
    show.script(fadeScript());
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--duration", "0x10"}, "--duration needs a time in seconds, such as 12.5"},
        {{"--duration", "1e-9"}, "--duration needs a time in seconds, such as 12.5"},
        {{"--duration", "-1"}, "--duration needs a time in seconds, such as 12.5"},
        {{"--duration", "0"}, "--duration 0.000 s holds no frame at 10 frames a second"},
        {{"--duration", "0.0001"}, "--duration 0.000 s holds no frame at 10 frames a second"},
        {{"--start", "0.01", "--duration", "0.05"}, "--duration 0.050 s holds no frame at 10 frames a second"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--fps", "10", "--png", "frames"});
        const PlayerResult result = capture(show, args);
        EXPECT_EQ(result.status, 2) << c.args.back();
        EXPECT_NE(result.stdErr.find(c.said), std::string::npos) << c.args.back() << "\n" << result.stdErr;
        EXPECT_FALSE(std::filesystem::exists(framePath(show, 0))) << c.args.back();
    }
}

// Whichever comes first ends the capture: the script's end line or --duration.
TEST(Capture, TheEndLineStopsACaptureBeforeItsDuration)
{
    ShowFolder show;
    writeRedPicture(show);
    show.script(fadeScript("0.5 end\n"));
    const PlayerResult result = capture(show, {"--fps", "10", "--png", "frames", "--duration", "3"});
    EXPECT_EQ(result.status, 0) << result.stdErr;
    EXPECT_TRUE(std::filesystem::exists(framePath(show, 4)));
    EXPECT_FALSE(std::filesystem::exists(framePath(show, 5))) << "the frame at 0.5 s meets the end and is not written";

    // A start whose first frame would meet the end captures nothing: refused.
    const PlayerResult late = capture(show, {"--fps", "10", "--png", "late", "--start", "0.45"});
    EXPECT_EQ(late.status, 2);
    EXPECT_EQ(late.stdErr, "vormix-capture: --start 0.500 s: the show ends at 0.500 s\n");
    EXPECT_FALSE(std::filesystem::exists(show.path() + "/late"));
}

TEST(Capture, TwoCapturesAreByteIdentical)
{
    ShowFolder show;
    writeRedPicture(show);
    show.script(fadeScript("1.5 end\n"));
    ASSERT_EQ(capture(show, {"--fps", "20", "--png", "frames"}).status, 0);
    std::filesystem::rename(show.path() + "/frames", show.path() + "/first");
    ASSERT_EQ(capture(show, {"--fps", "20", "--png", "frames"}).status, 0);
    for (int n = 0; n < 30; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame%06d.png", n);
        const std::string first = readFile(show.path() + "/first" + name);
        ASSERT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, readFile(show.path() + "/frames" + name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(framePath(show, 30)));
}

// Frame n must be exactly what the renderer draws at n * 1000 / fps.
TEST(Capture, FrameNIsTheRendererAtItsShowTime)
{
    ShowFolder show;
    writeRedPicture(show);
    show.script(fadeScript("1.5 end\n"));
    constexpr int kFps = 8;
    ASSERT_EQ(capture(show, {"--fps", "8", "--png", "frames"}).status, 0);

    StartOptions start;
    start.showFolder = show.path();
    start.forceWindow = true;
    startup::init(start);
    for (int n = 0; n < 12; ++n) {
        const int32_t now = n * 1000 / kFps;
        effect.DrawGLScene(now);
        const std::vector<uint8_t> rendered = readFrameRgb(640, 480);
        const PngPixels png = readPngPixels(framePath(show, n));
        ASSERT_EQ(png.width, 640);
        ASSERT_EQ(png.height, 480);
        const std::vector<uint8_t>& captured = png.rgb;
        EXPECT_TRUE(captured == rendered) << "frame " << n;
        const size_t centre = (240 * 640 + 320) * 3;
        if (now < 200 || now >= 1200)
            EXPECT_EQ(captured[centre], 0) << "frame " << n << " lies outside the layer's time";
        else
            EXPECT_NEAR(captured[centre], 255.0 * (now - 200) / 1000, 3) << "frame " << n;
    }
}

// Where the GL has pixel buffers, each frame reaches the stream a frame late,
// read while the next one was drawn. The example show captured so must be
// byte for byte the capture with frames read at once (the GL told to offer
// no pixel buffers).
TEST(Capture, PixelBufferReadsGiveTheSameStreamAsReadsAtOnce)
{
    ShowFolder show;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VORMIX_SOURCE_DIR) + "/examples/data"))
        show.copyIn(entry.path().string(), entry.path().filename().string());
    PlayerOptions options;
    options.program = VORMIX_CAPTURE;
    options.args = {"--fps", "1"};
    options.timeoutMs = 120000;
    const PlayerResult buffered = runPlayer(show.path(), options);
    options.env = {"MESA_GL_VERSION_OVERRIDE=2.0", "MESA_EXTENSION_OVERRIDE=-GL_ARB_pixel_buffer_object"};
    const PlayerResult atOnce = runPlayer(show.path(), options);
    ASSERT_EQ(buffered.status, 0) << buffered.stdErr;
    ASSERT_EQ(atOnce.status, 0) << atOnce.stdErr;
    EXPECT_EQ(countFrames(buffered.stdOut, 640 * 480 * 3), 36);
    EXPECT_TRUE(buffered.stdOut == atOnce.stdOut) << "the streams differ";

    // The first capture did go through pixel buffers.
    StartOptions start;
    start.showFolder = show.path();
    start.forceWindow = true;
    startup::init(start);
    EXPECT_NE(PixelBuffers::create(), nullptr);
}

TEST(Capture, SoundtrackHoldsTheDecodedMusicOfTheCapturedStretch)
{
    ShowFolder show;
    show.copyIn(corpusPath("music/test.ogg"), "music.ogg");
    show.script("Default !fullscreen\n@sync\n0.5 end\n");
    const PlayerResult result = capture(show, {"--fps", "10", "--png", "frames"});
    ASSERT_EQ(result.status, 0) << result.stdErr;

    const std::string wav = readFile(show.path() + "/frames/soundtrack.wav");
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(le32(wav, 24), 44100u);
    const uint32_t dataBytes = le32(wav, 40);
    EXPECT_EQ(dataBytes, 22050u * 2 * 2) << "half a second of 44.1 kHz stereo";

    OpenedMusic music = openMusic(corpusPath("music/test.ogg"));
    ASSERT_TRUE(music.decoder);
    std::vector<int16_t> decoded(22050 * 2);
    ASSERT_EQ(music.decoder->read(decoded.data(), 22050), 22050u);
    EXPECT_EQ(std::memcmp(wav.data() + 44, decoded.data(), dataBytes), 0);
}

// A soundtrack named by a link goes to the file it names, and one named by
// a pipe (or a device such as /dev/null) goes into it: neither is replaced
// by a file of its own.
TEST(Capture, SoundtrackGoesThroughALinkAndIntoAPipe)
{
    ShowFolder show;
    show.copyIn(corpusPath("music/test.ogg"), "music.ogg");
    show.script("Default !fullscreen\n@sync\n0.5 end\n");
    const std::string real = show.path() + "/real.wav";
    const std::string link = show.path() + "/link.wav";
    const std::string pipe = show.path() + "/pipe.wav";
    std::ofstream(real) << "earlier";
    std::filesystem::create_symlink("real.wav", link);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    PlayerResult result = capture(show, {"--fps", "10", "--png", "frames", "--wav", "link.wav"});
    ASSERT_EQ(result.status, 0) << result.stdErr;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(real).compare(0, 4, "RIFF"), 0);

    // The reader never waits for a writer, so a capture that leaves the pipe
    // alone cannot hang the test.
    const int readEnd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(readEnd, 0);
    std::atomic<bool> captured{false};
    std::string heard;
    std::thread reader([&] {
        char chunk[65536];
        for (;;) {
            const ssize_t got = read(readEnd, chunk, sizeof chunk);
            if (got > 0)
                heard.append(chunk, static_cast<size_t>(got));
            else if (got == 0 && (!heard.empty() || captured))
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    result = capture(show, {"--fps", "10", "--png", "frames", "--wav", "pipe.wav"});
    captured = true;
    reader.join();
    close(readEnd);
    ASSERT_EQ(result.status, 0) << result.stdErr;
    struct stat status {};
    ASSERT_EQ(lstat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was replaced";
    EXPECT_EQ(heard.size(), 44u + 22050 * 2 * 2);
    EXPECT_EQ(heard.compare(0, 4, "RIFF"), 0);
}

TEST(Capture, ReportsABadFolderAndAFailedWrite)
{
    ShowFolder show;
    std::filesystem::remove_all(show.path() + "/data");
    PlayerResult result = capture(show, {});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.stdErr.find("vormix-capture: data: no such folder"), std::string::npos) << result.stdErr;

    ShowFolder other;
    other.script(fadeScript());
    result = capture(other, {"--png", "/proc/vormix-frames"});
    EXPECT_EQ(result.status, 2) << result.stdErr;
    EXPECT_EQ(result.stdErr.rfind("vormix-capture: /proc/vormix-frames: ", 0), 0u) << result.stdErr;

    ShowFolder withMusic;
    withMusic.copyIn(corpusPath("music/test.ogg"), "music.ogg");
    withMusic.script("Default !fullscreen\n@sync\n0.2 end\n");
    result = capture(withMusic, {"--png", "frames", "--wav", "/nonexistent/sound.wav"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.stdErr.find("vormix-capture: /nonexistent/sound.wav: No such file or directory"),
              std::string::npos)
        << result.stdErr;
}

// The soundtrack lasts as long as the video: music, then silence after the
// music ends, or silence alone without music.
TEST(Capture, SoundtrackLastsAsLongAsTheVideo)
{
    enum class Music { None, Ogg, Pipe };
    struct Case {
        const char* name;
        Music music;
        std::string options;
        double seconds;
        const char* said;  // on standard error
    };
    const Case cases[] = {
        {"music shorter than the show", Music::Ogg, "Default !fullscreen\n", 1.5, ""},
        {"no music", Music::None, "Default !fullscreen\n", 0.7, "the show has no music"},
        {"music switched off", Music::Ogg, "Default !fullscreen !sound\n", 0.7, ""},
        {"a named pipe as music", Music::Pipe, "Default !fullscreen\n", 0.7,
         "vormix-capture: data/music.ogg: cannot be opened: a named pipe, not a regular file; the soundtrack is "
         "silence"},
    };
    for (const Case& c : cases) {
        ShowFolder show;
        if (c.music == Music::Ogg)
            show.copyIn(corpusPath("music/test.ogg"), "music.ogg");
        if (c.music == Music::Pipe) {
            ASSERT_EQ(mkfifo(show.dataPath("music.ogg").c_str(), 0644), 0);
        }
        show.script(c.options + "@sync\n" + std::to_string(c.seconds) + " end\n");
        const PlayerResult result = capture(show, {"--fps", "10", "--png", "frames"});
        ASSERT_EQ(result.status, 0) << c.name << "\n" << result.stdErr;
        EXPECT_NEAR(wavSeconds(show.path() + "/frames/soundtrack.wav"), c.seconds, 1e-6) << c.name;
        EXPECT_NE(result.stdErr.find(c.said), std::string::npos) << c.name << "\n" << result.stdErr;
    }
}

// The pipeline an author writes by hand reads the WAV while the frames
// come: the WAV of this run must be complete before the first frame, the
// first time and after a run of another length.
TEST(Capture, HandMadePipelineMuxesTheSoundtrackOfThisRun)
{
    ShowFolder show;
    show.copyIn(corpusPath("music/test.ogg"), "music.ogg");
    for (const double seconds : {0.8, 0.4}) {
        show.script("Default !fullscreen\n@sync\n" + std::to_string(seconds) + " end\n");
        PlayerOptions options;
        options.program = "/bin/sh";
        options.args = {"-c", std::string("'") + VORMIX_CAPTURE +
                                  "' --fps 10 | ffmpeg -loglevel error -y -i - -i capture.wav -pix_fmt yuv420p show.mp4"};
        options.timeoutMs = 60000;
        const PlayerResult result = runPlayer(show.path(), options);
        ASSERT_EQ(result.status, 0) << result.stdErr;
        const Durations durations = streamDurations(show.path() + "/show.mp4");
        EXPECT_NEAR(durations.video, seconds, 0.05) << seconds;
        EXPECT_NEAR(durations.audio, seconds, 0.05) << seconds;
    }
}

// The video holds the soundtrack, and no file of it is left behind.
TEST(Capture, OutputRunsFfmpegWithTheNameAsOneArgument)
{
    ShowFolder show;
    writeRedPicture(show);
    show.script(fadeScript());
    const std::string temporary = show.path() + "/tmp";
    std::filesystem::create_directory(temporary);
    const std::string name = "red; touch hacked $(touch hacked2).webm";
    PlayerOptions options;
    options.program = VORMIX_CAPTURE;
    options.args = {"--fps", "10", "--output", name};
    options.env = {"TMPDIR=" + temporary};
    options.timeoutMs = 60000;
    const PlayerResult result = runPlayer(show.path(), options);
    ASSERT_EQ(result.status, 0) << result.stdErr;
    EXPECT_FALSE(std::filesystem::exists(show.path() + "/capture.wav"));
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
    const Durations durations = streamDurations(show.path() + "/" + name);
    EXPECT_EQ(durations.pixelFormat, "yuv420p");
    EXPECT_EQ(durations.videoCodec, "vp9");
    EXPECT_EQ(durations.audioCodec, "opus");
    EXPECT_FALSE(std::filesystem::exists(show.path() + "/hacked"));
    EXPECT_FALSE(std::filesystem::exists(show.path() + "/hacked2"));
}

// SIGTERM or Ctrl-C ends the capture at the next frame with one line and
// status 1; the video, complete or not, is not left under its name, nor the
// soundtrack in the temporary folder. ffmpeg is ended with it rather than
// left to encode the rest of a long soundtrack, as the slow stand-in would,
// also once the last frame is written and the capture waits for it.
TEST(Capture, StopSignalEndsTheCaptureWithoutAPartialVideo)
{
    const struct {
        const char* name;
        int signal;
        bool slowFfmpeg;
        const char* end;
        int settleMs;  // after ffmpeg has started
    } cases[] = {
        {"ffmpeg", SIGTERM, false, "1000.0 end\n", 0},
        {"ffmpeg", SIGINT, false, "1000.0 end\n", 0},
        {"slow ffmpeg, while frames come", SIGTERM, true, "1000.0 end\n", 0},
        {"slow ffmpeg, after the last frame", SIGTERM, true, "0.5 end\n", 1000},
    };
    for (const auto& c : cases) {
        const int signal = c.signal;
        SCOPED_TRACE(c.name);
        ShowFolder show;
        writeRedPicture(show);
        show.script(fadeScript(c.end));
        const std::string temporary = show.path() + "/.tmp";
        std::filesystem::create_directory(temporary);
        PlayerOptions options;
        options.program = VORMIX_CAPTURE;
        options.args = {"--fps", "10", "--output", "show.mp4"};
        options.env = {"TMPDIR=" + temporary};
        if (c.slowFfmpeg)
            options.env.push_back(slowFfmpegFirstOnPath());
        options.timeoutMs = 120000;
        std::chrono::steady_clock::time_point signalled;
        options.whileRunning = [&](pid_t pid) {
            // ffmpeg has the frames coming once it writes its output.
            const auto writing = [&] {
                for (const auto& entry : std::filesystem::directory_iterator(show.path()))
                    if (entry.path().extension() == ".mp4")
                        return true;
                return false;
            };
            for (int waited = 0; waited < 300 && !writing(); ++waited)
                usleep(100000);
            usleep(c.settleMs * 1000);
            kill(pid, signal);
            signalled = std::chrono::steady_clock::now();
        };
        const PlayerResult result = runPlayer(show.path(), options);
        const auto took = std::chrono::steady_clock::now() - signalled;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(took);
        EXPECT_LT(ms.count(), 5000) << signal;  // only a hang: ffmpeg encoding on, say
        EXPECT_FALSE(result.timedOut) << signal;
        EXPECT_EQ(result.status, 1) << signal << result.stdErr;
        const std::string last = result.stdErr.substr(result.stdErr.rfind('\n', result.stdErr.size() - 2) + 1);
        EXPECT_EQ(last.rfind("vormix-capture: stopped by a signal after ", 0), 0u) << result.stdErr;
        EXPECT_EQ(entriesOf(show.path()), std::vector<std::string>{"data"}) << signal;
        EXPECT_TRUE(std::filesystem::is_empty(temporary)) << signal;
        EXPECT_EQ(ffmpegRunningIn(show.path()), 0) << signal;
    }
}

TEST(Capture, OutputNeedsAKnownContainerAndFfmpegOnThePath)
{
    ShowFolder show;
    writeRedPicture(show);
    show.script(fadeScript());
    PlayerResult result = capture(show, {"--output", "show.avi"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.stdErr.find("--output needs a file name ending in .mp4, .mkv or .webm"), std::string::npos)
        << result.stdErr;

    PlayerOptions options;
    options.program = VORMIX_CAPTURE;
    options.args = {"--output", "show.mp4"};
    options.env = {"PATH=" + show.path()};
    result = runPlayer(show.path(), options);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.stdErr.find("vormix-capture: ffmpeg: not found on PATH"), std::string::npos) << result.stdErr;
    EXPECT_FALSE(std::filesystem::exists(show.path() + "/show.mp4"));
}

// An option where a name belongs is a forgotten name, not a file to write.
TEST(Capture, OptionInPlaceOfANameIsRefused)
{
    ShowFolder show;
    writeRedPicture(show);
    show.script(fadeScript());
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--png", "--wav", "x.wav"}, "vormix-capture: --png needs a name, not the option --wav\n"},
        {{"--output", "--png.mp4"}, "vormix-capture: --output needs a name, not the option --png.mp4\n"},
        {{"--wav", "--png", "frames"}, "vormix-capture: --wav needs a name, not the option --png\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const PlayerResult result = capture(show, c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.stdErr.rfind(c.said, 0), 0u) << result.stdErr;
        EXPECT_EQ(entriesOf(show.path()), std::vector<std::string>{"data"});
    }
}
