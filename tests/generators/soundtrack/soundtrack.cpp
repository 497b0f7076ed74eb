/*
 * Composes a short tune as an XM module by filling pattern cells from chord and melody tables. A
 * Song owns the module and its instruments; section() and outro() each add a pattern, let the part
 * writers fill it bar by bar, and return its index. The order list then plays those indices, some
 * of them twice. Cells go in through put(), which is where notes beyond a pattern's end are
 * dropped.
 */
#include "soundtrack.h"

#include "instruments.h"

namespace {

enum Channel { KickChannel, SnareChannel, BassChannel, ChordChannel, LeadChannel, EchoChannel, kChannelCount };
// Cells refer to instruments by these numbers, counted from 1 because 0 means no instrument. The
// order must match the list in Song's constructor.
enum Instrument { Kick = 1, Snare, HiHat, Bass, Chord, Lead };

constexpr int kBarRows = 16;
constexpr int kBarsPerPattern = 4;
constexpr int kEchoDelayRows = 3;
constexpr uint8_t kArpeggio = 0x0;
// Each hex digit is an offset in semitones from the root: 3 and 7 here.
constexpr uint8_t kMinorArpeggio = 0x37;  // root, minor third, fifth
constexpr uint8_t kMajorArpeggio = 0x47;  // root, major third, fifth

// Semitones above C.
enum Pitch { C = 0, D = 2, E = 4, F = 5, G = 7, A = 9, B = 11 };

struct ChordName {
    int root;
    bool minor;
};

struct MelodyNote {
    int row;
    int octave;
    int pitch;
};
using Phrase = std::vector<std::vector<MelodyNote>>;  // one list of notes per bar

// One chord per bar; section() reads the first kBarsPerPattern entries without a bounds check, so
// a progression needs at least four. The same holds for the bars of a Phrase.
const std::vector<ChordName> kVerse = {{A, true}, {F, false}, {C, false}, {G, false}};
const std::vector<ChordName> kBreak = {{D, true}, {A, true}, {F, false}, {E, false}};

const Phrase kThemeA = {
    {{0, 4, A}, {3, 5, C}, {6, 5, E}, {10, 5, D}, {12, 5, C}},
    {{0, 4, A}, {4, 5, C}, {6, 5, F}, {10, 5, E}, {12, 5, C}},
    {{0, 4, G}, {3, 5, C}, {6, 5, E}, {8, 5, G}, {12, 5, E}},
    {{0, 5, D}, {4, 4, B}, {8, 4, G}},
};
const Phrase kThemeB = {
    {{0, 5, E}, {2, 5, E}, {4, 5, D}, {6, 5, C}, {8, 5, D}, {12, 5, E}},
    {{0, 5, F}, {4, 5, E}, {8, 5, C}, {12, 4, A}},
    {{0, 5, G}, {4, 5, E}, {6, 5, C}, {8, 5, E}, {10, 5, G}, {12, 5, A}},
    {{0, 5, B}, {4, 5, G}, {8, 5, D}, {12, 4, B}},
};

class Song {
public:
    Song()
    {
        module_.name = "Vormix example";
        module_.channels = kChannelCount;
        module_.speed = 6;
        module_.bpm = 128;  // with 4 rows a beat, a 64-row pattern lasts 7.5 s
        module_.instruments = {
            kickDrum(),
            snareDrum(),
            hiHat(),
            looped("bass", {1.0, 0.5, 0.33, 0.25, 0.2, 0.16}, {{0, 64}, {10, 44}, {40, 30}}, 1024),
            looped("chord", {1.0, 0.0, 0.33, 0.0, 0.2}, {{0, 20}, {6, 36}, {30, 28}}, 768),
            looped("lead", {1.0, 0.3, 0.1}, {{0, 64}, {8, 50}, {60, 40}}, 1024),
        };
    }

    // Returns the new pattern's index, which is also its number in the order list.
    int addPattern(int rows)
    {
        module_.patterns.emplace_back(rows, kChannelCount);
        return static_cast<int>(module_.patterns.size()) - 1;
    }

    // An unknown pattern throws through at(), while a row past the end is ignored. Rows must not
    // be negative, and a second put to the same cell replaces the first.
    void put(int pattern, int row, Channel channel, xm::Cell cell)
    {
        if (row < module_.patterns.at(pattern).rows)
            module_.cell(pattern, row, channel) = cell;
    }

    void drums(int pattern, int bar, bool full)
    {
        const int start = bar * kBarRows;
        for (int beat = 0; beat < 4; ++beat) {
            const int row = start + beat * 4;
            if (full)
                put(pattern, row, KickChannel, {xm::kMiddleC, Kick, xm::volume(64)});
            // The snare falls on beats 1 and 3, counted from 0. A full bar has kicks on rows 0, 4,
            // 8 and 12, snares on 4 and 12, and hats on 2, 6, 10 and 14; otherwise only the hats
            // remain. Snare and hat share a channel, so they need separate rows.
            const bool backbeat = full && beat % 2 == 1;
            put(pattern, row + (backbeat ? 0 : 2), SnareChannel,
                {xm::kMiddleC, static_cast<uint8_t>(backbeat ? Snare : HiHat), xm::volume(backbeat ? 60 : 24)});
            if (backbeat)
                put(pattern, row + 2, SnareChannel, {xm::kMiddleC, HiHat, xm::volume(24)});
        }
    }

