// Content area: the music. Two looping pieces composed here, bars of melody, bass, pad,
// arpeggio and drums, rendered in stereo at 22,050 Hz with every tail wrapped round to the
// start so that the loop has no seam, and stored as two-channel IMA4 AIFC.
//   'inmu' Corvane Theme: loading screen and menus, A minor, 120 beats a minute.
//   'ammu' Sector Briefing: level selection, D minor, 132 beats a minute, driving.
// and one piece a level theme ('mu01'..'mu07'), each with its own tempo, key and instruments.
#include "T_Areas.h"

#include "F_TagTypes.h"
#include "T_Aiff.h"
#include "T_Synth.h"

#include <algorithm>
#include <cmath>

namespace {

const char* kPriv_Pack = "Music";
constexpr int kPriv_Rate = 22050;

// A melody or bass note: start and length in beats from the start of its bar.
struct Priv_Note {
    double beat;
    double length;
    int note;
};

struct Priv_Piece {
    double bpm;
    int bars;
    std::vector<std::vector<int>> chords;        // one chord (three notes) per two bars
    std::vector<int> roots;                      // one bass root per two bars
    std::vector<std::vector<Priv_Note>> melody;  // per bar
    bool driving;                                // sixteenth bass and busier drums
    uint32_t seed;
    // Instruments: the lead, bass and arpeggio waves and the lead's brightness.
    T_Wave lead = kT_Wave_Square, bass = kT_Wave_Saw, arp = kT_Wave_Pulse25;
    double leadCutoff = 2600;
};

class Priv_Mix {
public:
    explicit Priv_Mix(size_t inLength) : fLeft(inLength, 0.0f), fRight(inLength, 0.0f) {}
    size_t Length() const { return fLeft.size(); }
    // Adds a mono signal from inStart, panned (0 left .. 1 right), wrapping round the loop.
    void Add(const T_Signal& inSignal, size_t inStart, float inGain, float inPan)
    {
        const float left = inGain * static_cast<float>(std::cos(inPan * kT_Synth_Pi / 2));
        const float right = inGain * static_cast<float>(std::sin(inPan * kT_Synth_Pi / 2));
        for (size_t i = 0; i < inSignal.size(); ++i) {
            const size_t at = (inStart + i) % fLeft.size();
            fLeft[at] += inSignal[i] * left;
            fRight[at] += inSignal[i] * right;
        }
    }
    T_Signal fLeft, fRight;
};

T_Signal Priv_Voice(T_Wave inWave, double inHz, double inSeconds, double inAttack, double inDecay, double inCutoff,
                    double inVibrato = 0.0)
{
    const size_t count = static_cast<size_t>(inSeconds * kPriv_Rate);
    T_Signal signal(count);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kPriv_Rate;
        // Vibrato grows in after the first tenth of a second.
        const double depth = inVibrato * std::min(1.0, std::max(0.0, (t - 0.1) * 4.0));
        signal[i] = T_Synth_Wave(inWave, phase);
        phase += inHz * (1.0 + depth * std::sin(2.0 * kT_Synth_Pi * 5.5 * t)) / kPriv_Rate;
    }
    T_Synth_LowPass(signal, kPriv_Rate, inCutoff);
    T_Synth_Envelope(signal, kPriv_Rate, inAttack, inDecay);
    return signal;
}

T_Signal Priv_Kick()
{
    T_Signal s = T_Synth_Tone(kT_Wave_Sine, 130, 42, 0.28, kPriv_Rate);
    T_Synth_Envelope(s, kPriv_Rate, 0.001, 0.26);
    return s;
}

