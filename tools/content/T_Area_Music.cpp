// Content area: the music. Every piece is composed here as a list of bars (a chord for the
// pad, a bass root, the lead's notes and which parts play) and rendered by one mixer: pad,
// bass, arpeggio, lead with its echo and a second voice, and drums, in stereo at 22,050 Hz,
// with every tail wrapped round to the start so that the loop has no seam, then mastered and
// stored as two-channel IMA4 AIFC.
//   'inmu' Corvane Theme: loading screen and menus, A minor, 120 beats a minute.
//   'ammu' Sector Briefing: level selection, D minor, 132 beats a minute, driving.
// and one piece a level theme ('mu01'..'mu07'). A level piece runs through sections of eight
// bars (intro, A, a varied A, B, a varied B, a bridge) for a minute and a half or more before
// it repeats; each has its own tempo, key, lead instrument, groove and bass line.
//
// Mastering: every piece is mastered to the loudness of the mix as shipped (T_Mix.h), the
// level pieces about as loud as the effects of play and the menu pieces a little louder, with
// its peaks held well under full scale so that the effects have room over it; the loudness
// checks measure the mix on the packs.
#include "T_Areas.h"

#include "F_TagTypes.h"
#include "T_Aiff.h"
#include "T_Image.h"
#include "T_Mix.h"
#include "T_Synth.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

const char* kPriv_Pack = "Music";
constexpr int kPriv_Rate = 22050;
// Each piece is a whole number of IMA4 packets long, so the last packet needs no padding.
constexpr size_t kPriv_PacketSamples = 64;

// ---------------------------------------------------------------------------------------------
// Instruments.

enum Priv_Lead { kPriv_Flute, kPriv_Reed, kPriv_Chip, kPriv_Brass, kPriv_Organ, kPriv_Bell, kPriv_Sync };

// A note as the song holds it: start and length in beats from the start of its bar, MIDI note.
struct Priv_Note {
    double beat;
    double length;
    int note;
};

// One-pole low pass whose cutoff moves from inFrom to inTo over inGlide seconds.
void Priv_SweepLowPass(T_Signal& ioSignal, double inFrom, double inTo, double inGlide)
{
    double state = 0.0;
    const size_t glide = std::max<size_t>(1, static_cast<size_t>(inGlide * kPriv_Rate));
    double a = 0.0;
    for (size_t i = 0; i < ioSignal.size(); ++i) {
        if (i <= glide && (i % 32) == 0) {
            const double t = static_cast<double>(std::min(i, glide)) / static_cast<double>(glide);
            const double cutoff = inFrom * std::pow(inTo / inFrom, t);
            a = 1.0 - std::exp(-2.0 * kT_Synth_Pi * cutoff / kPriv_Rate);
        }
        state += a * (ioSignal[i] - state);
        ioSignal[i] = static_cast<float>(state);
    }
}

// An oscillator with vibrato that grows in after a tenth of a second.
T_Signal Priv_Osc(T_Wave inWave, double inHz, size_t inCount, double inVibrato)
{
    T_Signal signal(inCount);
    double phase = 0.0;
    for (size_t i = 0; i < inCount; ++i) {
        const double t = static_cast<double>(i) / kPriv_Rate;
        const double depth = inVibrato > 0 ? inVibrato * std::min(1.0, std::max(0.0, (t - 0.1) * 4.0)) : 0.0;
        signal[i] = T_Synth_Wave(inWave, phase);
        phase += inHz * (1.0 + (depth > 0 ? depth * std::sin(2.0 * kT_Synth_Pi * 5.5 * t) : 0.0)) / kPriv_Rate;
    }
    return signal;
}

T_Signal Priv_LeadVoice(Priv_Lead inLead, double inHz, double inSeconds)
{
    const size_t count = static_cast<size_t>(inSeconds * kPriv_Rate);
    T_Signal s;
    switch (inLead) {
    case kPriv_Flute: {  // soft triangle with breath and a slow vibrato
        s = Priv_Osc(kT_Wave_Triangle, inHz, count, 0.007);
        T_Signal breath = T_Synth_NoiseBurst(inSeconds, kPriv_Rate, static_cast<uint32_t>(inHz));
        T_Synth_LowPass(breath, kPriv_Rate, 2500);
        T_Synth_Mix(s, breath, 0, 0.06f);
        T_Synth_LowPass(s, kPriv_Rate, 3200);
        T_Synth_Envelope(s, kPriv_Rate, 0.04, inSeconds * 1.8);
        break;
    }
    case kPriv_Reed:  // hollow square, darker, with vibrato
        s = Priv_Osc(kT_Wave_Square, inHz, count, 0.006);
        T_Synth_LowPass(s, kPriv_Rate, 1900);
        T_Synth_Envelope(s, kPriv_Rate, 0.015, inSeconds * 1.6);
        break;
    case kPriv_Chip:  // bright narrow pulse, quick and dry
        s = Priv_Osc(kT_Wave_Pulse25, inHz, count, 0.004);
        T_Synth_LowPass(s, kPriv_Rate, 4200);
        T_Synth_Envelope(s, kPriv_Rate, 0.004, inSeconds * 1.1);
        break;
    case kPriv_Brass: {  // two saws whose filter opens on every note
        s = Priv_Osc(kT_Wave_Saw, inHz * 1.003, count, 0.0);
        T_Synth_Mix(s, Priv_Osc(kT_Wave_Saw, inHz * 0.997, count, 0.0), 0, 1.0f);
        Priv_SweepLowPass(s, 350, 2600, 0.12);
        T_Synth_Envelope(s, kPriv_Rate, 0.03, inSeconds * 1.6);
        break;
    }
    case kPriv_Organ: {  // drawbar sines: fundamental, octave, twelfth, two octaves
        s.assign(count, 0.0f);
        const double bars[4][2] = {{1, 1.0}, {2, 0.55}, {3, 0.35}, {4, 0.25}};
        for (const auto& bar : bars) {
            const double step = inHz * bar[0] / kPriv_Rate;
            for (size_t i = 0; i < count; ++i)
                s[i] += static_cast<float>(bar[1] * std::sin(2.0 * kT_Synth_Pi * step * static_cast<double>(i)));
        }
        T_Synth_Envelope(s, kPriv_Rate, 0.012, inSeconds * 2.5);
        break;
    }
    case kPriv_Bell: {  // two-operator FM whose brightness fades with the note
        s.assign(count, 0.0f);
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kPriv_Rate;
            const double index = 2.2 * std::exp(-t * 6.0) + 0.3;
            s[i] = static_cast<float>(std::sin(2.0 * kT_Synth_Pi * inHz * t + index * std::sin(2.0 * kT_Synth_Pi * inHz * 3.5 * t)));
        }
        T_Synth_Envelope(s, kPriv_Rate, 0.003, std::max(0.6, inSeconds * 1.2));
        break;
    }
    case kPriv_Sync: {  // three detuned saws, wide and bright
        s = Priv_Osc(kT_Wave_Saw, inHz, count, 0.003);
        T_Synth_Mix(s, Priv_Osc(kT_Wave_Saw, inHz * 1.007, count, 0.0), 0, 0.7f);
        T_Synth_Mix(s, Priv_Osc(kT_Wave_Saw, inHz * 0.993, count, 0.0), 0, 0.7f);
        T_Synth_LowPass(s, kPriv_Rate, 3600);
        T_Synth_Envelope(s, kPriv_Rate, 0.008, inSeconds * 1.4);
        break;
    }
    }
    return s;
}

