// Synthesis helpers.
#include "T_Synth.h"

#include "T_Image.h"

#include <algorithm>
#include <cmath>

float T_Synth_Wave(T_Wave inWave, double inPhase)
{
    // Keeps only the fraction, also for negative phases: -0.25 gives 0.75.
    const double p = inPhase - std::floor(inPhase);
    switch (inWave) {
    case kT_Wave_Sine: return static_cast<float>(std::sin(2.0 * kT_Synth_Pi * p));
    // The square, pulse and saw shapes peak at 0.8, while the sine and triangle reach 1. The
    // triangle runs from -1 at p 0 to 1 at p 0.5.
    case kT_Wave_Square: return p < 0.5 ? 0.8f : -0.8f;
    case kT_Wave_Pulse25: return p < 0.25 ? 0.8f : -0.8f;
    case kT_Wave_Saw: return static_cast<float>(2.0 * p - 1.0) * 0.8f;
    case kT_Wave_Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    }
    // Any value outside the listed waves gives silence.
    return 0.0f;
}

// The same index and seed always give the same sample, so a burst repeats exactly for its seed.
float T_Synth_Noise(uint32_t inIndex, uint32_t inSeed) { return T_Hash01(inIndex, 0x5EED, inSeed) * 2.0f - 1.0f; }

T_Signal T_Synth_Tone(T_Wave inWave, double inFrom, double inTo, double inSeconds, int inRate)
{
    const size_t count = static_cast<size_t>(inSeconds * inRate);
    T_Signal signal(count);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
        // An exponential glide: halfway through a 100 to 400 Hz glide the frequency is 200 Hz.
        // Accumulating phase keeps the wave continuous while the frequency changes.
        const double frequency = inFrom * std::pow(inTo / inFrom, t);
        signal[i] = T_Synth_Wave(inWave, phase);
        phase += frequency / inRate;
    }
    return signal;
}

T_Signal T_Synth_NoiseBurst(double inSeconds, int inRate, uint32_t inSeed)
{
    const size_t count = static_cast<size_t>(inSeconds * inRate);
    T_Signal signal(count);
    for (size_t i = 0; i < count; ++i)
        signal[i] = T_Synth_Noise(static_cast<uint32_t>(i), inSeed);
    return signal;
}

void T_Synth_Envelope(T_Signal& ioSignal, int inRate, double inAttack, double inDecayTime)
{
    // At least one sample each, so a zero attack or decay never divides by zero. After one decay
    // time the gain is e^-5, about 0.007.
    const double attackSamples = std::max(1.0, inAttack * inRate);
    const double decaySamples = std::max(1.0, inDecayTime * inRate);
    for (size_t i = 0; i < ioSignal.size(); ++i) {
        const double t = static_cast<double>(i);
        double gain = t < attackSamples ? t / attackSamples : std::exp(-5.0 * (t - attackSamples) / decaySamples);
        // A short fade at the very end so that nothing clicks when the sound stops.
        const double tail = static_cast<double>(ioSignal.size() - i);
        if (tail < 64)
            gain *= tail / 64.0;
        ioSignal[i] *= static_cast<float>(gain);
    }
}

void T_Synth_LowPass(T_Signal& ioSignal, int inRate, double inCutoff)
{
    // One-pole coefficient: a 1000 Hz cutoff at 22050 Hz gives a of about 0.248. The state starts
    // at 0.
    const double a = 1.0 - std::exp(-2.0 * kT_Synth_Pi * inCutoff / inRate);
    double state = 0.0;
    for (float& sample : ioSignal) {
        state += a * (sample - state);
        sample = static_cast<float>(state);
    }
}

void T_Synth_HighPass(T_Signal& ioSignal, int inRate, double inCutoff)
{
    const double a = 1.0 - std::exp(-2.0 * kT_Synth_Pi * inCutoff / inRate);
    double state = 0.0;
    for (float& sample : ioSignal) {
        state += a * (sample - state);
        // The high-pass output is the input minus the same low-passed state.
        sample = static_cast<float>(sample - state);
    }
}

void T_Synth_Mix(T_Signal& ioSignal, const T_Signal& inOther, size_t inOffset, float inGain)
{
    if (ioSignal.size() < inOffset + inOther.size())
        ioSignal.resize(inOffset + inOther.size(), 0.0f);
    for (size_t i = 0; i < inOther.size(); ++i)
        ioSignal[inOffset + i] += inOther[i] * inGain;
}

std::vector<int16_t> T_Synth_To16(const T_Signal& inSignal, float inPeak)
{
    float largest = 0.0f;
    for (float sample : inSignal)
        largest = std::max(largest, std::fabs(sample));
    // A silent signal gets scale 0 and becomes all zeros instead of dividing by zero. Clamping to
    // ±32767 means -32768 is never written.
    const float scale = largest > 0.0f ? inPeak * 32767.0f / largest : 0.0f;
    std::vector<int16_t> samples(inSignal.size());
    for (size_t i = 0; i < inSignal.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(std::min(32767.0f, std::max(-32767.0f, inSignal[i] * scale))));
    return samples;
}

// Each 12 notes double the frequency: note 81 gives 880 Hz.
double T_Synth_NoteHz(double inNote) { return 440.0 * std::pow(2.0, (inNote - 69.0) / 12.0); }
