/*
 * Makes the game's sounds in code, by clip name and length. Make looks the name up among the
 * recipes, then tries the music tracks and the voice lines. A recipe layers tones, sweeps and
 * filtered noise into one sample buffer and hands it to Done, which fits it to the asked length,
 * or to DoneLoop, which leaves the length alone. Looping recipes must meet themselves at the seam,
 * so they use whole cycles, wrapped mixing or an overlap blend.
 */
#include "content/GameSounds.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "content/MusicLoops.h"
#include "content/VoiceLines.h"
#include "platform/Log.h"
#include "platform/audio/Synth.h"

using namespace Synth;

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

// A tone that fits a whole number of cycles into a loop, so the loop's end meets its start.
float LoopHz(float hz, float loopSeconds) { return std::max(1.0f, std::round(hz * loopSeconds)) / loopSeconds; }

// Periodic sound through a filter: rendered twice over and the second pass kept, so the
// filter has settled and the loop is as continuous at its seam as anywhere.
Samples Settled(const std::function<Samples(float)>& twice, float loopSeconds,
                const std::function<void(Samples&)>& filter) {
    // `twice` has to repeat exactly after `loopSeconds`; otherwise the kept pass would not join
    // onto itself.
    Samples both = twice(2 * loopSeconds);
    filter(both);
    // Counted back from the end, so an odd frame from rounding the double length falls into the
    // pass that is thrown away.
    const size_t loop = Frames(loopSeconds);
    return Samples(both.end() - static_cast<std::ptrdiff_t>(loop), both.end());
}

// Additive tone: partial k at k times `hz`, with the given levels.
Samples Partials(float hz, float seconds, const std::vector<float>& levels) {
    Samples out = Silence(seconds);
    // k starts at 0, so the first level belongs to the fundamental: {1, 0.25, 0.12} at 1320 Hz
    // gives 1320, 2640 and 3960 Hz.
    for (size_t k = 0; k < levels.size(); ++k) MixAt(out, Tone(hz * (k + 1), seconds), 0, levels[k]);
    return out;
}

// A struck bell or chime: inharmonic partials dying away at their own rates.
Samples Bell(float hz, float seconds, float halfLife) {
    Samples out = Silence(seconds);
    const float ratios[] = {1.0f, 2.76f, 5.40f};
    const float levels[] = {1.0f, 0.35f, 0.15f};
    for (int i = 0; i < 3; ++i) {
        Samples partial = Tone(hz * ratios[i], seconds);
        // Higher partials get a shorter half-life: 0.18 becomes 0.18, 0.09 and 0.06 s.
        Strike(partial, 0.002f, halfLife / (1 + i));
        MixAt(out, partial, 0, levels[i]);
    }
    return out;
}

// A short knock of noise, kept between `lowHz` and `highHz` by the two filters. Callers that layer
// several bursts give each its own seed, so that they do not share one noise pattern.
Samples Burst(float seconds, uint32_t seed, float lowHz, float highHz, float halfLife) {
    Samples noise = Noise(seconds, seed);
    HighPass(noise, lowHz);
    LowPass(noise, highHz);
    Strike(noise, 0.001f, halfLife);
    return noise;
}

// The body of a blow: a tone that drops from `fromHz` to `toHz` while it dies away.
Samples Thump(float fromHz, float toHz, float seconds, float halfLife) {
    Samples thump = Sweep(fromHz, toHz, seconds);
    Strike(thump, 0.003f, halfLife);
    return thump;
}

// For sounds that play once. Fitting comes before levelling, so the peak is measured on the
// samples that are kept, and a recipe may let its tails run past `seconds`.
SoundPtr Done(Samples samples, float seconds, float peak = 0.8f) {
    Fit(samples, seconds);
    Normalize(samples, peak);
    return Finish(std::move(samples));
}

// No Fit here: cutting or padding a loop would break its seam, so the samples must already have
// the loop's exact length.
SoundPtr DoneLoop(Samples samples, float peak) {
    Normalize(samples, peak);
    return Finish(std::move(samples));
}

// --- vehicles --------------------------------------------------------------

