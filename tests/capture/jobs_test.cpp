// vormix-capture --jobs, --part and --join: a capture rendered as stretches
// in several processes, here or on other machines, is the capture of one.
#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kExampleShow = VORMIX_SOURCE_DIR "/examples";
// Long enough for stretches that begin inside the sync sections.
const std::vector<std::string> kStretch = {"--fps", "10", "--duration", "12"};

PlayerResult run(const std::string& folder, const std::string& program, std::vector<std::string> args)
{
    PlayerOptions options;
    options.program = program;
    options.args = std::move(args);
    options.timeoutMs = 600000;
    return runPlayer(folder, options);
}

PlayerResult capture(const ShowFolder& work, std::vector<std::string> args)
{
    return run(work.path(), VORMIX_CAPTURE, std::move(args));
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// What a player sees of a video: the decoded frames and samples, by checksum.
std::string decoded(const ShowFolder& work, const std::string& video)
{
    const PlayerResult md5 = run(work.path(), "/usr/bin/ffmpeg",
                                 {"-hide_banner", "-loglevel", "error", "-i", video, "-f", "framemd5", "-"});
    EXPECT_EQ(md5.status, 0) << md5.stdErr;
    return md5.stdOut;
}

// Every file of a folder with its bytes, by name.
std::vector<std::pair<std::string, std::string>> filesOf(const std::string& folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.emplace_back(entry.path().filename().string(), readFile(entry.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// The stretches meet inside sync sections and between batches; each output
// is compared with the same capture made in one process.
TEST(CaptureJobs, EveryOutputOfSeveralProcessesIsThatOfOne)
{
    ShowFolder work;
    const PlayerResult one = capture(work, with(kStretch, {"--jobs", "1", "--wav", "one.wav", kExampleShow}));
    ASSERT_EQ(one.status, 0) << one.stdErr;
    for (const char* jobs : {"2", "5"}) {
        const PlayerResult many = capture(work, with(kStretch, {"--jobs", jobs, "--wav", "many.wav", kExampleShow}));
        ASSERT_EQ(many.status, 0) << many.stdErr;
        EXPECT_TRUE(many.stdOut == one.stdOut) << jobs << " jobs: the Y4M stream differs";
        EXPECT_TRUE(readFile(work.path() + "/many.wav") == readFile(work.path() + "/one.wav")) << jobs;
    }

    ASSERT_EQ(capture(work, with(kStretch, {"--jobs", "1", "--png", "one", kExampleShow})).status, 0);
    const PlayerResult png = capture(work, with(kStretch, {"--jobs", "3", "--png", "many", kExampleShow}));
    ASSERT_EQ(png.status, 0) << png.stdErr;
    EXPECT_TRUE(filesOf(work.path() + "/many") == filesOf(work.path() + "/one")) << "the PNG frames differ";

    ASSERT_EQ(capture(work, with(kStretch, {"--jobs", "1", "--output", "one.mp4", kExampleShow})).status, 0);
    const PlayerResult mp4 = capture(work, with(kStretch, {"--jobs", "3", "--output", "many.mp4", kExampleShow}));
    ASSERT_EQ(mp4.status, 0) << mp4.stdErr;
    EXPECT_EQ(decoded(work, "many.mp4"), decoded(work, "one.mp4"));
    EXPECT_FALSE(decoded(work, "one.mp4").empty());
}

// A show whose "end" comes before the duration: the stretches after it hold
// nothing, and the soundtrack still lasts the duration, as in one process.
TEST(CaptureJobs, StretchesAfterTheShowsEndHoldNothing)
{
    ShowFolder show;
    show.script("Default !fullscreen !sound\n@sync\n0.1 track 1 type 1 duration 2.0 object 1 move 10 10\n0.5 end\n");
    const std::vector<std::string> args = {"--fps", "10", "--duration", "2"};
    const PlayerResult one = capture(show, with(args, {"--jobs", "1", "--wav", "one.wav"}));
    const PlayerResult many = capture(show, with(args, {"--jobs", "4", "--wav", "many.wav"}));
    ASSERT_EQ(one.status, 0) << one.stdErr;
    ASSERT_EQ(many.status, 0) << many.stdErr;
    EXPECT_TRUE(many.stdOut == one.stdOut);
    EXPECT_TRUE(readFile(show.path() + "/many.wav") == readFile(show.path() + "/one.wav"));
}

// The parts rendered by GNU parallel, as a farm would, joined in any order.
TEST(CaptureJobs, PartsThatParallelRendersJoinIntoTheWholeCapture)
{
    ShowFolder work;
    const PlayerResult one = capture(work, with(kStretch, {"--jobs", "1", "--wav", "one.wav", kExampleShow}));
    ASSERT_EQ(one.status, 0) << one.stdErr;
    std::string command = std::string(VORMIX_CAPTURE) + " --part {}/3";
    for (const std::string& arg : kStretch)
        command += " " + arg;
    command += " " + kExampleShow + " > part{}";
    const PlayerResult farm = run(work.path(), "/usr/bin/parallel", {"--halt", "now,fail=1", command, ":::", "1", "2", "3"});
    ASSERT_EQ(farm.status, 0) << farm.stdErr;
    const PlayerResult joined = capture(work, {"--join", "part3", "part1", "part2", "--wav", "joined.wav"});
    ASSERT_EQ(joined.status, 0) << joined.stdErr;
    EXPECT_TRUE(joined.stdOut == one.stdOut) << "the joined Y4M stream differs";
    EXPECT_TRUE(readFile(work.path() + "/joined.wav") == readFile(work.path() + "/one.wav"));

    // Parts that are not one capture are refused, the part named, and
    // nothing is written.
    const std::string part2 = readFile(work.path() + "/part2");
    std::ofstream(work.path() + "/cut", std::ios::binary) << part2.substr(0, part2.size() - 1000);
    const PlayerResult other = capture(work, {"--part", "2/3", "--fps", "5", "--duration", "12", kExampleShow});
    ASSERT_EQ(other.status, 0) << other.stdErr;
    std::ofstream(work.path() + "/other", std::ios::binary) << other.stdOut;
    struct Refusal {
        std::vector<std::string> parts;
        std::string says;
    };
    const Refusal refusals[] = {
        {{"part1", "part3"}, "part 2/3 is missing"},
        {{"part1", "part2", "part2", "part3"}, "part2: part 2/3 is given twice"},
        {{"part1", "cut", "part3"}, "cut: is cut short"},
        {{"part1", "other", "part3"}, "part 2/3 differs in its count or frame rate"},
        {{"part1", "part2", "data"}, "data: "},
    };
    for (const Refusal& refusal : refusals) {
        const PlayerResult refused = capture(work, with({"--join", "--wav", "refused.wav"}, refusal.parts));
        EXPECT_EQ(refused.status, 2) << refusal.says;
        EXPECT_NE(refused.stdErr.find(refusal.says), std::string::npos) << refused.stdErr;
        EXPECT_TRUE(refused.stdOut.empty()) << refusal.says;
    }
}
