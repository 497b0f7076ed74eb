// The example show, exported and captured once for all (prepare_example.sh),
// played in headless Chromium on the page's fixed clock, its frames compared
// with vormix-capture's and its soundtrack with the capture's WAV; played in
// real time, the show clock held against the playback position, and in dev
// mode through its keys; its textures read back in the page and on the
// desktop. Sites made by hand: a show with a fault, whose message the page
// shows, and pages that cannot play, which say why.
#include "base/showtime.h"
#include "gpu/textureloader.h"

#include "gl_window.h"
#include "png_pixels.h"
#include "show_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kLeastPsnr = 30.0;

// The example's reference frames: 0, 5, 12.1, 20, 25, 30 and 35 s at 60
// frames a second, and its last frame (36 s is "end").
const std::vector<int> kFrames = {0, 300, 726, 1200, 1500, 1800, 2100, 2159};

// Parts of the frame that one feature fills, in pixels from the top left.
struct Crop {
    const char* feature;
    int frame;
    int x, y, width, height;
};
const std::vector<Crop> kCrops = {
    {"picture layer with a mask", 726, 416, 96, 160, 160},
    {"environment-mapped torus", 1500, 250, 170, 120, 110},
    {"wire-frame torus", 1500, 220, 120, 60, 230},
    {"ribbon's 3-pixel lines", 300, 0, 40, 200, 200},
};

int run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("vormix-web-" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
};

// RGB rows from the top, from a frame kept by the page (RGBA rows from the bottom).
std::vector<uint8_t> pageFrame(const fs::path& file)
{
    const std::string bytes = readFile(file.string());
    std::vector<uint8_t> rgb;
    if (bytes.size() != static_cast<std::size_t>(kWidth) * kHeight * 4)
        return rgb;
    for (int y = kHeight - 1; y >= 0; --y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c)
                rgb.push_back(static_cast<uint8_t>(bytes[(static_cast<std::size_t>(y) * kWidth + x) * 4 + c]));
    return rgb;
}

std::vector<uint8_t> topDown(const PngPixels& png)
{
    std::vector<uint8_t> rgb;
    for (int y = png.height - 1; y >= 0; --y)
        rgb.insert(rgb.end(), png.rgb.begin() + static_cast<std::ptrdiff_t>(y) * png.width * 3,
                   png.rgb.begin() + static_cast<std::ptrdiff_t>(y + 1) * png.width * 3);
    return rgb;
}

