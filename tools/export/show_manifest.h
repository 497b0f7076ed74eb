// show.json, the export's table of contents, which the web page reads first:
// the show's name, its files, the soundtrack and the show's length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr const char* kManifestName = "show.json";

struct Manifest {
    std::string name;                       // the show's folder's, for the page's title
    std::vector<std::string> files;         // relative to the export, forward slashes
    std::optional<std::string> soundtrack;  // likewise; none without music
    int sampleRate = 0;
    int channels = 0;
    int64_t frames = 0;  // of the show at 60 frames a second
    int32_t endMs = 0;   // where the show ends
};

std::string manifestJson(const Manifest& manifest);

// Whether `text` is well-formed UTF-8, as JSON must be: a file name that is
// not cannot be listed in show.json.
bool isUtf8(const std::string& text);

// The show's files that an earlier export's show.json lists: those under
// data/ and its soundtrack. Paths it could not have written itself (outside
// the export, in a subfolder of data/) are left out, so that a hand-edited
// file cannot make the export delete anything else.
std::vector<std::string> listedShowFiles(const std::string& json);
