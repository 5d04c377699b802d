// Content area: the 24 permanent sound effects, each made for its use (clicks, hover,
// confirmation, failure, volume blip, pause, name entry, level selection, tally ticks, rewards),
// the publisher's chime and the effects of play that units, weapons and craft name (shots,
// hits, explosions, pick-ups, notices, power-ups). One-channel 16-bit AIFF at 22,050 Hz.
#include "T_Areas.h"

#include "F_TagTypes.h"
#include "G_Res_Perm.h"
#include "T_Aiff.h"
#include "T_Synth.h"
#include "T_TagText.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

// Every sound and the "gaso" ID list below go into this one pack.
const char* kPriv_Pack = "Sounds";
// Every signal here is built and written at this one rate, so each start offset is seconds times
// kPriv_Rate in samples; a later sound at 0.08 s is mixed in at sample 0.08 × kPriv_Rate.
constexpr int kPriv_Rate = kT_Synth_EffectRate;

// One enveloped note.
T_Signal Priv_Note(T_Wave inWave, double inFrom, double inTo, double inSeconds, double inAttack, double inDecay)
{
    // The tone sweeps from inFrom to inTo over inSeconds; equal values give a steady pitch. The
    // envelope then shapes it in place.
    T_Signal note = T_Synth_Tone(inWave, inFrom, inTo, inSeconds, kPriv_Rate);
    T_Synth_Envelope(note, kPriv_Rate, inAttack, inDecay);
    return note;
}

// inLow is the high-pass cutoff and inHigh the low-pass cutoff, so both together leave a band. A
// value of 0 or less skips that filter: (…, 3000, 0, …) is high-passed only.
T_Signal Priv_Noise(double inSeconds, double inAttack, double inDecay, double inLow, double inHigh, uint32_t inSeed)
{
    T_Signal noise = T_Synth_NoiseBurst(inSeconds, kPriv_Rate, inSeed);
    if (inHigh > 0)
        T_Synth_LowPass(noise, kPriv_Rate, inHigh);
    if (inLow > 0)
        T_Synth_HighPass(noise, kPriv_Rate, inLow);
    // The envelope comes after the filters, so the fade in and out shapes the filtered band
    // itself.
    T_Synth_Envelope(noise, kPriv_Rate, inAttack, inDecay);
    return noise;
}

// A bell: a few inharmonic sine partials that fade at different speeds.
T_Signal Priv_Bell(double inHz, double inSeconds)
{
    T_Signal bell;
    // Each row is {frequency ratio, gain, decay as a share of inSeconds}. With inHz 1000 and 0.35
    // s, the second partial is 2760 Hz at gain 0.45 and decays over 0.175 s. The last row sits an
    // octave below, with its decay set to 1.2 times the note's length.
    const double partials[4][3] = {{1.0, 1.0, 1.0}, {2.76, 0.45, 0.5}, {5.4, 0.25, 0.3}, {0.5, 0.3, 1.2}};
    // All the partials start together at offset 0, each mixed in at the gain from its row.
    for (const auto& p : partials)
        T_Synth_Mix(bell, Priv_Note(kT_Wave_Sine, inHz * p[0], inHz * p[0], inSeconds, 0.002, inSeconds * p[2]), 0,
                    static_cast<float>(p[1]));
    return bell;
}

// Notes one after another, each starting inStep seconds after the last.
T_Signal Priv_Arpeggio(const std::vector<double>& inNotes, double inStep, double inLength, T_Wave inWave)
{
    T_Signal signal;
    // Notes are note numbers that T_Synth_NoteHz turns into hertz, not frequencies.
    for (size_t i = 0; i < inNotes.size(); ++i) {
        const double hz = T_Synth_NoteHz(inNotes[i]);
        // The decay equals the note's length, so each note fades over its whole duration.
        T_Signal note = Priv_Note(inWave, hz, hz, inLength, 0.004, inLength);
        T_Synth_LowPass(note, kPriv_Rate, 5000);
        // Note i starts at i × inStep seconds. When inLength is longer than inStep the notes
        // overlap: for "strt", 0.22 s notes every 0.07 s put all four sounding at once between
        // 0.21 and 0.22 s.
        T_Synth_Mix(signal, note, static_cast<size_t>(i * inStep * kPriv_Rate), 1.0f);
    }
    return signal;
}

// A soft echo: the sound again, later and quieter.
T_Signal Priv_Echo(T_Signal inSignal, double inDelay, float inGain, int inRepeats)
{
    // The untouched copy is taken before the loop, so each repeat mixes in only the original. If
    // the growing signal were mixed instead, every echo would carry the earlier echoes with it.
    const T_Signal dry = inSignal;
    for (int k = 1; k <= inRepeats; ++k)
        T_Synth_Mix(inSignal, dry, static_cast<size_t>(k * inDelay * kPriv_Rate), std::pow(inGain, static_cast<float>(k)));
    return inSignal;
}