// ---------------------------------------------------------------------------------------------
// The song: what the renderer plays.

// How a bar's drums go: the piece's own groove, its second groove, half time, or only hats.
enum Priv_Groove { kPriv_Main, kPriv_Alt, kPriv_Half, kPriv_Hats, kPriv_NoDrums };

struct Priv_Bar {
    std::vector<int> chord;       // the pad's notes
    int root = 0;                 // the bass root
    std::vector<Priv_Note> lead;  // the lead's notes
    std::vector<Priv_Note> second;  // a second voice under the lead (quieter, other side)
    Priv_Groove groove = kPriv_Main;
    bool bass = true, arp = true, sustainedBass = false;
    float arpGain = 1.0f, leadGain = 1.0f;
    bool crash = false;  // a cymbal on the first beat: a new section
    bool fill = false;   // a tom fill on the last beat: the section ends
};

// A drum groove: sixteen steps a bar; 'x' a hit, 'g' a ghost (quiet) hit, 'o' an open hat.
struct Priv_Groove_Row {
    const char* kick;
    const char* snare;
    const char* hats;
};

struct Priv_Song {
    double bpm = 120;
    double swing = 0.0;  // the off sixteenths late by this share of a sixteenth
    Priv_Lead lead = kPriv_Reed;
    T_Wave bass = kT_Wave_Saw, arp = kT_Wave_Pulse25;
    double bassCutoff = 900;
    const char* bassLine = "r.o.r.o.r.o.r.o.";  // 'r' root, 'o' octave, 'f' fifth, '.' held
    Priv_Groove_Row main, alt;
    double kickHz = 130;
    uint32_t seed = 1;
    std::vector<Priv_Bar> bars;
};

// ---------------------------------------------------------------------------------------------
// The renderer.

class Priv_Mix {
public:
    explicit Priv_Mix(size_t inLength) : fLeft(inLength, 0.0f), fRight(inLength, 0.0f) {}
    size_t Length() const { return fLeft.size(); }
    // Adds a mono signal from inStart, panned (0 left .. 1 right), wrapping round the loop.
    void Add(const T_Signal& inSignal, size_t inStart, float inGain, float inPan)
    {
        const float left = inGain * static_cast<float>(std::cos(inPan * kT_Synth_Pi / 2));
        const float right = inGain * static_cast<float>(std::sin(inPan * kT_Synth_Pi / 2));
        size_t at = inStart % fLeft.size();
        for (float sample : inSignal) {
            fLeft[at] += sample * left;
            fRight[at] += sample * right;
            if (++at == fLeft.size())
                at = 0;
        }
    }
    T_Signal fLeft, fRight;
};

class Priv_Renderer {
public:
    explicit Priv_Renderer(const Priv_Song& inSong)
        : fSong(inSong), fBeats(4.0 * static_cast<double>(inSong.bars.size())),
          fMix(Priv_Length(inSong)), fBeatSeconds(60.0 / inSong.bpm)
    {
    }

    static size_t Priv_Length(const Priv_Song& inSong)
    {
        const double samples = 4.0 * static_cast<double>(inSong.bars.size()) * 60.0 / inSong.bpm * kPriv_Rate;
        return static_cast<size_t>(std::lround(samples / kPriv_PacketSamples)) * kPriv_PacketSamples;
    }

    Priv_Mix& Render()
    {
        for (size_t b = 0; b < fSong.bars.size(); ++b)
            RenderBar(b);
        return fMix;
    }

private:
    // Where a beat of a bar starts, with the swing of the off sixteenths.
    size_t At(size_t inBar, double inBeat) const
    {
        const double sixteenth = inBeat * 4.0;
        const double whole = std::floor(sixteenth + 1e-9);
        double beat = inBeat;
        if (std::fabs(sixteenth - whole) < 1e-9 && static_cast<long>(whole) % 2 == 1)
            beat += fSong.swing * 0.25;
        const double position = (4.0 * static_cast<double>(inBar) + beat) / fBeats * static_cast<double>(fMix.Length());
        return static_cast<size_t>(std::lround(position)) % fMix.Length();
    }

