#include "frontend/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"

using frontend::SoundSynth;

TEST(SoundSynthTest, EverySoundIsAudibleAndInRange) {
    for (const std::string& path : SoundSynth::KnownPaths()) {
        auto s = SoundSynth::Generate(path);
        ASSERT_TRUE(s) << path;
        ASSERT_GT(s->frames(), 100u) << path;
        float peak = 0;
        for (float v : s->samples) {
            ASSERT_TRUE(std::isfinite(v)) << path;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.1f) << path;
        EXPECT_LE(peak, 1.0f) << path;
        // A clip's length is taken from this before the sound is made.
        EXPECT_EQ(static_cast<size_t>(SoundSynth::Frames(path)), s->frames()) << path;
    }
    EXPECT_EQ(SoundSynth::Frames("Sounds/Engine_04"), 0);
    for (const char* path :
         {"Sounds/Engine_03", "Sounds/Victory", "Sounds/MoneyCatch", "Sounds/Race Countdown"})
        EXPECT_TRUE(SoundSynth::Knows(path)) << path;
}

TEST(SoundSynthTest, EngineToneLoopsWithoutASeam) {
    auto s = SoundSynth::Generate("Sounds/Engine_03");
    ASSERT_TRUE(s);
    const std::vector<float>& v = s->samples;
    // The step across the loop point is no bigger than the steps inside the tone.
    float biggest = 0;
    for (size_t i = 1; i < v.size(); ++i) biggest = std::max(biggest, std::fabs(v[i] - v[i - 1]));
    EXPECT_LE(std::fabs(v.front() - v.back()), biggest);
    // Whole periods of the fundamental fit the loop.
    double periods = s->seconds() * SoundSynth::kEngineHz;
    EXPECT_NEAR(periods, std::round(periods), 1e-9);
}

TEST(SoundSynthTest, UnknownSoundIsAnErrorNamingIt) {
    engine::LogCapture log;
    EXPECT_EQ(SoundSynth::Generate("Sounds/Engine_04"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Sounds/Engine_04'"));
}
