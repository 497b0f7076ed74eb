/*
 * Serialises a Module into the bytes of an XM file, held in memory. The header comes first, then
 * the patterns, then each instrument header followed directly by its one sample. The helpers
 * append to a shared Bytes buffer in file order, so the order of the calls is the file layout.
 * Numbers are little-endian and cut to their field width; an order list or envelope of the wrong
 * size throws.
 */
#include "xm_writer.h"

#include <stdexcept>

namespace xm {
namespace {

// The size field itself counts: 4 bytes, eight 16-bit fields and the 256-byte order table make
// 276. A new header field would have to be added here too.
constexpr uint32_t kHeaderSize = 276;            // from the size field to the end of the order table
constexpr uint32_t kPatternHeaderSize = 9;
constexpr uint32_t kInstrumentHeaderSize = 263;  // what FastTracker 2 writes, padding included
constexpr uint32_t kSampleHeaderSize = 40;
constexpr size_t kOrderTableSize = 256;
constexpr uint8_t kSixteenBit = 0x10;
constexpr uint8_t kForwardLoop = 0x01;
constexpr uint8_t kEnvelopeOn = 0x01;
constexpr uint8_t kPackedCell = 0x80;

class Bytes {
public:
    void u8(uint32_t value) { text_.push_back(static_cast<char>(value & 0xFF)); }
    void u16(uint32_t value)
    {
        u8(value);
        u8(value >> 8);
    }
    void u32(uint32_t value)
    {
        u16(value);
        u16(value >> 16);
    }
    // Fixed-size text field, cut or padded with zeros.
    void text(const std::string& value, size_t size)
    {
        // A value that fills the field exactly gets no terminating zero.
        const std::string cut = value.substr(0, size);
        text_ += cut + std::string(size - cut.size(), '\0');
    }
    void zeros(size_t count) { text_.append(count, '\0'); }
    void append(const std::string& bytes) { text_ += bytes; }
    size_t size() const { return text_.size(); }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

void writeHeader(Bytes& out, const Module& module)
{
    if (module.order.empty() || module.order.size() > kOrderTableSize)
        throw std::invalid_argument("an XM order list holds 1 to 256 entries");
    out.text("Extended Module: ", 17);
    out.text(module.name, 20);
    out.u8(0x1A);
    out.text("Vormix xm writer", 20);
    out.u16(0x0104);
    out.u32(kHeaderSize);
    out.u16(static_cast<uint32_t>(module.order.size()));
    out.u16(0);  // restart position
    out.u16(static_cast<uint32_t>(module.channels));
    out.u16(static_cast<uint32_t>(module.patterns.size()));
    out.u16(static_cast<uint32_t>(module.instruments.size()));
    out.u16(1);  // linear frequency table
    out.u16(static_cast<uint32_t>(module.speed));
    out.u16(static_cast<uint32_t>(module.bpm));
    for (uint8_t entry : module.order)
        out.u8(entry);
    // The table has a fixed size whatever the song length. The check at the top keeps this
    // subtraction from wrapping below zero.
    out.zeros(kOrderTableSize - module.order.size());
}

// Each cell packed: a flag byte saying which of the five fields follow.
std::string packCells(const Pattern& pattern)
{
    Bytes packed;
    for (const Cell& cell : pattern.cells) {
        const uint8_t fields[] = {cell.note, cell.instrument, cell.volume, cell.effect, cell.param};
        // The high bit marks a packed cell, and bits 0 to 4 stand for the five fields in order. An
        // empty cell is the single byte 0x80; one with only the parameter 0x37 becomes 0x90 0x37.
        // A zero field is left out, and the reader takes it as zero.
        uint8_t flags = kPackedCell;
        for (int i = 0; i < 5; ++i)
            flags |= fields[i] != 0 ? 1 << i : 0;
        packed.u8(flags);
        for (uint8_t field : fields)
            if (field != 0)
                packed.u8(field);
    }
    return packed.str();
}

void writePattern(Bytes& out, const Pattern& pattern)
{
    // Packed first because its size goes into the header before it. That field has 16 bits; a cell
    // takes at most 6 bytes, so 64 rows of 6 channels need no more than 2304.
    const std::string data = packCells(pattern);
    out.u32(kPatternHeaderSize);
    out.u8(0);  // packing type
    out.u16(static_cast<uint32_t>(pattern.rows));
    out.u16(static_cast<uint32_t>(data.size()));
    out.append(data);
}

void writeEnvelope(Bytes& out, const std::vector<std::pair<uint16_t, uint16_t>>& points)
{
    if (points.size() > kMaxEnvelopePoints)
        throw std::invalid_argument("an XM envelope holds at most 12 points");
    for (const auto& [tick, level] : points) {
        out.u16(tick);
        out.u16(level);
    }
    // Unused points are zeroed so that the envelope keeps its full length of 12 * 4 = 48 bytes and
    // the fields after it stay in place.
    out.zeros(4 * (kMaxEnvelopePoints - points.size()));
}

void writeInstrumentHeader(Bytes& out, const Instrument& instrument)
{
    const size_t start = out.size();
    out.u32(kInstrumentHeaderSize);
    out.text(instrument.name, 22);
    out.u8(0);   // type
    out.u16(1);  // one sample
    out.u32(kSampleHeaderSize);
    out.zeros(96);  // every note plays sample 0
    writeEnvelope(out, instrument.volumeEnvelope);
    writeEnvelope(out, {});  // panning
    out.u8(static_cast<uint32_t>(instrument.volumeEnvelope.size()));
    out.u8(0);     // panning points
    out.zeros(6);  // sustain and loop points of both envelopes
    out.u8(instrument.volumeEnvelope.empty() ? 0 : kEnvelopeOn);
    out.u8(0);     // panning envelope off
    out.zeros(4);  // vibrato
    out.u16(instrument.fadeout);
    // The fields above take 241 bytes, which leaves 22 for padding. They must not grow past the
    // header size, or this unsigned subtraction would wrap.
    out.zeros(kInstrumentHeaderSize - (out.size() - start));
}

// Lengths and loop points count bytes; the data is stored as differences.
void writeSample(Bytes& out, const Sample& sample)
{
    // Two bytes per 16-bit value, so a cycle of 128 samples has a length of 256.
    out.u32(static_cast<uint32_t>(2 * sample.data.size()));
    out.u32(2 * sample.loopStart);
    out.u32(2 * sample.loopLength);
    out.u8(sample.volume);
    out.u8(static_cast<uint8_t>(sample.finetune));
    out.u8(kSixteenBit | (sample.loopLength > 0 ? kForwardLoop : 0));
    out.u8(sample.panning);
    out.u8(static_cast<uint8_t>(sample.relativeNote));
    out.u8(0);
    out.text("", 22);
    int16_t previous = 0;
    for (int16_t value : sample.data) {
        // The difference wraps at 16 bits and the reader's sum wraps back. From 30000 to -30000 it
        // is -60000, stored as 5536; 30000 + 5536 = 35536, which reads as -30000.
        out.u16(static_cast<uint16_t>(value - previous));
        previous = value;
    }
}

}  // namespace

std::string write(const Module& module)
{
    Bytes out;
    writeHeader(out, module);
    for (const Pattern& pattern : module.patterns)
        writePattern(out, pattern);
    // The sample data follows its header at once, which fits the format because each instrument
    // has one sample; with several, all their headers would come before the data.
    for (const Instrument& instrument : module.instruments) {
        writeInstrumentHeader(out, instrument);
        writeSample(out, instrument.sample);
    }
    return out.str();
}

}  // namespace xm