// One sound to write: its tag id, its display name, the peak handed to T_Synth_To16, and the
// closure that builds its signal.
struct Priv_Effect {
    const char* id;
    const char* name;
    float peak;
    // Called only when the sound is written, so each signal is built at that point and not when
    // the table is made.
    std::function<T_Signal()> make;
};

// The permanent sounds play over the music of the menus, whose peaks reach 10 dB under full
// scale: none of them peaks above 0.55, so that the two together stay under -1 dBTP.
std::vector<Priv_Effect> Priv_Effects()
{
    // The order here is the numbering of the "gaso" list ("0 Name Key", "1 Console Open" and so
    // on). T_Area_Sounds throws unless the table holds kG_Res_NumPermSoundIDs entries; there are
    // 24 of them.
    return {
        {"nkey", "Name Key", 0.45f, [] {
             T_Signal s = Priv_Note(kT_Wave_Sine, 1900, 1500, 0.04, 0.001, 0.03);
             // The click is high-passed only (inHigh 0) and lasts 10 ms, a quarter of the 40 ms
             // tone.
             T_Synth_Mix(s, Priv_Noise(0.01, 0.0005, 0.008, 3000, 0, 1), 0, 0.4f);
             return s;
         }},
        {"cons", "Console Open", 0.5f, [] {
             T_Signal s = Priv_Note(kT_Wave_Square, 300, 900, 0.14, 0.005, 0.14);
             // This sine sweeps at exactly twice the square's pitch (600→1800 against 300→900), so
             // the two stay an octave apart throughout.
             T_Synth_Mix(s, Priv_Note(kT_Wave_Sine, 600, 1800, 0.14, 0.005, 0.14), 0, 0.5f);
             // The low-pass runs after the mix, so it softens both layers.
             T_Synth_LowPass(s, kPriv_Rate, 3000);
             return s;
         }},
        {"clik", "Click", 0.5f, [] {
             T_Signal s = Priv_Noise(0.015, 0.0005, 0.01, 2000, 9000, 2);
             T_Synth_Mix(s, Priv_Note(kT_Wave_Sine, 2400, 2000, 0.03, 0.0005, 0.02), 0, 0.7f);
             return s;
         }},
        {"strt", "Game Start", 0.55f, [] {
             // Four notes 0.07 s apart, each 0.22 s long, echoed twice 0.11 s apart, over a 0.5 s
             // noise swell with a 0.2 s attack.
             T_Signal s = Priv_Echo(Priv_Arpeggio({72, 76, 79, 84}, 0.07, 0.22, kT_Wave_Pulse25), 0.11, 0.35f, 2);
             T_Synth_Mix(s, Priv_Noise(0.5, 0.2, 0.3, 400, 4000, 3), 0, 0.3f);
             return s;
         }},
        {"conf", "Confirm", 0.55f, [] {
             T_Signal s = Priv_Bell(T_Synth_NoteHz(88), 0.35);
             // The second, higher bell enters 0.08 s after the first at 0.9 gain, and rings 0.1 s
             // longer.
             T_Synth_Mix(s, Priv_Bell(T_Synth_NoteHz(95), 0.45), static_cast<size_t>(0.08 * kPriv_Rate), 0.9f);
             return s;
         }},
        {"fail", "Failure", 0.55f, [] {
             T_Signal s = Priv_Note(kT_Wave_Saw, 220, 110, 0.28, 0.005, 0.3);
             // A second saw a few hertz sharp (226 against 220) beats against the first. Both fall
             // by about an octave.
             T_Synth_Mix(s, Priv_Note(kT_Wave_Saw, 226, 112, 0.28, 0.005, 0.3), 0, 0.8f);
             T_Synth_LowPass(s, kPriv_Rate, 1400);
             return s;
         }},
        {"whsh", "Whoosh", 0.5f, [] { return Priv_Noise(0.35, 0.15, 0.2, 600, 3000, 4); }},
        {"volu", "Volume", 0.5f, [] {
             T_Signal s = Priv_Note(kT_Wave_Square, 1000, 1000, 0.05, 0.002, 0.05);
             T_Synth_LowPass(s, kPriv_Rate, 4000);
             return s;
         }},
        {"paus", "Pause", 0.55f, [] {
             T_Signal s = Priv_Note(kT_Wave_Triangle, T_Synth_NoteHz(81), T_Synth_NoteHz(81), 0.12, 0.004, 0.12);
             // The second note enters at 0.09 s, while the 0.12 s first note is still sounding.
             T_Synth_Mix(s, Priv_Note(kT_Wave_Triangle, T_Synth_NoteHz(76), T_Synth_NoteHz(76), 0.2, 0.004, 0.2),
                         static_cast<size_t>(0.09 * kPriv_Rate), 1.0f);
             return s;
         }},
        {"name", "Name Entry", 0.55f, [] { return Priv_Echo(Priv_Arpeggio({79, 83, 86}, 0.1, 0.3, kT_Wave_Triangle), 0.15, 0.3f, 2); }},
        {"menu", "Menu", 0.45f, [] {
             T_Signal s;
             for (double note : {60.0, 64.0, 67.0, 71.0})
                 T_Synth_Mix(s, Priv_Note(kT_Wave_Saw, T_Synth_NoteHz(note), T_Synth_NoteHz(note), 0.5, 0.15, 0.35), 0, 0.3f);
             T_Synth_LowPass(s, kPriv_Rate, 1800);
             return s;
         }},
        {"hovr", "Hover", 0.4f, [] { return Priv_Note(kT_Wave_Sine, 3200, 2900, 0.04, 0.0005, 0.03); }},
        {"lsel", "Sector Select", 0.55f, [] {
             T_Signal s = Priv_Note(kT_Wave_Saw, 110, 440, 0.45, 0.01, 0.5);
             T_Synth_LowPass(s, kPriv_Rate, 2500);
             // The arpeggio enters 0.2 s into the 0.45 s sweep. It is not affected by the 2500 Hz
             // low-pass, which was applied to the sweep before the mix.
             T_Synth_Mix(s, Priv_Arpeggio({67, 72, 76, 79}, 0.05, 0.4, kT_Wave_Pulse25), static_cast<size_t>(0.2 * kPriv_Rate), 0.8f);
             T_Synth_Mix(s, Priv_Noise(0.6, 0.3, 0.3, 800, 6000, 5), 0, 0.25f);
             return s;
         }},
        {"lmov", "Sector Move", 0.5f, [] {
             T_Signal s = Priv_Noise(0.08, 0.02, 0.06, 1500, 5000, 6);
             T_Synth_Mix(s, Priv_Note(kT_Wave_Sine, 700, 1100, 0.07, 0.002, 0.06), 0, 0.6f);
             return s;
         }},
        {"lock", "Sector Locked", 0.55f, [] {
             T_Signal s = Priv_Note(kT_Wave_Square, 140, 130, 0.09, 0.003, 0.1);
             // The second knock starts at 0.12 s, after the 0.09 s first has ended, so the two
             // stay separate.
             T_Synth_Mix(s, Priv_Note(kT_Wave_Square, 140, 120, 0.12, 0.003, 0.12), static_cast<size_t>(0.12 * kPriv_Rate), 1.0f);
             T_Synth_LowPass(s, kPriv_Rate, 1200);
             return s;
         }},
        {"full", "Name Full", 0.55f, [] {
             T_Signal s = Priv_Note(kT_Wave_Square, 200, 190, 0.09, 0.002, 0.09);
             T_Synth_LowPass(s, kPriv_Rate, 1500);
             return s;
         }},
        {"chim", "Soft Chime", 0.5f, [] { return Priv_Bell(T_Synth_NoteHz(84), 0.8); }},
        {"thud", "Low Thud", 0.55f, [] {
             T_Signal s = Priv_Note(kT_Wave_Sine, 90, 40, 0.25, 0.002, 0.22);
             // Noise low-passed only (inLow 0), a dull body under the falling 90→40 Hz sine.
             T_Synth_Mix(s, Priv_Noise(0.05, 0.001, 0.04, 0, 800, 7), 0, 0.5f);
             return s;
         }},
        {"wcyc", "Weapon Cycle", 0.55f, [] {
             T_Signal s = Priv_Noise(0.02, 0.0005, 0.015, 1000, 7000, 8);
             // The tone enters 15 ms in, between two clicks at 0 and 0.06 s. The clicks use seeds
             // 8 and 9, so their noise differs.
             T_Synth_Mix(s, Priv_Note(kT_Wave_Square, 600, 400, 0.07, 0.001, 0.06), static_cast<size_t>(0.015 * kPriv_Rate), 0.5f);
             T_Synth_Mix(s, Priv_Noise(0.02, 0.0005, 0.015, 1000, 7000, 9), static_cast<size_t>(0.06 * kPriv_Rate), 0.7f);
             // The low-pass runs after all three layers are mixed, so it covers the clicks and the
             // tone alike.
             T_Synth_LowPass(s, kPriv_Rate, 6000);
             return s;
         }},
        {"spar", "Spare Zap", 0.55f, [] {
             T_Signal s = Priv_Note(kT_Wave_Square, 1400, 200, 0.18, 0.001, 0.18);
             T_Synth_LowPass(s, kPriv_Rate, 5000);
             return s;
         }},
        {"tick", "Tally Tick", 0.5f, [] {
             T_Signal s = Priv_Note(kT_Wave_Sine, 2100, 2000, 0.03, 0.0005, 0.025);
             T_Synth_Mix(s, Priv_Noise(0.006, 0.0002, 0.005, 4000, 0, 10), 0, 0.5f);
             return s;
         }},
        {"nobn", "No Bonus", 0.55f, [] {
             T_Signal s = Priv_Note(kT_Wave_Triangle, T_Synth_NoteHz(64), T_Synth_NoteHz(64), 0.16, 0.004, 0.16);
             // The second note glides down between two note numbers (57 to 55) and enters at 0.15
             // s, just before the first ends at 0.16 s.
             T_Synth_Mix(s, Priv_Note(kT_Wave_Triangle, T_Synth_NoteHz(57), T_Synth_NoteHz(55), 0.3, 0.004, 0.3),
                         static_cast<size_t>(0.15 * kPriv_Rate), 1.0f);
             return s;
         }},
        {"perf", "Tally Perfect", 0.55f, [] {
             T_Signal s = Priv_Arpeggio({84, 88, 91, 96}, 0.06, 0.35, kT_Wave_Pulse25);
             // The bell at 0.18 s lands on the fourth arpeggio note (3 × 0.06 s), which is the
             // same note number, 96.
             T_Synth_Mix(s, Priv_Bell(T_Synth_NoteHz(96), 0.6), static_cast<size_t>(0.18 * kPriv_Rate), 0.5f);
             // The echo comes last, so the arpeggio and bell are repeated together.
             return Priv_Echo(s, 0.12, 0.3f, 2);
         }},
        {"rewd", "Perfect Reward", 0.55f, [] {
             T_Signal s = Priv_Arpeggio({72, 76, 79, 84, 79, 84, 88}, 0.09, 0.4, kT_Wave_Square);
             // This second low-pass covers only the arpeggio, on top of the 5000 Hz that
             // Priv_Arpeggio already gave each note; the chord below is mixed in after it.
             T_Synth_LowPass(s, kPriv_Rate, 3500);
             for (double note : {72.0, 76.0, 79.0, 84.0})
                 T_Synth_Mix(s, Priv_Note(kT_Wave_Saw, T_Synth_NoteHz(note), T_Synth_NoteHz(note), 0.6, 0.05, 0.6),
                             static_cast<size_t>(0.63 * kPriv_Rate), 0.25f);
             return Priv_Echo(s, 0.14, 0.3f, 2);
         }},
    };
}

