#include "engine/gfx/audio_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace nv {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Every note ends with a short fade so that no sound stops on a non-zero sample (a click).
constexpr double kNoteRelease = 0.005;
// The whole clip fades in and out over this long for the same reason.
constexpr double kEdgeFade = 0.003;

struct Partial {
    double ratio;  // frequency as a multiple of the note's
    double gain;
    double decayScale;  // upper partials of struck things die sooner
};

struct Note {
    double start;  // seconds into the clip
    double duration;
    double freqFrom;
    double freqTo;  // the pitch glides exponentially from freqFrom to freqTo over the note
    double amp;
    double attack;  // seconds of rise
    double decay;   // time constant of the exponential fall after the attack
};

// A small deterministic generator: the clips must not change between runs.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * (next() * 0.5 + 0.5); }

private:
    uint32_t state_;
};

// Rise (raised cosine), exponential fall, and a short linear release at the
// end, one sample at a time without calling exp() per sample.
class Envelope {
public:
    Envelope(double duration, double attack, double decay, int rate)
        : total_(samples(duration, rate)), attack_(samples(attack, rate)),
          release_(std::max<size_t>(1, samples(kNoteRelease, rate))),
          step_(std::exp(-1.0 / (std::max(decay, 1e-4) * rate))) {}

    /// False once the rest of the note is below anything 16 bits can hold.
    bool audible() const { return i_ < total_ && fall_ > kInaudible; }

    double next() {
        if (i_ >= total_) return 0;
        double v = fall_;
        if (i_ < attack_)
            v *= 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * static_cast<double>(i_) / static_cast<double>(attack_));
        else
            fall_ *= step_;
        const size_t left = total_ - i_;
        if (left < release_) v *= static_cast<double>(left) / static_cast<double>(release_);
        ++i_;
        return v;
    }

private:
    // -100 dB, well under the quietest step 16 bits can hold.
    static constexpr double kInaudible = 1e-5;
    static size_t samples(double seconds, int rate) { return static_cast<size_t>(std::max(0.0, seconds) * rate); }

    size_t i_ = 0;
    size_t total_;
    size_t attack_;
    size_t release_;
    double step_;
    double fall_ = 1.0;
};

class Clip {
public:
    Clip(double seconds, int rate) : rate_(rate), s_(static_cast<size_t>(std::lround(seconds * rate)), 0.0) {}

    void tone(const Note& n, std::initializer_list<Partial> partials) {
        // A rotating phasor is far cheaper than sin() per sample; its step is
        // refreshed every block so that a glide stays smooth.
        constexpr size_t kBlock = 32;
        const size_t first = index(n.start);
        const size_t last = std::min(s_.size(), index(n.start + n.duration));
        const double samplesInNote = std::max(1.0, n.duration * rate_);
        for (const Partial& p : partials) {
            Envelope env(n.duration, n.attack, n.decay * p.decayScale, rate_);
            double re = 1, im = 0, stepRe = 1, stepIm = 0;
            for (size_t i = first; i < last && env.audible(); ++i) {
                const size_t k = i - first;
                if (k % kBlock == 0) {
                    const double along = std::min(static_cast<double>(k) / samplesInNote, 1.0);
                    const double f = n.freqFrom * p.ratio * std::pow(n.freqTo / n.freqFrom, along);
                    stepRe = std::cos(kTwoPi * f / rate_);
                    stepIm = std::sin(kTwoPi * f / rate_);
                    const double norm = std::hypot(re, im);
                    re /= norm;
                    im /= norm;
                }
                s_[i] += n.amp * p.gain * env.next() * im;
                const double nextRe = re * stepRe - im * stepIm;
                im = re * stepIm + im * stepRe;
                re = nextRe;
            }
        }
    }

