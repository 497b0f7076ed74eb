/*
 * Writes show.json and finds the show's files again in one written earlier. manifestJson builds
 * the text; listedShowFiles goes the other way, with listedPaths searching for two keys instead of
 * parsing the whole JSON, and isShowFile dropping paths that an export would not have written.
 * Writer and reader must change together: readString undoes just the escapes that jsonString
 * makes. jsonString copies bytes from 0x80 up as they are, so its result is UTF-8 only if the text
 * was, which isUtf8 can tell.
 */
#include "show_manifest.h"

#include "base/showpaths.h"
#include "base/showtime.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Reads the string that starts at `at` (its opening quote) and moves `at`
// past it; nothing when there is none. Only the escapes manifestJson writes
// are needed to find our own names again.
std::optional<std::string> readString(const std::string& json, size_t& at)
{
    if (at >= json.size() || json[at] != '"')
        return std::nullopt;
    std::string text;
    for (++at; at < json.size(); ++at) {
        const char c = json[at];
        if (c == '"') {
            ++at;
            return text;
        }
        if (c != '\\') {
            text += c;
        } else if (at + 1 < json.size() && json[at + 1] == 'u') {
            // `at` is on the backslash, so the digits start two further on. With the backslash at
            // 10 they are 12 to 15; adding 5 leaves `at` on the last one, and the loop steps past
            // it.
            const std::string digits = json.substr(at + 2, 4);
            char* end = nullptr;
            const long code = std::strtol(digits.c_str(), &end, 16);
            // Near the end of the text substr gives fewer than four characters, and strtol stops
            // at the first that is no hex digit; either makes the string unreadable.
            if (digits.size() != 4 || *end != '\0')
                return std::nullopt;
            text += static_cast<char>(code & 0xff);
            at += 5;
        } else if (at + 1 < json.size()) {
            text += json[++at];
        }
    }
    // The text ended before a closing quote.
    return std::nullopt;
}

void skipSpace(const std::string& json, size_t& at)
{
    while (at < json.size() && (json[at] == ' ' || json[at] == '\n' || json[at] == '\t' || json[at] == '\r'))
        ++at;
}

// The strings of the array after "files" and the string after "soundtrack".
std::vector<std::string> listedPaths(const std::string& json)
{
    std::vector<std::string> paths;
    size_t at = json.find("\"files\"");
    if (at != std::string::npos && (at = json.find('[', at)) != std::string::npos) {
        ++at;
        skipSpace(json, at);
        // Ends at the closing bracket or at anything else that does not start a string, so a
        // damaged list yields the paths before the damage.
        while (const std::optional<std::string> path = readString(json, at)) {
            paths.push_back(*path);
            skipSpace(json, at);
            if (at < json.size() && json[at] == ',')
                ++at;
            skipSpace(json, at);
        }
    }
    at = json.find("\"soundtrack\"");
    if (at != std::string::npos && (at = json.find(':', at)) != std::string::npos) {
        ++at;
        skipSpace(json, at);
        // Without music the value is null, which has no opening quote, so nothing is added.
        if (const std::optional<std::string> path = readString(json, at))
            paths.push_back(*path);
    }
    return paths;
}

bool isShowFile(const std::string& path)
{
    // Both names count whichever is being written now, so that an export with --lossless can clear
    // away the Ogg file of an earlier one.
    if (path == "soundtrack.ogg" || path == "soundtrack.flac")
        return true;
    const std::string prefix = std::string(kDataFolder) + "/";
    if (path.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string name = path.substr(prefix.size());
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

std::string manifestJson(const Manifest& manifest)
{
    std::string files;
    for (const std::string& file : manifest.files)
        files += (files.empty() ? "" : ", ") + jsonString(file);
    return "{\"format\": 1, \"name\": " + jsonString(manifest.name) + ", \"files\": [" + files + "], \"soundtrack\": " +
           (manifest.soundtrack ? jsonString(*manifest.soundtrack) : "null") +
           ", \"sampleRate\": " + std::to_string(manifest.sampleRate) +
           ", \"channels\": " + std::to_string(manifest.channels) + ", \"frames\": " +
           std::to_string(manifest.frames) + ", \"seconds\": " + secondsText(manifest.endMs) + "}\n";
}

bool isUtf8(const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        // Past the end this gives 0, which is below any continuation byte, so a sequence cut short
        // fails the range test without a length check.
        const auto byte = [&text](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
        const unsigned lead = byte(at);
        const int more = lead < 0x80 ? 0 : lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                                       : lead >= 0xF0 && lead <= 0xF4 ? 3 : -1;
        if (more < 0)
            return false;
        // The second byte's range also refuses overlong forms, surrogates
        // and code points past U+10FFFF.
        const unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        // The bytes E2 82 AC pass with `more` at 2; ED A0 80, a surrogate, fails because A0 is
        // above 9F.
        for (int i = 1; i <= more; ++i) {
            const unsigned next = byte(at + i);
            if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
                return false;
        }
        at += more + 1;
    }
    return true;
}

std::vector<std::string> listedShowFiles(const std::string& json)
{
    std::vector<std::string> files;
    for (const std::string& path : listedPaths(json))
        if (isShowFile(path))
            files.push_back(path);
    return files;
}