// An explosion: a low thump under a burst of filtered noise that rumbles out.
T_Signal Priv_Blast(double inSeconds, double inThumpHz, double inNoiseCutoff, uint32_t inSeed)
{
    // For Priv_Blast(0.45, 160, 3500, 35), the thump falls from 160 to 64 Hz over 0.27 s with a
    // 0.225 s decay. The noise lasts the full 0.45 s, decays over 0.36 s and is low-passed at 3500
    // Hz.
    T_Signal s = Priv_Note(kT_Wave_Sine, inThumpHz, inThumpHz * 0.4, inSeconds * 0.6, 0.002, inSeconds * 0.5);
    T_Signal noise = Priv_Noise(inSeconds, 0.003, inSeconds * 0.8, 0, inNoiseCutoff, inSeed);
    T_Synth_Mix(s, noise, 0, 0.9f);
    // The crackle is high-passed at 2500 Hz, lasts 30% of the blast, and takes seed inSeed + 1, so
    // its noise differs from the body's.
    T_Signal crackle = Priv_Noise(inSeconds * 0.3, 0.001, inSeconds * 0.25, 2500, 0, inSeed + 1);
    T_Synth_Mix(s, crackle, 0, 0.25f);
    return s;
}

// A shot: a falling blip with a little noise on its attack.
T_Signal Priv_Shot(T_Wave inWave, double inFrom, double inTo, double inSeconds, double inCutoff, uint32_t inSeed)
{
    T_Signal s = Priv_Note(inWave, inFrom, inTo, inSeconds, 0.001, inSeconds * 0.8);
    T_Synth_Mix(s, Priv_Noise(inSeconds * 0.3, 0.0005, inSeconds * 0.25, 1500, 0, inSeed), 0, 0.35f);
    // The cutoff is applied after the noise is mixed in, so it filters both the blip and its
    // attack noise.
    T_Synth_LowPass(s, kPriv_Rate, inCutoff);
    return s;
}