double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int w, int h)
{
    double squares = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            for (int c = 0; c < 3; ++c) {
                const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 3 + c;
                const double d = static_cast<double>(a[i]) - b[i];
                squares += d * d;
            }
    const double mse = squares / (static_cast<double>(w) * h * 3);
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

std::string quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

const fs::path kExample = VORMIX_WEB_EXAMPLE;
const fs::path kExampleSite = kExample / "site";

// vormix-capture's frame n of the example show, top row first.
std::vector<uint8_t> capturedFrame(int64_t frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame%06lld.png", static_cast<long long>(frame));
    return topDown(readPngPixels((kExample / "frames" / name).string()));
}

// The captured frame shown at a time that a caption or a shot's name gives
// ("12.345"): the first frame at or after it, as vormix-capture --start takes it.
std::vector<uint8_t> capturedFrameAt(const std::string& seconds)
{
    const auto ms = static_cast<int64_t>(std::llround(std::stod(seconds) * 1000));
    return capturedFrame(firstFrameAtOrAfter(ms, kSeekGridFps));
}

// The time that a page title (dev mode's caption) shows.
std::string captionTime(const std::string& title)
{
    std::smatch time;
    return std::regex_search(title, time, std::regex(R"(([0-9]+\.[0-9]{3}) s)")) ? time[1].str() : "";
}

std::string exportShow(const fs::path& show, const fs::path& out, const std::string& options)
{
    return std::string(VORMIX_EXPORT) + " --web " + quoted(out) + " --engine '" VORMIX_WEB_ENGINE "' " + options +
           " " + quoted(show) + " >/dev/null";
}

std::string playCommand(const fs::path& site, const fs::path& out, const std::string& options)
{
    return std::string(VORMIX_NODE) + " '" VORMIX_PLAY_SCRIPT "' " + quoted(site) + " " + quoted(out) + " " + options;
}

// Interleaved 16-bit samples of a WAV file's data chunk.
std::vector<int16_t> wavSamples(const fs::path& path)
{
    const std::string bytes = readFile(path.string());
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = static_cast<uint8_t>(bytes[at + 4]) | static_cast<uint8_t>(bytes[at + 5]) << 8 |
                              static_cast<uint8_t>(bytes[at + 6]) << 16 |
                              static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 7])) << 24;
        if (bytes.compare(at, 4, "data") == 0) {
            std::vector<int16_t> samples(std::min<std::size_t>(size, bytes.size() - at - 8) / 2);
            std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

// The page's decoded soundtrack, floats back to the 16-bit samples they were.
std::vector<int16_t> pageSamples(const fs::path& path)
{
    const std::string bytes = readFile(path.string());
    std::vector<float> floats(bytes.size() / 4);
    std::memcpy(floats.data(), bytes.data(), floats.size() * 4);
    std::vector<int16_t> samples;
    samples.reserve(floats.size());
    for (float f : floats)
        samples.push_back(static_cast<int16_t>(std::lround(std::clamp(f * 32768.0f, -32768.0f, 32767.0f))));
    return samples;
}

// A show played in the page, in folders of the test's own: a site made by
// hand when the test needs one, and what the page gave back.
class WebPlayer : public ::testing::Test {
protected:
    const TempFolder temp;
    const fs::path site = temp.path / "site";
    const fs::path played = temp.path / "played";
    std::string result;  // the page's result.json

    void playExample(const std::string& options) { play(kExampleSite, options); }

    void play(const fs::path& folder, const std::string& options)
    {
        fs::remove_all(played);
        ASSERT_EQ(run(playCommand(folder, played, options)), 0);
        result = readFile((played / "result.json").string());
    }

    // A site with the web engine and the given show.json and files.
    void makeSite(const std::string& showJson, const std::map<std::string, std::string>& files = {})
    {
        fs::remove_all(site);
        fs::create_directories(site / "data");
        for (const fs::directory_entry& entry : fs::directory_iterator(VORMIX_WEB_ENGINE))
            fs::copy_file(entry.path(), site / entry.path().filename());
        writeFile((site / "show.json").string(), showJson);
        for (const auto& [name, bytes] : files)
            writeFile((site / name).string(), bytes);
    }
};

// The PSNR of a page's frame against the capture's, over all of it.
double wholePsnr(const std::vector<uint8_t>& page, const std::vector<uint8_t>& captured)
{
    return psnr(page, captured, 0, 0, kWidth, kHeight);
}

TEST_F(WebPlayer, ExampleShowMatchesTheCaptureFrameByFrameAndSampleBySample)
{
    std::string frames;
    for (int frame : kFrames)
        frames += (frames.empty() ? "" : ",") + std::to_string(frame);
    ASSERT_NO_FATAL_FAILURE(playExample("--fixed --soundtrack --frames " + frames));
    EXPECT_NE(result.find("\"status\": 0"), std::string::npos) << result;
    // Nothing but the show: its name as the title, no error when it ends and
    // no request for what the page does not have.
    EXPECT_NE(result.find("\"title\": \"examples\""), std::string::npos) << result;
    EXPECT_EQ(result.find("page error"), std::string::npos) << result;
    EXPECT_EQ(result.find("favicon"), std::string::npos) << result;

    int crops = 0;
    for (int frame : kFrames) {
        const std::vector<uint8_t> page = pageFrame(played / ("frame-" + std::to_string(frame) + ".rgba"));
        const std::vector<uint8_t> captured = capturedFrame(frame);
        ASSERT_EQ(page.size(), static_cast<std::size_t>(kWidth) * kHeight * 3) << "frame " << frame;
        ASSERT_EQ(captured.size(), page.size()) << "frame " << frame;
        const double whole = wholePsnr(page, captured);
        std::printf("frame %4d (%6.3f s): PSNR %.2f dB\n", frame, frame / 60.0, whole);
        RecordProperty("psnr_frame_" + std::to_string(frame), std::to_string(whole));
        EXPECT_GE(whole, kLeastPsnr) << "frame " << frame;
        for (const Crop& crop : kCrops)
            if (crop.frame == frame) {
                const double part = psnr(page, captured, crop.x, crop.y, crop.width, crop.height);
                std::printf("  %s: PSNR %.2f dB\n", crop.feature, part);
                RecordProperty(std::string("psnr_") + crop.feature, std::to_string(part));
                EXPECT_GE(part, kLeastPsnr) << crop.feature;
                ++crops;
            }
    }
    EXPECT_EQ(crops, static_cast<int>(kCrops.size())) << "a crop names a frame that is not kept";

    // The whole show's soundtrack, at the export's 60 frames a second: the
    // music is rendered a frame at a time.
    const std::vector<int16_t> wav = wavSamples(kExample / "whole.wav");
    const std::vector<int16_t> page = pageSamples(played / "soundtrack.f32");
    ASSERT_FALSE(wav.empty());
    EXPECT_EQ(page.size(), wav.size());
    EXPECT_TRUE(page == wav) << "the page's soundtrack differs from the capture's";
}

// The show time of each frame shown beside the soundtrack's output position
// when the show clock read it, in ms, as Web Audio's sources play it; -1
// while none played. Two sources at once, which a visitor hears as an echo,
// fail the test.
std::vector<std::pair<double, double>> clockReadings(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::pair<double, double>> readings;
    for (double clock, position; in >> clock >> position;) {
        EXPECT_NE(position, -2) << "two sources of the soundtrack played at once, at " << clock << " ms";
        readings.emplace_back(clock, position);
    }
    return readings;
}

// Those of the frames drawn once the soundtrack is heard: before that, the
// show waits at its start.
std::vector<std::pair<double, double>> heardClockReadings(const fs::path& file)
{
    std::vector<std::pair<double, double>> readings = clockReadings(file);
    readings.erase(std::remove_if(readings.begin(), readings.end(), [](const auto& r) { return r.second < 0; }),
                   readings.end());
    return readings;
}

TEST_F(WebPlayer, InRealTimeTheShowClockKeepsToThePlaybackPosition)
{
    ASSERT_NO_FATAL_FAILURE(playExample("--seconds 300"));
    EXPECT_NE(result.find("\"status\": 0"), std::string::npos) << result;

    const std::vector<std::pair<double, double>> readings = heardClockReadings(played / "clock.txt");
    ASSERT_FALSE(readings.empty());
    EXPECT_GE(readings.back().first, 35000) << "the readings end before the show does";
    double drift = 0;
    for (const auto& [clock, position] : readings)
        drift = std::max(drift, std::abs(clock - position));
    std::printf("%zu frames in real time: show clock within %.2f ms of the playback position\n", readings.size(),
                drift);
    RecordProperty("clock_drift_ms", std::to_string(drift));
    EXPECT_LE(drift, 20.0);
}

// Dev mode's keys reach the player in the page: a pause, a seek, a frame
// step, the inspector in the console, a shot and Escape. It draws at the
// page's frame rate, not faster, and the paused frame, as seen and as shot,
// is the one the capture writes from the time the caption (the page's
// title) shows.
TEST_F(WebPlayer, DevModeInThePageTakesItsKeys)
{
    ASSERT_NO_FATAL_FAILURE(playExample("--dev --seconds 120 --keys '3000 shot Space 500 Shift+ArrowRight 1000 "
                                        "Period 1000 shot i p 1000 Escape'"));
    EXPECT_NE(result.find("\"status\": 0"), std::string::npos) << result;
    EXPECT_NE(result.find("scenes alive, in drawing order"), std::string::npos) << result;
    // The caption names the show, and the shot is named as the visitor gets it.
    EXPECT_NE(result.find("\"examples | "), std::string::npos) << result;
    EXPECT_NE(result.find("vormix: shot written to shot-"), std::string::npos) << result;

    // Dev mode's loop does not wait on its own: its frames wait for the page's.
    std::smatch running;
    ASSERT_TRUE(std::regex_search(result, running, std::regex(R"(\| ([0-9.]+) fps")"))) << result;
    std::printf("dev mode running: %s fps\n", running[1].str().c_str());
    EXPECT_LE(std::stod(running[1]), 75.0) << "more frames drawn than the page shows";

    std::smatch caption;
    ASSERT_TRUE(std::regex_search(result, caption, std::regex(R"(\| ([0-9]+\.[0-9]{3}) s \|[^"]*paused)"))) << result;
    const double shown = std::stod(caption[1]);
    EXPECT_GT(shown, 10.0) << "the seek did not move the show";
    const std::vector<uint8_t> page = topDown(readPngPixels((played / "shot-1.png").string()));
    const std::vector<uint8_t> captured = capturedFrameAt(caption[1]);
    ASSERT_EQ(page.size(), static_cast<std::size_t>(kWidth) * kHeight * 3);
    ASSERT_EQ(captured.size(), page.size());
    const double whole = wholePsnr(page, captured);
    std::printf("paused in dev mode at %.3f s: PSNR %.2f dB\n", shown, whole);
    EXPECT_GE(whole, kLeastPsnr);

    // The shot comes as a download named after the time.
    const std::vector<uint8_t> shot = topDown(readPngPixels((played / ("shot-" + caption[1].str() + ".png")).string()));
    ASSERT_EQ(shot.size(), captured.size()) << result;
    const double shotPsnr = wholePsnr(shot, captured);
    std::printf("its shot: PSNR %.2f dB\n", shotPsnr);
    EXPECT_GE(shotPsnr, kLeastPsnr);
}

// Dev mode's pause, seek and resume reach the soundtrack: paused, Web Audio
// outputs nothing; the seek moves the frame; resumed, the soundtrack goes on
// from the frame's time and the frames follow it.
TEST_F(WebPlayer, PauseSeekAndResumeMoveTheSoundtrackWithTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(playExample("--dev --seconds 120 --keys '3000 Space 1500 Shift+ArrowRight 1500 Space 4000 "
                                        "Escape'"));
    EXPECT_NE(result.find("\"status\": 0"), std::string::npos) << result;
    const std::vector<std::pair<double, double>> readings = clockReadings(played / "clock.txt");
    std::size_t at = 0;
    const auto skipWhile = [&](auto heard) {
        while (at < readings.size() && heard(readings[at].second))
            ++at;
    };
    skipWhile([](double p) { return p < 0; });  // before the sound starts
    skipWhile([](double p) { return p >= 0; });  // playing
    ASSERT_TRUE(at > 0 && at < readings.size()) << "the soundtrack never paused";
    const double pausedAt = readings[at - 1].first;
    double seekedTo = pausedAt;
    for (; at < readings.size() && readings[at].second < 0; ++at)
        seekedTo = readings[at].first;
    std::printf("paused at %.0f ms, seeked to %.0f ms\n", pausedAt, seekedTo);
    EXPECT_GE(seekedTo - pausedAt, 5000) << "the seek did not move the paused frame";
    ASSERT_LT(at, readings.size()) << "the soundtrack never resumed";
    EXPECT_NEAR(readings[at].second, seekedTo, 50) << "the soundtrack resumed elsewhere";
    double drift = 0;
    int resumed = 0;
    for (at += 3; at < readings.size() && readings[at].second >= 0; ++at, ++resumed)
        drift = std::max(drift, std::abs(readings[at].first - readings[at].second));
    std::printf("%d frames after resuming: show clock within %.2f ms of the playback position\n", resumed, drift);
    // Software WebGL draws 7-15 frames a second here, fewer under load.
    EXPECT_GE(resumed, 10);
    EXPECT_LE(drift, 40.0);
}

// The page's dev mode edits the page's copy of the script from the strip: a
// click selects the scene, a drag moves its start a second later, and S
// downloads the script as edited; Ctrl+Z takes the edit back, and S then
// downloads the script as exported; the exported file stays as it was. The
// show is 8 s long: 13.125 ms a pixel across the strip, whose only row of
// bars lies 464 to 477 pixels down.
TEST_F(WebPlayer, DevModeEditsThePagesCopyOfTheScriptAndDownloadsIt)
{
    const fs::path show = temp.path / "show";
    fs::create_directories(show / "data");
    fs::copy_file(fs::path(VORMIX_SOURCE_DIR) / "examples" / "data" / "title.jpg", show / "data" / "title.jpg");
    const std::string options = "Default 640x480 !fullscreen !sound\n@sync\n# the title\n";
    const std::string scene = " track 1 type 1 duration 4.0 object title.jpg center\n8.0 end\n";
    writeFile((show / "data" / "script.txt").string(), options + "0.0" + scene);
    ASSERT_EQ(run(exportShow(show, site, "")), 0);
    ASSERT_NO_FATAL_FAILURE(play(site, "--dev --seconds 120 --keys '3000 t Space 1000 click:150,470 1000 "
                                       "drag:150,470,226,470 2000 s 1000 Control+z 2000 s 1000 Escape Escape'"));
    EXPECT_NE(result.find("\"status\": 0"), std::string::npos) << result;
    EXPECT_NE(result.find("vormix: data/script.txt:4: start 0.000 \u2192 1.000 s"), std::string::npos) << result;
    EXPECT_NE(result.find("vormix: data/script.txt:4: undone: start 0.000 \u2192 1.000 s"), std::string::npos)
        << result;
    EXPECT_EQ(readFile((played / "script.txt").string()), options + "1.0" + scene);
    EXPECT_EQ(readFile((played / "script (1).txt").string()), options + "0.0" + scene);
    EXPECT_EQ(readFile((site / "data" / "script.txt").string()), options + "0.0" + scene);
}

// Whether a part of a frame holds a pixel of the given colour.
bool holdsColour(const std::vector<uint8_t>& rgb, int y0, int y1, const std::array<int, 3>& colour)
{
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 3;
            if (std::abs(rgb[i] - colour[0]) <= 2 && std::abs(rgb[i + 1] - colour[1]) <= 2 &&
                std::abs(rgb[i + 2] - colour[2]) <= 2)
                return true;
        }
    return false;
}

// T in the page, paused: the strip is drawn at the bottom of the frame as
// bars in the colours of their kinds over the show's own frame; hidden again,
// the frame is the show's; a shot (P) writes the show's frame, with the
// strip shown or not.
TEST_F(WebPlayer, TheStripComesAndGoesInThePage)
{
    ASSERT_NO_FATAL_FAILURE(playExample("--dev --seconds 120 --keys '3000 Space 500 t 1000 shot p 1000 t 1000 shot "
                                        "Period 1000 p 1000 Escape'"));
    EXPECT_NE(result.find("\"status\": 0"), std::string::npos) << result;
    std::smatch titles;
    ASSERT_TRUE(std::regex_search(result, titles, std::regex(R"re("titles": \[\s*"([^"]*)",\s*"([^"]*)")re"))) << result;
    const std::string paused = captionTime(titles[1]);
    ASSERT_FALSE(paused.empty()) << result;
    EXPECT_EQ(captionTime(titles[2]), paused);
    const std::vector<uint8_t> captured = capturedFrameAt(paused);
    ASSERT_EQ(captured.size(), static_cast<std::size_t>(kWidth) * kHeight * 3);

    // The strip takes at most the lower 40 % of the frame; above it the
    // show's frame is untouched.
    const std::vector<uint8_t> withStrip = topDown(readPngPixels((played / "shot-0.png").string()));
    ASSERT_EQ(withStrip.size(), captured.size());
    const int stripTop = kHeight - kHeight * 40 / 100;
    const double above = psnr(withStrip, captured, 0, 0, kWidth, stripTop);
    std::printf("strip shown at %s s: PSNR above it %.2f dB\n", paused.c_str(), above);
    EXPECT_GE(above, kLeastPsnr);
    EXPECT_TRUE(holdsColour(withStrip, stripTop, kHeight, {79, 120, 166})) << "no picture's bar";
    EXPECT_TRUE(holdsColour(withStrip, stripTop, kHeight, {242, 143, 43})) << "no model's bar";

    const std::vector<uint8_t> hidden = topDown(readPngPixels((played / "shot-1.png").string()));
    ASSERT_EQ(hidden.size(), captured.size());
    const double hiddenPsnr = wholePsnr(hidden, captured);
    std::printf("strip hidden again: PSNR %.2f dB\n", hiddenPsnr);
    EXPECT_GE(hiddenPsnr, kLeastPsnr);

    // The shots, named after their times: one with the strip shown, one a
    // frame later with it hidden. Both are the show's frame, the strip's part
    // of it too: what dev mode draws over the show is no part of a shot.
    std::vector<std::string> shots;
    for (const fs::directory_entry& entry : fs::directory_iterator(played)) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, std::regex(R"(shot-[0-9]+\.[0-9]{3}\.png)")))
            shots.push_back(name);
    }
    ASSERT_EQ(shots.size(), 2u) << result;
    for (const std::string& name : shots) {
        const std::vector<uint8_t> shot = topDown(readPngPixels((played / name).string()));
        const std::vector<uint8_t> reference = capturedFrameAt(name.substr(5, name.size() - 9));
        ASSERT_EQ(shot.size(), reference.size()) << name;
        const double whole = wholePsnr(shot, reference);
        const double stripPart = psnr(shot, reference, 0, stripTop, kWidth, kHeight - stripTop);
        std::printf("%s: PSNR %.2f dB, where the strip is %.2f dB\n", name.c_str(), whole, stripPart);
        EXPECT_GE(whole, kLeastPsnr) << name;
        EXPECT_GE(stripPart, kLeastPsnr) << name;
    }
}

