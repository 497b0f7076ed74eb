#include "probe.h"

#include "player_run.h"

#include <filesystem>
#include <map>
#include <sstream>

namespace {

// What ffprobe says of a file: a line for every stream, its fields as
// "key=value" separated by "|". Run without a shell, so any file
// name is safe, and in the file's own folder, a test's private one, since
// the run's output is collected there and tests run side by side.
std::string probe(const std::string& path)
{
    PlayerOptions options;
    options.program = "/usr/bin/ffprobe";
    options.args = {"-v", "error", "-show_entries", "stream=codec_type,codec_name,pix_fmt,duration",
                    "-of", "compact=p=0", path};
    return runPlayer(std::filesystem::path(path).parent_path().string(), options).stdOut;
}

}  // namespace

Durations streamDurations(const std::string& path)
{
    Durations durations;
    std::istringstream lines(probe(path));
    for (std::string line; std::getline(lines, line);) {
        std::map<std::string, std::string> fields;
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, '|');)
            fields[part.substr(0, part.find('='))] = part.substr(part.find('=') + 1);
        const bool video = fields["codec_type"] == "video";
        (video ? durations.videoCodec : durations.audioCodec) = fields["codec_name"];
        if (video)
            durations.pixelFormat = fields["pix_fmt"];
        if (fields["duration"] != "N/A" && !fields["duration"].empty())
            (video ? durations.video : durations.audio) = std::stod(fields["duration"]);
    }
    return durations;
}
