// Renders the game's music and sound effects into WAV files (16-bit, stereo, 44100 frames per
// second): retroburn_synth OUTDIR. Every sound is made here from oscillators, noise, envelopes and
// filters; the same build writes the same files.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tools/synth/dsp.hpp"

namespace synth {
namespace {

// ------------------------------------------------------------------ music

// One piece: a drone on the pedal note under slow pad chords, with sparse bells (and in some
// pieces a soft arpeggio) ringing through an echo and a room.
struct Piece {
    const char* file;
    std::uint32_t seed;
    int pedal;                             // MIDI note of the drone
    std::vector<std::vector<int>> chords;  // MIDI notes of each pad chord, in order
    std::vector<int> bells;                // MIDI notes the bells choose from
    double chordSeconds;
    double padBrightness;  // Hz of the pad's filter at rest
    double bellEvery;      // seconds between chances of a bell
    double bellChance;     // 0..1
    double arpeggioEvery;  // seconds between arpeggio notes; 0: none
};

constexpr double kFadeIn = 3.0;  // seconds
constexpr double kTail = 7.0;    // seconds after the last chord: its release, the echoes, a fade

void Drone(const Piece& piece, Stereo& out) {
    const double hz = NoteHz(piece.pedal);
    Phase fundamental, octave, fifth;
    Filter warmth;
    warmth.Tune(hz * 3.0, 0.1);
    const double length = static_cast<double>(out.Frames()) / kRate;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Breathes slowly; never fades out fully, so it carries the piece.
        const double breath = 0.8 + 0.2 * std::sin(kTau * t / 13.0);
        const double body =
            warmth.LowPass(Saw(octave.Step(hz * 2.0), hz * 2.0)) * 0.05 + Sine(fifth.Step(hz * 1.5)) * 0.025;
        const double v =
            (Sine(fundamental.Step(hz)) * 0.2 + body) * breath * Swell(t, kFadeIn, length - kTail, kTail - 0.5);
        out.Add(i, v, 0.0);
    }
}

void Pad(const Piece& piece, Stereo& out) {
    Noise random(piece.seed);
    const double overlap = 3.0;  // seconds a chord sounds into the next
    for (std::size_t c = 0; c < piece.chords.size(); ++c) {
        const double start = static_cast<double>(c) * piece.chordSeconds;
        const double hold = piece.chordSeconds + overlap - 3.5;
        for (std::size_t n = 0; n < piece.chords[c].size(); ++n) {
            const double hz = NoteHz(piece.chords[c][n]);
            const double detune = 1.0 + 0.0035 * (random.Unit() + 0.3);
            const double pan =
                -0.7 + 1.4 * static_cast<double>(n) / std::max<double>(1.0, piece.chords[c].size() - 1.0);
            const double sweep = random.Unit() * kTau;
            Phase a, b, sub;
            Filter filter;
            const std::size_t first = static_cast<std::size_t>(start * kRate);
            const std::size_t count = static_cast<std::size_t>((hold + 3.5 + 3.5) * kRate);
            for (std::size_t k = 0; k < count; ++k) {
                const double t = static_cast<double>(k) / kRate;
                if (k % 32 == 0)
                    filter.Tune(piece.padBrightness * (1.0 + 0.45 * std::sin(kTau * t / 9.0 + sweep)), 0.25);
                const double raw =
                    Saw(a.Step(hz), hz) + Saw(b.Step(hz * detune), hz * detune) + 0.6 * Triangle(sub.Step(hz * 0.5));
                out.Add(first + k, filter.LowPass(raw) * 0.03 * Swell(t, 3.5, hold, 3.5), pan);
            }
        }
    }
}

// A struck bell: a sine carrier whose brightness (a sine modulator at 3.5 times the frequency)
// dies away faster than the tone; the soft strike keeps its echoes from ticking.
void Bell(Stereo& out, double at, double hz, double loud, double pan, double ring) {
    Phase carrier, modulator;
    const std::size_t first = static_cast<std::size_t>(at * kRate);
    const std::size_t count = static_cast<std::size_t>(ring * 4.0 * kRate);
    for (std::size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / kRate;
        const double index = 0.7 * std::exp(-t / (ring * 0.25));
        const double m = Sine(modulator.Step(hz * 3.5)) * index;
        carrier.Step(hz);
        out.Add(first + k,
                std::sin(kTau * carrier.value + m) * loud * Strike(t, 0.015, ring) *
                    std::fmin(1.0, (static_cast<double>(count - k)) / 2000.0),
                pan);
    }
}

void Bells(const Piece& piece, Stereo& out) {
    Noise random(piece.seed * 7919u + 1u);
    const double end = static_cast<double>(piece.chords.size()) * piece.chordSeconds;
    for (double t = kFadeIn + 1.0; t < end; t += piece.bellEvery) {
        if (random.Unit() >= piece.bellChance) continue;
        const int note = piece.bells[random.Next() % piece.bells.size()];
        const double drift = (random.Unit() - 0.5) * piece.bellEvery * 0.3;  // not on a strict grid
        Bell(out, t + drift, NoteHz(note), 0.045 + 0.03 * random.Unit(), random.Unit() * 1.4 - 0.7, 1.1);
    }
}

void Arpeggio(const Piece& piece, Stereo& out) {
    if (piece.arpeggioEvery <= 0.0) return;
    Noise random(piece.seed * 104729u + 3u);
    const double end = static_cast<double>(piece.chords.size()) * piece.chordSeconds;
    int step = 0;
    for (double t = piece.chordSeconds; t < end - 1.0; t += piece.arpeggioEvery, ++step) {
        const std::vector<int>& chord = piece.chords[static_cast<std::size_t>(t / piece.chordSeconds)];
        static constexpr int kPattern[] = {0, 2, 1, 3, 2, 1};
        const int note = chord[static_cast<std::size_t>(kPattern[step % 6]) % chord.size()] + 12;
        const double hz = NoteHz(note);
        // Louder in the middle of the piece, quiet near its ends.
        const double shape = std::sin(kTau * 0.5 * (t - piece.chordSeconds) / (end - piece.chordSeconds - 1.0));
        Phase phase;
        Filter filter;
        const std::size_t first = static_cast<std::size_t>(t * kRate);
        const std::size_t count = static_cast<std::size_t>(1.2 * kRate);
        const double loud = (0.018 + 0.006 * random.Unit()) * shape;
        for (std::size_t k = 0; k < count; ++k) {
            const double s = static_cast<double>(k) / kRate;
            if (k % 32 == 0) filter.Tune(300.0 + 2200.0 * std::exp(-s / 0.12), 0.3);
            const double v = filter.LowPass(Saw(phase.Step(hz), hz)) * loud * Strike(s, 0.004, 0.3) *
                             std::fmin(1.0, static_cast<double>(count - k) / 2000.0);
            out.Add(first + k, v, step % 2 == 0 ? -0.4 : 0.4);
        }
    }
}

Stereo RenderPiece(const Piece& piece) {
    Stereo dry(static_cast<double>(piece.chords.size()) * piece.chordSeconds + kTail);
    Stereo ringing(static_cast<double>(dry.Frames()) / kRate);  // what goes through the echo
    Drone(piece, dry);
    Pad(piece, dry);
    Bells(piece, ringing);
    Arpeggio(piece, ringing);
    Echo echo(0.48, 0.42);
    Room room(0.86);
    const double length = static_cast<double>(dry.Frames()) / kRate;
    Filter darkL, darkR;  // the echoes lose their highs, as far ones do
    darkL.Tune(4500.0, 0.0);
    darkR.Tune(4500.0, 0.0);
    for (std::size_t i = 0; i < dry.Frames(); ++i) {
        float l = static_cast<float>(darkL.LowPass(ringing.left[i]));
        float r = static_cast<float>(darkR.LowPass(ringing.right[i]));
        echo.Process(l, r);
        l += dry.left[i];
        r += dry.right[i];
        float wl = 0.0f, wr = 0.0f;
        room.Process(l, r, wl, wr);
        const double fade = Swell(static_cast<double>(i) / kRate, 0.05, length - 4.0, 3.9);
        dry.left[i] = static_cast<float>((l + wl * 0.9) * fade);
        dry.right[i] = static_cast<float>((r + wr * 0.9) * fade);
    }
    return dry;
}

const std::vector<Piece> kPieces = {
    // D dorian, slow and open.
    {"drift.wav",
     11u,
     38,
     {{50, 57, 60, 64, 65},
      {46, 53, 57, 62},
      {48, 55, 60, 64},
      {45, 52, 57, 60, 64},
      {50, 57, 62, 64, 65},
      {43, 50, 57, 59, 62},
      {46, 53, 58, 62, 65},
      {45, 52, 57, 61, 64}},
     {74, 77, 79, 81, 84, 86, 89},
     9.0,
     900.0,
     0.75,
     0.45,
     0.0},
    // A aeolian, with a soft pulse.
    {"orbit.wav",
     23u,
     45,
     {{57, 60, 64, 71},
      {53, 57, 60, 64},
      {48, 55, 59, 64},
      {55, 59, 62, 67},
      {57, 60, 64, 67, 71},
      {50, 57, 60, 65},
      {53, 57, 60, 64, 67},
      {52, 56, 59, 64}},
     {76, 79, 81, 83, 84, 88},
     8.5,
     750.0,
     1.1,
     0.35,
     0.42},
    // E lydian, bright and wide.
    {"nebula.wav",
     37u,
     40,
     {{52, 59, 63, 66, 68},
      {49, 56, 59, 63, 64},
      {45, 52, 57, 61, 63},
      {47, 54, 59, 61, 66},
      {52, 56, 59, 63, 66},
      {45, 57, 61, 63, 68},
      {49, 56, 61, 64, 68},
      {47, 54, 58, 63, 66}},
     {76, 78, 80, 83, 85, 87, 90},
     9.5,
     1100.0,
     0.6,
     0.5,
     0.0},
};

// ------------------------------------------------------------------ sound effects

// A loop whose end flows into its start: rendered `overlap` seconds longer, the extra end faded
// over the faded-in start.
Stereo MakeLoop(double seconds, double overlap, const std::function<void(Stereo&)>& render) {
    Stereo long_(seconds + overlap);
    render(long_);
    Stereo loop(seconds);
    const std::size_t n = loop.Frames();
    const std::size_t o = long_.Frames() - n;
    for (std::size_t i = 0; i < n; ++i) {
        loop.left[i] = long_.left[i];
        loop.right[i] = long_.right[i];
        if (i < o) {
            const double x = static_cast<double>(i) / static_cast<double>(o);
            const double in = std::sin(kTau * 0.25 * x);
            const double out = std::cos(kTau * 0.25 * x);
            loop.left[i] = static_cast<float>(long_.left[i] * in + long_.left[n + i] * out);
            loop.right[i] = static_cast<float>(long_.right[i] * in + long_.right[n + i] * out);
        }
    }
    return loop;
}

// The main engine: a deep roar, low-passed noise over a rumble that flutters a little.
Stereo MainEngine() {
    return MakeLoop(2.0, 0.25, [](Stereo& out) {
        Noise nl(101u), nr(102u);
        Filter fl, fr, body;
        fl.Tune(420.0, 0.2);
        fr.Tune(450.0, 0.2);
        body.Tune(160.0, 0.5);
        Phase rumble;
        double brownL = 0.0, brownR = 0.0;
        for (std::size_t i = 0; i < out.Frames(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            brownL = brownL * 0.985 + nl.White() * 0.15;
            brownR = brownR * 0.985 + nr.White() * 0.15;
            const double flutter = 0.85 + 0.15 * std::sin(kTau * 9.0 * t);
            const double low = body.LowPass(nl.White()) * 1.2 + Sine(rumble.Step(48.0)) * 0.08;
            out.left[i] = static_cast<float>((fl.LowPass(brownL) * 1.6 + low) * flutter * 0.55);
            out.right[i] = static_cast<float>((fr.LowPass(brownR) * 1.6 + low) * flutter * 0.55);
        }
    });
}

// A side thruster: a thinner hiss than the main engine, band-passed and then softened, so it
// hisses without a harsh top.
Stereo SideThruster() {
    return MakeLoop(1.5, 0.2, [](Stereo& out) {
        Noise nl(201u), nr(202u);
        Filter bl, br, sl, sr;
        bl.Tune(1300.0, 0.5);
        br.Tune(1400.0, 0.5);
        sl.Tune(2600.0, 0.0);
        sr.Tune(2600.0, 0.0);
        for (std::size_t i = 0; i < out.Frames(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double wobble = 0.9 + 0.1 * std::sin(kTau * 6.0 * t);
            out.left[i] = static_cast<float>(sl.LowPass(bl.BandPass(nl.White())) * 0.35 * wobble);
            out.right[i] = static_cast<float>(sr.LowPass(br.BandPass(nr.White())) * 0.35 * wobble);
        }
    });
}

// A foot on the platform: a dull thump with a tap of metal.
Stereo Touchdown() {
    Stereo out(0.45);
    Phase thump, tap;
    Noise noise(301u);
    Filter click;
    click.Tune(1800.0, 0.5);
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 45.0 + 95.0 * std::exp(-t / 0.05);
        const double v = Sine(thump.Step(hz)) * Strike(t, 0.002, 0.09) * 0.8 +
                         click.BandPass(noise.White()) * Strike(t, 0.001, 0.015) * 0.5 +
                         Sine(tap.Step(1320.0)) * Strike(t, 0.001, 0.04) * 0.06;
        out.Add(i, v, 0.0);
    }
    return out;
}

// One tick of the count-down: a soft two-partial beep.
Stereo Tick() {
    Stereo out(0.35);
    Phase a, b;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double v = (Sine(a.Step(880.0)) * 0.5 + Sine(b.Step(1760.0)) * 0.15) * Strike(t, 0.004, 0.07);
        out.Add(i, v, 0.0);
    }
    return out;
}

// The win: a rising bell arpeggio that settles on a ringing chord.
Stereo Win() {
    Stereo out(3.2);
    const int notes[] = {72, 76, 79, 84, 88};
    for (int n = 0; n < 5; ++n) Bell(out, 0.11 * n, NoteHz(notes[n]), 0.22, -0.5 + 0.25 * n, 0.7);
    Bell(out, 0.62, NoteHz(67), 0.12, -0.3, 0.9);
    Bell(out, 0.62, NoteHz(76), 0.12, 0.3, 0.9);
    Room room(0.8);
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        float wl = 0.0f, wr = 0.0f;
        room.Process(out.left[i], out.right[i], wl, wr);
        const double fade = std::fmin(1.0, static_cast<double>(out.Frames() - i) / (0.4 * kRate));
        out.left[i] = static_cast<float>((out.left[i] + wl * 0.6) * fade);
        out.right[i] = static_cast<float>((out.right[i] + wr * 0.6) * fade);
    }
    return out;
}

