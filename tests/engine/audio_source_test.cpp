/*
 * Checks clips and the sources that play them by stepping a world and reading playheads, play
 * states and volumes; no sound has to be heard. The clips are silent because their length is what
 * matters to most tests. World frames move each source's playhead and its one-shots, while the
 * static AudioListener can pause or scale all of them at once. At 60 frames a second, a 2 s clip
 * lasts 120 frames.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// A clip of zeros with the given length. Samples of all channels share one vector, so it holds
// frames * channels values: 2 s of mono at 44100 is 88200.
std::shared_ptr<AudioClip> Silence(const char* name, double seconds, int rate = 44100,
                                   int channels = 1) {
    size_t frames = static_cast<size_t>(seconds * rate);
    return AudioClip::Create(name, rate, channels, std::vector<float>(frames * channels, 0.0f));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    // Listener pause and volume are static and would carry over from one test to the next, so they
    // are reset before and after each. The clip is set after the component has woken, so the
    // source stays silent until Play.
    AudioSourceTest() {
        AudioListener::Reset();
        source = GameObject::Create("GameAudioSource")->AddComponent<AudioSource>();
        source->SetClip(Silence("Sounds/Engine_03", 2.0));
    }
    ~AudioSourceTest() override { AudioListener::Reset(); }
    World world;
    AudioSource* source;
};

TEST(AudioClip, LengthFromFramesAndRateAndImpossibleFormatsAreRefused) {
    auto stereo = AudioClip::Create("Sounds/Victory", 48000, 2, std::vector<float>(48000 * 2 * 3));
    ASSERT_NE(stereo, nullptr);
    // samples() counts frames, not single values: 288000 values over 2 channels are 144000, and at
    // 48000 a second that is 3 s.
    EXPECT_EQ(stereo->samples(), 144000);
    EXPECT_DOUBLE_EQ(stereo->length(), 3.0);
    LogCapture log;
    // Three values cannot be split evenly over two channels, and below a rate of 0 gives no
    // length. Both return null and log the clip's name.
    EXPECT_EQ(AudioClip::Create("Sounds/odd", 44100, 2, std::vector<float>(3)), nullptr);
    EXPECT_EQ(AudioClip::Create("Sounds/none", 0, 1, {}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Sounds/odd'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Sounds/none'"));
}

TEST(AudioClip, DeferredSamplesAreMadeOnceOnFirstReadAndHeldToTheirLength) {
    int made = 0;
    // Rate 100, 2 channels and 50 frames: the length of 0.5 s is known without running the maker,
    // which then has to supply 100 values.
    auto clip = AudioClip::CreateDeferred("Sounds/Victory", 100, 2, 50, false, [&made] {
        ++made;
        return std::vector<float>(100, 0.5f);
    });
    ASSERT_NE(clip, nullptr);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(clip->data().size(), 100u);
    EXPECT_EQ(clip->data()[99], 0.5f);
    EXPECT_EQ(made, 1);

    // A maker that disagrees with the declared length: the length wins, the clip is named.
    LogCapture log;
    // Four values arrive where ten were declared, so the rest is filled with zeros.
    auto shorter = AudioClip::CreateDeferred("Sounds/tick", 100, 1, 10, false,
                                             [] { return std::vector<float>(4, 1.0f); });
    ASSERT_NE(shorter, nullptr);
    ASSERT_EQ(shorter->data().size(), 10u);
    EXPECT_EQ(shorter->data()[3], 1.0f);
    EXPECT_EQ(shorter->data()[9], 0.0f);
    EXPECT_EQ(shorter->samples(), 10);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Sounds/tick'"));
    EXPECT_EQ(AudioClip::CreateDeferred("Sounds/none", 100, 1, 10, false, nullptr), nullptr);
}

TEST_F(AudioSourceTest, PlayheadAdvancesByUnscaledTimeTimesPitch) {
    source->SetPitch(1.5f);
    source->Play();
    Time::SetTimeScale(0.25f);  // slow motion does not slow the sound
    world.Frames(60);
    // Exact to well below a sample, so a mixer reading it never drifts from the game.
    EXPECT_NEAR(source->time(), 1.5, 1e-9);
    // 1.5 s * 44100 = 66150, with one sample of slack for rounding to a whole number.
    EXPECT_NEAR(static_cast<double>(source->timeSamples()), 1.5 * 44100, 1);
    source->SetPitch(0.0f);
    world.Frames(30);
    EXPECT_NEAR(source->time(), 1.5, 1e-5) << "pitch 0 holds the playhead";
    EXPECT_TRUE(source->isPlaying());
    source->SetPitch(9.0f);
    EXPECT_FLOAT_EQ(source->pitch(), 3.0f);
}

TEST_F(AudioSourceTest, ClipEndsUnlessItLoops) {
    source->Play();
    // 119 and then 121 frames stand on either side of the clip's end at 120, so rounding in the
    // summed time cannot tip the result.
    world.Frames(119);
    EXPECT_TRUE(source->isPlaying());
    world.Frames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);

    source->loop = true;
    source->Play();
    world.Frames(150);  // 2.5 s of a 2 s clip
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5, 1e-5);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndEndOnTheirOwn) {
    source->loop = true;
    source->Play();
    source->PlayOneShot(Silence("Sounds/tick", 0.25), 0.5f);
    source->PlayOneShot(Silence("Sounds/Victory", 1.0));
    ASSERT_EQ(source->oneShots().size(), 2u);
    EXPECT_FLOAT_EQ(source->oneShots()[0].volumeScale, 0.5f);
    // Half a second ends the 0.25 s one-shot and brings the 1 s one halfway. The 31 frames further
    // down pass its end by one frame.
    world.Frames(30);
    ASSERT_EQ(source->oneShots().size(), 1u) << "the short one is over";
    EXPECT_EQ(source->oneShots()[0].clip->name(), "Sounds/Victory");
    EXPECT_NEAR(source->oneShots()[0].time, 0.5, 1e-5);
    world.Frames(31);
    EXPECT_TRUE(source->oneShots().empty());
    EXPECT_TRUE(source->isPlaying()) << "the looped clip plays on";

    source->PlayOneShot(Silence("Sounds/switch", 1.0));
    // Stop ends the layered one-shots along with the clip.
    source->Stop();
    EXPECT_TRUE(source->oneShots().empty());
    EXPECT_FALSE(source->isPlaying());

    LogCapture log;
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'GameAudioSource'"));
}

TEST_F(AudioSourceTest, PausedListenerFreezesEverySourceThatHeedsIt) {
    auto* siren = GameObject::Create("Siren")->AddComponent<AudioSource>();
    siren->SetClip(Silence("Sounds/Siren", 5.0));
    siren->ignoreListenerPause = true;
    source->Play();
    siren->Play();
    source->PlayOneShot(Silence("Sounds/confetti", 1.0));
    world.Frames(30);
    AudioListener::SetPaused(true);
    world.Frames(60);
    // Only the 30 frames before the pause count here, for the clip and its one-shot alike. The
    // siren ignores the pause and gets all 90 frames, 1.5 s.
    EXPECT_NEAR(source->time(), 0.5, 1e-5);
    EXPECT_NEAR(source->oneShots()[0].time, 0.5, 1e-5);
    EXPECT_NEAR(siren->time(), 1.5, 1e-5);
    AudioListener::SetPaused(false);
    world.Frames(30);
    EXPECT_NEAR(source->time(), 1.0, 1e-5);
}

TEST_F(AudioSourceTest, PauseKeepsThePlayheadAndPlayRestartsOnlyARunningClip) {
    source->Play();
    world.Frames(30);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    world.Frames(30);
    EXPECT_NEAR(source->time(), 0.5, 1e-5);
    source->UnPause();
    world.Frames(30);
    EXPECT_NEAR(source->time(), 1.0, 1e-5);
    source->Pause();
    source->Play();
    EXPECT_NEAR(source->time(), 1.0, 1e-5) << "Play on a paused source resumes it";
    source->Play();
    EXPECT_EQ(source->time(), 0.0) << "Play on a playing source starts over";
}

TEST_F(AudioSourceTest, VolumeIsClampedAndMutedOrScaledByTheListener) {
    source->SetVolume(1.7f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->SetVolume(0.8f);
    AudioListener::SetVolume(0.5f);
    // Source and listener volume multiply: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.4f);
    source->mute = true;
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.0f);
}

TEST_F(AudioSourceTest, PlaysOnAwakeWhenActivatedAndStopsWhenDeactivated) {
    std::shared_ptr<AudioClip> drone = Silence("Sounds/Engine_03", 1.0);
    AudioSource* engine = nullptr;
    GameObject* car = nullptr;
    {
        // Waking is put off until the scope closes, so the source already has its clip and loop
        // setting when it wakes and starts by itself.
        World::BuildScope build(world);
        car = GameObject::Create("Car");
        engine = car->AddComponent<AudioSource>();
        engine->SetClip(drone);
        engine->loop = true;
    }
    EXPECT_TRUE(engine->isPlaying());
    car->SetActive(false);
    EXPECT_FALSE(engine->isPlaying());
    car->SetActive(true);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_FALSE(source->isPlaying()) << "a source given its clip after waking waits for Play";
}

}  // namespace