// A shot of the player's guns: the blip over a short low kick, so that a gun heard all the time
// keeps its weight under the music.
T_Signal Priv_GunShot(T_Wave inWave, double inFrom, double inTo, double inSeconds, double inCutoff, uint32_t inSeed)
{
    T_Signal s = Priv_Shot(inWave, inFrom, inTo, inSeconds, inCutoff, inSeed);
    // The kick is added after Priv_Shot's low-pass, so inCutoff never touches it. Its 190→80 Hz
    // sweep lasts as long as the shot.
    T_Synth_Mix(s, Priv_Note(kT_Wave_Sine, 190, 80, inSeconds, 0.001, inSeconds * 0.7), 0, 0.7f);
    return s;
}

// The effects of play: every shot, hit, explosion, pick-up, notice and power-up its own. Peaks
// stay low for the sounds heard constantly (the player's guns) and leave headroom everywhere,
// so that a busy mix of eight voices stays clear of the rails: the mixer adds the voices before
// its master volume, so in a crowded moment they sum at their written level whatever the
// preferences, and all of them are written kPriv_PlayHeadroom under the peaks given here. At
// the shipped volumes (T_Mix.h) that puts a minute of play's effects about as loud as its music.
constexpr float kPriv_PlayHeadroom = 0.6f;
// These are written after the "gaso" list, so they appear in no ID list and no count is checked.
// Each peak is scaled by kPriv_PlayHeadroom when written: "sfpu" at 0.36 is written at 0.216, and
// "sfpd" at 0.7 at 0.42.
std::vector<Priv_Effect> Priv_GameEffects()
{
    return {
        {"sfpu", "Pulse Shot", 0.36f, [] { return Priv_GunShot(kT_Wave_Pulse25, 1800, 700, 0.07, 5000, 20); }},
        {"sfsp", "Spread Shot", 0.36f, [] { return Priv_GunShot(kT_Wave_Saw, 1300, 500, 0.09, 4000, 21); }},
        {"sfln", "Lance Shot", 0.38f, [] {
             T_Signal s = Priv_Note(kT_Wave_Sine, 2600, 1900, 0.12, 0.002, 0.1);
             // The square runs an octave under the sine (1300 against 2600) at 0.3 gain.
             T_Synth_Mix(s, Priv_Note(kT_Wave_Square, 1300, 950, 0.12, 0.002, 0.1), 0, 0.3f);
             T_Synth_LowPass(s, kPriv_Rate, 6000);
             // The low kick comes in after the 6000 Hz filter, as in Priv_GunShot, so it is not
             // filtered.
             T_Synth_Mix(s, Priv_Note(kT_Wave_Sine, 170, 90, 0.1, 0.001, 0.07), 0, 0.6f);
             return s;
         }},
        {"sfnv", "Nova Release", 0.6f, [] {
             T_Signal s = Priv_Note(kT_Wave_Saw, 180, 900, 0.3, 0.004, 0.35);
             T_Synth_LowPass(s, kPriv_Rate, 3000);
             T_Synth_Mix(s, Priv_Noise(0.4, 0.01, 0.35, 800, 7000, 22), 0, 0.5f);
             return s;
         }},
        {"sfch", "Charge Hum", 0.4f, [] {
             T_Signal s = Priv_Note(kT_Wave_Saw, 110, 440, 0.9, 0.2, 1.4);
             // Both decays (1.4 s) are set longer than the 0.9 s notes.
             T_Synth_Mix(s, Priv_Note(kT_Wave_Sine, 220, 880, 0.9, 0.2, 1.4), 0, 0.6f);
             T_Synth_LowPass(s, kPriv_Rate, 2200);
             return s;
         }},
        {"sfov", "Overload Warning", 0.5f, [] {
             T_Signal s = Priv_Note(kT_Wave_Square, 1200, 1200, 0.08, 0.002, 0.08);
             // Two beeps with a 20 ms gap between them: 1200 Hz until 0.08 s, then 900 Hz from 0.1
             // s.
             T_Synth_Mix(s, Priv_Note(kT_Wave_Square, 900, 900, 0.08, 0.002, 0.08), static_cast<size_t>(0.1 * kPriv_Rate), 1.0f);
             T_Synth_LowPass(s, kPriv_Rate, 3500);
             return s;
         }},
        {"sfbm", "Bomb Release", 0.3f, [] {
             T_Signal s = Priv_Note(kT_Wave_Triangle, 500, 160, 0.18, 0.002, 0.16);
             T_Synth_Mix(s, Priv_Noise(0.06, 0.001, 0.05, 600, 4000, 23), 0, 0.4f);
             return s;
         }},
        {"sfcl", "Cluster Release", 0.3f, [] {
             T_Signal s;
             for (int i = 0; i < 3; ++i)
                 T_Synth_Mix(s, Priv_Note(kT_Wave_Triangle, 600 - i * 60, 200, 0.1, 0.001, 0.09), static_cast<size_t>(i * 0.04 * kPriv_Rate), 1.0f);
             return s;
         }},
        {"sfrk", "Rocket Launch", 0.35f, [] {
             T_Signal s = Priv_Noise(0.35, 0.01, 0.3, 300, 3000, 24);
             T_Synth_Mix(s, Priv_Note(kT_Wave_Saw, 200, 400, 0.3, 0.01, 0.3), 0, 0.3f);
             return s;
         }},
        {"sfph", "Craft Hit", 0.55f, [] {
             T_Signal s = Priv_Note(kT_Wave_Square, 300, 120, 0.16, 0.001, 0.15);
             T_Synth_Mix(s, Priv_Noise(0.12, 0.001, 0.1, 500, 5000, 25), 0, 0.7f);
             T_Synth_LowPass(s, kPriv_Rate, 3000);
             return s;
         }},
        {"sfpd", "Craft Destroyed", 0.7f, [] {
             // The same blast as "sfx3" (70 Hz thump, 1800 Hz noise) but 0.1 s longer, with a
             // falling saw added on top.
             T_Signal s = Priv_Blast(1.4, 70, 1800, 26);
             T_Synth_Mix(s, Priv_Note(kT_Wave_Saw, 600, 60, 0.8, 0.002, 0.8), 0, 0.3f);
             return s;
         }},
        {"sfap", "Craft Appears", 0.45f, [] {
             T_Signal s = Priv_Note(kT_Wave_Sine, 300, 1200, 0.4, 0.05, 0.4);
             T_Synth_Mix(s, Priv_Noise(0.4, 0.15, 0.25, 2000, 8000, 27), 0, 0.3f);
             return s;
         }},
        {"sfeb", "Enemy Shot", 0.38f, [] { return Priv_Shot(kT_Wave_Square, 700, 420, 0.08, 2500, 28); }},
        {"sfea", "Enemy Aimed Shot", 0.38f, [] {
             // Unlike the other shots, this one rises (500→900 Hz).
             T_Signal s = Priv_Shot(kT_Wave_Saw, 500, 900, 0.1, 3000, 29);
             return s;
         }},
        {"sfem", "Missile Launch", 0.35f, [] {
             T_Signal s = Priv_Noise(0.45, 0.02, 0.4, 200, 1800, 30);
             T_Synth_Mix(s, Priv_Note(kT_Wave_Saw, 120, 260, 0.4, 0.02, 0.4), 0, 0.4f);
             return s;
         }},
        {"sfel", "Beam Charge", 0.45f, [] {
             T_Signal s = Priv_Note(kT_Wave_Sine, 200, 1600, 0.7, 0.3, 1.2);
             // The square is tuned slightly off the sine (203 against 200, ending 1610 against
             // 1600), so the two beat as they rise.
             T_Synth_Mix(s, Priv_Note(kT_Wave_Square, 203, 1610, 0.7, 0.3, 1.2), 0, 0.25f);
             T_Synth_LowPass(s, kPriv_Rate, 4000);
             return s;
         }},
        {"sfbz", "Beam", 0.45f, [] {
             // The decays (1.6 s) are longer than the 1.0 s notes. The square sits near the saw's
             // octave, and a noise band shares the same shape.
             T_Signal s = Priv_Note(kT_Wave_Saw, 90, 85, 1.0, 0.02, 1.6);
             T_Synth_Mix(s, Priv_Note(kT_Wave_Square, 181, 170, 1.0, 0.02, 1.6), 0, 0.4f);
             T_Synth_Mix(s, Priv_Noise(1.0, 0.02, 1.6, 1000, 6000, 31), 0, 0.3f);
             T_Synth_LowPass(s, kPriv_Rate, 2600);
             return s;
         }},
        {"sfmo", "Mortar Thump", 0.5f, [] {
             T_Signal s = Priv_Note(kT_Wave_Sine, 140, 50, 0.25, 0.001, 0.2);
             T_Synth_Mix(s, Priv_Noise(0.1, 0.001, 0.08, 0, 1200, 32), 0, 0.5f);
             return s;
         }},
        {"sfhm", "Armour Hit", 0.3f, [] {
             T_Signal s = Priv_Note(kT_Wave_Triangle, 1500, 1300, 0.06, 0.0005, 0.05);
             T_Synth_Mix(s, Priv_Noise(0.03, 0.0005, 0.025, 3000, 0, 33), 0, 0.5f);
             return s;
         }},
        {"sfhs", "Shielded Clank", 0.3f, [] {
             // Priv_Bell takes hertz here (900), not a note number.
             T_Signal s = Priv_Bell(900, 0.18);
             T_Synth_Mix(s, Priv_Noise(0.02, 0.0005, 0.02, 2000, 0, 34), 0, 0.5f);
             return s;
         }},
        {"sfx1", "Small Blast", 0.4f, [] { return Priv_Blast(0.45, 160, 3500, 35); }},
        {"sfx2", "Medium Blast", 0.5f, [] { return Priv_Blast(0.8, 110, 2500, 36); }},
        {"sfx3", "Large Blast", 0.6f, [] { return Priv_Blast(1.3, 70, 1800, 37); }},
        {"sfx4", "Guardian Blast", 0.7f, [] {
             T_Signal s = Priv_Blast(2.2, 50, 1400, 38);
             // A second, brighter blast enters 0.35 s into the 2.2 s main one, at 0.6 gain.
             T_Synth_Mix(s, Priv_Blast(1.2, 90, 2400, 39), static_cast<size_t>(0.35 * kPriv_Rate), 0.6f);
             return s;
         }},
        {"sfgx", "Ground Blast", 0.45f, [] { return Priv_Blast(0.6, 90, 1600, 40); }},
        {"sfsw", "Splash", 0.4f, [] {
             T_Signal s = Priv_Noise(0.5, 0.01, 0.4, 900, 5000, 41);
             T_Synth_Mix(s, Priv_Note(kT_Wave_Sine, 400, 150, 0.2, 0.002, 0.18), 0, 0.3f);
             return s;
         }},
        {"sfco", "Coin", 0.35f, [] {
             T_Signal s = Priv_Note(kT_Wave_Square, T_Synth_NoteHz(88), T_Synth_NoteHz(88), 0.05, 0.001, 0.05);
             T_Synth_Mix(s, Priv_Note(kT_Wave_Square, T_Synth_NoteHz(95), T_Synth_NoteHz(95), 0.18, 0.001, 0.16),
                         static_cast<size_t>(0.05 * kPriv_Rate), 1.0f);
             T_Synth_LowPass(s, kPriv_Rate, 6000);
             return s;
         }},
        {"sfwp", "Weapon Pick-up", 0.5f, [] { return Priv_Arpeggio({67, 71, 74, 79, 83}, 0.04, 0.18, kT_Wave_Pulse25); }},
        {"sfsh", "Shield Pick-up", 0.5f, [] {
             T_Signal s = Priv_Note(kT_Wave_Sine, 400, 1600, 0.35, 0.01, 0.35);
             T_Synth_Mix(s, Priv_Arpeggio({72, 79, 84}, 0.06, 0.25, kT_Wave_Triangle), 0, 0.6f);
             return s;
         }},
        {"sf1u", "Extra Life", 0.55f, [] { return Priv_Echo(Priv_Arpeggio({72, 76, 79, 84, 88, 91}, 0.06, 0.25, kT_Wave_Square), 0.12, 0.3f, 2); }},
        {"sfmx", "Multiplier", 0.5f, [] { return Priv_Arpeggio({79, 86, 91}, 0.05, 0.2, kT_Wave_Triangle); }},
        {"sfls", "Level Start", 0.55f, [] {
             T_Signal s = Priv_Arpeggio({60, 67, 72, 79}, 0.12, 0.5, kT_Wave_Saw);
             T_Synth_LowPass(s, kPriv_Rate, 2500);
             return Priv_Echo(s, 0.2, 0.3f, 2);
         }},
        {"sfle", "Level End", 0.55f, [] { return Priv_Echo(Priv_Arpeggio({72, 79, 84, 88, 91, 96}, 0.08, 0.4, kT_Wave_Pulse25), 0.16, 0.3f, 2); }},
        {"sfal", "All Sectors Clear", 0.6f, [] {
             // Seven notes 0.1 s apart, each lasting 0.6 s, then low-passed together before the
             // bell is added.
             T_Signal s = Priv_Arpeggio({60, 64, 67, 72, 76, 79, 84}, 0.1, 0.6, kT_Wave_Square);
             T_Synth_LowPass(s, kPriv_Rate, 3000);
             // The bell enters at 0.7 s, one step after the last note starts at 0.6 s.
             T_Synth_Mix(s, Priv_Bell(T_Synth_NoteHz(96), 1.2), static_cast<size_t>(0.7 * kPriv_Rate), 0.6f);
             return Priv_Echo(s, 0.2, 0.3f, 2);
         }},
        {"sfgo", "Game Over", 0.6f, [] {
             T_Signal s = Priv_Arpeggio({67, 63, 60, 55}, 0.22, 0.6, kT_Wave_Triangle);
             // The low drone enters at 0.66 s, when the fourth note begins (3 × 0.22 s).
             T_Synth_Mix(s, Priv_Note(kT_Wave_Saw, 55, 50, 1.2, 0.1, 1.2), static_cast<size_t>(0.66 * kPriv_Rate), 0.2f);
             T_Synth_LowPass(s, kPriv_Rate, 2000);
             return s;
         }},
        {"sfwn", "Warning", 0.5f, [] {
             T_Signal s;
             for (int i = 0; i < 3; ++i)
                 T_Synth_Mix(s, Priv_Note(kT_Wave_Square, 880, 660, 0.14, 0.003, 0.14), static_cast<size_t>(i * 0.2 * kPriv_Rate), 1.0f);
             T_Synth_LowPass(s, kPriv_Rate, 3000);
             return s;
         }},
        {"sfbo", "Guardian Alert", 0.6f, [] {
             T_Signal s;
             for (int i = 0; i < 4; ++i)
                 T_Synth_Mix(s, Priv_Note(kT_Wave_Saw, 220, 180, 0.3, 0.01, 0.3), static_cast<size_t>(i * 0.38 * kPriv_Rate), 1.0f);
             T_Synth_LowPass(s, kPriv_Rate, 1500);
             return s;
         }},
        {"sfrd", "Radar Ping", 0.35f, [] { return Priv_Echo(Priv_Note(kT_Wave_Sine, 1400, 1400, 0.15, 0.002, 0.12), 0.18, 0.35f, 3); }},
        {"sfsu", "Surfacing", 0.4f, [] {
             T_Signal s = Priv_Noise(0.7, 0.2, 0.5, 200, 1500, 42);
             // Noise and a rising sine share the same 0.2 s attack and 0.5 s decay.
             T_Synth_Mix(s, Priv_Note(kT_Wave_Sine, 90, 140, 0.7, 0.2, 0.5), 0, 0.5f);
             return s;
         }},
    };
}