// A running engine: firing pulses (a buzz of harmonics throbbing at half the
// firing rate) over a little mechanical hiss. Pitch follows speed at play time.
SoundPtr EngineHum(float loop, float hz, const std::vector<float>& levels, float brightness, uint32_t seed) {
    // In a 1.2 s loop, 44 Hz would need 52.8 cycles; LoopHz makes it 53, about 44.17 Hz.
    const float base = LoopHz(hz, loop);
    Samples hum = Settled([&](float seconds) { return Partials(base, seconds, levels); }, loop,
                          [&](Samples& s) { LowPass(s, brightness); });
    // Rounded again on its own, because half of an odd cycle count is not whole: 53 cycles would
    // leave the throb at 26.5 and make it jump at the seam.
    const float throb = LoopHz(base / 2, loop);
    for (size_t i = 0; i < hum.size(); ++i)
        hum[i] *= static_cast<float>(0.8 + 0.2 * std::sin(kTwoPi * throb * i / kRate));
    // Noise has no period to fit, so it is made 0.2 s longer than the loop, and Seamless gets that
    // extra as its overlap.
    Samples hiss = Noise(loop + 0.2f, seed);
    BandPass(hiss, brightness * 1.5f, 0.8f);
    MixAt(hum, Seamless(hiss, loop, 0.2f), 0, 0.08f, true);
    return DoneLoop(std::move(hum), 0.5f);
}

// The starter cranking, then the engine catching and settling to idle.
SoundPtr EngineStart(float seconds, float crankSeconds, float hz, float brightness, uint32_t seed) {
    Samples out = Silence(seconds);
    Samples crank = Noise(crankSeconds, seed);
    BandPass(crank, 350, 1.5f);
    for (size_t i = 0; i < crank.size(); ++i)
        crank[i] *= static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * 9 * i / kRate));
    Fade(crank, 0.02f, 0.05f);
    MixAt(out, crank, 0, 0.7f);
    // Has to stay above zero; the recipes give the crank at most 0.4 of the length.
    const float running = seconds - crankSeconds;
    Samples rev = Silence(running);
    // Six harmonics, each starting at 1.6 times its final pitch and weighted 1/k. For 44 Hz the
    // lowest falls from 70.4 to 44 Hz, the pitch asked of the running loop, so van_engine can
    // follow on.
    for (int k = 1; k <= 6; ++k) MixAt(rev, Sweep(hz * k * 1.6f, hz * k, running), 0, 1.0f / k);
    LowPass(rev, brightness);
    Strike(rev, 0.03f, running * 0.8f);
    Fade(rev, 0, 0.1f);
    MixAt(out, rev, crankSeconds, 0.8f);
    return Done(std::move(out), seconds);
}

SoundPtr Rotor(float loop) {
    Samples out = Silence(loop);
    // About five chops a second, rounded to a whole number and spaced evenly, so the gap across
    // the seam equals the others. A 1.5 s loop gives 7.5, rounded to 8, one every 0.1875 s.
    const int chops = std::max(1, static_cast<int>(std::round(loop * 5)));
    for (int i = 0; i < chops; ++i) {
        MixAt(out, Burst(0.12f, 40 + i, 60, 500, 0.03f), loop * i / chops, 0.8f, true);
        MixAt(out, Thump(70, 50, 0.12f, 0.03f), loop * i / chops, 0.6f, true);
    }
    MixAt(out, Tone(LoopHz(1150, loop), loop), 0, 0.05f);
    return DoneLoop(std::move(out), 0.6f);
}

// The whine climbs to 1150 Hz, the pitch Rotor holds, so the loop can take over from it. Four
// chops at 0.2, 0.4, 0.6 and 0.8 s grow in level from 0.3 to 0.75.
SoundPtr RotorStart(float seconds) {
    Samples out = Sweep(300, 1150, seconds);
    Scale(out, 0.15f);
    for (int i = 0; i < 4; ++i) MixAt(out, Burst(0.15f, 60 + i, 60, 500, 0.04f), 0.2f + 0.2f * i, 0.3f + 0.15f * i);
    Fade(out, 0.05f, 0.05f);
    return Done(std::move(out), seconds);
}

// Two brassy notes a third apart, as a car horn sounds.
Samples HornNote(float hz, float seconds) {
    Samples out = Tone(hz, seconds, Wave::Saw);
    // 1.26 is close to four semitones, a major third: 370 Hz is paired with about 466 Hz.
    MixAt(out, Tone(hz * 1.26f, seconds, Wave::Saw), 0, 0.8f);
    LowPass(out, 2400);
    Fade(out, 0.01f, 0.06f);
    return out;
}

