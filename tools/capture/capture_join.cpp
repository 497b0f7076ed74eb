/*
 * Joins rendered parts of a capture into its final outputs. The parts are opened, sorted and
 * checked against each other first, and a mismatch stops the work before any output is begun.
 * Their soundtracks are then written as one WAV file, which has to exist before the frame sink is
 * opened with it. Last, the frames pass one by one from each reader to the sink, with a look for a
 * stop request before each write.
 */
#include "capture_join.h"

#include "capture_outputs.h"
#include "capture_part.h"
#include "progress.h"
#include "output/wav_writer.h"

#include "base/showtime.h"
#include "base/stopsignal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// The samples of a part's WAV file, as the capture's soundtrack writer made it.
struct Samples {
    int rate = 0;
    int channels = 0;
    const uint8_t* data = nullptr;
    size_t bytes = 0;
};

// Reads a little-endian number of up to four bytes, highest byte first: 80 BB 00 00 gives 0xBB80,
// or 48000.
uint32_t le(const uint8_t* at, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

// The result points into wav without copying, so that vector must outlive it.
Samples samplesOf(const std::vector<uint8_t>& wav, const std::string& part)
{
    constexpr size_t kHeader = 44;
    if (wav.size() < kHeader || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 36, "data", 4) != 0)
        failSetup(part, "holds no soundtrack");
    // The size field is capped at the bytes really present after the header, so a length too large
    // cannot lead reads past the buffer.
    Samples samples{static_cast<int>(le(wav.data() + 24, 4)), static_cast<int>(le(wav.data() + 22, 2)),
                    wav.data() + kHeader, std::min<size_t>(le(wav.data() + 40, 4), wav.size() - kHeader)};
    // joinSoundtrack divides by a frame size made from the channel count, so zero must not get
    // through.
    if (samples.channels < 1 || samples.rate < 1)
        failSetup(part, "holds no soundtrack");
    return samples;
}

// The parts in order, each once: part k goes on where part k - 1 stops.
std::vector<std::unique_ptr<PartReader>> openInOrder(const std::vector<std::string>& paths)
{
    std::vector<std::unique_ptr<PartReader>> parts;
    for (const std::string& path : paths)
        parts.push_back(std::make_unique<PartReader>(path));
    // Sorting moves the pointers, not the readers, so this reference stays valid; it means the
    // first path given, not necessarily part 1.
    const PartHeader& first = parts.front()->header();
    std::sort(parts.begin(), parts.end(),
              [](const auto& a, const auto& b) { return a->header().index < b->header().index; });
    for (size_t k = 0; k < parts.size(); ++k) {
        const PartHeader& h = parts[k]->header();
        const std::string name = std::to_string(h.index) + "/" + std::to_string(h.count);
        if (h.count != first.count || h.fps != first.fps)
            failSetup("", "the parts are not of one capture: part " + name + " differs in its count or frame rate");
        // Sorted parts should have index k + 1 at position k. With 1, 2, 2 the last has index 2 at
        // k = 2, a repeat; with 1, 3 the second has index 3 at k = 1, so part 2 is missing.
        if (h.index == static_cast<int>(k))
            failSetup(parts[k]->path(), "part " + name + " is given twice");
        if (h.index != static_cast<int>(k) + 1)
            failSetup("", "part " + std::to_string(k + 1) + "/" + std::to_string(first.count) + " is missing");
        if (k > 0 && parts[k - 1]->header().endFrame != h.firstFrame)
            failSetup("", "the parts are not of one capture: part " + name + " does not go on where the one before stops");
        if (k + 1 < parts.size() && !h.endFrame)
            failSetup("", "the parts are not of one capture: part " + name + " is the last of its own");
    }
    // The loop finds gaps only before a part that is there; parts 1 and 2 of 3 pass it and are
    // caught here.
    if (static_cast<int>(parts.size()) != first.count)
        failSetup("", "part " + std::to_string(parts.size() + 1) + "/" + std::to_string(first.count) + " is missing");
    // Every part whole before anything is written: a part cut short would
    // otherwise leave an output cut short.
    bool ended = false;
    for (const auto& part : parts) {
        part->verify();
        const PartHeader& h = part->header();
        if (ended && part->frames() > 0)
            failSetup(part->path(), "holds frames after the show's end in an earlier part");
        // A part in which the show ended may hold fewer frames than its range, and one without an
        // end frame has no length to compare.
        if (!part->showEnded() && h.endFrame && part->frames() != *h.endFrame - h.firstFrame)
            failSetup(part->path(), "is cut short; render the part again");
        ended = ended || part->showEnded();
    }
    return parts;
}