    // Noise through a one-pole low-pass and high-pass pair, under the note's envelope.
    void noise(double start, double duration, double amp, double attack, double decay, double lowpassHz,
               double highpassHz, uint32_t seed) {
        Noise rng(seed);
        Envelope env(duration, attack, decay, rate_);
        const double lpA = 1.0 - std::exp(-kTwoPi * lowpassHz / rate_);
        const double hpA = 1.0 - std::exp(-kTwoPi * highpassHz / rate_);
        double low = 0, floor = 0;
        const size_t first = index(start);
        const size_t last = std::min(s_.size(), index(start + duration));
        for (size_t i = first; i < last && env.audible(); ++i) {
            low += lpA * (rng.next() - low);
            floor += hpA * (low - floor);
            s_[i] += amp * env.next() * (low - floor);
        }
    }

    // Random stretches of silence and of varying loudness: the crackle of an arc.
    void crackle(double start, double duration, uint32_t seed) {
        Noise rng(seed);
        size_t i = index(start);
        const size_t last = std::min(s_.size(), index(start + duration));
        while (i < last) {
            const size_t len = static_cast<size_t>(rng.range(0.006, 0.022) * rate_);
            const double level = rng.next() > -0.3 ? rng.range(0.35, 1.0) : 0.05;
            const size_t end = std::min(last, i + len);
            const size_t ramp = std::max<size_t>(1, std::min<size_t>(len / 4, 40));
            for (size_t k = i; k < end; ++k) {
                const double in = std::min(1.0, static_cast<double>(k - i) / ramp);
                const double out = std::min(1.0, static_cast<double>(end - k) / ramp);
                s_[k] *= level * std::min(in, out);
            }
            i = end;
        }
    }

    std::vector<int16_t> finish(double peak) {
        const size_t fade = std::min(s_.size() / 2, index(kEdgeFade));
        for (size_t i = 0; i < fade; ++i) {
            const double g = static_cast<double>(i) / static_cast<double>(fade);
            s_[i] *= g;
            s_[s_.size() - 1 - i] *= g;
        }
        double top = 0;
        for (double v : s_) top = std::max(top, std::abs(v));
        const double gain = top > 0 ? peak / top : 0;
        std::vector<int16_t> out(s_.size());
        for (size_t i = 0; i < s_.size(); ++i) out[i] = static_cast<int16_t>(std::lround(s_[i] * gain * 32767.0));
        return out;
    }

private:
    size_t index(double seconds) const { return static_cast<size_t>(std::max(0.0, seconds) * rate_); }

    int rate_;
    std::vector<double> s_;
};

// Peaks sit well under full scale so that several sounds at once stay clean;
// quiet interface sounds sit lower still.
std::vector<int16_t> pop(int rate) {
    Clip c(0.12, rate);
    c.tone({0, 0.12, 1320, 880, 1.0, 0.002, 0.03}, {{1, 1, 1}, {2, 0.25, 0.5}});
    return c.finish(0.55);
}

std::vector<int16_t> blast(int rate) {
    Clip c(0.7, rate);
    c.tone({0, 0.7, 110, 38, 1.0, 0.003, 0.12}, {{1, 1, 1}, {2, 0.3, 0.6}});
    c.noise(0, 0.7, 1.6, 0.002, 0.15, 1800, 60, 7);
    c.noise(0, 0.7, 2.4, 0.004, 0.3, 400, 30, 11);
    return c.finish(0.7);
}

std::vector<int16_t> lightning(int rate) {
    Clip c(0.4, rate);
    c.noise(0, 0.4, 2.0, 0.001, 0.12, 9000, 1500, 23);
    c.tone({0, 0.3, 1800, 200, 0.5, 0.002, 0.1}, {{1, 1, 1}, {3, 0.3, 0.7}, {5, 0.15, 0.5}});
    c.crackle(0, 0.4, 29);
    return c.finish(0.6);
}

std::vector<int16_t> win(int rate) {
    Clip c(0.75, rate);
    constexpr std::array<double, 4> kArpeggio{523.25, 659.25, 783.99, 1046.5};  // C5 E5 G5 C6
    for (size_t i = 0; i < kArpeggio.size(); ++i) {
        const double start = 0.08 * static_cast<double>(i);
        const double decay = i + 1 == kArpeggio.size() ? 0.3 : 0.18;
        c.tone({start, 0.75 - start, kArpeggio[i], kArpeggio[i], 0.8, 0.004, decay},
               {{1, 1, 1}, {2, 0.35, 0.6}, {3, 0.12, 0.4}});
    }
    return c.finish(0.6);
}

