// Measures a recording of the game's sound, as SDL's disk audio driver writes it (raw 16-bit
// little-endian stereo at 44100 frames per second):
//   retroburn_sound_probe FILE           the crash: sound before it, and how far the music's main
//                                        frequency has fallen within a second after it
//   retroburn_sound_probe --silent FILE  every sample is 0
// Prints the figures; the exit code is 0 when the recording shows what it should.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 44100.0;
constexpr double kPi = 3.141592653589793;

struct Recording {
    std::vector<float> mono;  // (left + right) / 2, full scale 1
    int peak = 0;             // largest absolute sample of either side
};

bool Read(const std::string& path, Recording& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t frames = bytes.size() / 4;
    out.mono.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        auto sample = [&](std::size_t at) {
            return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                             static_cast<unsigned char>(bytes[at + 1]) << 8);
        };
        const int l = sample(i * 4);
        const int r = sample(i * 4 + 2);
        out.peak = std::max({out.peak, std::abs(l), std::abs(r)});
        out.mono[i] = static_cast<float>((l + r) / 65536.0);
    }
    return true;
}

double Rms(const std::vector<float>& x, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// The first 10 ms block, after the first second, at least three times as loud as the half second
// before it: the explosion.
std::size_t FindCrash(const std::vector<float>& x) {
    const std::size_t block = static_cast<std::size_t>(kRate / 100.0);
    for (std::size_t at = static_cast<std::size_t>(kRate); at + block < x.size(); at += block) {
        const double before = Rms(x, at - static_cast<std::size_t>(kRate / 2.0), at);
        if (Rms(x, at, at + block) > 3.0 * before + 1e-3) return at;
    }
    return 0;
}

// The frequency (Hz) of the strongest component between 30 and 500 Hz in x[from, to), searched
// in steps of 0.1 Hz through a Hann window.
double MainFrequency(const std::vector<float>& x, std::size_t from, std::size_t to) {
    const std::size_t n = to - from;
    std::vector<double> w(n);
    for (std::size_t i = 0; i < n; ++i)
        w[i] = x[from + i] * (0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(n - 1)));
    double best = 0.0;
    double bestPower = -1.0;
    for (double hz = 30.0; hz <= 500.0; hz += 0.1) {
        // Goertzel: one bin of the spectrum without a whole transform.
        const double k = 2.0 * std::cos(2.0 * kPi * hz / kRate);
        double s1 = 0.0, s2 = 0.0;
        for (double v : w) {
            const double s0 = v + k * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = hz;
        }
    }
    return best;
}

std::size_t At(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate); }

}  // namespace

int main(int argc, char** argv) {
    const bool silent = argc == 3 && std::string(argv[1]) == "--silent";
    if (argc != 2 && !silent) {
        std::fprintf(stderr, "usage: retroburn_sound_probe [--silent] FILE\n");
        return 2;
    }
    const std::string path = argv[argc - 1];
    Recording rec;
    if (!Read(path, rec) || rec.mono.empty()) {
        std::fprintf(stderr, "retroburn_sound_probe: %s: no recording\n", path.c_str());
        return 2;
    }
    const double seconds = static_cast<double>(rec.mono.size()) / kRate;
    if (silent) {
        std::printf("%.2f s recorded, largest sample %d of 32767: %s\n", seconds, rec.peak,
                    rec.peak == 0 ? "silent" : "NOT silent");
        return rec.peak == 0 ? 0 : 1;
    }
    const std::size_t crash = FindCrash(rec.mono);
    if (crash == 0) {
        std::printf("%.2f s recorded: no crash found\n", seconds);
        return 1;
    }
    const double t = static_cast<double>(crash) / kRate;
    if (t + 1.0 > seconds) {
        std::printf("the crash at %.2f s is less than a second before the end of the recording\n", t);
        return 1;
    }
    const double loudness = 20.0 * std::log10(std::max(1e-9, Rms(rec.mono, 0, crash)));
    std::printf("%.2f s recorded; the crash at %.2f s; before it the sound is %.1f dBFS (RMS)\n", seconds, t, loudness);
    // The music's pitch reaches its floor 0.7 s after the crash.
    const double before = MainFrequency(rec.mono, At(t - 1.0), At(t - 0.1));
    const double after = MainFrequency(rec.mono, At(t + 0.75), At(t + 1.0));
    const double fall = (1.0 - after / before) * 100.0;
    std::printf("main frequency from %.2f to %.2f s: %.1f Hz\n", t - 1.0, t - 0.1, before);
    std::printf("main frequency from %.2f to %.2f s: %.1f Hz\n", t + 0.75, t + 1.0, after);
    std::printf("it falls by %.1f %% within a second after the crash\n", fall);
    std::printf("the main frequency every 0.1 s (0.3 s windows) around the crash:\n");
    for (double s = -0.5; s <= 1.5 + 1e-9; s += 0.1) {
        if (t + s - 0.15 < 0.0 || t + s + 0.15 > seconds) continue;
        std::printf("  %+.1f s  %6.1f Hz\n", s, MainFrequency(rec.mono, At(t + s - 0.15), At(t + s + 0.15)));
    }
    return loudness > -60.0 && fall >= 35.0 && fall <= 45.0 ? 0 : 1;
}
