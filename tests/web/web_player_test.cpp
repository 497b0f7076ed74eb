// The exported example show played in headless Chromium on the page's fixed
// clock, its frames compared with vormix-capture's and its soundtrack with
// the capture's WAV; played in real time with its Ogg soundtrack, the show
// clock held against the playback position, and in dev mode through its
// keys; its textures read back in the page and on the desktop; and a show
// with a fault, whose message the page shows.
#include "assets/texturetable.h"

#include "gl_window.h"
#include "png_pixels.h"
#include "show_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// vormix-capture's first frame of the example show from `start` seconds
// (as the caption writes it), top row first.
std::vector<uint8_t> capturedFrameFrom(const fs::path& folder, const std::string& start)
{
    const fs::path pngs = folder / ("capture-" + start);
    const std::string command = std::string(VORMIX_CAPTURE) + " --start " + start + " --duration 0.02 --png " +
                                quoted(pngs) + " " + quoted(fs::path(VORMIX_SOURCE_DIR) / "examples") + " >/dev/null";
    if (run(command) != 0)
        return {};
    return topDown(readPngPixels((pngs / "frame000000.png").string()));
}

std::vector<uint8_t> capturedFrame(const fs::path& folder, int frame)
{
    char start[32];
    std::snprintf(start, sizeof start, "%.3f", (frame * 1000 / 60) / 1000.0);
    return capturedFrameFrom(folder, start);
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

// A show played in the page, in folders of the test's own: the exported site
// and what the page gave back.
class WebPlayer : public ::testing::Test {
protected:
    const TempFolder temp;
    const fs::path site = temp.path / "site";
    const fs::path played = temp.path / "played";
    std::string result;  // the page's result.json

    // Exports the example show with `exportOptions`, then plays it.
    void playExample(const std::string& exportOptions, const std::string& playOptions)
    {
        ASSERT_EQ(run(exportShow(fs::path(VORMIX_SOURCE_DIR) / "examples", site, exportOptions)), 0);
        play(playOptions);
    }

    void play(const std::string& options)
    {
        ASSERT_EQ(run(playCommand(site, played, options)), 0);
        result = readFile((played / "result.json").string());
    }
};

TEST_F(WebPlayer, ExampleShowMatchesTheCaptureFrameByFrameAndSampleBySample)
{
    std::string frames;
    for (int frame : kFrames)
        frames += (frames.empty() ? "" : ",") + std::to_string(frame);
    ASSERT_NO_FATAL_FAILURE(playExample("--lossless", "--fixed --soundtrack --frames " + frames));
    EXPECT_NE(result.find("\"status\": 0"), std::string::npos) << result;

    std::map<int, std::vector<uint8_t>> captured;
    for (int frame : kFrames) {
        const std::vector<uint8_t> page = pageFrame(played / ("frame-" + std::to_string(frame) + ".rgba"));
        captured[frame] = capturedFrame(temp.path, frame);
        ASSERT_EQ(page.size(), static_cast<std::size_t>(kWidth) * kHeight * 3) << "frame " << frame;
        ASSERT_EQ(captured[frame].size(), page.size()) << "frame " << frame;
        const double whole = psnr(page, captured[frame], 0, 0, kWidth, kHeight);
        std::printf("frame %4d (%6.3f s): PSNR %.2f dB\n", frame, frame / 60.0, whole);
        RecordProperty("psnr_frame_" + std::to_string(frame), std::to_string(whole));
        EXPECT_GE(whole, kLeastPsnr) << "frame " << frame;
        for (const Crop& crop : kCrops)
            if (crop.frame == frame) {
                const double part = psnr(page, captured[frame], crop.x, crop.y, crop.width, crop.height);
                std::printf("  %s: PSNR %.2f dB\n", crop.feature, part);
                RecordProperty(std::string("psnr_") + crop.feature, std::to_string(part));
            }
    }

    // The whole show's soundtrack, at the export's 60 frames a second: the
    // music is rendered a frame at a time.
    const fs::path wavPath = temp.path / "whole.wav";
    ASSERT_EQ(run(std::string(VORMIX_CAPTURE) + " --wav " + quoted(wavPath) + " " +
                  quoted(fs::path(VORMIX_SOURCE_DIR) / "examples") + " >/dev/null"),
              0);
    const std::vector<int16_t> wav = wavSamples(wavPath);
    const std::vector<int16_t> page = pageSamples(played / "soundtrack.f32");
    ASSERT_FALSE(wav.empty());
    EXPECT_EQ(page.size(), wav.size());
    EXPECT_TRUE(page == wav) << "the page's soundtrack differs from the capture's";
}

// The show clock and the playback position at each frame, in ms, from the
// frames drawn once the soundtrack is heard: before that, the show waits at
// its start.
std::vector<std::pair<double, double>> heardClockReadings(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::pair<double, double>> readings;
    for (double clock, position; in >> clock >> position;)
        if (position >= 0)
            readings.emplace_back(clock, position);
    return readings;
}

TEST_F(WebPlayer, WithAnOggSoundtrackTheShowClockKeepsToThePlaybackPosition)
{
    ASSERT_NO_FATAL_FAILURE(playExample("", "--seconds 300"));
    ASSERT_NE(readFile((site / "show.json").string()).find(".ogg\""), std::string::npos);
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
    ASSERT_NO_FATAL_FAILURE(playExample("", "--dev --seconds 120 --keys '3000 shot Space 500 Shift+ArrowRight 1000 "
                                            "Period 1000 shot i p 1000 Escape'"));
    EXPECT_NE(result.find("\"status\": 0"), std::string::npos) << result;
    EXPECT_NE(result.find("scenes alive, in drawing order"), std::string::npos) << result;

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
    const std::vector<uint8_t> captured = capturedFrameFrom(temp.path, caption[1]);
    ASSERT_EQ(page.size(), static_cast<std::size_t>(kWidth) * kHeight * 3);
    ASSERT_EQ(captured.size(), page.size());
    const double whole = psnr(page, captured, 0, 0, kWidth, kHeight);
    std::printf("paused in dev mode at %.3f s: PSNR %.2f dB\n", shown, whole);
    EXPECT_GE(whole, kLeastPsnr);

    // The shot comes as a download named after the time.
    const std::vector<uint8_t> shot = topDown(readPngPixels((played / ("shot-" + caption[1].str() + ".png")).string()));
    ASSERT_EQ(shot.size(), captured.size()) << result;
    const double shotPsnr = psnr(shot, captured, 0, 0, kWidth, kHeight);
    std::printf("its shot: PSNR %.2f dB\n", shotPsnr);
    EXPECT_GE(shotPsnr, kLeastPsnr);
}

// The example's pictures in the page's textures, every level read back from
// WebGL as they are uploaded, equal the desktop's, read back from its GL:
// the same decoder's texels and the same mipmaps. The page loads the
// pictures in name order, as the player does.
TEST_F(WebPlayer, PicturesBecomeTheDesktopsTexelsInThePage)
{
    ASSERT_NO_FATAL_FAILURE(playExample("", "--textures --seconds 120 --keys '3000 Escape'"));

    std::vector<std::string> pictures;
    for (const fs::directory_entry& entry : fs::directory_iterator(site / "data"))
        if (entry.path().extension() == ".jpg")
            pictures.push_back(entry.path().filename().string());
    std::sort(pictures.begin(), pictures.end());
    ASSERT_FALSE(pictures.empty());

    openTestWindow(64, 64);
    const fs::path before = fs::current_path();
    fs::current_path(site);
    int compared = 0;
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
    std::printf("%zu pictures: all %d texture levels read back equal the desktop's\n", pictures.size(), compared);
}

TEST_F(WebPlayer, AFaultyShowShowsThePlayersMessageInThePage)
{
    // The export refuses a faulty show, so the page gets one by hand.
    fs::create_directories(site / "data");
    for (const fs::directory_entry& entry : fs::directory_iterator(VORMIX_WEB_ENGINE))
        fs::copy_file(entry.path(), site / entry.path().filename());
    writeFile((site / "data" / "script.txt").string(), "0 track 1 type 1 duration 1 object none.jpg\n");
    writeFile((site / "show.json").string(),
              "{\"format\": 1, \"files\": [\"data/script.txt\"], \"soundtrack\": null, \"sampleRate\": 44100, "
              "\"channels\": 2}\n");
    ASSERT_NO_FATAL_FAILURE(play("--fixed --seconds 120"));
    EXPECT_NE(result.find("\"status\": 1"), std::string::npos) << result;
    EXPECT_NE(result.find("vormix: data/script.txt"), std::string::npos) << result;
    EXPECT_NE(result.find("\"shown\": true"), std::string::npos) << result;
}

}  // namespace