std::vector<int16_t> lose(int rate) {
    Clip c(0.85, rate);
    c.tone({0.0, 0.35, 392.0, 392.0, 1, 0.01, 0.25}, {{1, 1, 1}, {2, 0.2, 0.7}, {3, 0.08, 0.5}});    // G4
    c.tone({0.2, 0.35, 311.13, 311.13, 1, 0.01, 0.25}, {{1, 1, 1}, {2, 0.2, 0.7}, {3, 0.08, 0.5}});  // E flat 4
    c.tone({0.4, 0.45, 261.63, 246.94, 1, 0.01, 0.3}, {{1, 1, 1}, {2, 0.2, 0.7}, {3, 0.08, 0.5}});   // C4 sagging
    return c.finish(0.55);
}

std::vector<int16_t> star(int rate) {
    Clip c(0.6, rate);
    // Inharmonic partials make it ring like a small bell rather than a beep.
    c.tone({0, 0.6, 1318.5, 1318.5, 1, 0.002, 0.2}, {{1, 1, 1}, {2.76, 0.25, 0.5}, {5.4, 0.1, 0.3}});
    Noise rng(41);
    for (int i = 0; i < 5; ++i) {
        const double start = 0.03 + 0.06 * i;
        const double f = rng.range(3000, 5000);
        c.tone({start, 0.6 - start, f, f, 0.15, 0.001, 0.04}, {{1, 1, 1}});
    }
    return c.finish(0.55);
}

std::vector<int16_t> glass(int rate) {
    Clip c(0.45, rate);
    c.noise(0, 0.45, 1.2, 0.001, 0.03, 12000, 3000, 53);
    Noise rng(59);
    for (int i = 0; i < 10; ++i) {
        const double start = rng.range(0, 0.25);
        const double f = rng.range(2500, 6500);
        c.tone({start, 0.45 - start, f, f, rng.range(0.2, 0.4), 0.001, rng.range(0.03, 0.08)},
               {{1, 1, 1}, {2.4, 0.3, 0.6}});
    }
    return c.finish(0.6);
}

std::vector<int16_t> click(int rate) {
    Clip c(0.04, rate);
    c.tone({0, 0.04, 1800, 1400, 1, 0.001, 0.008}, {{1, 1, 1}});
    c.noise(0, 0.04, 0.6, 0.0005, 0.004, 12000, 2000, 61);
    return c.finish(0.4);
}

std::vector<int16_t> coinSack(int rate) {
    Clip c(0.55, rate);
    Noise rng(67);
    for (int i = 0; i < 9; ++i) {
        const double start = rng.range(0, 0.35);
        const double f = rng.range(2800, 4200);
        c.tone({start, 0.55 - start, f, f, rng.range(0.5, 1.0), 0.001, rng.range(0.05, 0.09)},
               {{1, 1, 1}, {1.47, 0.6, 0.8}, {2.3, 0.3, 0.5}});
    }
    c.noise(0, 0.55, 0.5, 0.005, 0.1, 14000, 4000, 71);
    return c.finish(0.55);
}

struct Recipe {
    std::string_view name;
    std::vector<int16_t> (*make)(int rate);
};

constexpr std::array<Recipe, 9> kRecipes{{
    {"pop", pop},
    {"blast", blast},
    {"lightning", lightning},
    {"win", win},
    {"lose", lose},
    {"star", star},
    {"glass", glass},
    {"click", click},
    {"coinSack", coinSack},
}};

constexpr std::array<std::string_view, kRecipes.size()> kNames = [] {
    std::array<std::string_view, kRecipes.size()> names{};
    for (size_t i = 0; i < kRecipes.size(); ++i) names[i] = kRecipes[i].name;
    return names;
}();

}  // namespace

std::span<const std::string_view> builtInClipNames() { return kNames; }

std::vector<int16_t> synthesizeClip(std::string_view name, int sampleRate) {
    if (sampleRate <= 0) return {};
    for (const Recipe& r : kRecipes)
        if (r.name == name) return r.make(sampleRate);
    return {};
}

}  // namespace nv
