// Writing FastTracker 2 extended modules (XM): the example show's soundtrack
// and the modules that tests play.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace xm {

constexpr uint8_t kKeyOff = 97;
constexpr int kMiddleC = 49;              // C-4: plays a sample at its base rate
constexpr int kBaseRate = 8363;           // what C-4 plays a sample at, relative note 0
constexpr size_t kMaxEnvelopePoints = 12;  // as many as the format holds

// Note number for an octave and a semitone (0 = C): C-4 is 49.
constexpr uint8_t note(int octave, int semitone)
{
    return static_cast<uint8_t>(12 * octave + semitone + 1);
}

// The volume column's "set volume" command, volume 0 to 64.
constexpr uint8_t volume(int level)
{
    return static_cast<uint8_t>(0x10 + level);
}

struct Sample {
    std::vector<int16_t> data;
    uint32_t loopStart = 0;   // in samples
    uint32_t loopLength = 0;  // 0: plays once
    uint8_t volume = 64;
    int8_t finetune = 0;      // 1/128 semitone
    int8_t relativeNote = 0;  // semitones added to every note played
    uint8_t panning = 128;
};

struct Instrument {
    std::string name;
    Sample sample;
    std::vector<std::pair<uint16_t, uint16_t>> volumeEnvelope;  // (tick, volume 0..64); empty: none
    uint16_t fadeout = 0;  // volume lost per tick after a key-off, of 65536
};

struct Cell {
    uint8_t note = 0;  // 1..96, kKeyOff, or 0 for none
    uint8_t instrument = 0;
    uint8_t volume = 0;  // volume column
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct Pattern {
    int rows = 64;
    std::vector<Cell> cells;  // rows x channels, row by row

    Pattern(int rowCount, int channels) : rows(rowCount), cells(static_cast<size_t>(rowCount * channels)) {}
};

struct Module {
    std::string name;
    int channels = 4;
    int speed = 6;  // ticks per row
    int bpm = 125;
    std::vector<uint8_t> order;  // pattern numbers, played once in this order
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;  // instrument 1 is the first

    Cell& cell(int pattern, int row, int channel)
    {
        return patterns.at(pattern).cells.at(static_cast<size_t>(row * channels + channel));
    }
};

// The module as an XM file (version 1.04, linear frequencies).
std::string write(const Module& module);

}  // namespace xm