// The rocket exploding: a burst of noise whose brightness falls away, over a deep boom.
Stereo Explosion() {
    Stereo out(2.4);
    Noise nl(401u), nr(402u);
    Filter fl, fr;
    Phase boom;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (i % 32 == 0) {
            const double cutoff = 120.0 + 4000.0 * std::exp(-t / 0.18);
            fl.Tune(cutoff, 0.15);
            fr.Tune(cutoff * 1.05, 0.15);
        }
        const double env = Strike(t, 0.003, 0.22) * 0.9 + Strike(t, 0.01, 0.7) * 0.1;
        const double low = Sine(boom.Step(30.0 + 60.0 * std::exp(-t / 0.15))) * Strike(t, 0.003, 0.2) * 0.7;
        const double tail = std::fmin(1.0, static_cast<double>(out.Frames() - i) / (0.3 * kRate));
        out.left[i] = static_cast<float>((fl.LowPass(nl.White()) * env * 1.3 + low) * tail);
        out.right[i] = static_cast<float>((fr.LowPass(nr.White()) * env * 1.3 + low) * tail);
    }
    return out;
}

// A meteorite striking: a hard knock with a crackle of stone.
Stereo MeteoriteHit() {
    Stereo out(0.6);
    Phase knock;
    Noise noise(501u);
    Filter crackle, soft;
    crackle.Tune(1100.0, 0.4);
    soft.Tune(3000.0, 0.0);
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double grit = noise.Unit() < 0.08 ? noise.White() * 3.0 : noise.White() * 0.4;
        const double v = Sine(knock.Step(70.0 + 160.0 * std::exp(-t / 0.03))) * Strike(t, 0.001, 0.07) * 0.8 +
                         soft.LowPass(crackle.BandPass(grit)) * Strike(t, 0.001, 0.12) * 0.6;
        out.Add(i, v, 0.0);
    }
    return out;
}