SoundPtr Horn(float seconds, float hz, const std::vector<std::pair<float, float>>& toots) {
    Samples out = Silence(seconds);
    // Each pair is a start time and a length in seconds, so horn_3 sounds from 0 to 0.18 and again
    // from 0.26.
    for (auto [at, length] : toots) MixAt(out, HornNote(hz, length), at);
    return Done(std::move(out), seconds, 0.7f);
}

// A wail up and down: a whole number of cycles of both the sweep and the tone per loop.
SoundPtr Siren(float loop) {
    const double centre = LoopHz(900, loop);
    Samples out = Settled(
        [&](float seconds) {
            Samples s(Frames(seconds));
            double phase = 0;
            for (size_t i = 0; i < s.size(); ++i) {
                s[i] = Oscillate(Wave::Triangle, phase);
                // Phase counts cycles, so every frame adds frequency over sample rate. The pitch
                // swings between about 550 and 1250 Hz, and as the sine averages out over one
                // loop, the total stays the whole number of cycles set by `centre`.
                phase += (centre + 350 * std::sin(kTwoPi * i / (loop * kRate))) / kRate;
            }
            return s;
        },
        loop, [](Samples& s) { LowPass(s, 3000); });
    return DoneLoop(std::move(out), 0.6f);
}

SoundPtr ReverseBeep(float loop) {
    Samples out = Silence(loop);
    // The beep fills 45% of the loop and the rest stays silent, so the seam lies between silence
    // and a faded start.
    Samples beep = Tone(LoopHz(1000, loop), loop * 0.45f);
    Fade(beep, 0.005f, 0.005f);
    MixAt(out, beep, 0);
    return DoneLoop(std::move(out), 0.5f);
}

// --- chimes, ticks, clicks ---------------------------------------------------

Samples Tick(float hz, uint32_t seed) {
    Samples tick = Tone(hz, 0.03f);
    Strike(tick, 0.0005f, 0.004f);
    MixAt(tick, Burst(0.01f, seed, 1500, 6000, 0.001f), 0, 0.5f);
    return tick;
}

// The tock falls at half the length, so in a loop the beat stays even across the seam: at 1 s,
// sounds come at 0, 0.5, 1 and so on. `loop` selects both the wrapped mixing and the finish
// without fitting.
SoundPtr TickTock(float seconds, float tickHz, float tockHz, bool loop) {
    Samples out = Silence(seconds);
    MixAt(out, Tick(tickHz, 1), 0, 1, loop);
    MixAt(out, Tick(tockHz, 2), seconds / 2, 0.8f, loop);
    return loop ? DoneLoop(std::move(out), 0.6f) : Done(std::move(out), seconds, 0.6f);
}

// One strike per loop, so the loop's length sets how often the chime repeats.
SoundPtr SeatbeltChime(float loop) {
    Samples out = Silence(loop);
    MixAt(out, Bell(880, loop, 0.15f), 0, 1, true);
    return DoneLoop(std::move(out), 0.5f);
}

SoundPtr LowFuel(float seconds) {
    Samples out = Silence(seconds);
    MixAt(out, Bell(NoteHz(88), seconds, 0.08f), 0);      // E6
    MixAt(out, Bell(NoteHz(84), seconds, 0.12f), 0.25f);  // C6
    return Done(std::move(out), seconds, 0.6f);
}

// An old phone's bell: a striker hammering a bell some twenty-five times a second.
SoundPtr PhoneRing(float seconds) {
    // The bell rings for at most 0.7 s; fitting to `seconds` in Done leaves the remainder as the
    // pause between rings.
    const float ringing = std::min(seconds, 0.7f);
    Samples bell = Partials(1320, ringing, {1.0f, 0.25f, 0.12f});
    for (size_t i = 0; i < bell.size(); ++i) {
        // Runs from 0 to 1 between strikes, 40 ms apart. The gain is 1 at the strike and has
        // fallen to about 0.36 just before the next.
        const double strike = std::fmod(25.0 * i / kRate, 1.0);
        bell[i] *= static_cast<float>(0.35 + 0.65 * std::exp(-strike * 4));
    }
    Fade(bell, 0.01f, 0.08f);
    return Done(std::move(bell), seconds, 0.7f);
}

