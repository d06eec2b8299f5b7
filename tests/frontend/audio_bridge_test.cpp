/*
 * Checks that the state of engine audio sources arrives in the mixer as voices. The tests change a
 * source or the listener, call Sync to carry the change over, then look at the voice counts or mix
 * samples and measure them. World time and mixer time advance separately, through Frames and Mix.
 */
#include "frontend/audio_bridge.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

using namespace engine;
using frontend::AudioBridge;
using frontend::AudioMixer;

namespace {

std::shared_ptr<AudioClip> Tone(const char* name, double seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 48000));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 440.0 * i / 48000.0));
    return AudioClip::Create(name, 48000, 1, std::move(s));
}

// Mixes interleaved stereo and returns the loudest sample. Each call also moves unpaused voices
// on. The default 480 frames are 10 ms, over four cycles of 440 Hz, so a crest is included.
float Peak(AudioMixer& m, int frames = 480) {
    std::vector<float> buf(static_cast<size_t>(frames) * 2);
    m.Mix(buf.data(), frames);
    float p = 0;
    for (float v : buf) p = std::max(p, std::fabs(v));
    return p;
}

class AudioBridgeTest : public ::testing::Test {
  protected:
    // The listener's state is static, so a pause left by one test would silence the next.
    void SetUp() override { AudioListener::Reset(); }
    void TearDown() override { AudioListener::Reset(); }
    AudioSource* Source(std::shared_ptr<AudioClip> clip, bool loop) {
        World::BuildScope build(world);
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        // Off so that a test decides when playback starts; the first Sync expects no voice.
        s->playOnAwake = false;
        s->loop = loop;
        s->SetClip(std::move(clip));
        return s;
    }
    World world;
    AudioMixer mixer{48000};
    // Built from the mixer, so it is declared after it and destroyed before it.
    AudioBridge bridge{mixer};
};

}  // namespace

TEST_F(AudioBridgeTest, PlayingSourceIsAVoiceThatFollowsItsPlayhead) {
    AudioSource* s = Source(Tone("engine", 2.0), true);
    s->SetVolume(0.5f);
    bridge.Sync(world);
    EXPECT_EQ(mixer.voiceCount(), 0) << "a source that is not playing makes no sound";
    s->Play();
    world.Frames(30);
    bridge.Sync(world);
    ASSERT_EQ(mixer.voiceCount(), 1);
    // Tone amplitude 0.5 times source volume 0.5 gives 0.25.
    EXPECT_NEAR(Peak(mixer), 0.25f, 0.01f);

    // A seek moves the voice to the new playhead.
    s->SetTime(1.5);
    bridge.Sync(world);
    std::vector<float> buf(2);
    mixer.Mix(buf.data(), 1);
    // 440 Hz for 1.5 s is 660 whole cycles, so the expected sample is close to zero.
    float expected = 0.25f * std::sin(2 * M_PI * 440.0 * 1.5);
    EXPECT_NEAR(buf[0], expected, 0.01f);

    // Muting silences the voice; stopping ends it.
    s->mute = true;
    bridge.Sync(world);
    EXPECT_EQ(Peak(mixer), 0.0f);
    s->Stop();
    bridge.Sync(world);
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(AudioBridgeTest, OneShotsLayerAndEndAndPausesHoldTheVoices) {
    AudioSource* s = Source(Tone("engine", 2.0), true);
    s->Play();
    auto chime = Tone("chime", 0.2);
    s->PlayOneShot(chime, 0.5f);
    bridge.Sync(world);
    EXPECT_EQ(mixer.voiceCount(), 2);
    EXPECT_EQ(bridge.voiceCount(), 2);
    // The listener's pause holds both voices: silence, and the mixer keeps its place.
    AudioListener::SetPaused(true);
    bridge.Sync(world);
    EXPECT_EQ(Peak(mixer), 0.0f);
    AudioListener::SetPaused(false);
    bridge.Sync(world);
    EXPECT_GT(Peak(mixer), 0.3f);
    // The engine drops the one-shot once it has played out; its voice goes too.
    world.Frames(20);
    // Moves the mixer on by 16000 frames, a third of a second, past the chime's 9600; the peak
    // itself is not needed.
    Peak(mixer, 48000 * 20 / 60);
    bridge.Sync(world);
    EXPECT_EQ(bridge.voiceCount(), 1);
    EXPECT_EQ(mixer.voiceCount(), 1);
    // A destroyed source falls silent.
    world.Destroy(s->gameObject());
    // Destruction completes at the end of a frame, so one must pass before Sync.
    world.Frame(1.0 / 60);
    bridge.Sync(world);
    EXPECT_EQ(mixer.voiceCount(), 0);
}
