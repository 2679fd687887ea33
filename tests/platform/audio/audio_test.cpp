/*
 * Checks sound from the file to the mixed samples: clips read whole or streamed, the system that
 * looks them up by name, voices on a device without sound output, the source component, and the
 * resampler. The inputs are built in memory as silence, WAV bytes, sines or ramps, so the expected
 * values follow from arithmetic. Device time moves only through explicit updates or engine frames,
 * which makes positions predictable. Samples are interleaved stereo throughout, so a frame is two
 * values and buffer sizes are twice the frame count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/headless_audio.hpp"
#include "platform/audio/pitch_resampler.hpp"
#include "platform/core/log.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

std::unique_ptr<AudioClip> Silence(double seconds) {
    // The vector is zero-filled, and the factor 2 gives each frame its left and right sample.
    return AudioClip::FromSamples(
        "Test/Silence", std::vector<std::int16_t>(static_cast<std::size_t>(seconds * AudioClip::kSampleRate) * 2));
}

// A WAV header of 16-bit stereo PCM at 44100 frames per second claiming `dataBytes` of samples.
std::string WaveHeader(std::uint32_t dataBytes, int channels = 2, std::uint32_t rate = 44100, int bits = 16) {
    std::string out = "RIFF";
    auto put32 = [&](std::uint32_t v) {
        // Lowest byte first, as WAV requires: 44100 is 0xAC44 and becomes 44 AC 00 00.
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
    };
    auto put16 = [&](std::uint32_t v) {
        out += static_cast<char>(v);
        out += static_cast<char>(v >> 8);
    };
    // The RIFF size leaves out its own 8 leading bytes: the header is 44 bytes long, so 36 of them
    // count, plus the samples.
    put32(36 + dataBytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(static_cast<std::uint32_t>(channels));
    put32(rate);
    // Bytes per second, 44100 * 2 * 2 = 176400 with the defaults; the next field is the bytes per
    // frame, 4.
    put32(rate * static_cast<std::uint32_t>(channels) * 2);
    put16(static_cast<std::uint32_t>(channels * 2));
    put16(static_cast<std::uint32_t>(bits));
    out += "data";
    put32(dataBytes);
    return out;
}

TEST(AudioClip, ReadsItsLengthFromTheHeaderAndMonoAsStereo) {
    test::TempDir dir;
    // 0.5 s of mono: 22050 frames of 2 bytes.
    std::string mono = WaveHeader(44100, 1);
    // The braces build a string of exactly two chars, so the zero high byte is kept as data and
    // does not end the string.
    for (int i = 0; i < 22050; ++i) mono += std::string{static_cast<char>(i & 0xff), 0};
    test::WriteText(dir.Path() / "mono.wav", mono);
    std::string error;
    const auto clip = AudioClip::Open("Test/Mono", dir.Path() / "mono.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Frames(), 22050);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
    // 22050 mono frames become 44100 samples because each one is stored for left and right; frame
    // 3 is therefore at indices 6 and 7.
    ASSERT_EQ(clip->Samples().size(), 44100u);
    EXPECT_EQ(clip->Samples()[6], 3);  // frame 3, left
    EXPECT_EQ(clip->Samples()[7], 3);  // frame 3, right
}

// Music reads its samples from the file as it plays: the same samples as a clip read whole, also
// once the part played is let go and plays again, and silence with an error line for a file cut
// short after its header was read.
TEST(AudioClip, StreamedSamplesAreThoseOfTheFile) {
    test::TempDir dir;
    constexpr int kFrames = 3 * 44100;
    std::string stereo = WaveHeader(kFrames * 4);
    std::string mono = WaveHeader(kFrames * 2, 1);
    for (int i = 0; i < kFrames; ++i) {
        // The channels get different slopes, so swapped or merged channels would show. Values
        // beyond 16 bits wrap: at frame 5000 the left one is 35000, stored as -30536. That is
        // harmless, as both clips read the same bytes.
        for (const int v : {i * 7, -i * 3})
            stereo += std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
        mono += std::string{static_cast<char>(i & 0xff), static_cast<char>((i >> 8) & 0xff)};
    }
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"stereo", stereo}, {"mono", mono}};
    for (const auto& c : cases) {
        const auto file = dir.Path() / (std::string(c.name) + ".wav");
        test::WriteText(file, c.bytes);
        std::string error;
        const auto whole = AudioClip::Open("Test/Whole", file, error);
        const auto streamed = AudioClip::Open("Test/Streamed", file, error);
        ASSERT_NE(streamed, nullptr) << c.name << ": " << error;
        const std::vector<std::int16_t>& expected = whole->Samples();
        const std::int16_t* samples = streamed->StreamedSamples();
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kFrames) * 2) << c.name;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), samples)) << c.name;
        // Lets go of the first two seconds, then of everything. The comparison below reuses the
        // old pointer from its start, so the pointer has to stay valid and the samples have to
        // come back.
        streamed->ReleaseBefore(2 * 44100);
        streamed->ReleaseBefore(kFrames);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), samples)) << c.name << " once let go";
    }

    const auto file = dir.Path() / "cut.wav";
    test::WriteText(file, stereo);
    std::string error;
    const auto clip = AudioClip::Open("Test/Cut", file, error);
    ASSERT_NE(clip, nullptr) << error;
    // The clip was opened on the full file and still counts 132300 frames; only now is the file
    // cut to its header and 956 bytes of samples.
    test::WriteText(file, stereo.substr(0, 1000));
    LogCapture log;
    const std::int16_t* samples = clip->StreamedSamples();
    // The buffer must cover the full length promised by the header. Even the samples still in the
    // file are not delivered: frame 1 would have 7 on the left.
    EXPECT_TRUE(std::all_of(samples, samples + kFrames * 2, [](std::int16_t v) { return v == 0; }));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cut.wav: byte 44: the samples cannot be read"));
}

TEST(AudioClip, ADamagedFileIsNamedWithThePlaceAndTheProblem) {
    // Each offset in `problem` is that of the field at fault: 20 starts the format fields, 22 is
    // the channel count, 24 the rate, 40 the data size. The last case keeps 36 bytes, ending just
    // where the "data" chunk would begin.
    const struct {
        const char* name;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"empty", "", "byte 0: not a RIFF WAVE file"},
        {"text", "this is not a sound at all", "byte 0: not a RIFF WAVE file"},
        {"cut short", WaveHeader(4000) + std::string(100, '\0'),
         "byte 40: the \"data\" chunk claims 4000 bytes, the file holds 100"},
        {"8-bit", WaveHeader(0, 2, 44100, 8), "byte 20: only 16-bit PCM samples are read"},
        {"other rate", WaveHeader(0, 2, 22050), "byte 24: 22050 frames per second"},
        {"six channels", WaveHeader(0, 6), "byte 22: 6 channels"},
        {"no data", WaveHeader(0).substr(0, 36), "byte 36: no \"data\" chunk"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        const auto file = dir.Path() / "sound.wav";
        test::WriteText(file, c.bytes);
        std::string error;
        EXPECT_EQ(AudioClip::Open("Test/Damaged", file, error), nullptr) << c.name;
        // Looks for a part of the message, so more text may follow the problem, but the path and
        // the offset must stand directly before it.
        EXPECT_NE(error.find(file.string() + ": " + c.problem), std::string::npos) << c.name << ": " << error;
    }
}

TEST(AudioSystem, AnUnreadableSoundIsReportedOnceAndStaysSilent) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    test::WriteText(dir.Path() / "broken.wav", "RIFF");
    auto& audio = engine->System<AudioSystem>();
    audio.AddClip("Sounds/Broken", dir.Path() / "broken.wav");
    // Capturing starts after registration, so the two lines expected below come from the lookups
    // alone.
    LogCapture log;
    EXPECT_EQ(audio.Clip("Sounds/Broken"), nullptr);
    EXPECT_EQ(audio.Clip("Sounds/Broken"), nullptr);
    EXPECT_EQ(audio.Clip("Sounds/Missing"), nullptr);
    // Three lookups, two lines: the second request for the broken clip fails silently.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.wav: byte 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Sounds/Missing\""));
    EXPECT_EQ(Audio::PlayEffect(nullptr, 1.0f), 0);
}

TEST(HeadlessAudio, StreamsFollowTheirPitchEffectsPlayAtTheirOwnSpeed) {
    const auto clip = Silence(1.0);
    HeadlessAudio device;
    VoiceSettings music;
    music.streamed = true;
    music.pitch = 0.5f;
    const int stream = device.Start(*clip, music);
    const int effect = device.Start(*clip, VoiceSettings{});
    device.Update(0.6f);
    EXPECT_NEAR(device.Position(stream), 0.3, 1e-6);
    EXPECT_NEAR(device.Position(effect), 0.6, 1e-6);
    // The stream is now at 0.6 s of its 1 s clip, while the effect would be at 1.2 s and has
    // ended.
    device.Update(0.6f);
    EXPECT_TRUE(device.IsPlaying(stream));
    EXPECT_FALSE(device.IsPlaying(effect));  // ended with its clip
    device.SetPitch(stream, 2.0f);
    // 0.3 s at double pitch adds 0.6 s, taking the stream from 0.6 s past the end at 1 s.
    device.Update(0.3f);
    EXPECT_FALSE(device.IsPlaying(stream));
}

TEST(HeadlessAudio, ThePauseHoldsStreamsAndSilencesEffects) {
    const auto clip = Silence(1.0);
    HeadlessAudio device;
    VoiceSettings music;
    music.streamed = true;
    VoiceSettings loop;
    loop.loop = true;
    const int stream = device.Start(*clip, music);
    const int engine = device.Start(*clip, loop);
    device.SetPaused(true);
    // A looping voice does not end by itself, so only the pause can have stopped it.
    EXPECT_FALSE(device.IsPlaying(engine));  // cut off, not waiting to sound later
    EXPECT_EQ(device.Start(*clip, VoiceSettings{}), 0);
    // Five times the clip's length: a stream that kept advancing would have ended.
    device.Update(5.0f);
    EXPECT_TRUE(device.IsPlaying(stream));
    EXPECT_EQ(device.Position(stream), 0.0);
    device.SetPaused(false);
    device.Update(0.25f);
    EXPECT_DOUBLE_EQ(device.Position(stream), 0.25);
}

TEST(HeadlessAudio, AFadeLowersTheVolumeThenEndsALoop) {
    const auto clip = Silence(0.5);
    HeadlessAudio device;
    VoiceSettings loop;
    loop.loop = true;
    loop.volume = 0.8f;
    const int voice = device.Start(*clip, loop);
    // Four passes of the half-second clip, so only the fade can end this voice.
    device.Update(2.0f);
    ASSERT_TRUE(device.IsPlaying(voice));
    device.FadeOut(voice, 0.2f);
    // Half of the fade is over, so half of the starting volume is left: 0.8 * 0.5 = 0.4.
    device.Update(0.1f);
    EXPECT_NEAR(device.Volume(voice), 0.4f, 1e-5f);
    device.Update(0.1f);
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST(AudioSource, KeepsItsPitchAcrossClipsAndStopsWithItsObject) {
    test::TempDir dir;
    test::TestEngine engine(dir.Path());
    engine->System<AudioSystem>().AddClip(Silence(1.0));
    GameObject& object = engine->ActiveScene().CreateObject("Source");
    AudioSource& source = object.AddComponent<AudioSource>();
    // Set before the clip on purpose: the pitch belongs to the source and must survive SetClip.
    // Half a second at 0.6 then reads as 0.3 s.
    source.SetPitch(0.6f);
    source.SetClip(Audio::Clip("Test/Silence"));
    source.Play();
    engine.Seconds(0.5);
    EXPECT_NEAR(source.Time(), 0.3, 1e-6);
    // The cast is unchecked and relies on the test engine running with the headless device.
    auto& device = static_cast<HeadlessAudio&>(Audio::Device());
    EXPECT_EQ(device.VoiceCount(), 1);
    Destroy(object);
    // The voice count is read only after a frame has run since Destroy.
    engine.Frames(1);
    EXPECT_EQ(device.VoiceCount(), 0);
}

// A sine of `hz` as 16-bit stereo frames.
std::vector<std::int16_t> SineFrames(double hz, std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(
            std::lround(16000.0 * std::sin(6.283185307179586 * hz * static_cast<double>(i) / 44100.0)));
        out[i * 2] = v;
        out[i * 2 + 1] = v;
    }
    return out;
}

TEST(PitchResampler, AtPitchOneItCopiesTheSamples) {
    const std::vector<std::int16_t> source = SineFrames(440.0, 512);
    std::vector<float> out(512 * 2, 0.0f);
    double position = 0.0;
    // `position` is both input and output, counted in source frames. The return value is the
    // number of frames written.
    EXPECT_EQ(PitchResampler::Mix(source.data(), 512, false, position, {}, out.data(), 512), 512u);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], static_cast<float>(source[i]) / 32768.0f) << i;
    EXPECT_EQ(position, 512.0);
}

TEST(PitchResampler, APitchChangeBendsTheToneWithoutAJump) {
    // 100 Hz: one sample moves by at most 2 pi 100 / 44100 of the amplitude, about 0.7 %.
    const std::vector<std::int16_t> source = SineFrames(100.0, 44100);
    std::vector<float> out(4096 * 2, 0.0f);
    double position = 0.0;
    PitchResampler::Mix(source.data(), 44100, true, position, {1.0f, 1.0f, 1.0f, 1.0f}, out.data(), 1024);
    // The four values are the pitch at the start and end of the run, then the gain at both. Each
    // run begins with the pitch the last one ended on and carries `position` along; the output
    // offset counts floats, so 2048 is frame 1024.
    PitchResampler::Mix(source.data(), 44100, true, position, {1.0f, 0.6f, 1.0f, 1.0f}, out.data() + 2048, 1024);
    PitchResampler::Mix(source.data(), 44100, true, position, {0.6f, 0.6f, 1.0f, 1.0f}, out.data() + 4096, 2048);
    float largestStep = 0.0f;
    for (std::size_t i = 2; i < out.size(); i += 2) largestStep = std::max(largestStep, std::fabs(out[i] - out[i - 2]));
    // 2 pi 100 / 44100 is about 0.01425, so the factor 0.0145 leaves only a little room for
    // rounding. With the amplitude of 16000 / 32768 the limit is about 0.0071 of full scale.
    EXPECT_LT(largestStep, 16000.0f / 32768.0f * 0.0145f);
    // A ramp from 1.0 to 0.6 advances by 0.8 on average: 1024 + 819.2 + 1228.8 = 3072 frames.
    EXPECT_NEAR(position, 1024.0 + 1024.0 * 0.8 + 2048.0 * 0.6, 1.0);
}

TEST(PitchResampler, BetweenTheEndsItFollowsARampExactly) {
    // The cubic through four points of a straight line is that line: every frame in between, in
    // runs of any length and at any pitch, lands on it, each channel on its own, with the gain
    // moving in a straight line too.
    constexpr std::int64_t kFrames = 1000;
    std::vector<std::int16_t> source(kFrames * 2);
    for (std::int64_t i = 0; i < kFrames; ++i) {
        // Both ramps stay inside 16 bits, left from -10000 to 9980 and right from 9000 to -5985; a
        // wrap would break the straight line.
        source[i * 2] = static_cast<std::int16_t>(20 * i - 10000);
        source[i * 2 + 1] = static_cast<std::int16_t>(9000 - 15 * i);
    }
    for (const float pitch : {0.5f, 0.75f, 1.0f, 1.25f}) {
        SCOPED_TRACE(pitch);
        // Stops short of the end so that all four points exist for each frame. At pitch 0.5 this
        // gives 1992 frames, the last at 1 + 1991 * 0.5 = 996.5, which needs source frames 995 to
        // 998.
        const std::size_t count = static_cast<std::size_t>(static_cast<float>(kFrames - 4) / pitch);
        std::vector<float> out(count * 2, 0.0f);
        // Starting at 1 gives the first output frame a neighbour before it.
        double position = 1.0;
        ASSERT_EQ(
            PitchResampler::Mix(source.data(), kFrames, false, position, {pitch, pitch, 1.0f, 0.5f}, out.data(), count),
            count);
        for (std::size_t n = 0; n < count; ++n) {
            const double at = 1.0 + static_cast<double>(n) * pitch;
            // The end gain belongs to the frame after the run: halfway the gain is 0.75, and 0.5
            // would be reached only at n = count.
            const double gain = (1.0 - 0.5 * static_cast<double>(n) / static_cast<double>(count)) / 32768.0;
            ASSERT_NEAR(out[n * 2], (20.0 * at - 10000.0) * gain, 2e-5) << n;
            ASSERT_NEAR(out[n * 2 + 1], (9000.0 - 15.0 * at) * gain, 2e-5) << n;
        }
    }
}

TEST(PitchResampler, StopsAtTheEndUnlessItLoops) {
    const std::vector<std::int16_t> source = SineFrames(440.0, 100);
    std::vector<float> out(400 * 2, 0.0f);
    double position = 50.0;
    EXPECT_EQ(PitchResampler::Mix(source.data(), 100, false, position, {}, out.data(), 400), 50u);
    // The first call moved the position, so it is set back for the looping case.
    position = 50.0;
    EXPECT_EQ(PitchResampler::Mix(source.data(), 100, true, position, {}, out.data(), 400), 400u);
    // From 50, 400 frames lead to 450; four wraps of the 100-frame clip bring it back to 50.
    EXPECT_DOUBLE_EQ(position, 50.0 + 400.0 - 400.0);
}

}  // namespace
}  // namespace rb