    // Notes are rendered once and kept: the same note of the same length sounds the same.
    const T_Signal& Cached(int inKind, int inNote, double inBeats, const std::function<T_Signal()>& inMake)
    {
        const auto key = std::make_tuple(inKind, inNote, static_cast<int>(std::lround(inBeats * 64)));
        auto found = fCache.find(key);
        if (found == fCache.end())
            found = fCache.emplace(key, inMake()).first;
        return found->second;
    }

    const T_Signal& Pad(int inNote, double inBeats)
    {
        return Cached(1, inNote, inBeats, [&] {
            const double hz = T_Synth_NoteHz(inNote);
            const double seconds = inBeats * fBeatSeconds;
            T_Signal s = T_Synth_Tone(kT_Wave_Saw, hz * 1.004, hz * 1.004, seconds, kPriv_Rate);
            T_Synth_Mix(s, T_Synth_Tone(kT_Wave_Saw, hz * 0.996, hz * 0.996, seconds, kPriv_Rate), 0, 1.0f);
            T_Synth_LowPass(s, kPriv_Rate, 1300);
            T_Synth_LowPass(s, kPriv_Rate, 2600);
            T_Synth_Envelope(s, kPriv_Rate, std::min(0.6, seconds * 0.2), seconds * 1.4);
            return s;
        });
    }

    const T_Signal& Bass(int inNote, double inBeats)
    {
        return Cached(2, inNote, inBeats, [&] {
            const double seconds = inBeats * fBeatSeconds;
            T_Signal s = Priv_Osc(fSong.bass, T_Synth_NoteHz(inNote), static_cast<size_t>(seconds * kPriv_Rate), 0.0);
            T_Synth_LowPass(s, kPriv_Rate, fSong.bassCutoff);
            T_Synth_Envelope(s, kPriv_Rate, 0.004, seconds * 1.3);
            return s;
        });
    }

    const T_Signal& Arp(int inNote, double inBeats)
    {
        return Cached(3, inNote, inBeats, [&] {
            const double seconds = inBeats * fBeatSeconds;
            T_Signal s = Priv_Osc(fSong.arp, T_Synth_NoteHz(inNote), static_cast<size_t>(seconds * kPriv_Rate), 0.0);
            T_Synth_LowPass(s, kPriv_Rate, 3200);
            T_Synth_Envelope(s, kPriv_Rate, 0.002, seconds * 0.8);
            return s;
        });
    }

    const T_Signal& Lead(int inNote, double inBeats)
    {
        return Cached(4, inNote, inBeats, [&] { return Priv_LeadVoice(fSong.lead, T_Synth_NoteHz(inNote), inBeats * fBeatSeconds); });
    }

    // Drums: a few takes of each, chosen in turn, so that hits are not all identical.
    const T_Signal& Drum(int inKind, int inTake)
    {
        return Cached(10 + inKind, inTake, 0, [&] {
            const uint32_t seed = fSong.seed * 131u + static_cast<uint32_t>(inKind * 17 + inTake);
            T_Signal s;
            switch (inKind) {
            case 0:  // kick
                s = T_Synth_Tone(kT_Wave_Sine, fSong.kickHz, 42, 0.28, kPriv_Rate);
                T_Synth_Envelope(s, kPriv_Rate, 0.001, 0.26);
                break;
            case 1: {  // snare
                s = T_Synth_NoiseBurst(0.2, kPriv_Rate, seed);
                T_Synth_LowPass(s, kPriv_Rate, 6000);
                T_Synth_HighPass(s, kPriv_Rate, 900);
                T_Synth_Envelope(s, kPriv_Rate, 0.001, 0.16);
                T_Signal body = T_Synth_Tone(kT_Wave_Triangle, 200, 160, 0.1, kPriv_Rate);
                T_Synth_Envelope(body, kPriv_Rate, 0.001, 0.08);
                T_Synth_Mix(s, body, 0, 0.6f);
                break;
            }
            case 2:  // closed hat
            case 3:  // open hat
                s = T_Synth_NoiseBurst(inKind == 2 ? 0.04 : 0.14, kPriv_Rate, seed);
                T_Synth_HighPass(s, kPriv_Rate, 7000);
                T_Synth_Envelope(s, kPriv_Rate, 0.0005, inKind == 2 ? 0.032 : 0.11);
                break;
            case 4:  // crash
                s = T_Synth_NoiseBurst(1.6, kPriv_Rate, seed);
                T_Synth_HighPass(s, kPriv_Rate, 4000);
                T_Synth_LowPass(s, kPriv_Rate, 11000);
                T_Synth_Envelope(s, kPriv_Rate, 0.002, 1.5);
                break;
            default: {  // tom, lower with every take
                const double hz = 190.0 - 28.0 * inTake;
                s = T_Synth_Tone(kT_Wave_Sine, hz, hz * 0.6, 0.25, kPriv_Rate);
                T_Synth_Mix(s, T_Synth_NoiseBurst(0.03, kPriv_Rate, seed), 0, 0.15f);
                T_Synth_Envelope(s, kPriv_Rate, 0.001, 0.22);
                break;
            }
            }
            return s;
        });
    }

