// The loudness of a recording of the device's output (16-bit stereo at the device's rate),
// measured as ITU-R BS.1770 and EBU R128 define it by libebur128, the measurement's reference
// implementation: gated integrated loudness, loudness range, true peak and short-term
// loudness; with the sample peak and the samples that sit at either rail.
#pragma once
#include "Kit_Audio.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SR_Loudness {
    double integrated = 0;  // LUFS; minus infinity when no block passes the absolute gate
    double range = 0;       // LU
    double truePeak = 0;    // dBTP, the louder channel; minus infinity for digital silence
    double samplePeak = 0;  // dBFS
    size_t clipped = 0;     // samples at -32,768 or 32,767
};

// inSamples: 16-bit stereo frames at inRate.
SR_Loudness SR_Loudness_Measure(const std::vector<int16_t>& inSamples, int inRate = kKit_Audio_Rate);
// The integrated loudness alone (in LUFS), which is several times cheaper than the true peak.
double SR_Loudness_Integrated(const std::vector<int16_t>& inSamples, int inRate = kKit_Audio_Rate);
// Samples at -32,768 or 32,767.
size_t SR_Loudness_Clipped(const std::vector<int16_t>& inSamples);
// Short-term loudness (the last 3 s) every inStepSeconds from the first full window on, in LUFS.
std::vector<double> SR_Loudness_ShortTerm(const std::vector<int16_t>& inSamples, double inStepSeconds);
// "-23.1 LUFS integrated, range 4.2 LU, true peak -3.0 dBTP, sample peak -3.2 dBFS, 0 samples
// at the rails"
std::string SR_Loudness_Text(const SR_Loudness& inLoudness);
