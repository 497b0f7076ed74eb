// The README's capture command, exactly as it is written there, run once in a
// fresh copy of the example show.
#include "probe.h"

#include "player_run.h"
#include "show_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kProgram = "vormix-capture";
constexpr double kShowSeconds = 36.0;  // the example show's "end"

// The words of the README's first command line that runs the capture into a
// video file.
std::vector<std::string> readmeCaptureCommand()
{
    std::istringstream lines(readFile(std::string(VORMIX_SOURCE_DIR) + "/README.md"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> command;
        for (std::string word; words >> word;)
            command.push_back(word);
        if (!command.empty() && command[0] == kProgram && line.find("--output") != std::string::npos)
            return command;
    }
    return {};
}

}  // namespace

TEST(ReadmeCapture, CommandMakesAPlayableVideoWithSoundOnAFirstRun)
{
    const std::vector<std::string> command = readmeCaptureCommand();
    ASSERT_FALSE(command.empty()) << "the README shows no capture command";
    ShowFolder show;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VORMIX_SOURCE_DIR) + "/examples/data"))
        show.copyIn(entry.path().string(), entry.path().filename().string());

    PlayerOptions options;
    options.program = VORMIX_CAPTURE;
    options.args.assign(command.begin() + 1, command.end());
    options.timeoutMs = 800000;
    const PlayerResult result = runPlayer(show.path(), options);
    ASSERT_TRUE(result.exited) << result.stdErr;
    ASSERT_EQ(result.status, 0) << result.stdErr;

    const std::string video = show.path() + "/" + command.back();
    const Durations durations = streamDurations(video);
    EXPECT_EQ(durations.pixelFormat, "yuv420p");
    EXPECT_NEAR(durations.video, kShowSeconds, 0.05);
    EXPECT_NEAR(durations.audio, kShowSeconds, 0.1);
}