    // The root in a syncopated rhythm, jumping an octave on the off-beats.
    void bass(int pattern, int bar, ChordName chord, bool sparse)
    {
        static const int kGroove[] = {0, 3, 6, 8, 11, 14};
        for (int row : kGroove) {
            // Leaves only rows 0 and 8 of the groove.
            if (sparse && row % 8 != 0)
                continue;
            const int octave = (row == 6 || row == 14) ? 3 : 2;
            put(pattern, bar * kBarRows + row, BassChannel, {xm::note(octave, chord.root), Bass, xm::volume(56)});
        }
    }

    // One note a bar, arpeggiated on every row into the whole chord.
    void chords(int pattern, int bar, ChordName chord)
    {
        const uint8_t shape = chord.minor ? kMinorArpeggio : kMajorArpeggio;
        for (int row = 0; row < kBarRows; ++row) {
            // An arpeggio acts only on the row that carries it, so the shape is repeated on every
            // row. Note and instrument stay 0 so that the chord is held and not struck again.
            xm::Cell cell{0, 0, 0, kArpeggio, shape};
            if (row == 0)
                cell = {xm::note(4, chord.root), Chord, xm::volume(48), kArpeggio, shape};
            put(pattern, bar * kBarRows + row, ChordChannel, cell);
        }
    }

    void melody(int pattern, int bar, const std::vector<MelodyNote>& notes)
    {
        for (const MelodyNote& tone : notes) {
            const int row = bar * kBarRows + tone.row;
            const uint8_t pitch = xm::note(tone.octave, tone.pitch);
            put(pattern, row, LeadChannel, {pitch, Lead, xm::volume(58)});
            // The echo is the same note, quieter and three rows later, on its own channel so that
            // it does not cut off the lead. A tone on row 12 of the last bar echoes on row 48 + 12
            // + 3 = 63, the last row; a later one would lose its echo.
            put(pattern, row + kEchoDelayRows, EchoChannel, {pitch, Lead, xm::volume(18)});
        }
    }

    // A four-bar pattern over a progression: drums and bass when `groove`, a phrase if given.
    int section(const std::vector<ChordName>& progression, bool groove, const Phrase* phrase)
    {
        const int pattern = addPattern(kBarsPerPattern * kBarRows);
        for (int bar = 0; bar < kBarsPerPattern; ++bar) {
            drums(pattern, bar, groove);
            chords(pattern, bar, progression[bar]);
            // Without a groove the bass plays its sparse form, and only if there is no phrase
            // either.
            if (groove || phrase == nullptr)
                bass(pattern, bar, progression[bar], !groove);
            if (phrase != nullptr)
                melody(pattern, bar, (*phrase)[bar]);
        }
        return pattern;
    }

    // One bar of A minor with the whole band, then a bar in which it fades out.
    int outro()
    {
        const int pattern = addPattern(2 * kBarRows);
        drums(pattern, 0, true);
        chords(pattern, 0, {A, true});
        bass(pattern, 0, {A, true}, false);
        put(pattern, 0, LeadChannel, {xm::note(4, A), Lead, xm::volume(58)});
        put(pattern, kBarRows, KickChannel, {xm::kMiddleC, Kick, xm::volume(64)});
        // Key-off releases the held notes, and each instrument's fadeout then sets how fast they
        // die away. The echo channel is included because its last note from the previous pattern
        // may still be sounding.
        for (Channel channel : {BassChannel, ChordChannel, LeadChannel, EchoChannel})
            put(pattern, kBarRows, channel, {xm::kKeyOff});
        return pattern;
    }

    // Call this last: it takes over the order list and returns a copy of the module as it stands.
    xm::Module finish(std::vector<uint8_t> order)
    {
        module_.order = std::move(order);
        return module_;
    }

private:
    xm::Module module_;
};

}  // namespace

xm::Module composeSoundtrack()
{
    Song song;
    const int intro = song.section(kVerse, false, nullptr);
    const int groove = song.section(kVerse, true, nullptr);
    const int themeA = song.section(kVerse, true, &kThemeA);
    const int themeB = song.section(kVerse, true, &kThemeB);
    const int breakdown = song.section(kBreak, false, nullptr);
    const int ending = song.outro();
    // The indices are 0, 1, 2, 3, 4, 2, 3, 5. Seven patterns of 7.5 s and the 32-row ending of
    // 3.75 s make 56.25 s. Entries are narrowed to 8 bits, so an index must stay below 256.
    std::vector<int> order = {intro, groove, themeA, themeB, breakdown, themeA, themeB, ending};
    return song.finish(std::vector<uint8_t>(order.begin(), order.end()));
}
