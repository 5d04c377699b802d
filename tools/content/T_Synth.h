// Sound synthesis for the effects and the music: oscillators, a noise source that needs no
// random generator, envelopes, filters and the conversion to 16-bit samples.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kT_Synth_EffectRate = 22050;
constexpr double kT_Synth_Pi = 3.14159265358979323846;

typedef std::vector<float> T_Signal;

enum T_Wave { kT_Wave_Sine, kT_Wave_Square, kT_Wave_Saw, kT_Wave_Triangle, kT_Wave_Pulse25 };

// One sample of a wave at phase 0..1 (any real; only the fraction counts).
float T_Synth_Wave(T_Wave inWave, double inPhase);
// White noise in -1..1 from a counter and a seed.
float T_Synth_Noise(uint32_t inIndex, uint32_t inSeed);

// A tone whose frequency glides exponentially from inFrom to inTo over its length.
T_Signal T_Synth_Tone(T_Wave inWave, double inFrom, double inTo, double inSeconds, int inRate);
T_Signal T_Synth_NoiseBurst(double inSeconds, int inRate, uint32_t inSeed);

// Attack, then exponential decay to silence by the end (in seconds).
void T_Synth_Envelope(T_Signal& ioSignal, int inRate, double inAttack, double inDecayTime);
// One-pole filters (cutoff in Hz).
void T_Synth_LowPass(T_Signal& ioSignal, int inRate, double inCutoff);
void T_Synth_HighPass(T_Signal& ioSignal, int inRate, double inCutoff);
// Adds inOther into ioSignal starting at inOffset samples, scaled, growing ioSignal if needed.
void T_Synth_Mix(T_Signal& ioSignal, const T_Signal& inOther, size_t inOffset, float inGain);
// Scales so that the largest magnitude is inPeak (0..1), then to 16-bit samples.
std::vector<int16_t> T_Synth_To16(const T_Signal& inSignal, float inPeak);
// Note frequency from a MIDI note number (69 = A 440 Hz).
double T_Synth_NoteHz(double inNote);