SoundPtr Cash(float seconds) {
    Samples out = Silence(seconds);
    MixAt(out, Burst(0.05f, 7, 300, 3000, 0.008f), 0, 0.6f);
    MixAt(out, Bell(NoteHz(96), seconds, 0.18f), 0.07f);        // C7
    MixAt(out, Bell(NoteHz(100), seconds, 0.18f), 0.07f, 0.6f);  // E7
    // Eight small coins after the two bells, 45 ms apart from 0.1 s on, going twice through 4200,
    // 4570, 4940 and 5310 Hz.
    for (int i = 0; i < 8; ++i) MixAt(out, Bell(4200 + 370 * (i % 4), 0.08f, 0.015f), 0.1f + 0.045f * i, 0.25f);
    return Done(std::move(out), seconds);
}

SoundPtr CoinsCounted(float seconds) {
    Samples out = Silence(seconds);
    // Fifteen coins a second, rounded down but at least one, so even a very short clip sounds. 1.5
    // s gives 22, alternating between 2800 and 3300 Hz.
    const int coins = std::max(1, static_cast<int>(seconds * 15));
    for (int i = 0; i < coins; ++i)
        MixAt(out, Bell(i % 2 ? 3300 : 2800, 0.06f, 0.012f), seconds * i / coins, 0.8f);
    return Done(std::move(out), seconds, 0.6f);
}

// The click itself lasts 20 ms; Done brings it to the asked length.
SoundPtr ButtonClick(float seconds) {
    Samples click = Tone(1800, 0.02f);
    Strike(click, 0.0005f, 0.003f);
    MixAt(click, Burst(0.005f, 3, 2000, 8000, 0.001f), 0, 0.6f);
    return Done(std::move(click), seconds, 0.6f);
}

// --- doors and lids ------------------------------------------------------------

SoundPtr DoorSlam(float seconds, float hz) {
    Samples out = Silence(seconds);
    MixAt(out, Burst(0.02f, 11, 1500, 7000, 0.003f), 0, 0.5f);  // the latch
    // The body comes 15 ms after the latch and falls an octave to `hz`, so a higher `hz` makes a
    // lighter door.
    MixAt(out, Thump(hz * 2, hz, 0.3f, 0.06f), 0.015f);
    MixAt(out, Burst(0.15f, 12, 80, 900, 0.03f), 0.015f, 0.7f);
    return Done(std::move(out), seconds);
}

// The latch lets go first, then a band of noise fades in and out for the slide, lasting 80% of the
// clip.
SoundPtr DoorOpen(float seconds) {
    Samples out = Silence(seconds);
    MixAt(out, Burst(0.02f, 13, 1500, 7000, 0.004f), 0, 0.6f);
    Samples slide = Noise(seconds * 0.8f, 14);
    BandPass(slide, 450, 2);
    Fade(slide, 0.08f, 0.15f);
    MixAt(out, slide, 0.05f, 0.5f);
    return Done(std::move(out), seconds);
}

// A dull knock for the lid, with high noise just behind it as the rustle.
SoundPtr BagLid(float seconds) {
    Samples out = Silence(seconds);
    MixAt(out, Thump(220, 130, 0.08f, 0.015f), 0, 0.8f);
    Samples rustle = Noise(0.2f, 15);
    HighPass(rustle, 2500);
    Strike(rustle, 0.005f, 0.05f);
    MixAt(out, rustle, 0.01f, 0.4f);
    return Done(std::move(out), seconds, 0.6f);
}

// --- world ---------------------------------------------------------------------

SoundPtr Whoosh(float seconds) {
    Samples out = Silence(seconds);
    // The bands start one after the other from low to high, which makes the rush seem to rise. In
    // a 1 s clip they cover 0 to 0.6, 0.12 to 0.72 and 0.24 to 0.84 s.
    const float bands[] = {350, 800, 1700};
    for (int i = 0; i < 3; ++i) {
        Samples band = Noise(seconds * 0.6f, 20 + i);
        BandPass(band, bands[i], 1.2f);
        Fade(band, seconds * 0.25f, seconds * 0.3f);
        MixAt(out, band, seconds * 0.12f * i);
    }
    return Done(std::move(out), seconds, 0.5f);
}

