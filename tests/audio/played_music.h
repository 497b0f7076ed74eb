// Comparing what reached the audio device with what the decoder gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The whole file through the library's decoder, interleaved.
std::vector<int16_t> decodeAll(const std::string& path);

bool allSilent(const std::vector<int16_t>& samples);

// The device may start with silence while it waits for play; the music is
// lined up on its first sound, must then come sample for sample, and be
// followed by nothing but silence.
void expectPlayedExactlyThenSilent(const std::vector<int16_t>& captured, const std::vector<int16_t>& decoded);

// Where in the decoded music the capture's first sound comes from, as an
// index into `decoded`: the first stretch of sound must be the music from
// there on. None when it is not the music at all.
std::optional<size_t> whereFirstSoundIsFrom(const std::vector<int16_t>& captured,
                                            const std::vector<int16_t>& decoded);