// The soundtrack of the whole capture: the parts' samples end to end, which
// are the stretches of one soundtrack, rounded alike.
void joinSoundtrack(const std::vector<std::unique_ptr<PartReader>>& parts, const std::string& wavPath)
{
    std::vector<Samples> pieces;
    uint64_t bytes = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        pieces.push_back(samplesOf(parts[k]->wav(), parts[k]->path()));
        if (pieces.back().rate != pieces.front().rate || pieces.back().channels != pieces.front().channels)
            failSetup("", "the parts are not of one capture: their soundtracks differ in rate or channels");
        bytes += pieces.back().bytes;
    }
    const size_t frameBytes = static_cast<size_t>(pieces.front().channels) * 2;
    size_t piece = 0, at = 0;
    writeWav(wavPath, pieces.front().rate, pieces.front().channels,
             [&](int16_t* out, size_t frames) {
                 // A loop rather than a single step, so that pieces without samples are passed
                 // over too.
                 while (piece < pieces.size() && at == pieces[piece].bytes) {
                     ++piece;
                     at = 0;
                 }
                 if (piece == pieces.size())
                     return size_t{0};
                 // A call never crosses into the next piece: asked for 1024 stereo frames with 400
                 // bytes left, it gives 100, and the next call moves on.
                 const size_t take = std::min(frames * frameBytes, pieces[piece].bytes - at) / frameBytes;
                 std::memcpy(out, pieces[piece].data + at, take * frameBytes);
                 at += take * frameBytes;
                 return take;
             },
             bytes / frameBytes);
}

}  // namespace

void joinParts(const std::vector<std::string>& paths, const CaptureOptions& options, Progress* rendering,
               const std::function<void()>& opened)
{
    std::vector<std::unique_ptr<PartReader>> parts = openInOrder(paths);
    // From here the parts are read through their open readers; captureInJobs uses this call to
    // remove its work folder.
    if (opened)
        opened();
    CaptureOptions outputs = options;
    outputs.fps = parts.front()->header().fps;
    makePngFolder(outputs);
    const SoundtrackFile wav = soundtrackFile(outputs);
    joinSoundtrack(parts, wav.path);
    if (stopRequested())
        failStopped(0);
    const std::unique_ptr<FrameSink> sink = openSink(outputs, wav);
    const int64_t first = parts.front()->header().firstFrame;
    const std::optional<int64_t> end = parts.back()->header().endFrame;
    std::optional<Progress> own;
    // A progress line passed in has already counted these frames during rendering, so only one
    // made here is updated in the loop.
    if (!rendering)
        own.emplace(end ? std::optional<int>(gridTime(*end, outputs.fps)) : std::nullopt, outputs.fps,
                    static_cast<int>(first));
    Progress& progress = rendering ? *rendering : *own;
    Frame frame;
    int frames = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        PartReader& part = *parts[k];
        while (part.next(frame)) {
            if (stopRequested()) {
                sink->abandon();
                progress.finish(frames);
                failStopped(frames);
            }
            sink->write(frame.view());
            ++frames;
            if (own)
                own->update(frames);
        }
        // Frees each reader once its frames are written; the header values needed later were
        // copied before the loop.
        parts[k].reset();
    }
    sink->finish();
    progress.finish(frames);
    if (stopRequested())
        failStopped(frames);
}