    void RenderBar(size_t inBar)
    {
        const Priv_Bar& bar = fSong.bars[inBar];
        const Priv_Bar* previous = inBar > 0 ? &fSong.bars[inBar - 1] : &fSong.bars.back();

        // Pad: a chord is struck when it changes and held while the following bars keep it.
        if (bar.chord != previous->chord || bar.crash) {
            size_t held = 1;
            while (held < 4 && inBar + held < fSong.bars.size() && fSong.bars[inBar + held].chord == bar.chord &&
                   !fSong.bars[inBar + held].crash)
                ++held;
            for (size_t n = 0; n < bar.chord.size(); ++n)
                fMix.Add(Pad(bar.chord[n], 4.0 * static_cast<double>(held)), At(inBar, 0), 0.055f,
                         n % 2 == 0 ? 0.25f : 0.75f);
        }

        // Bass: the piece's line on the bar's root, or one long note a half bar.
        if (bar.bass) {
            const std::string line = bar.sustainedBass ? "r.......f......." : fSong.bassLine;
            for (size_t k = 0; k < 16; ++k) {
                if (line[k] == '.')
                    continue;
                size_t next = k + 1;
                while (next < 16 && line[next] == '.')
                    ++next;
                const int note = bar.root + (line[k] == 'o' ? 12 : line[k] == 'f' ? 7 : 0);
                const double beats = 0.25 * static_cast<double>(next - k) * 0.92;
                fMix.Add(Bass(note, beats), At(inBar, 0.25 * static_cast<double>(k)), 0.3f, 0.5f);
            }
        }

        // Arpeggio: chord tones in sixteenths an octave up, quiet and to the right.
        if (bar.arp)
            for (int k = 0; k < 16; ++k) {
                const int note = bar.chord[static_cast<size_t>(k) % bar.chord.size()] + 12 + (k % 8 >= 6 ? 12 : 0);
                fMix.Add(Arp(note, 0.25), At(inBar, k * 0.25), 0.045f * bar.arpGain, 0.75f);
            }

        // Lead with a soft echo on the other side, and the second voice.
        for (const Priv_Note& note : bar.lead) {
            const T_Signal& voice = Lead(note.note, note.length);
            fMix.Add(voice, At(inBar, note.beat), 0.15f * bar.leadGain, 0.45f);
            fMix.Add(voice, At(inBar, note.beat + 1.5), 0.05f * bar.leadGain, 0.85f);
            fMix.Add(voice, At(inBar, note.beat + 3.0), 0.02f * bar.leadGain, 0.15f);
        }
        for (const Priv_Note& note : bar.second)
            fMix.Add(Lead(note.note, note.length), At(inBar, note.beat), 0.07f * bar.leadGain, 0.7f);

        // Drums.
        const Priv_Groove_Row half = {"x.........x.....", "........x.......", "x...x...x...x..."};
        const Priv_Groove_Row hats = {"................", "................", "x.x.x.x.x.x.x.x."};
        const Priv_Groove_Row* groove = bar.groove == kPriv_Main  ? &fSong.main
                                        : bar.groove == kPriv_Alt ? &fSong.alt
                                        : bar.groove == kPriv_Half ? &half
                                        : bar.groove == kPriv_Hats ? &hats
                                                                   : nullptr;
        if (groove != nullptr)
            for (int k = 0; k < 16; ++k) {
                if (bar.fill && k >= 12)
                    break;
                const double beat = 0.25 * k;
                const int take = static_cast<int>(inBar * 16 + static_cast<size_t>(k)) % 4;
                if (groove->kick[k] != '.')
                    fMix.Add(Drum(0, 0), At(inBar, beat), groove->kick[k] == 'g' ? 0.3f : 0.5f, 0.5f);
                if (groove->snare[k] != '.')
                    fMix.Add(Drum(1, take), At(inBar, beat), groove->snare[k] == 'g' ? 0.09f : 0.28f, 0.55f);
                if (groove->hats[k] != '.')
                    fMix.Add(Drum(groove->hats[k] == 'o' ? 3 : 2, take), At(inBar, beat), k % 2 == 0 ? 0.09f : 0.055f, 0.65f);
            }
        if (bar.fill)
            for (int k = 12; k < 16; ++k)
                fMix.Add(Drum(5, k - 12), At(inBar, 0.25 * k), 0.32f, 0.3f + 0.12f * static_cast<float>(k - 12));
        if (bar.crash)
            fMix.Add(Drum(4, static_cast<int>(inBar % 2)), At(inBar, 0), 0.1f, 0.35f);
    }

    const Priv_Song& fSong;
    double fBeats;
    Priv_Mix fMix;
    double fBeatSeconds;
    std::map<std::tuple<int, int, int>, T_Signal> fCache;
};

// Mastering: every piece to its loudness, as the EBU R128 measurement gives it, with a limiter
// that holds its peaks kPriv_PeakOverLoudness above that loudness. The limiter's gain falls
// ahead of a peak (over kPriv_LimitAttack seconds) and recovers after it (over
// kPriv_LimitRelease seconds); both passes run round the loop, so the seam stays whole. What
// the limiter takes off is given back by measuring again.
constexpr double kPriv_LimitAttack = 0.004;
constexpr double kPriv_LimitRelease = 0.12;
constexpr double kPriv_PeakOverLoudness = 14.0;  // dB

// Integrated loudness of one pass of the piece, in LUFS.
double Priv_Loudness(const std::vector<float>& inLeft, const std::vector<float>& inRight)
{
    ebur128_state* state = ebur128_init(2, kPriv_Rate, EBUR128_MODE_I);
    if (state == nullptr)
        throw std::runtime_error("libebur128 cannot make a meter");
    std::vector<float> frames(2 * inLeft.size());
    for (size_t i = 0; i < inLeft.size(); ++i) {
        frames[2 * i] = inLeft[i];
        frames[2 * i + 1] = inRight[i];
    }
    ebur128_add_frames_float(state, frames.data(), inLeft.size());
    double loudness = 0;
    ebur128_loudness_global(state, &loudness);
    ebur128_destroy(&state);
    return loudness;
}

