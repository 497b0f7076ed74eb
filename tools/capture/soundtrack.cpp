#include "soundtrack.h"

#include "wav_writer.h"

#include "assets/dir.h"
#include "runtime/init.h"

#include <musicdecode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

// What a show without music gets: CD quality, as most music has.
constexpr int kSilenceRate = 44100;
constexpr int kSilenceChannels = 2;

// The player hands every music file to the music library in name order and
// the last one wins, so the last in byte order is the one that plays.
std::optional<std::string> musicOfShow()
{
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("data", error)) {
        const std::string path = "data/" + entry.path().filename().string();
        if (assetKindOf(path) == AssetKind::Music)
            paths.push_back(path);
    }
    if (paths.empty())
        return std::nullopt;
    return *std::max_element(paths.begin(), paths.end());
}

}  // namespace

void writeSoundtrack(const std::string& wavPath, int videoFrames, int fps)
{
    const auto framesAt = [&](int rate) { return static_cast<uint64_t>(std::max(videoFrames, 0)) * rate / fps; };
    const auto silence = [&](const std::string& why) {
        std::fprintf(stderr, "vormix-capture: %s; the soundtrack is silence\n", why.c_str());
        writeWav(wavPath, kSilenceRate, kSilenceChannels, [](int16_t*, size_t) { return size_t{0}; },
                 framesAt(kSilenceRate));
    };
    const std::optional<std::string> music = musicOfShow();
    if (!music)
        return silence("the show has no music");
    if (!einit.soundEnabled)
        return silence("the script switches sound off");
    OpenedMusic opened = openMusic(*music);
    if (!opened.decoder)
        return silence(*music + ": " + opened.error);
    const MusicFormat format = opened.decoder->format();
    MusicDecoder& decoder = *opened.decoder;
    writeWav(wavPath, format.rate, format.channels,
             [&decoder](int16_t* out, size_t count) { return decoder.read(out, count); }, framesAt(format.rate));
}