SoundPtr PoleDown(float seconds) {
    Samples out = Silence(seconds);
    const float partials[] = {520, 1430, 2690, 3950};
    for (int i = 0; i < 4; ++i) {
        Samples ring = Tone(partials[i], seconds);
        // The upper partials fade sooner, with half-lives of 0.25, 0.17, 0.125 and 0.1 s, as
        // struck metal does.
        Strike(ring, 0.001f, 0.25f / (1 + 0.5f * i));
        MixAt(out, ring, 0, 1.0f / (1 + i));
    }
    MixAt(out, Thump(120, 60, 0.3f, 0.05f), 0.35f, 1.2f);  // it lands
    return Done(std::move(out), seconds);
}

// A startled cry: a voice-like tone that jumps up and slides down, shaking.
SoundPtr Scream(float seconds) {
    Samples out = Silence(seconds);
    const float rise = std::min(0.12f, seconds * 0.2f);
    Samples cry = Sweep(620, 980, rise, Wave::Saw);
    // Starts at the 980 Hz where the rise ends and is mixed in at that moment, so the pitch runs
    // on without a step. The minimum of 0.1 s keeps a fall in very short clips.
    Samples fall = Sweep(980, 540, std::max(seconds - rise, 0.1f), Wave::Saw);
    MixAt(out, cry, 0);
    MixAt(out, fall, rise);
    for (size_t i = 0; i < out.size(); ++i) out[i] *= static_cast<float>(0.75 + 0.25 * std::sin(kTwoPi * 7 * i / kRate));
    BandPass(out, 1200, 0.9f);
    Fade(out, 0.02f, 0.25f);
    return Done(std::move(out), seconds, 0.6f);
}

SoundPtr Fireworks(float seconds) {
    Samples out = Silence(seconds);
    for (int i = 0; i < 3; ++i) {
        // Shells follow each other every 0.8 s: 0.4 s of whistle, the burst, then ten crackles
        // starting 0.1 s after it. The third bursts at 2 s, so clips shorter than that lose it.
        const float at = 0.8f * i;
        Samples whistle = Sweep(900, 2200, 0.4f);
        Fade(whistle, 0.05f, 0.05f);
        MixAt(out, whistle, at, 0.15f);
        MixAt(out, Burst(0.5f, 30 + i, 60, 2500, 0.09f), at + 0.4f);
        for (int c = 0; c < 10; ++c) MixAt(out, Burst(0.01f, 40 + 10 * i + c, 3000, 9000, 0.002f), at + 0.5f + 0.03f * c, 0.4f);
    }
    return Done(std::move(out), seconds);
}

SoundPtr Horse(float seconds) {
    const float neigh = std::min(seconds, 1.4f);
    Samples voice(Frames(neigh));
    double phase = 0;
    for (size_t i = 0; i < voice.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch arches from 550 Hz up to 950 at the middle and back, while the next line
        // shakes it by 60 Hz eleven times a second.
        const double contour = 550 + 400 * std::sin(std::numbers::pi * t / neigh);
        phase += (contour + 60 * std::sin(kTwoPi * 11 * t)) / kRate;
        voice[i] = Oscillate(Wave::Saw, phase);
    }
    // Copied before `voice` is filtered: both bands must be cut from the same raw tone.
    Samples formant = voice;
    BandPass(voice, 900, 3);
    BandPass(formant, 1800, 4);
    MixAt(voice, formant, 0, 0.6f);
    Fade(voice, 0.05f, 0.4f);
    return Done(std::move(voice), seconds, 0.6f);
}

SoundPtr Rain(float loop) {
    Samples hiss = Noise(loop + 0.3f, 50);
    HighPass(hiss, 400);
    LowPass(hiss, 5000);
    Samples out = Seamless(hiss, loop, 0.3f);
    Scale(out, 0.4f);
    // A fixed start value gives the same drops on every run. Unsigned arithmetic wraps by
    // definition, so the multiplication may overflow.
    uint32_t seed = 51;
    const int drops = static_cast<int>(loop * 35);
    for (int i = 0; i < drops; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits, divided by 2 to the 24th, give a fraction of the loop. Drops close to
        // the end are mixed with wrapping so their tails carry on at the start.
        const float at = loop * static_cast<float>(seed >> 8) / (1u << 24);
        MixAt(out, Bell(2000 + static_cast<float>(seed % 3000), 0.03f, 0.004f), at, 0.3f, true);
    }
    return DoneLoop(std::move(out), 0.5f);
}

