#include "check/music_checks.h"

#include "assets/dir.h"
#include "audio/musicdecode.h"
#include "base/showpaths.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// What the music library must give of a file before it counts as playable.
constexpr std::size_t kProbeFrames = 4096;

// Why the music library cannot play the file, or nothing when it can.
std::string unplayable(const std::string& name)
{
    OpenedMusic music = openMusic(dataPath(name));
    if (!music.decoder)
        return music.error;
    const MusicFormat format = music.decoder->format();
    std::vector<int16_t> samples(kProbeFrames * static_cast<std::size_t>(std::max(format.channels, 1)));
    if (music.decoder->read(samples.data(), kProbeFrames) == 0)
        return "it holds no sound the decoder can read";
    return "";
}

// The player hands every music file to the music library in name order, and
// each replaces the one before: the last one plays.
void checkMusicFiles(const std::vector<std::string>& names, Report& report)
{
    if (names.empty())
        return;
    const std::string& playing = names.back();
    if (names.size() > 1) {
        std::vector<std::string> others(names.begin(), names.end() - 1);
        report.assetNote(playing, "is the music that plays: of several music files the player plays the one whose "
                                  "name sorts last, not " + quotedList(others));
    }
    for (const std::string& name : names) {
        const std::string reason = unplayable(name);
        if (reason.empty())
            continue;
        if (name == playing)
            report.assetError(name, "cannot be played: " + reason + "; the show runs without music");
        else
            report.assetWarning(name, "cannot be played: " + reason + " (it would not play anyway)");
    }
}

}  // namespace

void checkMusic(const DataFolder& data, Report& report)
{
    std::vector<std::string> names;
    for (const std::string& name : data.names())
        if (data.loads(name, AssetKind::Music))
            names.push_back(name);
    checkMusicFiles(names, report);
}

std::optional<int32_t> showMusicLength()
{
    const std::optional<std::string> path = showMusicPath();
    if (!path)
        return std::nullopt;
    const OpenedMusic music = openMusic(*path);
    if (!music.decoder)
        return std::nullopt;
    const std::optional<uint64_t> frames = music.decoder->length();
    const int rate = music.decoder->format().rate;
    if (!frames || rate <= 0)
        return std::nullopt;
    return static_cast<int32_t>(std::min<uint64_t>(*frames * 1000 / static_cast<uint64_t>(rate), INT32_MAX));
}
