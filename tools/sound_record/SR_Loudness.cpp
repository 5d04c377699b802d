// Loudness through libebur128.
#include "SR_Loudness.h"

#include "Kit_Audio.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

struct Priv_StateDeleter {
    // ebur128_destroy takes the address of a pointer and clears it. Passing the address of the
    // parameter copy leaves the unique_ptr untouched, which is about to drop it anyway.
    void operator()(ebur128_state* inState) const { ebur128_destroy(&inState); }
};
typedef std::unique_ptr<ebur128_state, Priv_StateDeleter> Priv_State;

Priv_State Priv_NewState(int inMode, int inRate)
{
    // Two channels, matching the interleaved 16-bit stereo that every caller passes. Without a
    // meter no figure can be produced, so the process aborts.
    Priv_State state(ebur128_init(2, static_cast<unsigned long>(inRate), inMode));
    if (!state) {
        std::fprintf(stderr, "libebur128 cannot make a meter\n");
        std::abort();
    }
    return state;
}

double Priv_Decibels(double inLevel)
{
    // Zero gives negative infinity instead of a log10 error. For example, all-silent samples give
    // a sample peak of -inf dBFS.
    return inLevel > 0 ? 20.0 * std::log10(inLevel) : -std::numeric_limits<double>::infinity();
}

}  // namespace

SR_Loudness SR_Loudness_Measure(const std::vector<int16_t>& inSamples, int inRate)
{
    SR_Loudness figures;
    Priv_State state = Priv_NewState(EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK, inRate);
    // The count is in frames, so the sample count is halved. An odd trailing sample is never fed
    // to the meter.
    ebur128_add_frames_short(state.get(), inSamples.data(), inSamples.size() / 2);
    ebur128_loudness_global(state.get(), &figures.integrated);
    ebur128_loudness_range(state.get(), &figures.range);
    double peak = 0;
    // The true peak comes back linear per channel. The larger of the two is converted to decibels
    // once.
    for (unsigned channel = 0; channel < 2; ++channel) {
        double channelPeak = 0;
        ebur128_true_peak(state.get(), channel, &channelPeak);
        peak = std::max(peak, channelPeak);
    }
    figures.truePeak = Priv_Decibels(peak);
    int samplePeak = 0;
    for (int16_t sample : inSamples)
        samplePeak = std::max(samplePeak, std::abs(static_cast<int>(sample)));
    // Dividing by 32768 makes -32768 exactly 0 dBFS, while 32767 comes out just below it.
    figures.samplePeak = Priv_Decibels(samplePeak / 32768.0);
    figures.clipped = SR_Loudness_Clipped(inSamples);
    return figures;
}

double SR_Loudness_Integrated(const std::vector<int16_t>& inSamples, int inRate)
{
    Priv_State state = Priv_NewState(EBUR128_MODE_I, inRate);
    ebur128_add_frames_short(state.get(), inSamples.data(), inSamples.size() / 2);
    double integrated = 0;
    ebur128_loudness_global(state.get(), &integrated);
    return integrated;
}

size_t SR_Loudness_Clipped(const std::vector<int16_t>& inSamples)
{
    return static_cast<size_t>(
        std::count_if(inSamples.begin(), inSamples.end(), [](int16_t inSample) { return inSample == 32767 || inSample == -32768; }));
}

std::vector<double> SR_Loudness_ShortTerm(const std::vector<int16_t>& inSamples, double inStepSeconds)
{
    std::vector<double> values;
    // The meter always runs at kKit_Audio_Rate, unlike the other functions, which take the rate
    // from the caller.
    Priv_State state = Priv_NewState(EBUR128_MODE_S, kKit_Audio_Rate);
    // step is the number of frames per reading, truncated and at least 1. For example, 0.5 s at
    // kKit_Audio_Rate is half that many frames.
    const size_t step = std::max<size_t>(1, static_cast<size_t>(inStepSeconds * kKit_Audio_Rate));
    const size_t frames = inSamples.size() / 2;
    // Only whole steps are fed, so a tail shorter than one step is dropped.
    for (size_t at = 0; at + step <= frames; at += step) {
        ebur128_add_frames_short(state.get(), inSamples.data() + 2 * at, step);
        // Readings start only once three seconds have been fed, which fills the short-term window.
        // With a 1 s step, the first reading comes after the third step.
        if (at + step < 3 * static_cast<size_t>(kKit_Audio_Rate))
            continue;
        double value = 0;
        ebur128_loudness_shortterm(state.get(), &value);
        values.push_back(value);
    }
    return values;
}

std::string SR_Loudness_Text(const SR_Loudness& inLoudness)
{
    // snprintf truncates the text instead of overrunning if the figures ever exceed 200
    // characters.
    char text[200];
    std::snprintf(text, sizeof text,
                  "%.1f LUFS integrated, range %.1f LU, true peak %.1f dBTP, sample peak %.1f dBFS, %zu samples at the rails",
                  inLoudness.integrated, inLoudness.range, inLoudness.truePeak, inLoudness.samplePeak, inLoudness.clipped);
    return text;
}
