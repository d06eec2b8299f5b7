#include "frontend/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using frontend::AudioMixer;
using frontend::SoundData;
using frontend::VoiceSettings;

namespace {

constexpr int kRate = 48000;

std::shared_ptr<SoundData> Sine(double hz, double seconds, int rate = kRate) {
    auto s = std::make_shared<SoundData>();
    s->sampleRate = rate;
    s->samples.resize(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s->samples.size(); ++i)
        s->samples[i] =
            static_cast<float>(0.5 * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    return s;
}

std::vector<float> Left(AudioMixer& m, int frames) {
    std::vector<float> buf(static_cast<size_t>(frames) * 2);
    m.Mix(buf.data(), frames);
    std::vector<float> left(frames);
    for (int i = 0; i < frames; ++i) left[i] = buf[i * 2];
    return left;
}

// Mean distance in frames between upward zero crossings.
double Period(const std::vector<float>& s) {
    std::vector<double> ups;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0)
            ups.push_back(static_cast<double>(i) - s[i] / (s[i] - s[i - 1]));
    if (ups.size() < 2) return 0;
    return (ups.back() - ups.front()) / static_cast<double>(ups.size() - 1);
}

}  // namespace

TEST(AudioMixerTest, PitchDoublingHalvesThePeriod) {
    // Clip rate differs from the output rate, so the resampling step is exercised too.
    auto tone = Sine(441.0, 1.0, 44100);
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        AudioMixer m(kRate);
        m.Play(tone, {.pitch = pitch, .loop = true});
        double period = Period(Left(m, kRate / 4));
        EXPECT_NEAR(period, kRate / (441.0 * pitch), 0.05) << "pitch " << pitch;
    }
}

TEST(AudioMixerTest, OneShotEndsAndLoopKeepsPlaying) {
    AudioMixer m(kRate);
    auto shortTone = Sine(1000.0, 0.1);
    AudioMixer::VoiceId once = m.Play(shortTone, {});
    AudioMixer::VoiceId looped = m.Play(shortTone, {.loop = true});
    ASSERT_NE(once, 0u);
    ASSERT_NE(looped, once);
    std::vector<float> first = Left(m, kRate / 20);  // 0.05 s: both playing
    EXPECT_TRUE(m.IsPlaying(once));
    EXPECT_NEAR(m.Position(once), 0.05, 1e-6);
    // Both voices are the same tone in phase: the sum is twice one of them.
    EXPECT_NEAR(first[120], 2 * shortTone->samples[120], 1e-4);
    Left(m, kRate / 10);  // past the end of the clip
    EXPECT_FALSE(m.IsPlaying(once));
    EXPECT_TRUE(m.IsPlaying(looped));
    EXPECT_EQ(m.voiceCount(), 1);
    // The loop wrapped to 0.05 s into its clip and still sounds.
    EXPECT_NEAR(m.Position(looped), 0.05, 1e-6);
    std::vector<float> later = Left(m, 480);
    float peak = 0;
    for (float v : later) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
}

TEST(AudioMixerTest, VolumeMasterAndPauseShapeTheOutput) {
    auto tone = Sine(500.0, 1.0);
    AudioMixer m(kRate);
    AudioMixer::VoiceId v = m.Play(tone, {.volume = 0.5f, .loop = true});
    m.SetMasterVolume(0.5f);
    std::vector<float> out = Left(m, 200);
    EXPECT_NEAR(out[100], tone->samples[100] * 0.25f, 1e-5);

    // A paused mixer is silent and holds the playhead; it resumes where it stopped.
    m.SetPaused(true);
    double held = m.Position(v);
    std::vector<float> silent = Left(m, 480);
    for (float s : silent) ASSERT_EQ(s, 0.0f);
    EXPECT_EQ(m.Position(v), held);
    m.SetPaused(false);
    out = Left(m, 1);
    EXPECT_NEAR(out[0], tone->samples[200] * 0.25f, 1e-5);
}

TEST(AudioMixerTest, StereoSoundsKeepTheirSidesAndBadInputIsHarmless) {
    auto stereo = std::make_shared<SoundData>();
    stereo->sampleRate = kRate;
    stereo->channels = 2;
    stereo->samples = {0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f};
    AudioMixer m(kRate);
    m.Play(stereo, {});
    std::vector<float> buf(4);
    m.Mix(buf.data(), 2);
    EXPECT_FLOAT_EQ(buf[0], 0.25f);
    EXPECT_FLOAT_EQ(buf[1], -0.5f);

    EXPECT_EQ(m.Play(nullptr, {}), 0u);
    EXPECT_EQ(m.Play(std::make_shared<SoundData>(), {}), 0u);
    m.SetPitch(12345, 2.0f);  // no such voice: ignored
    m.Stop(12345);
    // Loud voices are clipped rather than wrapping around.
    auto loud = std::make_shared<SoundData>();
    loud->sampleRate = kRate;
    loud->samples.assign(100, 0.9f);
    m.Play(loud, {});
    m.Play(loud, {});
    m.Mix(buf.data(), 2);
    EXPECT_FLOAT_EQ(buf[0], 1.0f);
}
