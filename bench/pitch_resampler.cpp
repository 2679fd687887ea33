// The music's pitch resampler: one second of stereo audio (44100 frames) read from a clip at a
// pitch sagging from 1 to 0.6 and a gain sagging from 0.6 to 0.3, in blocks of 1024 frames as the
// sound card asks, against its floor: the same cubic interpolation written the plainest way for
// SSE2, four frames at a time, their neighbours gathered into registers. Prints the median
// microseconds per second of audio of each, the share of a second the resampler takes, and the
// ratio of the medians.
#include <benchmark/benchmark.h>
#include <emmintrin.h>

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

// Catmull-Rom through a, b, c, d at t in [0, 1) between b and c, four lanes at a time.
__m128 Hermite4(__m128 a, __m128 b, __m128 c, __m128 d, __m128 t) {
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 c1 = _mm_mul_ps(half, _mm_sub_ps(c, a));
    const __m128 c2 =
        _mm_sub_ps(_mm_add_ps(_mm_sub_ps(a, _mm_mul_ps(_mm_set1_ps(2.5f), b)), _mm_add_ps(c, c)), _mm_mul_ps(half, d));
    const __m128 c3 = _mm_add_ps(_mm_mul_ps(half, _mm_sub_ps(d, a)), _mm_mul_ps(_mm_set1_ps(1.5f), _mm_sub_ps(b, c)));
    return _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(c3, t), c2), t), c1), t), b);
}

// Adds `count` frames (a multiple of 4) to `out` from `source`, read from `position` on; every
// frame's neighbours lie inside the clip.
void ReferenceMix(const std::int16_t* source, double& position, const PitchResampler::Block& block, float* out,
                  std::size_t count) {
    const float pitchStep = (block.pitchTo - block.pitchFrom) / static_cast<float>(count);
    const float gainStep = (block.gainTo - block.gainFrom) / static_cast<float>(count) / 32768.0f;
    float pitch = block.pitchFrom;
    float gain = block.gainFrom / 32768.0f;
    double pos = position;
    for (std::size_t k = 0; k < count; k += 4) {
        alignas(16) float lanes[10][4];
        for (int j = 0; j < 4; ++j) {
            const auto i = static_cast<std::int64_t>(pos);
            const std::int16_t* s = source + (i - 1) * 2;
            for (int n = 0; n < 8; ++n) lanes[n][j] = s[n];
            lanes[8][j] = static_cast<float>(pos - static_cast<double>(i));
            lanes[9][j] = gain;
            pos += pitch;
            pitch += pitchStep;
            gain += gainStep;
        }
        const __m128 t = _mm_load_ps(lanes[8]);
        const __m128 g = _mm_load_ps(lanes[9]);
        const __m128 left = _mm_mul_ps(
            Hermite4(_mm_load_ps(lanes[0]), _mm_load_ps(lanes[2]), _mm_load_ps(lanes[4]), _mm_load_ps(lanes[6]), t), g);
        const __m128 right = _mm_mul_ps(
            Hermite4(_mm_load_ps(lanes[1]), _mm_load_ps(lanes[3]), _mm_load_ps(lanes[5]), _mm_load_ps(lanes[7]), t), g);
        float* o = out + k * 2;
        _mm_storeu_ps(o, _mm_add_ps(_mm_loadu_ps(o), _mm_unpacklo_ps(left, right)));
        _mm_storeu_ps(o + 4, _mm_add_ps(_mm_loadu_ps(o + 4), _mm_unpackhi_ps(left, right)));
    }
    position = pos;
}

PitchResampler::Block BlockAt(std::size_t done) {
    const auto at = [](std::size_t frame) { return static_cast<float>(frame) / kRate; };
    return {1.0f - 0.4f * at(done), 1.0f - 0.4f * at(done + kBlock), 0.6f - 0.3f * at(done),
            0.6f - 0.3f * at(done + kBlock)};
}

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
    std::vector<float> reference(kBlock * 2);
    std::vector<double> resampledUs;
    std::vector<double> referenceUs;
    double largestDifference = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        // Both start a frame in, so that the first frame's neighbours lie inside the clip.
        double position = 1.0;
        double referencePosition = 1.0;
        std::fill(mix.begin(), mix.end(), 0.0f);
        std::fill(reference.begin(), reference.end(), 0.0f);
        const auto t0 = Clock::now();
        for (std::size_t done = 0; done < kRate; done += kBlock) {
            PitchResampler::Mix(clip.data(), 2 * kRate, false, position, BlockAt(done), mix.data(), kBlock);
            benchmark::DoNotOptimize(mix.data());
        }
        const auto t1 = Clock::now();
        for (std::size_t done = 0; done < kRate; done += kBlock) {
            ReferenceMix(clip.data(), referencePosition, BlockAt(done), reference.data(), kBlock);
            benchmark::DoNotOptimize(reference.data());
        }
        const auto t2 = Clock::now();
        resampledUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        referenceUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        for (std::size_t i = 0; i < mix.size(); ++i) {
            largestDifference = std::max(largestDifference, static_cast<double>(std::fabs(mix[i] - reference[i])));
        }
    }
    const double resampled = bench::Median(resampledUs);
    const double floor = bench::Median(referenceUs);
    state.counters["resampler_us_per_s"] = resampled;
    state.counters["floor_us_per_s"] = floor;
    state.counters["share_of_a_second_pct"] = resampled / 1e4;
    state.counters["ratio"] = floor > 0.0 ? resampled / floor : 0.0;
    // Both do the same work: their mixes agree to the float's rounding.
    state.counters["largest_difference"] = largestDifference;
}

BENCHMARK(BM_PitchResamplerOneSecond)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace
