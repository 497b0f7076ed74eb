// vormix-capture --start: a stretch of the show that is the same frames and
// the same sound as the capture from 0 has there.
#include "jpeg_writer.h"
#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kExampleShow = VORMIX_SOURCE_DIR "/examples";
constexpr size_t kFrameBytes = 640 * 480 * 3;  // the example show's 4:4:4 frames

// Captures the example show, named as the folder argument, into the Y4M
// frames on standard output and the WAV `wav` in `workFolder`.
PlayerResult captureIn(const std::string& folder, std::vector<std::string> args)
{
    PlayerOptions options;
    options.program = VORMIX_CAPTURE;
    options.args = std::move(args);
    options.timeoutMs = 600000;
    return runPlayer(folder, options);
}

PlayerResult captureExample(const ShowFolder& workFolder, std::vector<std::string> args, const std::string& wav)
{
    args.insert(args.end(), {"--wav", wav, kExampleShow});
    return captureIn(workFolder.path(), std::move(args));
}

std::vector<std::string> y4mFrames(const std::string& y4m)
{
    std::vector<std::string> frames;
    const std::string mark = "FRAME\n";
    for (size_t at = y4m.find('\n') + 1; at + mark.size() + kFrameBytes <= y4m.size(); at += mark.size() + kFrameBytes)
        frames.push_back(y4m.substr(at + mark.size(), kFrameBytes));
    return frames;
}

// The samples of a WAV file that this capture wrote: 44 bytes of header.
std::string wavSamples(const std::string& path)
{
    const std::string wav = readFile(path);
    return wav.size() < 44 ? std::string() : wav.substr(44);
}

}  // namespace

// At 5 frames a second the grid has a frame every 200 ms. The times: inside
// the first sync section (from 10 s, steps of 250 ms), a frame just after the
// batch at 18 s, inside the second sync section (from 20 s), and a start off
// the grid, which begins at the grid's next frame.
TEST(CaptureStart, FramesAndSoundAreThoseOfTheCaptureFromZero)
{
    ShowFolder work;
    const PlayerResult whole = captureExample(work, {"--fps", "5", "--duration", "21"}, "whole.wav");
    ASSERT_EQ(whole.status, 0) << whole.stdErr;
    const std::vector<std::string> wholeFrames = y4mFrames(whole.stdOut);
    ASSERT_EQ(wholeFrames.size(), 105u);
    const std::string wholeSound = wavSamples(work.path() + "/whole.wav");
    ASSERT_FALSE(wholeSound.empty());
    const size_t bytesPerVideoFrame = wholeSound.size() / wholeFrames.size();

    struct Start {
        const char* seconds;
        size_t firstFrame;  // of the capture from 0
    };
    for (const Start start : {Start{"10.6", 53}, Start{"18.2", 91}, Start{"20.4", 102}, Start{"10.65", 54}}) {
        const PlayerResult part = captureExample(work, {"--fps", "5", "--start", start.seconds, "--duration", "0.4"},
                                                 "part.wav");
        ASSERT_EQ(part.status, 0) << start.seconds << part.stdErr;
        const std::vector<std::string> frames = y4mFrames(part.stdOut);
        ASSERT_EQ(frames.size(), 2u) << start.seconds;
        for (size_t k = 0; k < frames.size(); ++k)
            EXPECT_TRUE(frames[k] == wholeFrames[start.firstFrame + k])
                << "--start " << start.seconds << ": frame " << k << " differs from frame "
                << start.firstFrame + k << " of the capture from 0";
        const std::string sound = wavSamples(work.path() + "/part.wav");
        EXPECT_EQ(sound.size(), 2 * bytesPerVideoFrame) << start.seconds;
        EXPECT_TRUE(sound == wholeSound.substr(start.firstFrame * bytesPerVideoFrame, sound.size()))
            << "--start " << start.seconds << ": the soundtrack is not the capture's from there";
    }
}

// A layer whose picture is missing draws its quad (made large by its scale)
// with the texture bound last: red, bound by the layer before it until 1 s,
// then green, bound from 1.5 to 1.8 s. A capture that starts, or a process
// of one whose stretch starts, where a texture of earlier frames is still
// bound shows it as the capture from 0 does.
TEST(CaptureStart, ATextureThatEarlierFramesLeftBoundIsBoundThere)
{
    ShowFolder show;
    for (const auto& [name, rgb] : {std::pair<std::string, std::vector<uint8_t>>{"red.jpg", {255, 0, 0}},
                                    {"green.jpg", {0, 255, 0}}}) {
        JpegPicture picture;
        picture.paint = solid(rgb);
        show.write(name, jpegBytes(picture));
    }
    show.script("Default !fullscreen !sound\n@sync\n"
                "0 track 2 type 1 duration 1.0 object red.jpg center scale 8 8 1 blendFunc 1 0\n"
                "1.0 track 1 type 1 duration 3.0 object missing.jpg scale 300 300 1 blendFunc 1 0\n"
                "1.5 track 2 type 1 duration 0.3 object green.jpg center blendFunc 1 0\n"
                "4.0 end\n");
    const PlayerResult whole = captureIn(show.path(), {"--fps", "10", "--jobs", "1"});
    ASSERT_EQ(whole.status, 0) << whole.stdErr;
    const std::vector<std::string> wholeFrames = y4mFrames(whole.stdOut);
    ASSERT_EQ(wholeFrames.size(), 40u);
    ASSERT_NE(wholeFrames[12], wholeFrames[25]) << "the missing picture's quad shows no texture";

    for (const char* jobs : {"2", "3"}) {
        const PlayerResult many = captureIn(show.path(), {"--fps", "10", "--jobs", jobs});
        ASSERT_EQ(many.status, 0) << many.stdErr;
        EXPECT_TRUE(many.stdOut == whole.stdOut) << jobs << " jobs: the Y4M stream differs";
    }
    for (const int first : {12, 20, 25}) {
        const std::string start = std::to_string(first / 10) + "." + std::to_string(first % 10);
        const PlayerResult part = captureIn(show.path(), {"--fps", "10", "--jobs", "1", "--start", start,
                                                          "--duration", "0.1"});
        ASSERT_EQ(part.status, 0) << part.stdErr;
        const std::vector<std::string> frames = y4mFrames(part.stdOut);
        ASSERT_EQ(frames.size(), 1u) << start;
        EXPECT_TRUE(frames[0] == wholeFrames[static_cast<size_t>(first)]) << "--start " << start;
    }
}