// The example's pictures in the page's textures, every level read back from
// WebGL as they are uploaded, equal the desktop's, read back from its GL:
// the same decoder's texels and the same mipmaps. The page loads the
// pictures in name order, as the player does, and makes no other levels.
TEST_F(WebPlayer, PicturesBecomeTheDesktopsTexelsInThePage)
{
    ASSERT_NO_FATAL_FAILURE(playExample("--textures --seconds 120 --keys '3000 Escape'"));

    std::vector<std::string> pictures;
    for (const fs::directory_entry& entry : fs::directory_iterator(kExampleSite / "data"))
        if (entry.path().extension() == ".jpg")
            pictures.push_back(entry.path().filename().string());
    std::sort(pictures.begin(), pictures.end());
    ASSERT_FALSE(pictures.empty());

    openTestWindow(64, 64);
    const fs::path before = fs::current_path();
    fs::current_path(kExampleSite);
    std::size_t compared = 0;
    for (std::size_t n = 0; n < pictures.size(); ++n) {
        const TextureReading reading = readTexture(("data/" + pictures[n]).c_str());
        ASSERT_TRUE(reading.record) << pictures[n];
        const std::vector<std::vector<uint8_t>> desktop = textureLevels(reading.record->textureId);
        for (std::size_t level = 0; level < desktop.size(); ++level) {
            const std::string texels = readFile(
                (played / ("texels-" + std::to_string(n) + "-" + std::to_string(level) + ".rgba")).string());
            ASSERT_EQ(texels.size(), desktop[level].size()) << pictures[n] << " level " << level;
            EXPECT_EQ(std::memcmp(texels.data(), desktop[level].data(), texels.size()), 0)
                << pictures[n] << " level " << level;
            ++compared;
        }
    }
    fs::current_path(before);
    std::size_t made = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(played))
        made += entry.path().filename().string().rfind("texels-", 0) == 0 ? 1 : 0;
    std::printf("%zu pictures: all %zu texture levels read back equal the desktop's\n", pictures.size(), compared);
    EXPECT_GT(compared, 0u);
    EXPECT_EQ(made, compared) << "the page made texture levels that the desktop did not";
}

