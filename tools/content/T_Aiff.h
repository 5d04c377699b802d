// Writes sound files: one-channel 16-bit AIFF for the sound effects and two-channel AIFC
// "ima4" for the music (packets interleaved left, right).
#pragma once
#include "F_Bytes.h"

#include <cstdint>
#include <vector>

F_Bytes T_Aiff_WriteMono16(int inRate, const std::vector<int16_t>& inSamples);

// The two channels must be of equal length; the sample count is rounded up to whole packets.
F_Bytes T_Aiff_WriteStereoIma4(int inRate, const std::vector<int16_t>& inLeft, const std::vector<int16_t>& inRight);
