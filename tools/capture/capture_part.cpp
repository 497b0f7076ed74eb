/*
 * Writes and reads the file format of a part: a header line, a line with the soundtrack's size and
 * its bytes, then for each frame a line with its sizes and its deflated bytes, and a closing
 * "done" line. PartSink writes these in order. PartReader takes the header and soundtrack in its
 * constructor, which leaves the stream at the first frame; verify() walks to the close and comes
 * back, and next() inflates one frame at a time. Both methods move the same stream, so verify()
 * belongs before the first next().
 */
#include "capture_part.h"

#include "base/report.h"
#include "output/write_failure.h"

#include <zlib.h>

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>

namespace {

// PartReader's constructor spells this text out again in its sscanf format, so the two must change
// together.
constexpr const char* kMagic = "vormix-capture part";
constexpr int kFormat = 1;
// Far past any window, and small enough that a size read from a damaged part
// cannot ask for more memory than a frame of that window takes.
constexpr long kMaxSide = 16384;
// 4 GiB, as far as the 32-bit sizes in a WAV header reach. It is checked before the buffer is
// made.
constexpr uint64_t kMaxWavBytes = uint64_t{1} << 32;
// Fast deflation: the frames of a show are mostly flat colour, and a part
// is written while the next frame is drawn.
constexpr int kDeflateLevel = 1;

void put(std::FILE* out, const std::string& name, const void* data, size_t bytes)
{
    if (std::fwrite(data, 1, bytes, out) != bytes)
        failWrite(name);
}

void putLine(std::FILE* out, const std::string& name, const std::string& line)
{
    put(out, name, line.data(), line.size());
}

std::vector<uint8_t> readWhole(const std::string& path, const std::string& name)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!in)
        failWrite(name);
    std::vector<uint8_t> bytes;
    uint8_t chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    return bytes;
}

}  // namespace

PartHeader stretchOf(int index, int count, int fps, int64_t first, int64_t end)
{
    // Ten frames from 0 in three parts give [0, 3), [3, 6) and [6, 10). A part's end is the same
    // expression as the next part's start, so rounding leaves neither gap nor overlap. Multiplying
    // before dividing spreads the remainder over the parts. An end before `first` gives empty
    // stretches.
    const int64_t frames = std::max<int64_t>(end - first, 0);
    PartHeader header;
    header.index = index;
    header.count = count;
    header.fps = fps;
    header.firstFrame = first + frames * (index - 1) / count;
    header.endFrame = first + frames * index / count;
    return header;
}

PartSink::PartSink(std::FILE* out, std::string name, const PartHeader& header, const std::string& wavPath)
    : out_(out), name_(std::move(name))
{
    const std::string to = header.endFrame ? std::to_string(*header.endFrame) : "end";
    putLine(out_, name_,
            std::string(kMagic) + " " + std::to_string(kFormat) + " " + std::to_string(header.index) + " of " +
                std::to_string(header.count) + " fps " + std::to_string(header.fps) + " from " +
                std::to_string(header.firstFrame) + " to " + to + "\n");
    // The WAV file must be complete by now: its size goes in front of its bytes, and it is copied
    // once.
    const std::vector<uint8_t> wav = readWhole(wavPath, wavPath);
    putLine(out_, name_, "soundtrack " + std::to_string(wav.size()) + "\n");
    put(out_, name_, wav.data(), wav.size());
}

void PartSink::write(const FrameView& frame)
{
    // Three bytes per pixel without row padding. The casts come before the multiplication so that
    // it is not done in int.
    const uLong raw = static_cast<uLong>(frame.width) * static_cast<uLong>(frame.height) * 3;
    // The worst case for this size, so deflation cannot run out of room. `packed` goes in as the
    // capacity and comes out as the bytes used; only that many are written, not the whole buffer.
    uLongf packed = compressBound(raw);
    packed_.resize(packed);
    if (compress2(packed_.data(), &packed, frame.rgb, raw, kDeflateLevel) != Z_OK) {
        reportError(name_, "a frame cannot be deflated");
        std::_Exit(1);
    }
    putLine(out_, name_,
            "frame " + std::to_string(frame.width) + " " + std::to_string(frame.height) + " " +
                std::to_string(packed) + "\n");
    put(out_, name_, packed_.data(), packed);
    ++frames_;
}

void PartSink::finish()
{
    // showEnded() must have been called by now to count. The flush brings out write errors still
    // hidden in the buffer; closing the stream is left to its owner.
    putLine(out_, name_, "done " + std::to_string(frames_) + (ended_ ? " ended\n" : " going\n"));
    if (std::fflush(out_) != 0)
        failWrite(name_);
}