const std::string kShowJsonTail = "\"soundtrack\": null, \"sampleRate\": 44100, \"channels\": 2}\n";

TEST_F(WebPlayer, AFaultyShowShowsThePlayersMessageInThePage)
{
    // The export refuses a faulty show, so the page gets one by hand.
    makeSite("{\"format\": 1, \"files\": [\"data/script.txt\"], " + kShowJsonTail,
             {{"data/script.txt", "0 track 1 type 1 duration 1 object none.jpg\n"}});
    ASSERT_NO_FATAL_FAILURE(play(site, "--fixed --seconds 120"));
    EXPECT_NE(result.find("\"status\": 1"), std::string::npos) << result;
    EXPECT_NE(result.find("vormix: data/script.txt"), std::string::npos) << result;
    EXPECT_NE(result.find("\"shown\": true"), std::string::npos) << result;
}

// A hand-edited show.json may name files outside the show's folder: the page
// refuses them by name and asks the server for none of them.
TEST_F(WebPlayer, ThePageReadsNothingOutsideItsFolder)
{
    const std::vector<std::pair<std::string, bool>> listed = {
        {"../x", false}, {"data/../../x", false}, {"/x", false}, {"//host/x", false}, {"../x", true}, {"//host/x", true},
    };
    for (const auto& [name, asSoundtrack] : listed) {
        {
            const std::string quotedName = "\"" + name + "\"";
            makeSite(asSoundtrack ? "{\"format\": 1, \"files\": [\"data/script.txt\"], \"soundtrack\": " + quotedName +
                                        ", \"sampleRate\": 44100, \"channels\": 2}\n"
                                  : "{\"format\": 1, \"files\": [\"data/script.txt\", " + quotedName + "], " +
                                        kShowJsonTail,
                     {{"data/script.txt", "Default 64x48\n@sync\n1 end\n"}});
            ASSERT_NO_FATAL_FAILURE(play(site, "--fixed --seconds 60"));
            EXPECT_NE(result.find("\"status\": 1"), std::string::npos) << name << result;
            EXPECT_NE(result.find("vormix: show.json: \\\"" + name + "\\\" is not a file in the show's folder"),
                      std::string::npos)
                << name << result;
            EXPECT_NE(result.find("\"shown\": true"), std::string::npos) << name << result;
            EXPECT_EQ(result.find("/x\""), std::string::npos) << name << ": fetched\n" << result;
        }
    }
}