T_Signal Priv_Snare(uint32_t inSeed)
{
    T_Signal s = T_Synth_NoiseBurst(0.2, kPriv_Rate, inSeed);
    T_Synth_LowPass(s, kPriv_Rate, 6000);
    T_Synth_HighPass(s, kPriv_Rate, 900);
    T_Synth_Envelope(s, kPriv_Rate, 0.001, 0.16);
    T_Signal body = T_Synth_Tone(kT_Wave_Triangle, 200, 160, 0.1, kPriv_Rate);
    T_Synth_Envelope(body, kPriv_Rate, 0.001, 0.08);
    T_Synth_Mix(s, body, 0, 0.6f);
    return s;
}

T_Signal Priv_Hat(uint32_t inSeed, double inLength)
{
    T_Signal s = T_Synth_NoiseBurst(inLength, kPriv_Rate, inSeed);
    T_Synth_HighPass(s, kPriv_Rate, 7000);
    T_Synth_Envelope(s, kPriv_Rate, 0.0005, inLength * 0.8);
    return s;
}

F_Bytes Priv_Render(const Priv_Piece& inPiece)
{
    const double beatSeconds = 60.0 / inPiece.bpm;
    const size_t beatSamples = static_cast<size_t>(std::lround(beatSeconds * kPriv_Rate));
    Priv_Mix mix(beatSamples * 4 * static_cast<size_t>(inPiece.bars));
    auto at = [&](int bar, double beat) { return static_cast<size_t>(bar) * 4 * beatSamples + static_cast<size_t>(beat * beatSamples); };

    const T_Signal kick = Priv_Kick();
    for (int bar = 0; bar < inPiece.bars; ++bar) {
        const size_t section = static_cast<size_t>(bar / 2) % inPiece.chords.size();
        const std::vector<int>& chord = inPiece.chords[section];
        const int root = inPiece.roots[section];

        // Pad: the chord held over the bar, two detuned saws a note, spread left and right.
        if (bar % 2 == 0)
            for (size_t n = 0; n < chord.size(); ++n) {
                const double hz = T_Synth_NoteHz(chord[n]);
                const double length = 8 * beatSeconds;
                mix.Add(Priv_Voice(kT_Wave_Saw, hz * 1.004, length, 0.6, length * 1.4, 1400), at(bar, 0), 0.06f, 0.2f);
                mix.Add(Priv_Voice(kT_Wave_Saw, hz * 0.996, length, 0.6, length * 1.4, 1400), at(bar, 0), 0.06f, 0.8f);
            }
        // Bass: eighths (or sixteenths) on the root, the octave on the off-beats.
        const double step = inPiece.driving ? 0.25 : 0.5;
        for (double beat = 0; beat < 4; beat += step) {
            const bool offBeat = std::fmod(beat, 1.0) != 0.0;
            const int note = root + (offBeat && !inPiece.driving ? 12 : 0);
            mix.Add(Priv_Voice(inPiece.bass, T_Synth_NoteHz(note), step * beatSeconds * 0.95, 0.004,
                               step * beatSeconds * 1.2, inPiece.driving ? 700 : 900),
                    at(bar, beat), 0.34f, 0.5f);
        }
        // Arpeggio: chord tones in sixteenths, an octave up, quiet and to the right.
        for (int k = 0; k < 16; ++k) {
            const int note = chord[static_cast<size_t>(k) % chord.size()] + 12 + (k % 8 >= 6 ? 12 : 0);
            mix.Add(Priv_Voice(inPiece.arp, T_Synth_NoteHz(note), 0.25 * beatSeconds, 0.002, 0.2 * beatSeconds, 3200),
                    at(bar, k * 0.25), 0.05f, 0.75f);
        }
        // Lead with a soft echo three eighths later on the other side.
        for (const Priv_Note& note : inPiece.melody[static_cast<size_t>(bar) % inPiece.melody.size()]) {
            const int pitch = note.note + (inPiece.driving && bar >= inPiece.bars / 2 ? 12 : 0);
            const T_Signal voice = Priv_Voice(inPiece.lead, T_Synth_NoteHz(pitch), note.length * beatSeconds, 0.01,
                                              note.length * beatSeconds * 1.6, inPiece.leadCutoff, 0.006);
            mix.Add(voice, at(bar, note.beat), 0.16f, 0.45f);
            mix.Add(voice, at(bar, note.beat + 1.5), 0.06f, 0.85f);
            mix.Add(voice, at(bar, note.beat + 3.0), 0.025f, 0.15f);
        }
        // Drums.
        for (int beat = 0; beat < 4; ++beat) {
            if (beat % 2 == 0 || (inPiece.driving && beat == 3))
                mix.Add(kick, at(bar, beat), 0.55f, 0.5f);
            if (inPiece.driving && beat == 1)
                mix.Add(kick, at(bar, beat + 0.5), 0.4f, 0.5f);
            if (beat % 2 == 1)
                mix.Add(Priv_Snare(inPiece.seed + static_cast<uint32_t>(bar * 4 + beat)), at(bar, beat), 0.3f, 0.55f);
        }
        const int hats = inPiece.driving ? 16 : 8;
        for (int k = 0; k < hats; ++k) {
            const bool open = !inPiece.driving && k % 4 == 3;
            mix.Add(Priv_Hat(inPiece.seed * 31 + static_cast<uint32_t>(bar * 16 + k), open ? 0.12 : 0.04),
                    at(bar, k * 4.0 / hats), k % 2 == 0 ? 0.1f : 0.06f, 0.65f);
        }
        // A cymbal swell into each new section.
        if (bar % 8 == 7) {
            T_Signal swell = T_Synth_NoiseBurst(2 * beatSeconds, kPriv_Rate, inPiece.seed + 99u + static_cast<uint32_t>(bar));
            T_Synth_HighPass(swell, kPriv_Rate, 5000);
            for (size_t i = 0; i < swell.size(); ++i)
                swell[i] *= static_cast<float>(i) / static_cast<float>(swell.size());
            mix.Add(swell, at(bar, 2), 0.12f, 0.35f);
        }
    }

    float peak = 0.0f;
    for (size_t i = 0; i < mix.Length(); ++i)
        peak = std::max({peak, std::fabs(mix.fLeft[i]), std::fabs(mix.fRight[i])});
    const float scale = peak > 0 ? 0.85f * 32767.0f / peak : 0.0f;
    std::vector<int16_t> left(mix.Length()), right(mix.Length());
    for (size_t i = 0; i < mix.Length(); ++i) {
        left[i] = static_cast<int16_t>(std::lround(mix.fLeft[i] * scale));
        right[i] = static_cast<int16_t>(std::lround(mix.fRight[i] * scale));
    }
    return T_Aiff_WriteStereoIma4(kPriv_Rate, left, right);
}