// A button: a short, soft click.
Stereo Click() {
    Stereo out(0.08);
    Phase a;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out.Add(i, Sine(a.Step(1250.0 - 400.0 * t / 0.08)) * Strike(t, 0.001, 0.012) * 0.6, 0.0);
    }
    return out;
}

// ------------------------------------------------------------------ files

// Scales the sound so its loudest sample reaches `peak`, then writes it as 16-bit WAV.
bool WriteWave(const std::filesystem::path& path, const Stereo& sound, double peak) {
    float loudest = 1e-9f;
    for (std::size_t i = 0; i < sound.Frames(); ++i)
        loudest = std::max({loudest, std::fabs(sound.left[i]), std::fabs(sound.right[i])});
    const double gain = peak / loudest;
    std::vector<unsigned char> bytes;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint32_t v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    };
    const std::uint32_t data = static_cast<std::uint32_t>(sound.Frames() * 4);
    for (char c : std::string("RIFF")) bytes.push_back(static_cast<unsigned char>(c));
    put32(36 + data);
    for (char c : std::string("WAVEfmt ")) bytes.push_back(static_cast<unsigned char>(c));
    put32(16);
    put16(1);      // PCM
    put16(2);      // channels
    put32(44100);  // frames per second
    put32(44100 * 4);
    put16(4);
    put16(16);
    for (char c : std::string("data")) bytes.push_back(static_cast<unsigned char>(c));
    put32(data);
    for (std::size_t i = 0; i < sound.Frames(); ++i) {
        for (float s : {sound.left[i], sound.right[i]}) {
            const long v = std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767.0);
            put16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
        }
    }
    // Written beside the target and renamed, so a build stopped half-way leaves no short file.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

