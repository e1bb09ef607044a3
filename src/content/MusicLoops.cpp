/*
 * Composes the background music from a small table of pieces instead of loading recordings.
 * Compose walks bar by bar, adding a pad, bass, tune and drums to a Score whose buffer is exactly
 * one loop long, then evens out the level. Notes are mixed in with wrap-around, so the loop joins
 * without a cut. The tune comes from a seeded number sequence, so a given track sounds the same
 * each time it is built.
 */
#include "content/MusicLoops.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/Synth.h"

using namespace Synth;

namespace {
constexpr int kBars = 8;
constexpr int kBeatsPerBar = 4;

struct Piece {
    float bpm;
    int key;                     // MIDI note of the tonic, bass octave
    bool minor;
    std::array<int, 4> chords;   // scale degrees from 0, two bars each
    float drive;                 // 0 a quiet pad and soft hats .. 1 a driving beat and busy bass
    uint32_t seed;               // shapes the tune
};

// Morning round, night shift, rush hour, a Sunday ride, a drive in the rain.
const Piece kPieces[MusicLoops::kTracks] = {
    {104, 48, false, {0, 4, 5, 3}, 0.6f, 11},
    {88, 45, true, {0, 5, 2, 6}, 0.2f, 23},
    {128, 40, true, {0, 3, 5, 4}, 1.0f, 37},
    {96, 41, false, {0, 5, 1, 4}, 0.5f, 41},
    {76, 38, true, {0, 3, 4, 0}, 0.1f, 53},
};

int ScaleNote(const Piece& piece, int degree) {
    static const int major[] = {0, 2, 4, 5, 7, 9, 11};
    static const int minor[] = {0, 2, 3, 5, 7, 8, 10};
    // Division rounds toward zero, so negative degrees are shifted by 6 to round down instead.
    // Degree -1 gives octave -1 and step 6, the seventh below the tonic. Degree 9 in major with
    // key 48 gives octave 1 and step 2: 48 + 12 + 4 = 64.
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int step = degree - 7 * octave;
    return piece.key + 12 * octave + (piece.minor ? minor : major)[step];
}

class Score {
  public:
    // beat_ has to be declared before out_, because members are initialised in that order and the
    // length uses it. At 104 bpm a beat is about 0.577 s, so 32 beats make about 18.5 s.
    explicit Score(const Piece& piece) : beat_(60.0f / piece.bpm), out_(Silence(beat_ * kBeatsPerBar * kBars)) {}

    // Moves the buffer out, so it must be the last use of the score.
    Samples Take() { return std::move(out_); }
    float beat() const { return beat_; }

    // Every note is added with wrap: its tail rings on at the loop's start.
    void Add(const Samples& note, float beats, float gain) { MixAt(out_, note, beats * beat_, gain, true); }

