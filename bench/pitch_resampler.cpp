// The music's pitch resampler: one second of stereo audio (44100 frames) read from a clip at a
// pitch sagging from 1 to 0.6, against its floor, the same samples converted to floats and added
// into the mix at pitch 1 by a plain loop. Prints the median microseconds per second of audio of
// each, the share of a second the resampler takes, and the ratio of the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/support/bench_support.hpp"
#include "platform/audio/pitch_resampler.hpp"

namespace {

using namespace rb;

constexpr std::size_t kRate = 44100;
// The audio device mixes in blocks of this many frames.
constexpr std::size_t kBlock = 1024;

void BM_PitchResamplerOneSecond(benchmark::State& state) {
    // Two seconds of a chord, so that a second at any pitch down to 0.5 stays inside the clip.
    std::vector<std::int16_t> clip(2 * kRate * 2);
    for (std::size_t i = 0; i < 2 * kRate; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const auto v =
            static_cast<std::int16_t>(8000.0 * (std::sin(6.2832 * 110.0 * t) + std::sin(6.2832 * 164.8 * t)));
        clip[i * 2] = v;
        clip[i * 2 + 1] = v;
    }
    std::vector<float> mix(kBlock * 2);
    std::vector<double> resampledUs;
    std::vector<double> copiedUs;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        double position = 0.0;
        const auto t0 = Clock::now();
        for (std::size_t done = 0; done < kRate; done += kBlock) {
            const float from = 1.0f - 0.4f * static_cast<float>(done) / kRate;
            const float to = 1.0f - 0.4f * static_cast<float>(done + kBlock) / kRate;
            PitchResampler::Mix(clip.data(), 2 * kRate, false, position, {from, to, 0.6f, 0.6f}, mix.data(), kBlock);
            benchmark::DoNotOptimize(mix.data());
        }
        const auto t1 = Clock::now();
        for (std::size_t done = 0; done < kRate; done += kBlock) {
            const std::int16_t* in = clip.data() + done * 2;
            for (std::size_t i = 0; i < kBlock * 2; ++i) mix[i] += static_cast<float>(in[i]) * (0.6f / 32768.0f);
            benchmark::DoNotOptimize(mix.data());
        }
        const auto t2 = Clock::now();
        resampledUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        copiedUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    const double resampled = bench::Median(resampledUs);
    const double copied = bench::Median(copiedUs);
    state.counters["resampler_us_per_s"] = resampled;
    state.counters["floor_us_per_s"] = copied;
    state.counters["share_of_a_second_pct"] = resampled / 1e4;
    state.counters["ratio"] = copied > 0.0 ? resampled / copied : 0.0;
}

BENCHMARK(BM_PitchResamplerOneSecond)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
