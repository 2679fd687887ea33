#pragma once

// The building blocks of the synthesiser: oscillators, envelopes, filters, an echo and a room.
// Every generator is deterministic: the same calls give the same samples on every machine.

#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr double kRate = 44100.0;  // frames per second
constexpr double kTau = 6.283185307179586;

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
inline double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A small, fast generator of our own (xorshift32), so noise and note choices never depend on the
// standard library's engines.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed == 0 ? 0x9e3779b9u : seed) {}
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [-1, 1).
    double White() { return static_cast<double>(Next()) / 2147483648.0 - 1.0; }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next()) / 4294967296.0; }

private:
    std::uint32_t state;
};

// A stereo buffer of float samples that voices add into.
struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
    explicit Stereo(double seconds)
        : left(static_cast<std::size_t>(seconds * kRate)), right(static_cast<std::size_t>(seconds * kRate)) {}
    std::size_t Frames() const { return left.size(); }
    // Adds `value` at `frame`, placed by `pan` from -1 (left) to 1 (right) at equal power.
    void Add(std::size_t frame, double value, double pan) {
        if (frame >= left.size()) return;
        const double angle = (pan + 1.0) * kTau / 8.0;
        left[frame] += static_cast<float>(value * std::cos(angle));
        right[frame] += static_cast<float>(value * std::sin(angle));
    }
};

// A phase running from 0 to 1 at a frequency that may change every sample.
struct Phase {
    double value = 0.0;
    double Step(double hz) {
        value += hz / kRate;
        value -= std::floor(value);
        return value;
    }
};

inline double Sine(double phase) { return std::sin(kTau * phase); }
inline double Triangle(double phase) { return 1.0 - 4.0 * std::fabs(phase - 0.5); }

// A sawtooth with its jump smoothed (polyBLEP), so high notes do not alias into whistles.
inline double Saw(double phase, double hz) {
    const double dt = hz / kRate;
    double value = 2.0 * phase - 1.0;
    if (phase < dt) {
        const double t = phase / dt;
        value -= t + t - t * t - 1.0;
    } else if (phase > 1.0 - dt) {
        const double t = (phase - 1.0) / dt;
        value -= t * t + t + t + 1.0;
    }
    return value;
}

// Attack, hold at 1, then release, each a raised-cosine curve so nothing starts or stops with a
// step (a step is a click). Times in seconds from the note's start.
inline double Swell(double t, double attack, double length, double release) {
    if (t < 0.0 || t > length + release) return 0.0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kTau * 0.5 * t / attack);
    if (t <= length) return 1.0;
    return 0.5 + 0.5 * std::cos(kTau * 0.5 * (t - length) / release);
}

// A struck sound: a short rise, then an exponential fall with `decay` seconds per factor e.
inline double Strike(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    const double rise = t < attack ? 0.5 - 0.5 * std::cos(kTau * 0.5 * t / attack) : 1.0;
    return rise * std::exp(-t / decay);
}

// A two-pole state-variable filter. Tune sets the cutoff in Hz and the resonance, 0 (none) .. 1
// (rings); it costs a sine, so voices whose cutoff moves slowly tune it every few dozen samples.
class Filter {
public:
    void Tune(double cutoff, double resonance) {
        f = 2.0 * std::sin(kTau * 0.5 * std::fmin(cutoff, kRate / 6.0) / kRate);
        damping = 2.0 * (1.0 - 0.97 * resonance);
    }
    double LowPass(double in) {
        Run(in);
        return low;
    }
    double BandPass(double in) {
        Run(in);
        return band;
    }

private:
    void Run(double in) {
        low += f * band;
        const double high = in - low - damping * band;
        band += f * high;
    }
    double low = 0.0;
    double band = 0.0;
    double f = 0.1;
    double damping = 2.0;
};

// A stereo echo: each repeat `feedback` as loud as the one before, the right side a little later
// than the left so repeats move across.
class Echo {
public:
    Echo(double seconds, double feedback)
        : left(static_cast<std::size_t>(seconds * kRate)),
          right(static_cast<std::size_t>(seconds * kRate * 1.13)),
          feedback(feedback) {}
    void Process(float& l, float& r) {
        const float dl = left[il];
        const float dr = right[ir];
        left[il] = static_cast<float>(l + dr * feedback);  // crossed: repeats swap sides
        right[ir] = static_cast<float>(r + dl * feedback);
        il = (il + 1) % left.size();
        ir = (ir + 1) % right.size();
        l += dl;
        r += dr;
    }

private:
    std::vector<float> left, right;
    std::size_t il = 0, ir = 0;
    double feedback;
};

// A room: parallel damped combs and serial all-passes per side (the classic arrangement), with
// the right side's delays a few samples longer for width.
class Room {
public:
    explicit Room(double size) {
        static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr int kPasses[] = {556, 441, 341, 225};
        for (int side = 0; side < 2; ++side) {
            for (int c : kCombs) combs[side].push_back(Comb(static_cast<std::size_t>(c + side * 23), size));
            for (int a : kPasses) passes[side].push_back(Pass(static_cast<std::size_t>(a + side * 23)));
        }
    }
    // Returns the room's answer to the input, which the caller mixes in.
    void Process(float inL, float inR, float& outL, float& outR) {
        const float in = (inL + inR) * 0.015f;
        float sum[2] = {0.0f, 0.0f};
        for (int side = 0; side < 2; ++side) {
            for (Comb& c : combs[side]) sum[side] += c.Run(in);
            for (Pass& p : passes[side]) sum[side] = p.Run(sum[side]);
        }
        outL = sum[0];
        outR = sum[1];
    }

private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0.0f;
        float feedback;
        Comb(std::size_t length, double size) : line(length), feedback(static_cast<float>(size)) {}
        float Run(float in) {
            const float out = line[at];
            store = out * 0.6f + store * 0.4f;  // damping: the tail loses its highs first
            line[at] = in + store * feedback;
            at = (at + 1) % line.size();
            return out;
        }
    };
    struct Pass {
        std::vector<float> line;
        std::size_t at = 0;
        explicit Pass(std::size_t length) : line(length) {}
        float Run(float in) {
            const float delayed = line[at];
            line[at] = in + delayed * 0.5f;
            at = (at + 1) % line.size();
            return delayed - in;
        }
    };
    std::vector<Comb> combs[2];
    std::vector<Pass> passes[2];
};

}  // namespace synth