// The piece at gain inGain with its peaks limited to inCeiling (full scale 1.0).
void Priv_Limit(const Priv_Mix& inMix, double inGain, double inCeiling, std::vector<float>& outLeft, std::vector<float>& outRight)
{
    const size_t count = inMix.Length();
    // The gain each sample may have at most, then the curve that never exceeds it.
    std::vector<float> curve(count);
    for (size_t i = 0; i < count; ++i) {
        const double level = inGain * std::max(std::fabs(inMix.fLeft[i]), std::fabs(inMix.fRight[i]));
        curve[i] = static_cast<float>(level > inCeiling ? inCeiling / level : 1.0);
    }
    const float attackStep = static_cast<float>(1.0 / (kPriv_LimitAttack * kPriv_Rate));
    const float releaseStep = static_cast<float>(1.0 / (kPriv_LimitRelease * kPriv_Rate));
    float g = 1.0f;
    for (size_t k = 0; k < 2 * count; ++k) {  // backward: ramp down ahead of each peak
        const size_t i = count - 1 - k % count;
        g = std::min(curve[i], g + attackStep);
        curve[i] = g;
    }
    g = 1.0f;
    for (size_t k = 0; k < 2 * count; ++k) {  // forward: recover slowly after it
        const size_t i = k % count;
        g = std::min(curve[i], g + releaseStep);
        curve[i] = g;
    }
    outLeft.resize(count);
    outRight.resize(count);
    for (size_t i = 0; i < count; ++i) {
        outLeft[i] = static_cast<float>(inMix.fLeft[i] * inGain * curve[i]);
        outRight[i] = static_cast<float>(inMix.fRight[i] * inGain * curve[i]);
    }
}

F_Bytes Priv_Master(const Priv_Mix& inMix, double inLoudness)
{
    const double ceiling = std::pow(10.0, (inLoudness + kPriv_PeakOverLoudness) / 20.0);
    std::vector<float> left, right;
    double gain = 1.0;
    for (int pass = 0; pass < 3; ++pass) {
        Priv_Limit(inMix, gain, ceiling, left, right);
        gain *= std::pow(10.0, (inLoudness - Priv_Loudness(left, right)) / 20.0);
    }
    Priv_Limit(inMix, gain, ceiling, left, right);
    std::vector<int16_t> left16(left.size()), right16(right.size());
    for (size_t i = 0; i < left.size(); ++i) {
        left16[i] = static_cast<int16_t>(std::lround(left[i] * 32767.0f));
        right16[i] = static_cast<int16_t>(std::lround(right[i] * 32767.0f));
    }
    return T_Aiff_WriteStereoIma4(kPriv_Rate, left16, right16);
}

F_Bytes Priv_Render(const Priv_Song& inSong, double inLoudness)
{
    Priv_Renderer renderer(inSong);
    return Priv_Master(renderer.Render(), inLoudness);
}

// ---------------------------------------------------------------------------------------------
// The two pieces of the menus, written out bar by bar.

// One row a bar: the chord of its two-bar step, the bass root and the melody.
Priv_Song Priv_WrittenSong(double inBpm, const std::vector<std::vector<int>>& inChords, const std::vector<int>& inRoots,
                           const std::vector<std::vector<Priv_Note>>& inMelody, int inBars, int inLeadOctaveFromBar)
{
    Priv_Song song;
    song.bpm = inBpm;
    for (int b = 0; b < inBars; ++b) {
        Priv_Bar bar;
        const size_t step = static_cast<size_t>(b / 2) % inChords.size();
        bar.chord = inChords[step];
        bar.root = inRoots[step];
        bar.lead = inMelody[static_cast<size_t>(b) % inMelody.size()];
        if (inLeadOctaveFromBar > 0 && b >= inLeadOctaveFromBar)
            for (Priv_Note& note : bar.lead)
                note.note += 12;
        bar.crash = b % 8 == 0;
        bar.fill = b % 8 == 7;
        song.bars.push_back(bar);
    }
    return song;
}

Priv_Song Priv_Theme()
{
    Priv_Song song = Priv_WrittenSong(
        120, {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {56, 59, 64}},
        {45, 41, 48, 43, 45, 41, 43, 40},
        {
            {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 1, 71}},
            {{0, 2, 69}, {2, 1, 72}, {3, 1, 76}},
            {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 72}},
            {{0, 3, 72}, {3, 1, 69}},
            {{0, 1, 67}, {1, 1, 72}, {2, 1, 76}, {3, 1, 79}},
            {{0, 2, 79}, {2, 1, 77}, {3, 1, 76}},
            {{0, 1.5, 74}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 71}},
            {{0, 3, 74}, {3, 1, 71}},
            {{0, 1.5, 81}, {1.5, 0.5, 79}, {2, 1, 76}, {3, 1, 72}},
            {{0, 2, 76}, {2, 1, 79}, {3, 1, 81}},
            {{0, 1.5, 84}, {1.5, 0.5, 81}, {2, 1, 77}, {3, 1, 76}},
            {{0, 3, 77}, {3, 1, 81}},
            {{0, 1, 79}, {1, 1, 83}, {2, 1, 86}, {3, 1, 83}},
            {{0, 3, 79}, {3, 1, 74}},
            {{0, 1, 76}, {1, 1, 80}, {2, 1, 83}, {3, 1, 80}},
            {{0, 3, 76}, {3, 1, 71}},
        },
        16, 0);
    song.lead = kPriv_Reed;
    song.main = {"x.......x.......", "....x.......x...", "x.x.x.o.x.x.x.o."};
    song.alt = song.main;
    song.seed = 1001;
    return song;
}

Priv_Song Priv_Briefing()
{
    Priv_Song song = Priv_WrittenSong(132, {{62, 65, 69}, {58, 62, 65}, {60, 64, 67}, {57, 60, 64}}, {38, 34, 36, 33},
                                      {
                                          {{0, 0.75, 74}, {0.75, 0.75, 77}, {1.5, 0.5, 81}, {2, 2, 79}},
                                          {{0, 0.75, 77}, {0.75, 0.75, 76}, {1.5, 2.5, 74}},
                                          {{0, 0.75, 74}, {0.75, 0.75, 77}, {1.5, 0.5, 82}, {2, 2, 81}},
                                          {{0, 4, 77}},
                                          {{0, 0.75, 79}, {0.75, 0.75, 76}, {1.5, 0.5, 72}, {2, 2, 76}},
                                          {{0, 0.75, 79}, {0.75, 0.75, 81}, {1.5, 2.5, 79}},
                                          {{0, 0.75, 76}, {0.75, 0.75, 72}, {1.5, 0.5, 69}, {2, 2, 72}},
                                          {{0, 4, 76}},
                                      },
                                      16, 8);
    song.lead = kPriv_Chip;
    song.bass = kT_Wave_Saw;
    song.bassCutoff = 700;
    song.bassLine = "rrrrrrrrrrrrrrrr";
    song.main = {"x.....x.x...x...", "....x.......x...", "xxxxxxxxxxxxxxxx"};
    song.alt = song.main;
    song.seed = 2002;
    return song;
}