// A page that cannot play says so in one line naming the file and what
// failed, in place of its start button, never a blank page.
TEST_F(WebPlayer, APageThatCannotPlaySaysWhy)
{
    const std::string script = "Default 64x48\n@sync\n1 end\n";
    const std::string good = "{\"format\": 1, \"files\": [\"data/script.txt\"], " + kShowJsonTail;
    struct Case {
        const char* fault;
        std::function<void()> make;
        const char* playOptions;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no show.json", [&] { makeSite(good, {{"data/script.txt", script}}); fs::remove(site / "show.json"); },
         "", "vormix: show.json: cannot be fetched (HTTP 404)"},
        {"a cut show.json", [&] { makeSite(good.substr(0, 40), {{"data/script.txt", script}}); }, "",
         "vormix: show.json: is not a show list ("},
        {"no files", [&] { makeSite("{\"format\": 1}", {{"data/script.txt", script}}); }, "",
         "vormix: show.json: lists no \\\"files\\\""},
        {"a missing file", [&] { makeSite(good); }, "",
         "vormix: data/script.txt: cannot be fetched (HTTP 404)"},
        {"a soundtrack that does not decode",
         [&] {
             makeSite("{\"format\": 1, \"files\": [\"data/script.txt\"], \"soundtrack\": \"soundtrack.ogg\", "
                        "\"sampleRate\": 44100, \"channels\": 2}\n",
                        {{"data/script.txt", script}, {"soundtrack.ogg", "OggS but not really"}});
         },
         "", "vormix: soundtrack.ogg: cannot be decoded ("},
        {"no WebAssembly", [&] { makeSite(good, {{"data/script.txt", script}}); fs::remove(site / "vormix.wasm"); },
         "", "vormix: vormix.wasm: cannot be fetched (HTTP 404)"},
        {"a WebAssembly that does not compile",
         [&] { makeSite(good, {{"data/script.txt", script}, {"vormix.wasm", "\0asm broken"}}); }, "",
         "vormix: vormix.wasm: cannot be compiled ("},
        {"no engine script", [&] { makeSite(good, {{"data/script.txt", script}}); fs::remove(site / "vormix.js"); },
         "", "vormix: vormix.js: cannot be loaded"},
        {"no WebGL", [&] { makeSite(good, {{"data/script.txt", script}}); }, "--no-webgl",
         "vormix: the browser: has no WebGL to draw the show with"},
    };
    for (const Case& c : cases) {
        c.make();
        ASSERT_NO_FATAL_FAILURE(play(site, std::string("--fixed --seconds 60 ") + c.playOptions)) << c.fault;
        EXPECT_NE(result.find("\"status\": 1"), std::string::npos) << c.fault << result;
        EXPECT_NE(result.find(c.message), std::string::npos) << c.fault << result;
        EXPECT_NE(result.find("\"shown\": true"), std::string::npos) << c.fault << result;
    }
}