SoundPtr SnowWind(float loop) {
    Samples air = Noise(loop + 0.5f, 60);
    BandPass(air, 500, 0.7f);
    Samples out = Seamless(air, loop, 0.5f);
    // Gusts that swell and fall a whole number of times per loop.
    for (size_t i = 0; i < out.size(); ++i) {
        const double along = static_cast<double>(i) / out.size();
        // One slow swell and a smaller one three times as fast; both are zero at the seam. The
        // gain cannot leave the range 0.1 to 1, so the wind never stops entirely.
        out[i] *= static_cast<float>(0.55 + 0.3 * std::sin(kTwoPi * along) + 0.15 * std::sin(kTwoPi * 3 * along));
    }
    return DoneLoop(std::move(out), 0.5f);
}

SoundPtr Thunder(float seconds) {
    Samples out = Silence(seconds);
    MixAt(out, Burst(0.2f, 70, 800, 8000, 0.03f), 0, 0.6f);
    Samples rumble = Noise(seconds, 71);
    LowPass(rumble, 160);
    // The second pass steepens the cutoff, leaving little above the rumble. That takes away much
    // of the level, hence the factor 3 in the mix.
    LowPass(rumble, 160);
    Strike(rumble, 0.12f, seconds * 0.25f);
    MixAt(out, rumble, 0.02f, 3);
    return Done(std::move(out), seconds, 0.9f);
}

SoundPtr ConfettiPop(float seconds) {
    Samples out = Silence(seconds);
    MixAt(out, Thump(420, 90, 0.06f, 0.012f), 0);
    MixAt(out, Burst(0.05f, 80, 900, 4000, 0.008f), 0, 0.7f);
    Samples paper = Noise(std::max(seconds - 0.05f, 0.1f), 81);
    HighPass(paper, 3000);
    // Shaking the noise 37 times a second breaks the even hiss into a flutter.
    for (size_t i = 0; i < paper.size(); ++i) paper[i] *= static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * 37 * i / kRate));
    Strike(paper, 0.02f, 0.2f);
    MixAt(out, paper, 0.04f, 0.35f);
    return Done(std::move(out), seconds, 0.7f);
}

// --- stings ----------------------------------------------------------------------

Samples Pluck(float hz, float seconds, float halfLife) {
    // A saw with a softer sine an octave above, dulled by the filter and struck like a string.
    Samples note = Tone(hz, seconds, Wave::Saw);
    MixAt(note, Tone(hz * 2, seconds), 0, 0.4f);
    LowPass(note, 3500);
    Strike(note, 0.004f, halfLife);
    return note;
}

SoundPtr Complete(float seconds) {
    Samples out = Silence(seconds);
    const float run[] = {72, 76, 79, 84};  // C E G C
    for (int i = 0; i < 4; ++i) MixAt(out, Pluck(NoteHz(run[i]), 0.6f, 0.15f), 0.13f * i, 0.6f);
    // The run starts its notes at 0, 0.13, 0.26 and 0.39 s, and the chord enters at 0.6. In a 2 s
    // clip it is held for 1.3 s and ends 0.1 s before the clip does.
    const float held = std::max(seconds - 0.7f, 0.3f);
    for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) {
        Samples chord = Pluck(NoteHz(note), held, held * 0.4f);
        MixAt(out, chord, 0.6f, 0.35f);
    }
    MixAt(out, Bell(NoteHz(96), seconds - 0.6f, 0.3f), 0.6f, 0.3f);
    return Done(std::move(out), seconds);
}

SoundPtr Fail(float seconds) {
    Samples out = Silence(seconds);
    const float notes[] = {67, 66, 65, 64};  // a sad slide down
    for (int i = 0; i < 4; ++i) {
        // Three short notes, then one that lasts for the rest of the clip: it starts at 1.35 s and
        // in a 3 s clip is 1.6 s long.
        const float length = i < 3 ? 0.42f : std::max(seconds - 1.4f, 0.3f);
        const float hz = NoteHz(notes[i]);
        Samples note(Frames(length));
        double phase = 0;
        for (size_t s = 0; s < note.size(); ++s) {
            const double t = static_cast<double>(s) / kRate;
            const double wobble = i == 3 ? 0.02 * std::sin(kTwoPi * 5 * t) : 0;
            // Each note sags by 3% over its length, and only the last one also wavers, by 2% five
            // times a second.
            phase += hz * (1 - 0.03 * t / length + wobble) / kRate;
            note[s] = Oscillate(Wave::Saw, phase);
        }
        LowPass(note, 1100);
        Fade(note, 0.02f, 0.08f);
        MixAt(out, note, 0.45f * i);
    }
    return Done(std::move(out), seconds);
}

