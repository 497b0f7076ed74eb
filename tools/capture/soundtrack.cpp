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

void writeSoundtrack(const std::string& wavPath, int showMs)
{
    const std::optional<std::string> music = musicOfShow();
    if (!einit.soundEnabled || !music) {
        std::fprintf(stderr, "vormix-capture: the show has no music; no soundtrack written\n");
        return;
    }
    OpenedMusic opened = openMusic(*music);
    if (!opened.decoder) {
        std::fprintf(stderr, "vormix-capture: %s: %s; no soundtrack written\n", music->c_str(),
                     opened.error.c_str());
        return;
    }
    const MusicFormat format = opened.decoder->format();
    const uint64_t frames = static_cast<uint64_t>(std::max(showMs, 0)) * format.rate / 1000;
    MusicDecoder& decoder = *opened.decoder;
    writeWav(wavPath, format.rate, format.channels,
             [&decoder](int16_t* out, size_t count) { return decoder.read(out, count); }, frames);
}
