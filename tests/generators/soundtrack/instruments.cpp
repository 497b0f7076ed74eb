#include "instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kDrumOctaves = 2;  // drums are recorded two octaves up and played at C-4
constexpr int kDrumRate = xm::kBaseRate << kDrumOctaves;
// One cycle of 128 samples played 4 times faster than the base rate (two
// octaves up) sounds at 261.3 Hz for C-4; finetune 2 lifts it to middle C.
constexpr int kCycleSamples = 128;
constexpr int kCycleOctaves = 2;
constexpr int8_t kCycleFinetune = 2;
constexpr double kPeak = 24000.0;  // headroom below 16-bit full scale

// The same noise on every run, so the module file is the same on every run.
class Noise {
public:
    double next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / (1 << 23) - 1.0;
    }

private:
    uint32_t state_ = 12345;
};

std::vector<int16_t> render(double seconds, int rate, const std::function<double(double)>& signal)
{
    std::vector<int16_t> data(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < data.size(); ++i) {
        const double value = std::clamp(signal(static_cast<double>(i) / rate), -1.0, 1.0);
        data[i] = static_cast<int16_t>(std::lround(value * kPeak));
    }
    return data;
}

xm::Instrument drum(const char* name, std::vector<int16_t> data)
{
    xm::Instrument instrument;
    instrument.name = name;
    instrument.sample.data = std::move(data);
    instrument.sample.relativeNote = 12 * kDrumOctaves;
    return instrument;
}

}  // namespace

// A sine that falls from 155 Hz to 45 Hz as it dies away.
xm::Instrument kickDrum()
{
    double phase = 0.0;
    return drum("kick", render(0.35, kDrumRate, [&](double t) {
                    phase += 2.0 * kPi * (45.0 + 110.0 * std::exp(-t * 30.0)) / kDrumRate;
                    return std::sin(phase) * std::exp(-t * 7.0);
                }));
}

// Noise over a short 190 Hz body.
xm::Instrument snareDrum()
{
    Noise noise;
    return drum("snare", render(0.25, kDrumRate, [&](double t) {
                    const double body = std::sin(2.0 * kPi * 190.0 * t) * std::exp(-t * 25.0);
                    return 0.6 * noise.next() * std::exp(-t * 18.0) + 0.5 * body;
                }));
}

// Differenced noise (high frequencies only), very short.
xm::Instrument hiHat()
{
    Noise noise;
    double previous = 0.0;
    return drum("hihat", render(0.08, kDrumRate, [&](double t) {
                    const double white = noise.next();
                    const double high = white - previous;
                    previous = white;
                    return 0.5 * high * std::exp(-t * 60.0);
                }));
}

xm::Instrument looped(const char* name, const std::vector<double>& harmonics,
                      std::vector<std::pair<uint16_t, uint16_t>> envelope, uint16_t fadeout)
{
    std::vector<double> cycle(kCycleSamples);
    for (size_t i = 0; i < cycle.size(); ++i)
        for (size_t h = 0; h < harmonics.size(); ++h)
            cycle[i] += harmonics[h] * std::sin(2.0 * kPi * static_cast<double>((h + 1) * i) / kCycleSamples);
    double peak = 0.0;
    for (double value : cycle)
        peak = std::max(peak, std::abs(value));

    xm::Instrument instrument;
    instrument.name = name;
    for (double value : cycle)
        instrument.sample.data.push_back(static_cast<int16_t>(std::lround(value / peak * kPeak)));
    instrument.sample.loopLength = kCycleSamples;
    instrument.sample.relativeNote = 12 * kCycleOctaves;
    instrument.sample.finetune = kCycleFinetune;
    instrument.volumeEnvelope = std::move(envelope);
    instrument.fadeout = fadeout;
    return instrument;
}
