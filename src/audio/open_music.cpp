// Choosing a decoder for a music file: by its first bytes, else by its name.
#include "audio/decoders.h"

#include "base/regularfile.h"

#include <unistd.h>

#include <cstring>

namespace {

enum class Kind { Unknown, Mp3, OggVorbis, Module };

// Long enough for the longest signature below ("Extended Module: ").
constexpr size_t kSniffBytes = 17;

bool startsWith(const std::string& bytes, const char* prefix)
{
    return bytes.compare(0, std::strlen(prefix), prefix) == 0;
}

bool isMpegFrameSync(const std::string& bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
}

Kind kindByContent(const std::string& head)
{
    if (startsWith(head, "OggS"))
        return Kind::OggVorbis;
    if (startsWith(head, "Extended Module: ") || startsWith(head, "IMPM"))
        return Kind::Module;
    if (startsWith(head, "ID3") || isMpegFrameSync(head))
        return Kind::Mp3;
    return Kind::Unknown;
}

bool endsWith(const std::string& name, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    return name.size() >= length && name.compare(name.size() - length, length, suffix) == 0;
}

// The same endings the data scan hands over, in either letter case.
Kind kindByName(const std::string& path)
{
    if (endsWith(path, "mp3") || endsWith(path, "MP3"))
        return Kind::Mp3;
    if (endsWith(path, "ogg") || endsWith(path, "OGG"))
        return Kind::OggVorbis;
    if (endsWith(path, ".xm") || endsWith(path, ".XM") || endsWith(path, ".it") || endsWith(path, ".IT"))
        return Kind::Module;
    return Kind::Unknown;
}

}  // namespace

OpenedMusic openMusic(const std::string& path)
{
    std::string why;
    File file = openRegularFile(path.c_str(), why);
    if (!file)
        return {nullptr, "cannot be opened: " + why, true};
    // Read in place, so that the decoder still finds the file at its start.
    std::string head(kSniffBytes, '\0');
    const ssize_t got = ::pread(::fileno(file.get()), head.data(), head.size(), 0);
    head.resize(got > 0 ? static_cast<size_t>(got) : 0);

    Kind kind = kindByContent(head);
    if (kind == Kind::Unknown)
        kind = kindByName(path);
    switch (kind) {
    case Kind::Mp3:
        return openMp3(std::move(file));
    case Kind::OggVorbis:
        return openOggVorbis(std::move(file));
    case Kind::Module:
        return openModule(std::move(file));
    case Kind::Unknown:
        break;
    }
    return {nullptr, "not a music file this player knows"};
}