PartReader::PartReader(const std::string& path) : path_(path), in_(std::fopen(path.c_str(), "rb"), std::fclose)
{
    if (!in_)
        refuse(std::string("cannot be opened: ") + std::strerror(errno));
    int format = 0;
    char to[24] = {};
    long long first = 0;
    const std::string head = line();
    // "... 1 2 of 3 fps 60 from 3 to 6" fills all six fields: format 1, part 2 of 3, frames from 3
    // up to 6. The last is read as text because it may be "end"; the width 23 leaves room for the
    // terminator.
    if (std::sscanf(head.c_str(), "vormix-capture part %d %d of %d fps %d from %lld to %23s", &format,
                    &header_.index, &header_.count, &header_.fps, &first, to) != 6 ||
        format != kFormat)
        refuse("is not a part that vormix-capture --part wrote");
    header_.firstFrame = first;
    if (std::strcmp(to, "end") != 0) {
        // The whole text must be a number. An end equal to `first` is allowed: with more parts
        // than frames, some stretches are empty.
        char* end = nullptr;
        header_.endFrame = std::strtoll(to, &end, 10);
        if (*end != '\0' || *header_.endFrame < first)
            refuse("is not a part that vormix-capture --part wrote");
    }
    if (header_.count < 1 || header_.index < 1 || header_.index > header_.count || header_.fps < 1 || first < 0)
        refuse("is not a part that vormix-capture --part wrote");
    unsigned long long bytes = 0;
    if (std::sscanf(line().c_str(), "soundtrack %llu", &bytes) != 1 || bytes > kMaxWavBytes)
        refuse("holds no soundtrack");
    wav_.resize(static_cast<size_t>(bytes));
    if (std::fread(wav_.data(), 1, wav_.size(), in_.get()) != wav_.size())
        refuse("is cut short in its soundtrack");
}

bool PartReader::frameRecord(const std::string& record, Frame& frame, unsigned long long& bytes) const
{
    long width = 0, height = 0;
    // False means only that this is no frame line; a frame line with impossible sizes ends the
    // program instead.
    if (std::sscanf(record.c_str(), "frame %ld %ld %llu", &width, &height, &bytes) != 3)
        return false;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        refuse("holds a frame of no size a window has");
    // PartSink never writes more than this bound for a frame of this size, so a larger number is
    // damage. The limit also caps what next() allocates.
    if (bytes > compressBound(static_cast<uLong>(width) * static_cast<uLong>(height) * 3))
        refuse("holds a damaged frame");
    frame.width = static_cast<int>(width);
    frame.height = static_cast<int>(height);
    return true;
}

bool PartReader::closeRecord(const std::string& record, int frames)
{
    int count = 0;
    char state[8] = {};
    // The count must equal the frames actually met.
    if (std::sscanf(record.c_str(), "done %d %7s", &count, state) != 2 || count != frames ||
        (std::strcmp(state, "ended") != 0 && std::strcmp(state, "going") != 0))
        return false;
    ended_ = std::strcmp(state, "ended") == 0;
    return true;
}

void PartReader::verify()
{
    const long framesStart = std::ftell(in_.get());
    Frame frame;
    int frames = 0;
    for (;;) {
        const std::string record = line();
        unsigned long long bytes = 0;
        if (!frameRecord(record, frame, bytes))
            break;
        // Seeking past the end of a file succeeds, so only reading a byte shows that the frame is
        // all there. A complete part has at least its "done" line after each frame.
        if (std::fseek(in_.get(), static_cast<long>(bytes), SEEK_CUR) != 0 || std::fgetc(in_.get()) == EOF)
            refuse("is cut short in frame " + std::to_string(frames + 1) + "; render the part again");
        // Gives back the probed byte, the first of the next record.
        std::fseek(in_.get(), -1, SEEK_CUR);
        ++frames;
    }
    // Asked again, since a record cut short looks like no record.
    std::fseek(in_.get(), framesStart, SEEK_SET);
    // Walks over the same frames again, to stand at the line that stopped the first loop.
    for (int i = 0; i < frames; ++i) {
        unsigned long long bytes = 0;
        frameRecord(line(), frame, bytes);
        std::fseek(in_.get(), static_cast<long>(bytes), SEEK_CUR);
    }
    if (!closeRecord(line(), frames))
        refuse("is cut short after " + std::to_string(frames) + " frames; render the part again");
    frames_ = frames;
    std::fseek(in_.get(), framesStart, SEEK_SET);
}

bool PartReader::next(Frame& frame)
{
    if (done_)
        return false;
    const std::string record = line();
    unsigned long long bytes = 0;
    if (!frameRecord(record, frame, bytes)) {
        done_ = true;
        return false;
    }
    // frameRecord has bounded `bytes` already, so a damaged size cannot make this buffer huge.
    packed_.resize(static_cast<size_t>(bytes));
    if (std::fread(packed_.data(), 1, packed_.size(), in_.get()) != packed_.size())
        refuse("is cut short in frame " + std::to_string(read_ + 1) + "; render the part again");
    ++read_;
    const uLong raw = static_cast<uLong>(frame.width) * static_cast<uLong>(frame.height) * 3;
    frame.rgb.resize(raw);
    uLongf unpacked = raw;
    // `unpacked` goes in as the capacity and comes out as the bytes produced. Data that inflates
    // to too few bytes still returns Z_OK, so the length is compared as well.
    if (uncompress(frame.rgb.data(), &unpacked, packed_.data(), static_cast<uLong>(bytes)) != Z_OK || unpacked != raw)
        refuse("holds a damaged frame");
    return true;
}

std::string PartReader::line()
{
    std::string text;
    // The end of the file closes a line just as a newline does, so a line cut short is returned as
    // it is and left to the caller's parsing. The length limit stops a file of another kind, with
    // no newline, from being read in whole.
    for (int c; (c = std::fgetc(in_.get())) != EOF && c != '\n';) {
        if (text.size() > 200)
            refuse("is not a part that vormix-capture --part wrote");
        text.push_back(static_cast<char>(c));
    }
    return text;
}

void PartReader::refuse(const std::string& what) const
{
    reportError(path_, what);
    std::exit(2);
}
