// Choosing a decoder for a music file: by its first bytes, else by its name.
#include "decoders.h"

#include <cstring>
#include <fstream>

namespace {

// Matches the file's first bytes against known signatures and turns to the path's ending when none
// fits, so a misnamed file still gets the decoder its content calls for. The chosen opener
// receives the path, not the stream read here. An unreadable or unknown file comes back with a
// null decoder and a message.
enum class Kind { Unknown, Mp3, OggVorbis, Module };

// Long enough for the longest signature below ("Extended Module: ").
constexpr size_t kSniffBytes = 17;

// A head shorter than the prefix compares unequal, because compare clamps the count to the bytes
// present.
bool startsWith(const std::string& bytes, const char* prefix)
{
    return bytes.compare(0, std::strlen(prefix), prefix) == 0;
}

bool isMpegFrameSync(const std::string& bytes)
{
    // Eleven set bits mark a frame: FF FB passes, FF D8 does not (D8 & E0 is C0). Without the
    // casts a signed char would hold -1, never 0xFF.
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
    // The size test comes first, as the subtraction would wrap for a shorter name.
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
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {nullptr, "cannot open the file"};
    std::string head(kSniffBytes, '\0');
    file.read(head.data(), head.size());
    // A short file leaves zero padding behind the bytes read; an empty one gives an empty head and
    // is judged by name.
    head.resize(static_cast<size_t>(file.gcount()));

    Kind kind = kindByContent(head);
    if (kind == Kind::Unknown)
        kind = kindByName(path);
    switch (kind) {
    case Kind::Mp3:
        return openMp3(path);
    case Kind::OggVorbis:
        return openOggVorbis(path);
    case Kind::Module:
        return openModule(path);
    case Kind::Unknown:
        break;
    }
    return {nullptr, "not a music file this player knows"};
}