Priv_Piece Priv_Theme()
{
    Priv_Piece piece;
    piece.bpm = 120;
    piece.bars = 16;
    piece.chords = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {56, 59, 64}};
    piece.roots = {45, 41, 48, 43, 45, 41, 43, 40};
    piece.melody = {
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
    };
    piece.driving = false;
    piece.seed = 1001;
    return piece;
}

Priv_Piece Priv_Briefing()
{
    Priv_Piece piece;
    piece.bpm = 132;
    piece.bars = 16;
    piece.chords = {{62, 65, 69}, {58, 62, 65}, {60, 64, 67}, {57, 60, 64}};
    piece.roots = {38, 34, 36, 33};
    piece.melody = {
        {{0, 0.75, 74}, {0.75, 0.75, 77}, {1.5, 0.5, 81}, {2, 2, 79}},
        {{0, 0.75, 77}, {0.75, 0.75, 76}, {1.5, 2.5, 74}},
        {{0, 0.75, 74}, {0.75, 0.75, 77}, {1.5, 0.5, 82}, {2, 2, 81}},
        {{0, 4, 77}},
        {{0, 0.75, 79}, {0.75, 0.75, 76}, {1.5, 0.5, 72}, {2, 2, 76}},
        {{0, 0.75, 79}, {0.75, 0.75, 81}, {1.5, 2.5, 79}},
        {{0, 0.75, 76}, {0.75, 0.75, 72}, {1.5, 0.5, 69}, {2, 2, 72}},
        {{0, 4, 76}},
    };
    piece.driving = true;
    piece.seed = 2002;
    return piece;
}