  private:
    float beat_;
    Samples out_;
};

Samples Voice(float hz, float seconds, Wave wave, float brightness, float halfLife) {
    Samples note = Tone(hz, seconds, wave);
    LowPass(note, brightness);
    Strike(note, 0.006f, halfLife);
    Fade(note, 0, 0.02f);
    return note;
}

Samples Pad(const Piece& piece, int degree, float seconds) {
    Samples pad = Silence(seconds);
    for (int third = 0; third < 3; ++third) {
        // Steps of two degrees stack a three-note chord on the root. The second saw, 0.4 percent
        // higher, drifts against the first and thickens the sound.
        const float hz = NoteHz(static_cast<float>(ScaleNote(piece, degree + 2 * third) + 12));
        MixAt(pad, Tone(hz, seconds, Wave::Saw), 0, 0.3f);
        MixAt(pad, Tone(hz * 1.004f, seconds, Wave::Saw), 0, 0.3f);
    }
    LowPass(pad, 1200);
    Fade(pad, seconds * 0.2f, seconds * 0.3f);
    return pad;
}

Samples Kick() {
    Samples kick = Sweep(130, 45, 0.25f);
    Strike(kick, 0.001f, 0.05f);
    return kick;
}

Samples Hat(uint32_t seed, float halfLife) {
    Samples hat = Noise(0.08f, seed);
    HighPass(hat, 7000);
    Strike(hat, 0.0005f, halfLife);
    return hat;
}

Samples Snare(uint32_t seed) {
    Samples snare = Noise(0.2f, seed);
    BandPass(snare, 1800, 0.8f);
    Strike(snare, 0.001f, 0.04f);
    Samples body = Tone(190, 0.1f);
    Strike(body, 0.001f, 0.02f);
    MixAt(snare, body, 0, 0.6f);
    return snare;
}

Samples Compose(const Piece& piece) {
    Score score(piece);
    const float beat = score.beat();
    // The high bits are used because the low bits of such a generator repeat quickly. Each call
    // advances the sequence, so adding, removing or reordering calls changes the rest of the tune.
    uint32_t rng = piece.seed;
    auto next = [&rng](uint32_t range) {
        rng = rng * 1664525u + 1013904223u;
        return (rng >> 16) % range;
    };
    const Samples kick = Kick(), snare = Snare(piece.seed), hat = Hat(piece.seed + 1, 0.012f);
    int melodyDegree = 7;
    for (int bar = 0; bar < kBars; ++bar) {
        // Two bars share a chord, so 8 bars use indices 0 to 3, exactly the table's four.
        const int chord = piece.chords[bar / 2];
        const float barStart = static_cast<float>(bar * kBeatsPerBar);
        // The pad lasts 1.1 bars, so its fading end overlaps the next chord, and the last one runs
        // over into the loop's start.
        score.Add(Pad(piece, chord + 7, beat * kBeatsPerBar * 1.1f), barStart, 0.12f);

        // Bass: the root on the beats, busier eighths the more the piece drives.
        for (int eighth = 0; eighth < 2 * kBeatsPerBar; ++eighth) {
            const bool onBeat = eighth % 2 == 0;
            // Below a drive of 0.7 the off-beat eighths 1 and 5 are dropped, while 3 and 7 stay
            // and lead into the next beat.
            if (!onBeat && eighth % 4 != 3 && piece.drive < 0.7f) continue;
            const int degree = chord + (eighth == 6 && piece.drive > 0.4f ? 4 : 0);
            const float hz = NoteHz(static_cast<float>(ScaleNote(piece, degree)));
            score.Add(Voice(hz, beat * 0.9f, Wave::Triangle, 900, beat * 0.35f), barStart + eighth * 0.5f,
                      onBeat ? 0.5f : 0.35f);
        }

        // Tune: chord tones on the beats, steps between them, a rest now and then.
        for (int eighth = 0; eighth < 2 * kBeatsPerBar; ++eighth) {
            if (eighth % 2 == 1 && next(3) != 0) continue;
            if (next(7) == 0) continue;
            if (eighth % 2 == 0) {
                const int chordTone = chord + 7 + 2 * static_cast<int>(next(3));
                // Lifts the tone an octave when the last note lies more than three degrees above
                // it, which avoids a big drop. From 11 to a chord tone of 7 the tune goes to 14;
                // from 10 it goes to 7.
                melodyDegree = chordTone + (melodyDegree > chordTone + 3 ? 7 : 0);
            } else {
                melodyDegree += next(2) ? 1 : -1;
            }
            const float hz = NoteHz(static_cast<float>(ScaleNote(piece, melodyDegree) + 12));
            Samples note = Voice(hz, beat * 1.2f, Wave::Square, 2200, beat * 0.45f);
            MixAt(note, Tone(hz * 2, beat * 1.2f), 0, 0.15f);
            score.Add(note, barStart + eighth * 0.5f, 0.16f);
        }

        for (int b = 0; b < kBeatsPerBar; ++b) {
            const float at = barStart + static_cast<float>(b);
            // The kick falls on the first and third beats, and on all four only above a drive of
            // 0.9. Pieces at 0.3 or below have no snare.
            if (b % 2 == 0 || piece.drive > 0.9f) score.Add(kick, at, 0.4f + 0.4f * piece.drive);
            if (b % 2 == 1 && piece.drive > 0.3f) score.Add(snare, at, 0.35f * piece.drive);
            score.Add(hat, at + 0.5f, 0.1f + 0.15f * piece.drive);
            if (piece.drive > 0.5f) score.Add(hat, at, 0.08f);
        }
    }
    Samples music = score.Take();
    Normalize(music, 0.7f);
    return music;
}

// The remainder of a negative index is negative, so the track count is added before the second
// remainder: -1 gives the last track.
int Wrapped(int index) { return ((index % MusicLoops::kTracks) + MusicLoops::kTracks) % MusicLoops::kTracks; }
}  // namespace

// Composes the whole piece on each call, and nothing is kept here between calls.
SoundPtr MusicLoops::Track(int index) { return Finish(Compose(kPieces[Wrapped(index)])); }

// Repeats the length formula of the Score constructor, so it answers without composing. The two
// have to change together.
float MusicLoops::Seconds(int index) { return 60.0f / kPieces[Wrapped(index)].bpm * kBeatsPerBar * kBars; }