using Recipe = std::function<SoundPtr(float)>;

// Built on the first call and kept. The key is the clip name and the argument its length in
// seconds; the lambdas fix the remaining settings and limit parts that have to fit inside short
// clips.
const std::map<std::string, Recipe>& Recipes() {
    static const std::map<std::string, Recipe> recipes = {
        {"van_engine", [](float s) { return EngineHum(s, 44, {1, 0.7f, 0.5f, 0.35f, 0.25f, 0.2f, 0.12f, 0.08f}, 700, 90); }},
        {"bike_engine", [](float s) { return EngineHum(s, 70, {1, 0.2f, 0.7f, 0.15f, 0.5f, 0.1f, 0.35f, 0.08f, 0.2f}, 1800, 91); }},
        {"rotor", Rotor},
        {"engine_start", [](float s) { return EngineStart(s, std::min(0.8f, s * 0.4f), 44, 700, 92); }},
        {"bike_start", [](float s) { return EngineStart(s, std::min(0.3f, s * 0.3f), 70, 1800, 93); }},
        {"rotor_start", RotorStart},
        {"horn_1", [](float s) { return Horn(s, 370, {{0, std::min(0.6f, s)}}); }},
        {"horn_2", [](float s) { return Horn(s, 311, {{0, std::min(0.8f, s)}}); }},
        {"horn_3", [](float s) { return Horn(s, 440, {{0, 0.18f}, {0.26f, std::min(0.4f, s - 0.26f)}}); }},
        {"arrival_horn", [](float s) { return Horn(s, 349, {{0, 0.3f}, {0.45f, std::min(0.6f, s - 0.45f)}}); }},
        {"siren", Siren},
        {"reverse_beep", ReverseBeep},
        {"indicator_tick", [](float s) { return TickTock(s, 2600, 2000, false); }},
        {"clock_tick", [](float s) { return TickTock(s, 2200, 1600, true); }},
        {"seatbelt_chime", SeatbeltChime},
        {"low_fuel", LowFuel},
        {"phone_ring", PhoneRing},
        {"cash", Cash},
        {"coins_counted", CoinsCounted},
        {"button_click", ButtonClick},
        {"van_door", [](float s) { return DoorSlam(s, 55); }},
        {"van_door_close", [](float s) { return DoorSlam(s, 65); }},
        {"van_door_open", DoorOpen},
        {"bag_lid", BagLid},
        {"camera_whoosh", Whoosh},
        {"pole_down", PoleDown},
        {"scream", Scream},
        {"fireworks", Fireworks},
        {"horse", Horse},
        {"rain", Rain},
        {"snow_wind", SnowWind},
        {"thunder", Thunder},
        {"confetti_pop", ConfettiPop},
        {"level_complete", Complete},
        {"level_failed", Fail},
    };
    return recipes;
}

// "music_3" -> 3; -1 when `name` is not `prefix` and a number.
int Numbered(const std::string& name, const std::string& prefix) {
    // The prefix alone is refused too, so "music_" gives -1 and not track 0.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    int number = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        // The size is tested before the next digit is added, so the number cannot grow past 10009
        // or overflow.
        if (name[i] < '0' || name[i] > '9' || number > 1000) return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}
}  // namespace

// The first match wins, so a recipe takes precedence over a track or voice line of the same name.
// `lengthSeconds` matters only to recipes; "music_3" goes to Track(3) without it. An unknown name
// is logged and returns null, which callers must accept.
SoundPtr GameSounds::Make(const std::string& name, float lengthSeconds) {
    const auto& recipes = Recipes();
    if (auto found = recipes.find(name); found != recipes.end()) return found->second(lengthSeconds);
    if (int track = Numbered(name, "music_"); track >= 0) return MusicLoops::Track(track);
    if (VoiceLines::IsVoiceLine(name)) return VoiceLines::Load(name);
    Log::Warning("GameSounds: no sound for the clip '" + name + "'; it plays silent");
    return nullptr;
}