// The level pieces: one row a theme. Eight bars over four chords; the melody is written in
// steps of the scale (minor or major) from the key's root, one bar a line.
struct Priv_LevelPiece {
    const char* id;
    const char* name;
    double bpm;
    int key;                                      // root note of the key (MIDI)
    bool minor;
    std::vector<int> degrees;                     // four chords, by scale step of their root
    std::vector<std::vector<double>> melody;      // per bar: beat, length, step, ...
    bool driving;
    T_Wave lead, bass, arp;
    double leadCutoff;
};

const Priv_LevelPiece kPriv_LevelPieces[] = {
    {"mu01", "Saltmarsh Patrol", 126, 62, false, {0, 4, 5, 3},
     {{0, 1, 4, 1, 1, 5, 2, 2, 7}, {0, 3, 6, 3, 1, 4}, {0, 1, 5, 1, 1, 7, 2, 2, 9}, {0, 4, 8},
      {0, 1, 9, 1, 1, 8, 2, 2, 7}, {0, 2, 5, 2, 2, 6}, {0, 1, 4, 1, 1, 5, 2, 1, 6, 3, 1, 5}, {0, 4, 4}},
     false, kT_Wave_Triangle, kT_Wave_Saw, kT_Wave_Pulse25, 3000},
    {"mu02", "Dune Convoy", 104, 57, true, {0, 5, 3, 4},
     {{0, 1.5, 7, 1.5, 0.5, 8, 2, 2, 7}, {0, 1, 4, 1, 1, 3, 2, 2, 2}, {0, 1.5, 9, 1.5, 0.5, 8, 2, 2, 7}, {0, 4, 4},
      {0, 1, 11, 1, 1, 9, 2, 1, 8, 3, 1, 7}, {0, 3, 8, 3, 1, 7}, {0, 1.5, 6, 1.5, 0.5, 5, 2, 2, 4}, {0, 4, 3}},
     false, kT_Wave_Saw, kT_Wave_Triangle, kT_Wave_Sine, 1800},
    {"mu03", "Delta Run", 140, 64, true, {0, 2, 5, 6},
     {{0, 0.5, 7, 0.5, 0.5, 9, 1, 1, 11, 2, 2, 9}, {0, 1, 8, 1, 1, 7, 2, 2, 5}, {0, 0.5, 7, 0.5, 0.5, 9, 1, 1, 11, 2, 2, 12},
      {0, 4, 11}, {0, 1, 12, 1, 1, 11, 2, 1, 9, 3, 1, 7}, {0, 2, 8, 2, 2, 9}, {0, 1, 7, 1, 1, 5, 2, 2, 4}, {0, 4, 7}},
     true, kT_Wave_Pulse25, kT_Wave_Square, kT_Wave_Triangle, 2200},
    {"mu04", "Foundry Shift", 150, 55, true, {0, 0, 5, 6},
     {{0, 0.75, 7, 0.75, 0.75, 7, 1.5, 0.5, 8, 2, 2, 7}, {0, 0.75, 5, 0.75, 0.75, 4, 1.5, 2.5, 3},
      {0, 0.75, 7, 0.75, 0.75, 7, 1.5, 0.5, 10, 2, 2, 9}, {0, 4, 7}},
     true, kT_Wave_Saw, kT_Wave_Square, kT_Wave_Square, 1600},
    {"mu05", "Glare", 96, 66, false, {0, 5, 3, 4},
     {{0, 2, 9, 2, 2, 11}, {0, 3, 12, 3, 1, 11}, {0, 2, 10, 2, 2, 9}, {0, 4, 7},
      {0, 2, 9, 2, 1, 11, 3, 1, 12}, {0, 3, 14, 3, 1, 12}, {0, 2, 11, 2, 2, 10}, {0, 4, 9}},
     false, kT_Wave_Sine, kT_Wave_Triangle, kT_Wave_Sine, 4000},
    {"mu06", "Ash and Cinder", 118, 52, true, {0, 1, 0, 6},
     {{0, 1, 7, 1, 0.5, 8, 1.5, 0.5, 7, 2, 2, 5}, {0, 1, 4, 1, 1, 5, 2, 2, 3}, {0, 1, 7, 1, 0.5, 8, 1.5, 0.5, 10, 2, 2, 8},
      {0, 4, 7}},
     true, kT_Wave_Square, kT_Wave_Saw, kT_Wave_Saw, 1400},
    {"mu07", "Citadel Core", 160, 59, true, {0, 6, 5, 4},
     {{0, 0.5, 7, 0.5, 0.5, 9, 1, 0.5, 10, 1.5, 0.5, 9, 2, 2, 7}, {0, 0.5, 6, 0.5, 0.5, 7, 1, 3, 4},
      {0, 0.5, 7, 0.5, 0.5, 9, 1, 0.5, 10, 1.5, 0.5, 12, 2, 2, 11}, {0, 4, 9},
      {0, 1, 14, 1, 1, 12, 2, 1, 11, 3, 1, 10}, {0, 3, 9, 3, 1, 7}, {0, 1, 6, 1, 1, 7, 2, 2, 9}, {0, 4, 7}},
     true, kT_Wave_Pulse25, kT_Wave_Saw, kT_Wave_Square, 3400},
};