// A show of the author's own: windowed, smaller than the page, its files
// named with spaces, '#', '%', '?', quotes and letters beyond ASCII, a
// picture and a model of them drawn. Exported as an author would (an Ogg
// soundtrack), it plays in the page as captured.
TEST_F(WebPlayer, AWindowedShowWithOddFileNamesPlaysAsCaptured)
{
    const fs::path show = temp.path / "show";
    fs::create_directories(show / "data");
    const fs::path example = fs::path(VORMIX_SOURCE_DIR) / "examples" / "data";
    // Drawn ones hold no blank: the script names them.
    const std::string picture = "ringe%41?'\xc3\xa9.jpg";
    const std::string model = "t\xc3\xb6rus#\"1\"?.3ds";
    fs::copy_file(example / "rings.jpg", show / "data" / picture);
    fs::copy_file(example / "torus.3ds", show / "data" / model);
    fs::copy_file(example / "title.jpg", show / "data" / "title #1 \"x\" 100% .jpg");
    fs::copy_file(example / "soundtrack.xm", show / "data" / "soundtrack.xm");
    writeFile((show / "data" / "script.txt").string(),
              "Default 640x480 !fullscreen\n@sync\n"
              "0.0 track 1 type 1 duration 2.0 object " + picture + " center angle 0 to 90 rotate 0 0 1 blend\n"
              "0.0 track 2 type 0 duration 2.0 object " + model + " translate 0 0 -9 rotate 1 0.5 0 angle 0 to 90\n"
              "2.0 end\n");
    ASSERT_EQ(run(exportShow(show, site, "")), 0);
    ASSERT_NE(readFile((site / "show.json").string()).find(".ogg\""), std::string::npos);
    ASSERT_EQ(run(std::string(VORMIX_CAPTURE) + " --png " + quoted(temp.path / "frames") + " " + quoted(show) +
                  " >/dev/null"),
              0);
    // In a window larger than the show, which keeps its own size.
    ASSERT_NO_FATAL_FAILURE(play(site, "--fixed --frames 0,60,119 --viewport 1024x768 --keys 'shot'"));
    EXPECT_NE(result.find("\"status\": 0"), std::string::npos) << result;
    const PngPixels seen = readPngPixels((played / "shot-0.png").string());
    EXPECT_EQ(seen.width, kWidth);
    EXPECT_EQ(seen.height, kHeight);
    for (int frame : {0, 60, 119}) {
        const std::vector<uint8_t> page = pageFrame(played / ("frame-" + std::to_string(frame) + ".rgba"));
        char name[32];
        std::snprintf(name, sizeof name, "frame%06d.png", frame);
        const std::vector<uint8_t> captured = topDown(readPngPixels((temp.path / "frames" / name).string()));
        ASSERT_EQ(page.size(), static_cast<std::size_t>(kWidth) * kHeight * 3) << "frame " << frame;
        ASSERT_EQ(captured.size(), page.size()) << "frame " << frame;
        const double whole = wholePsnr(page, captured);
        std::printf("windowed frame %d: PSNR %.2f dB\n", frame, whole);
        EXPECT_GE(whole, kLeastPsnr) << "frame " << frame;
    }
}

}  // namespace
