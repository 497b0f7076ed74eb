// Music fixtures made in the test: tones, PCM encoded to Ogg Vorbis or MP3,
// and a short module from the project's XM writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A sine at `hertz`, interleaved; the right channel an octave up so the sides differ.
std::vector<int16_t> tone(double hertz, double seconds, int rate, int channels);

// The encoded file's bytes.
std::string encodeOggVorbis(const std::vector<int16_t>& pcm, int rate, int channels);
std::string encodeMp3(const std::vector<int16_t>& pcm, int rate, int channels);

// A two-second XM: one looped tone, a few notes, then a key-off and silence.
std::string shortModule();
// An XM of about `seconds` seconds in patterns of 64 rows of 0.12 s (speed 6,
// tempo 125): a note on every row, no two rows alike in note and volume, so
// that what is heard tells where in the song it comes from.
std::string longModule(int seconds);
