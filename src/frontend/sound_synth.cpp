/*
 * Computes short sound effects from sine waves and seeded noise at 44100 samples a second. The
 * public lookups scan one table, kRecipes, whose rows tie a path to the function that makes the
 * samples, their number and a loop flag. Each of those functions fills one buffer and ends by
 * scaling its loudest sample to a chosen peak, so the amplitudes inside it matter only relative to
 * each other. No state outlives a call: the noise generators are local and start from fixed seeds,
 * which keeps the output repeatable.
 */
#include "frontend/sound_synth.h"

#include <cmath>
#include <cstdint>

#include "engine/core/log.h"

namespace frontend {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kRate = SoundSynth::kSampleRate;

// A linear congruential generator that relies on uint32_t wrapping round. Next drops the low 8
// bits, the least random ones, and maps the other 24 to [-1, 1): 0 gives -1 and 16777215 gives
// just under 1.
struct Noise {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// The frame count is truncated, not rounded. Frames below does the same sum, and the two must stay
// alike or the table would report a length the buffer does not have.
std::vector<float> Silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

// Adds a tone with a quick attack and an exponential decay at `at` seconds.
void Note(std::vector<float>& s, double at, double hz, double seconds, float amp,
          double decay = 6.0, bool bright = false) {
    size_t start = static_cast<size_t>(at * kRate);
    size_t count = static_cast<size_t>(seconds * kRate);
    // A note that runs past the buffer is cut off and one that starts past it adds nothing; the
    // buffer never grows.
    for (size_t k = 0; k < count && start + k < s.size(); ++k) {
        double t = static_cast<double>(k) / kRate;
        // The 5 ms rise, about 220 samples, keeps the note from starting with a click. At decay 6
        // the level has fallen to exp(-3), about 5%, after half a second.
        double env = std::min(1.0, t / 0.005) * std::exp(-decay * t);
        double ph = kTwoPi * hz * t;
        double v =
            std::sin(ph) + (bright ? 0.35 * std::sin(2 * ph) + 0.15 * std::sin(3 * ph) : 0.0);
        // Adding lets overlapping notes build chords. The sum may pass 1 until Normalize scales
        // it.
        s[start + k] += static_cast<float>(amp * env * v);
    }
}

void Normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // An all-zero buffer has no peak to scale by and is left alone, which avoids dividing by zero.
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

// A loop of exactly 63 periods at 63 Hz = 44100 samples: it repeats without a
// seam, and the drive model's pitch moves its frequency.
std::vector<float> EngineTone() {
    std::vector<float> s(kRate);
    // The frequency must be a whole number while the loop lasts one second: 63.5 would end it half
    // a period in and click at each repeat. The overtones are whole multiples, so they close with
    // it.
    const double f = SoundSynth::kEngineHz;
    for (int k = 0; k < kRate; ++k) {
        double t = static_cast<double>(k) / kRate;
        double ph = kTwoPi * f * t;
        // Firing pulses (4 cylinders: 2 per revolution) over a rumbling fundamental.
        double v = 0.55 * std::sin(ph) + 0.3 * std::sin(2 * ph + 0.4) +
                   0.18 * std::sin(3 * ph + 1.1) + 0.12 * std::sin(4 * ph + 0.2) +
                   0.06 * std::sin(6 * ph);
        double wobble = 1.0 + 0.08 * std::sin(kTwoPi * 3.0 * t);  // 3 whole cycles per loop
        s[k] = static_cast<float>(v * wobble);
    }
    Normalize(s, 0.6f);
    return s;
}

std::vector<float> Victory() {
    auto s = Silence(1.6);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    // Three short notes start 0.12 s apart; the fourth, at 0.36 s, rings for 1.2 s with a slower
    // decay. The two notes after the loop start with it and make a chord that ends at 1.56 s,
    // inside the buffer.
    for (int i = 0; i < 4; ++i)
        Note(s, i * 0.12, notes[i], i == 3 ? 1.2 : 0.3, 0.5f, i == 3 ? 2.5 : 8.0, true);
    Note(s, 0.36, 783.99, 1.2, 0.3f, 2.5, true);
    Note(s, 0.36, 659.25, 1.2, 0.3f, 2.5, true);
    Normalize(s, 0.8f);
    return s;
}

std::vector<float> VictoryPanel() {
    auto s = Silence(1.5);
    for (double hz : {392.0, 493.88, 587.33, 783.99}) Note(s, 0.0, hz, 1.5, 0.3f, 2.2, true);
    Note(s, 0.25, 1174.66, 1.2, 0.2f, 3.0);
    Normalize(s, 0.7f);
    return s;
}

std::vector<float> MoneyCatch() {
    auto s = Silence(0.35);
    Note(s, 0.0, 1975.5, 0.1, 0.5f, 20.0);
    // Starts before the first note ends at 0.1 s, so the two overlap, and runs to 0.35 s, the
    // buffer's full length.
    Note(s, 0.07, 2637.0, 0.28, 0.6f, 10.0);
    Normalize(s, 0.7f);
    return s;
}

// Three, two, one (low beeps a second apart), then the long high start beep.
std::vector<float> Countdown() {
    auto s = Silence(3.8);
    for (int i = 0; i < 3; ++i) Note(s, i * 1.0, 587.33, 0.25, 0.6f, 4.0, true);
    // Twice the frequency of the three beeps, an octave up, and it ends just where the buffer
    // does, at 3.8 s.
    Note(s, 3.0, 1174.66, 0.8, 0.7f, 2.0, true);
    Normalize(s, 0.8f);
    return s;
}

std::vector<float> Siren() {
    std::vector<float> s(2 * kRate);
    double phase = 0;
    for (size_t k = 0; k < s.size(); ++k) {
        double t = static_cast<double>(k) / kRate;
        // Two-tone wail, one sweep up and down per second: a seamless 2 s loop.
        double hz = 750 + 350 * std::sin(kTwoPi * 1.0 * t - kTwoPi / 4);
        // The frequency changes with every sample, so the phase is summed step by step. It swings
        // between 400 and 1100 Hz around 750, which makes 1500 whole cycles in 2 s, and that is
        // why the loop closes.
        phase += kTwoPi * hz / kRate;
        s[k] = static_cast<float>(0.5 * std::sin(phase) + 0.15 * std::sin(3 * phase));
    }
    Normalize(s, 0.6f);
    return s;
}

std::vector<float> Whoosh(double seconds, double f0, double f1, uint32_t seed, bool clunk) {
    auto s = Silence(seconds);
    Noise n{seed};
    double low = 0;
    for (size_t k = 0; k < s.size(); ++k) {
        // Here t is the fraction of the sound already played, 0 to 1, not seconds.
        double t = static_cast<double>(k) / s.size();
        double cutoff = f0 + (f1 - f0) * t;
        // Coefficient of a one-pole low-pass filter for this cutoff: 300 Hz gives about 0.04 and
        // 4000 Hz about 0.43, so a rising cutoff lets more of the noise through.
        double a = 1 - std::exp(-kTwoPi * cutoff / kRate);
        low += a * (n.Next() - low);
        double env = std::sin(3.14159265 * t);
        s[k] = static_cast<float>(low * env);
    }
    // Mixed in after the sweep, since the loop assigns its samples and would wipe out an earlier
    // note.
    if (clunk) Note(s, seconds * 0.7, 110, 0.15, 0.8f, 30.0, true);
    Normalize(s, 0.7f);
    return s;
}

std::vector<float> Confetti(uint32_t seed, double popHz) {
    auto s = Silence(0.9);
    Noise n{seed};
    for (size_t k = 0; k < s.size(); ++k) {
        double t = static_cast<double>(k) / kRate;
        double pop = t < 0.05 ? (1 - t / 0.05) : 0;
        // Crackle: sparse single-sample clicks, thinning out over the tail.
        double crackle = n.Next() > 0.96 + 0.04 * t ? n.Next() * std::exp(-3 * t) : 0.0;
        // Each frame draws one number for the click test, one more if it clicks, then one here.
        // Changing that order changes the sound a seed gives. The chance of a click falls from
        // about 2% at the start to 0.2% at 0.9 s.
        s[k] = static_cast<float>(pop * n.Next() + crackle);
    }
    Note(s, 0.0, popHz, 0.08, 0.7f, 40.0);
    Normalize(s, 0.7f);
    return s;
}

std::vector<float> Falling() {
    auto s = Silence(1.1);
    double phase = 0;
    for (size_t k = 0; k < s.size(); ++k) {
        double t = static_cast<double>(k) / kRate;
        double hz = 1400 * std::exp(-1.6 * t) + 120;
        phase += kTwoPi * hz / kRate;
        // The 1.1 must match the buffer's length: the factor reaches zero at its end, and in a
        // longer buffer it would turn negative and grow loud again.
        s[k] = static_cast<float>(std::sin(phase) * std::min(1.0, t / 0.01) * (1.1 - t));
    }
    Normalize(s, 0.6f);
    return s;
}

std::vector<float> Click(double seconds, double hz, uint32_t seed) {
    auto s = Silence(seconds);
    Noise n{seed};
    for (size_t k = 0; k < s.size(); ++k) {
        double t = static_cast<double>(k) / kRate;
        // No rise at the start, so the full level comes at once; exp(-120t) leaves under 1% after
        // 40 ms.
        s[k] =
            static_cast<float>((0.5 * n.Next() + std::sin(kTwoPi * hz * t)) * std::exp(-t * 120));
    }
    Normalize(s, 0.6f);
    return s;
}

// A bright rising two-note chime with a sparkle on top: the shift landed in the zone.
std::vector<float> PerfectShift() {
    auto s = Silence(0.45);
    Note(s, 0.0, 880.0, 0.2, 0.5f, 14.0, true);
    Note(s, 0.06, 1318.5, 0.38, 0.6f, 7.0, true);
    Note(s, 0.06, 2637.0, 0.2, 0.2f, 16.0);
    Normalize(s, 0.75f);
    return s;
}

// A dull low double knock: the shift missed the zone.
std::vector<float> MissedShift() {
    auto s = Silence(0.3);
    Note(s, 0.0, 196.0, 0.14, 0.7f, 26.0, true);
    Note(s, 0.09, 155.6, 0.2, 0.6f, 18.0, true);
    Normalize(s, 0.7f);
    return s;
}

// A blast: a noise crack over a falling boom, then a long rumbling tail.
std::vector<float> Explosion() {
    auto s = Silence(1.8);
    Noise n{31};
    double low = 0, lower = 0, phase = 0;
    for (size_t k = 0; k < s.size(); ++k) {
        double t = static_cast<double>(k) / kRate;
        double white = n.Next();
        // Two low-pass filters share the frame's one noise sample; the smaller factor keeps only
        // the deeper part.
        low += 0.08 * (white - low);
        lower += 0.02 * (white - lower);
        double crack = t < 0.08 ? white * (1 - t / 0.08) : 0.0;
        // The boom falls from 130 Hz towards 40 Hz, again by summing the phase.
        phase += kTwoPi * (40.0 + 90.0 * std::exp(-6.0 * t)) / kRate;
        double boom = std::sin(phase) * std::exp(-2.2 * t);
        double rumble = (0.6 * low + 1.4 * lower) * std::exp(-1.6 * t);
        s[k] = static_cast<float>(0.5 * crack + 0.9 * boom + 2.2 * rumble);
    }
    Normalize(s, 0.9f);
    return s;
}

// Frames of `seconds` of sound, as Silence counts them.
constexpr int Frames(double seconds) {
    return static_cast<int>(seconds * kRate);
}

// `frames` is the length `make` gives, known without making it (a clip's
// length is read long before, and in a headless run instead of, its samples).
struct Recipe {
    const char* path;
    std::vector<float> (*make)();
    int frames;
    bool loop = false;
};

// Paths are matched exactly, case included. The frame count of a row must equal what its function
// returns, so a changed duration has to be changed in both places.
const Recipe kRecipes[] = {
    {"Sounds/Engine_03", EngineTone, kRate, true},
    {"Sounds/Victory", Victory, Frames(1.6)},
    {"Sounds/victoryPanel", VictoryPanel, Frames(1.5)},
    {"Sounds/MoneyCatch", MoneyCatch, Frames(0.35)},
    {"Sounds/Race Countdown", Countdown, Frames(3.8)},
    {"Sounds/Siren", Siren, 2 * kRate, true},
    {"Sounds/Transform", [] { return Whoosh(0.55, 300, 4000, 7, true); }, Frames(0.55)},
    {"Sounds/confetti", [] { return Confetti(11, 900); }, Frames(0.9)},
    {"Sounds/confettiOLDD", [] { return Confetti(23, 600); }, Frames(0.9)},
    {"Sounds/falling", Falling, Frames(1.1)},
    {"Sounds/switch", [] { return Click(0.09, 1800, 5); }, Frames(0.09)},
    {"Sounds/tick", [] { return Click(0.045, 3200, 3); }, Frames(0.045)},
    {"Sounds/PerfectShift", PerfectShift, Frames(0.45)},
    {"Sounds/MissedShift", MissedShift, Frames(0.3)},
    {"Sounds/Explosion", Explosion, Frames(1.8)},
};

}  // namespace

bool SoundSynth::Knows(std::string_view path) {
    for (const Recipe& r : kRecipes)
        if (path == r.path) return true;
    return false;
}

bool SoundSynth::IsLoop(std::string_view path) {
    for (const Recipe& r : kRecipes)
        if (path == r.path) return r.loop;
    return false;
}

int SoundSynth::Frames(std::string_view path) {
    for (const Recipe& r : kRecipes)
        if (path == r.path) return r.frames;
    return 0;
}

std::vector<std::string> SoundSynth::KnownPaths() {
    std::vector<std::string> out;
    for (const Recipe& r : kRecipes) out.emplace_back(r.path);
    return out;
}

// Makes the samples anew on each call and keeps none.
std::shared_ptr<const SoundData> SoundSynth::Generate(std::string_view path) {
    for (const Recipe& r : kRecipes)
        if (path == r.path) {
            auto d = std::make_shared<SoundData>();
            d->sampleRate = kRate;
            d->samples = r.make();
            return d;
        }
    engine::Log::Error("FRONTEND", "no sound at '{}': it is not among the synthesised sounds",
                       path);
    return nullptr;
}

}  // namespace frontend
