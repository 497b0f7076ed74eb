// Decoding a music file (MP3, Ogg Vorbis, or a module such as XM and IT) to
// interleaved 16-bit PCM, apart from any output: what the player streams and
// what tools that write the soundtrack elsewhere read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Tracker modules seldom pass a few megabytes; this leaves room for the
// largest ones while a file too large to hold cannot exhaust the memory.
constexpr std::size_t kMaxModuleBytes = std::size_t{64} << 20;

struct MusicFormat {
    int rate = 0;      // frames per second
    int channels = 0;  // samples per frame, interleaved
};

// Where a tracker module's song is: the entry of its order list, and the row
// of that entry's pattern, both counted from 0.
struct ModuleRow {
    int order = 0;
    int row = 0;
};

class MusicDecoder {
public:
    virtual ~MusicDecoder() = default;

    virtual MusicFormat format() const = 0;
    // Writes up to `frames` frames into `samples`; fewer only at the end of
    // the music, and 0 from then on.
    virtual size_t read(int16_t* samples, size_t frames) = 0;
    // Puts the next read at `frame`, counted from the start of the music. At
    // or past the end, read gives 0 until a seek back into the music.
    virtual void seek(uint64_t frame) = 0;
    // The frames of the whole music, when the file tells; it may read the
    // file through, so ask before reading.
    virtual std::optional<uint64_t> length() = 0;
    // Makes later seeks quick where they are slow: a module is rendered
    // whole into memory on a thread of its own, from which a seek to a frame
    // it has reached reads. The samples are the same either way.
    virtual void renderAhead() {}
    // The order and row a module's song is at in `frame`; none past the
    // song's end and for music of other kinds.
    virtual std::optional<ModuleRow> rowAt(uint64_t) { return std::nullopt; }
};

struct OpenedMusic {
    std::unique_ptr<MusicDecoder> decoder;  // null when the file cannot be used
    std::string error;                      // why, when decoder is null
    // The file itself could not be read (missing, no regular file, too large
    // to read whole), rather than its contents not decoded.
    bool unreadable = false;
};

// Opens regular files only, so that a named pipe or a device never blocks or
// floods the reader. Chooses the decoder by the file's first bytes, or by its
// name when they say nothing. MP3 and Ogg are read as they are decoded; a
// module is read whole, up to kMaxModuleBytes.
OpenedMusic openMusic(const std::string& path);