struct Job {
    std::string file;
    std::function<Stereo()> render;
    double peak;
};

}  // namespace
}  // namespace synth

int main(int argc, char** argv) {
    using namespace synth;
    if (argc != 2) {
        std::fprintf(stderr, "usage: retroburn_synth OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<Job> jobs;
    for (const Piece& piece : kPieces) jobs.push_back({piece.file, [&piece] { return RenderPiece(piece); }, 0.7});
    jobs.push_back({"main_engine.wav", MainEngine, 0.8});
    jobs.push_back({"side_thruster.wav", SideThruster, 0.6});
    jobs.push_back({"touchdown.wav", Touchdown, 0.9});
    jobs.push_back({"tick.wav", Tick, 0.6});
    jobs.push_back({"win.wav", Win, 0.8});
    jobs.push_back({"explosion.wav", Explosion, 0.95});
    jobs.push_back({"meteorite_hit.wav", MeteoriteHit, 0.8});
    jobs.push_back({"click.wav", Click, 0.5});
    // The pieces take most of the time: each renders on a thread of its own.
    std::vector<int> failed(jobs.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < kPieces.size(); ++i) {
        threads.emplace_back(
            [&, i] { failed[i] = WriteWave(dir / jobs[i].file, jobs[i].render(), jobs[i].peak) ? 0 : 1; });
    }
    for (std::size_t i = kPieces.size(); i < jobs.size(); ++i) {
        failed[i] = WriteWave(dir / jobs[i].file, jobs[i].render(), jobs[i].peak) ? 0 : 1;
    }
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (failed[i] != 0) {
            std::fprintf(stderr, "retroburn_synth: cannot write %s\n", (dir / jobs[i].file).string().c_str());
            return 1;
        }
    }
    return 0;
}