// ---------------------------------------------------------------------------------------------
// The level pieces: one row a theme. Chords and melodies are written in steps of the key's
// scale (major or minor); a chord is named by the step of its root and lasts two bars.

struct Priv_LevelPiece {
    const char* id;
    const char* name;
    double bpm;
    int key;  // root note of the key (MIDI)
    bool minor;
    Priv_Lead lead;
    T_Wave bass, arp;
    double swing;
    const char* bassLine;
    Priv_Groove_Row main, alt;
    std::vector<int> chordsA, chordsB, chordsC;  // four chords each: the A and B sections and the bridge
    std::vector<std::vector<double>> melodyA;    // per bar: beat, length, step, ...
    std::vector<int> rhythmB;                    // the B melody's rhythm, a cell of kPriv_Cells a bar
    const char* form;  // the sections in order: I intro (four bars), A, a, B, b, C bridge (eight bars)
};

// Rhythm cells of a bar: beat, length pairs.
const std::vector<std::vector<double>> kPriv_Cells = {
    {0, 1, 1, 1, 2, 1, 3, 1},                  // 0: four crotchets
    {0, 1.5, 1.5, 0.5, 2, 2},                  // 1: dotted crotchet, quaver, minim
    {0, 0.5, 0.5, 0.5, 1, 1, 2, 2},            // 2: two quavers, crotchet, minim
    {0, 2, 2, 2},                              // 3: two minims
    {0, 0.5, 0.5, 0.5, 1, 0.5, 1.5, 0.5, 2, 1, 3, 1},  // 4: four quavers, two crotchets
    {0, 3, 3, 1},                              // 5: dotted minim, crotchet
    {0, 4},                                    // 6: semibreve
    {0.5, 1, 1.5, 1, 2.5, 1.5},                // 7: off the beat
    {0, 0.75, 0.75, 0.75, 1.5, 0.5, 2, 2},     // 8: dotted quavers, minim
};