// The publisher's chime: a widening chord of bells over a soft swell.
T_Signal Priv_PublisherChime()
{
    T_Signal s;
    const double notes[5] = {60, 67, 72, 74, 79};
    for (int i = 0; i < 5; ++i)
        T_Synth_Mix(s, Priv_Bell(T_Synth_NoteHz(notes[i] + 12), 1.4), static_cast<size_t>(i * 0.09 * kPriv_Rate), 0.6f);
    for (double note : {48.0, 55.0, 64.0}) {
        // Each pad is low-passed on its own and mixed in at offset 0 under the bells.
        T_Signal pad = Priv_Note(kT_Wave_Saw, T_Synth_NoteHz(note), T_Synth_NoteHz(note), 1.7, 0.5, 1.3);
        T_Synth_LowPass(pad, kPriv_Rate, 1200);
        T_Synth_Mix(s, pad, 0, 0.25f);
    }
    return s;
}

} // namespace

// The permanent sounds are added first, then their ID list, the chime and the effects of play. If
// the count is wrong, the throw comes only after all the permanent sounds are already in ioPacks.
void T_Area_Sounds(T_Packs& ioPacks)
{
    const std::vector<Priv_Effect> effects = Priv_Effects();
    std::vector<T_TagText_Entry> list;
    for (size_t i = 0; i < effects.size(); ++i) {
        ioPacks.Add(kPriv_Pack, kF_TagType_Sound, effects[i].id, effects[i].name,
                    T_Aiff_WriteMono16(kPriv_Rate, T_Synth_To16(effects[i].make(), effects[i].peak)));
        // Each entry text is the sound's index and its name, paired with its id.
        list.push_back({std::to_string(i) + " " + effects[i].name, effects[i].id});
    }
    // The number of entries must match the count the game expects, kG_Res_NumPermSoundIDs.
    if (list.size() != kG_Res_NumPermSoundIDs)
        throw std::runtime_error("there are 24 permanent sounds");
    // The entries become text, are passed through T_TagText_Scrambled, and are stored as an ID
    // list tagged "gaso".
    ioPacks.Add(kPriv_Pack, kF_TagType_IDList, "gaso", "Game Sounds", T_TagText_Scrambled(T_TagText_Entries(list)));
    ioPacks.Add(kPriv_Pack, kF_TagType_Sound, "publ", "Publisher Chime",
                T_Aiff_WriteMono16(kPriv_Rate, T_Synth_To16(Priv_PublisherChime(), 0.7f)));
    for (const Priv_Effect& effect : Priv_GameEffects())
        ioPacks.Add(kPriv_Pack, kF_TagType_Sound, effect.id, effect.name,
                    T_Aiff_WriteMono16(kPriv_Rate, T_Synth_To16(effect.make(), effect.peak * kPriv_PlayHeadroom)));
}