int Priv_ScaleNote(int inKey, bool inMinor, int inStep)
{
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = inStep >= 0 ? inStep / 7 : (inStep - 6) / 7;
    const int within = inStep - octave * 7;
    return inKey + 12 * octave + (inMinor ? kMinor : kMajor)[within];
}

Priv_Piece Priv_FromLevelPiece(const Priv_LevelPiece& inRow)
{
    Priv_Piece piece;
    piece.bpm = inRow.bpm;
    piece.bars = 8;
    for (int degree : inRow.degrees) {
        piece.chords.push_back({Priv_ScaleNote(inRow.key, inRow.minor, degree),
                                Priv_ScaleNote(inRow.key, inRow.minor, degree + 2),
                                Priv_ScaleNote(inRow.key, inRow.minor, degree + 4)});
        piece.roots.push_back(Priv_ScaleNote(inRow.key, inRow.minor, degree) - 24);
    }
    for (const std::vector<double>& bar : inRow.melody) {
        std::vector<Priv_Note> notes;
        for (size_t i = 0; i + 2 < bar.size(); i += 3)
            notes.push_back({bar[i], bar[i + 1], Priv_ScaleNote(inRow.key + 12, inRow.minor, static_cast<int>(bar[i + 2]))});
        piece.melody.push_back(notes);
    }
    piece.driving = inRow.driving;
    piece.seed = static_cast<uint32_t>(inRow.key * 97 + static_cast<int>(inRow.bpm));
    piece.lead = inRow.lead;
    piece.bass = inRow.bass;
    piece.arp = inRow.arp;
    piece.leadCutoff = inRow.leadCutoff;
    return piece;
}

} // namespace

void T_Area_Music(T_Packs& ioPacks)
{
    ioPacks.Add(kPriv_Pack, kF_TagType_Sound, "inmu", "Corvane Theme", Priv_Render(Priv_Theme()));
    ioPacks.Add(kPriv_Pack, kF_TagType_Sound, "ammu", "Sector Briefing", Priv_Render(Priv_Briefing()));
    for (const Priv_LevelPiece& row : kPriv_LevelPieces)
        ioPacks.Add(kPriv_Pack, kF_TagType_Sound, row.id, row.name, Priv_Render(Priv_FromLevelPiece(row)));
}