const Priv_LevelPiece kPriv_LevelPieces[] = {
    {"mu01", "Saltmarsh Patrol", 126, 62, false, kPriv_Flute, kT_Wave_Saw, kT_Wave_Pulse25, 0.0, "r.o.r.o.r.o.r.o.",
     {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x."},
     {"x.....x...x.....", "....x.......x..g", "x.xxx.xxx.xxx.xo"},
     {0, 4, 5, 3}, {5, 3, 0, 4}, {3, 4, 2, 5},
     {{0, 1, 4, 1, 1, 5, 2, 2, 7}, {0, 3, 6, 3, 1, 4}, {0, 1, 5, 1, 1, 7, 2, 2, 9}, {0, 4, 8},
      {0, 1, 9, 1, 1, 8, 2, 2, 7}, {0, 2, 5, 2, 2, 6}, {0, 1, 4, 1, 1, 5, 2, 1, 6, 3, 1, 5}, {0, 4, 4}},
     {2, 1, 2, 5, 2, 1, 4, 6}, "IAaBCbA"},
    {"mu02", "Dune Convoy", 104, 57, true, kPriv_Reed, kT_Wave_Triangle, kT_Wave_Sine, 0.35, "r..r..f.r..r..o.",
     {"x.....x.x.......", "....x.......x...", "x.xxx.xxx.xxx.xx"},
     {"x..x..x...x.....", "....x..g....x...", "x.x.x.x.x.x.x.o."},
     {0, 5, 3, 4}, {3, 6, 2, 4}, {5, 3, 6, 4},
     {{0, 1.5, 7, 1.5, 0.5, 8, 2, 2, 7}, {0, 1, 4, 1, 1, 3, 2, 2, 2}, {0, 1.5, 9, 1.5, 0.5, 8, 2, 2, 7}, {0, 4, 4},
      {0, 1, 11, 1, 1, 9, 2, 1, 8, 3, 1, 7}, {0, 3, 8, 3, 1, 7}, {0, 1.5, 6, 1.5, 0.5, 5, 2, 2, 4}, {0, 4, 3}},
     {8, 3, 8, 5, 8, 3, 0, 6}, "IABaCB"},
    {"mu03", "Delta Run", 140, 64, true, kPriv_Chip, kT_Wave_Square, kT_Wave_Triangle, 0.0, "rrorrrorrrorrror",
     {"x.....x...x..x..", "....x..g.g..x...", "x.xxx.xxx.xxx.xx"},
     {"x.x...x.x.x.....", "....x.......x.gg", "xxxxxxxxxxxxxxxx"},
     {0, 2, 5, 6}, {5, 6, 0, 4}, {3, 5, 6, 6},
     {{0, 0.5, 7, 0.5, 0.5, 9, 1, 1, 11, 2, 2, 9}, {0, 1, 8, 1, 1, 7, 2, 2, 5}, {0, 0.5, 7, 0.5, 0.5, 9, 1, 1, 11, 2, 2, 12},
      {0, 4, 11}, {0, 1, 12, 1, 1, 11, 2, 1, 9, 3, 1, 7}, {0, 2, 8, 2, 2, 9}, {0, 1, 7, 1, 1, 5, 2, 2, 4}, {0, 4, 7}},
     {4, 2, 4, 3, 4, 2, 0, 6}, "IAaBbCAa"},
    {"mu04", "Foundry Shift", 150, 55, true, kPriv_Brass, kT_Wave_Square, kT_Wave_Square, 0.0, "r.rrr.rrr.rrr.ro",
     {"x.x.x.x.x.x.x.x.", "....x.......x...", "xxxxxxxxxxxxxxxx"},
     {"x..x..x.x..x..x.", "....x..x....x...", "x.o.x.o.x.o.x.o."},
     {0, 0, 5, 6}, {3, 5, 3, 6}, {5, 6, 0, 4},
     {{0, 0.75, 7, 0.75, 0.75, 7, 1.5, 0.5, 8, 2, 2, 7}, {0, 0.75, 5, 0.75, 0.75, 4, 1.5, 2.5, 3},
      {0, 0.75, 7, 0.75, 0.75, 7, 1.5, 0.5, 10, 2, 2, 9}, {0, 4, 7}},
     {0, 7, 0, 3, 0, 7, 4, 6}, "IAaBCaBA"},
    {"mu05", "Glare", 96, 66, false, kPriv_Bell, kT_Wave_Sine, kT_Wave_Sine, 0.0, "r.......f...r...",
     {"x.........x.....", "........x.......", "..x...x...x...x."},
     {"x.....x...x.....", "....g...x.......", "x.xox.xox.xox.xo"},
     {0, 5, 3, 4}, {3, 4, 5, 1}, {1, 4, 0, 0},
     {{0, 2, 9, 2, 2, 11}, {0, 3, 12, 3, 1, 11}, {0, 2, 10, 2, 2, 9}, {0, 4, 7},
      {0, 2, 9, 2, 1, 11, 3, 1, 12}, {0, 3, 14, 3, 1, 12}, {0, 2, 11, 2, 2, 10}, {0, 4, 9}},
     {1, 3, 1, 6, 2, 3, 5, 6}, "IABCaB"},
    {"mu06", "Ash and Cinder", 118, 53, true, kPriv_Organ, kT_Wave_Saw, kT_Wave_Saw, 0.0, "r.....r.r...o...",
     {"x.....x.x.......", "........x.......", "x...x...x...x..."},
     {"x.....x.x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x."},
     {0, 1, 0, 6}, {5, 3, 4, 4}, {3, 6, 2, 5},
     {{0, 1, 7, 1, 0.5, 8, 1.5, 0.5, 7, 2, 2, 5}, {0, 1, 4, 1, 1, 5, 2, 2, 3},
      {0, 1, 7, 1, 0.5, 8, 1.5, 0.5, 10, 2, 2, 8}, {0, 4, 7}},
     {5, 1, 5, 6, 3, 1, 2, 6}, "IAaBCbA"},
    {"mu07", "Citadel Core", 160, 59, true, kPriv_Sync, kT_Wave_Saw, kT_Wave_Square, 0.0, "rrrorrrorrrorrro",
     {"x.x...x.x.x...x.", "....x.......x...", "xxxxxxxxxxxxxxxx"},
     {"xxxxx.x.xxxxx.x.", "....x.......x...", "x.o.x.o.x.o.x.o."},
     {0, 6, 5, 4}, {5, 3, 0, 6}, {3, 4, 5, 6},
     {{0, 0.5, 7, 0.5, 0.5, 9, 1, 0.5, 10, 1.5, 0.5, 9, 2, 2, 7}, {0, 0.5, 6, 0.5, 0.5, 7, 1, 3, 4},
      {0, 0.5, 7, 0.5, 0.5, 9, 1, 0.5, 10, 1.5, 0.5, 12, 2, 2, 11}, {0, 4, 9},
      {0, 1, 14, 1, 1, 12, 2, 1, 11, 3, 1, 10}, {0, 3, 9, 3, 1, 7}, {0, 1, 6, 1, 1, 7, 2, 2, 9}, {0, 4, 7}},
     {4, 2, 4, 3, 4, 8, 2, 6}, "IAaBbCABa"},
};

int Priv_ScaleNote(int inKey, bool inMinor, int inStep)
{
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = inStep >= 0 ? inStep / 7 : (inStep - 6) / 7;
    const int within = inStep - octave * 7;
    return inKey + 12 * octave + (inMinor ? kMinor : kMajor)[within];
}

// A melody in scale steps: per bar, notes of (beat, length, step).
struct Priv_StepNote {
    double beat, length;
    int step;
};
typedef std::vector<std::vector<Priv_StepNote>> Priv_StepMelody;

// The B melody: the row's rhythm, its pitches walking by steps between chord tones, rising
// through the first half and falling back to the chord's root at the end.
Priv_StepMelody Priv_MelodyB(const Priv_LevelPiece& inRow)
{
    Priv_StepMelody melody;
    int current = 4;
    for (size_t b = 0; b < inRow.rhythmB.size(); ++b) {
        const int chord = inRow.chordsB[b / 2];
        const std::vector<double>& cell = kPriv_Cells[static_cast<size_t>(inRow.rhythmB[b])];
        // Where the bar aims: up to the top of the range by the fourth bar, down after.
        const int target = b < 4 ? 5 + 2 * static_cast<int>(b) : 12 - 2 * static_cast<int>(b - 4);
        std::vector<Priv_StepNote> bar;
        for (size_t i = 0; i + 1 < cell.size(); i += 2) {
            const double beat = cell[i];
            int step;
            if (i == 0 || std::fmod(beat, 2.0) == 0.0) {
                // A strong beat takes the chord tone nearest the walk toward the target.
                const int toward = current + (target > current ? 2 : target < current ? -2 : 0);
                step = chord;
                for (int tone = chord - 7; tone <= chord + 14; tone += 2)
                    if ((tone - chord) % 7 == 0 || (tone - chord) % 7 == 2 || (tone - chord) % 7 == 4)
                        if (std::abs(tone - toward) < std::abs(step - toward))
                            step = tone;
            } else {
                const float draw = T_Hash01(static_cast<uint32_t>(b * 16 + i), 0xB0B0, static_cast<uint32_t>(inRow.key * 7 + static_cast<int>(inRow.bpm)));
                const int move = draw < 0.35f ? -1 : draw < 0.8f ? 1 : 2;
                step = current + (target >= current ? move : -move);
            }
            if (b + 1 == inRow.rhythmB.size() && i + 2 >= cell.size())
                step = chord + 7 * ((current - chord + 3) / 7);  // the phrase ends on the chord's root
            step = std::max(0, std::min(14, step));
            bar.push_back({beat, cell[i + 1], step});
            current = step;
        }
        melody.push_back(bar);
    }
    return melody;
}

Priv_Song Priv_FromLevelPiece(const Priv_LevelPiece& inRow)
{
    Priv_Song song;
    song.bpm = inRow.bpm;
    song.swing = inRow.swing;
    song.lead = inRow.lead;
    song.bass = inRow.bass;
    song.arp = inRow.arp;
    song.bassCutoff = inRow.bass == kT_Wave_Sine || inRow.bass == kT_Wave_Triangle ? 1200 : 800;
    song.bassLine = inRow.bassLine;
    song.main = inRow.main;
    song.alt = inRow.alt;
    song.kickHz = 110 + inRow.bpm / 4;
    song.seed = static_cast<uint32_t>(inRow.key * 97 + static_cast<int>(inRow.bpm));

    auto chordOf = [&](int inDegree) {
        return std::vector<int>{Priv_ScaleNote(inRow.key, inRow.minor, inDegree), Priv_ScaleNote(inRow.key, inRow.minor, inDegree + 2),
                                Priv_ScaleNote(inRow.key, inRow.minor, inDegree + 4)};
    };
    auto note = [&](int inStep) { return Priv_ScaleNote(inRow.key + 12, inRow.minor, inStep); };

    Priv_StepMelody melodyA;
    for (const std::vector<double>& bar : inRow.melodyA) {
        std::vector<Priv_StepNote> notes;
        for (size_t i = 0; i + 2 < bar.size(); i += 3)
            notes.push_back({bar[i], bar[i + 1], static_cast<int>(bar[i + 2])});
        melodyA.push_back(notes);
    }
    const Priv_StepMelody melodyB = Priv_MelodyB(inRow);

    for (const char* section = inRow.form; *section != 0; ++section) {
        const char kind = *section;
        const int bars = kind == 'I' ? 4 : 8;
        const std::vector<int>& chords = kind == 'B' || kind == 'b' ? inRow.chordsB : kind == 'C' ? inRow.chordsC : inRow.chordsA;
        for (int b = 0; b < bars; ++b) {
            Priv_Bar bar;
            const int degree = chords[static_cast<size_t>(b / 2) % chords.size()];
            bar.chord = chordOf(degree);
            bar.root = Priv_ScaleNote(inRow.key, inRow.minor, degree) - 24;
            bar.crash = b == 0 && kind != 'I';
            bar.fill = b == bars - 1;
            switch (kind) {
            case 'I':  // no lead: pad, arpeggio, bass and hats, then the drums in half time
                bar.arpGain = 1.3f;
                bar.groove = b < 2 ? kPriv_Hats : kPriv_Half;
                break;
            case 'A':
            case 'a': {
                const std::vector<Priv_StepNote>& line = melodyA[static_cast<size_t>(b) % melodyA.size()];
                for (const Priv_StepNote& n : line) {
                    bar.lead.push_back({n.beat, n.length, note(n.step)});
                    if (kind == 'a')  // the varied A: a second voice a third under the lead
                        bar.second.push_back({n.beat, n.length, note(n.step - 2)});
                }
                bar.groove = kind == 'a' && b >= 4 ? kPriv_Alt : kPriv_Main;
                break;
            }
            case 'B':
            case 'b':
                for (const Priv_StepNote& n : melodyB[static_cast<size_t>(b)]) {
                    bar.lead.push_back({n.beat, n.length, note(n.step)});
                    if (kind == 'b')  // the varied B: the lead doubled an octave down
                        bar.second.push_back({n.beat, n.length, note(n.step - 7)});
                }
                bar.groove = kPriv_Alt;
                bar.arpGain = 0.6f;
                break;
            default: {  // the bridge: half time, long notes over the arpeggio, the bass held
                const std::vector<int> tones = {degree + 2, degree + 4};
                bar.lead = {{0, 2, note(tones[static_cast<size_t>(b) % 2] + (b >= 4 ? 7 : 0))},
                            {2, 2, note(tones[static_cast<size_t>(b + 1) % 2] + (b >= 4 ? 7 : 0))}};
                bar.leadGain = 0.8f;
                bar.arpGain = 1.6f;
                bar.sustainedBass = true;
                bar.groove = b < 6 ? kPriv_Half : kPriv_Main;
                break;
            }
            }
            song.bars.push_back(bar);
        }
    }
    return song;
}

} // namespace

void T_Area_Music(T_Packs& ioPacks)
{
    ioPacks.Add(kPriv_Pack, kF_TagType_Sound, "inmu", "Corvane Theme", Priv_Render(Priv_Theme(), kT_Mix_MenuMusicLoudness));
    ioPacks.Add(kPriv_Pack, kF_TagType_Sound, "ammu", "Sector Briefing", Priv_Render(Priv_Briefing(), kT_Mix_MenuMusicLoudness));
    for (const Priv_LevelPiece& row : kPriv_LevelPieces)
        ioPacks.Add(kPriv_Pack, kF_TagType_Sound, row.id, row.name,
                    Priv_Render(Priv_FromLevelPiece(row), kT_Mix_LevelMusicLoudness));
}
