// The shared sound player: the clip table, the one source that outlives scene
// loads, and the race's sounds reaching the front end's mixer.
#include "presentation/audio_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../race/race_driver.h"
#include "../race/race_fixture.h"
#include "controls/gear/indicatorcontroller.h"
#include "core/game_manager.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/device/device.h"
#include "engine/ui/image.h"
#include "frontend/audio_bridge.h"
#include "frontend/audio_mixer.h"
#include "frontend/generated_assets.h"
#include "outcome/explode_panel.h"
#include "presentation/vibration.h"
#include "race/player.h"
#include "race/race_automation.h"
#include "race/race_screens.h"

namespace {

class AudioManagerTest : public race_test::RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        engine::AudioListener::Reset();
        frontend::RegisterGeneratedAssets();
    }
    // The clips of the one-shots on the shared source, oldest first.
    static std::vector<std::string> OneShots() {
        std::vector<std::string> out;
        if (engine::AudioSource* source = AudioManager::audioSource())
            for (const engine::AudioSource::OneShot& shot : source->oneShots())
                out.push_back(shot.clip->name());
        return out;
    }
    // The loudest sample of `seconds` of what the mixer makes of the sources now.
    float MixedPeak(float seconds) {
        frontend::AudioMixer mixer{48000};
        frontend::AudioBridge bridge{mixer};
        bridge.Sync(world);
        std::vector<float> out(static_cast<size_t>(2 * 48000 * seconds));
        mixer.Mix(out.data(), static_cast<int>(out.size() / 2));
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::abs(v));
        return peak;
    }
};

TEST_F(AudioManagerTest, EveryNamedClipHasItsPath) {
    struct Case {
        const char* name;
        const char* path;  // null: no clip
    } cases[] = {{"Turn", "Sounds/confettiOLDD"},
                 {"Confetti", "Sounds/confetti"},
                 {"Fall", "Sounds/falling"},
                 {"ConnectedPin", "Sounds/tick"},
                 {"Victory", "Sounds/Victory"},
                 {"Switch", "Sounds/switch"},
                 {"VictoryPanel", "Sounds/victoryPanel"},
                 {"Transform", "Sounds/Transform"},
                 {"MoneyCatch", "Sounds/MoneyCatch"},
                 {"snow", nullptr},
                 {"Siren", "Sounds/Siren"},
                 {"TrafficSound", "Sounds/Race Countdown"},
                 // The game's own, past the twelve above.
                 {"PerfectShift", "Sounds/PerfectShift"},
                 {"MissedShift", "Sounds/MissedShift"},
                 {"Explosion", "Sounds/Explosion"}};
    for (const Case& c : cases) {
        std::optional<AudioClipName> name = AudioManager::Named(c.name);
        ASSERT_TRUE(name) << c.name;
        const char* path = AudioManager::ResourcePath(*name);
        if (c.path)
            EXPECT_STREQ(path, c.path) << c.name;
        else
            EXPECT_EQ(path, nullptr) << c.name;
    }
    EXPECT_FALSE(AudioManager::Named("Kaboom"));
}

TEST_F(AudioManagerTest, TheRaceSoundsPlayOnTheSharedSourceAtTheSoundLevel) {
    Load(2);
    engine::AudioSource* source = AudioManager::audioSource();
    ASSERT_NE(source, nullptr) << "the race scene makes the shared source";
    for (int level : {1, 0}) {
        GameManager::SetSoundLevel(level);
        source->Stop();
        RaceScreens::Sound().Play("Victory");
        ASSERT_EQ(OneShots(), std::vector<std::string>{"Sounds/Victory"});
        EXPECT_FLOAT_EQ(source->oneShots()[0].volumeScale, static_cast<float>(level));
    }
    // A name that is no clip plays nothing; `snow` has none.
    source->Stop();
    RaceScreens::Sound().Play("snow");
    RaceScreens::Sound().Play("NoSuchSound");
    EXPECT_TRUE(OneShots().empty());
}

TEST_F(AudioManagerTest, TheSourceOutlivesASceneLoadAndALaterCopyRemovesItself) {
    Load(2);
    GameAudioSource* first = GameAudioSource::instance;
    engine::AudioSource* source = AudioManager::audioSource();
    ASSERT_NE(first, nullptr);
    Load(3);  // the scene builds another GameAudioSource
    Step(1);
    EXPECT_EQ(GameAudioSource::instance, first);
    EXPECT_EQ(AudioManager::audioSource(), source);
    int copies = 0;
    for (engine::AudioSource* s : first->gameObject()->GetComponents<engine::AudioSource>())
        copies += s != nullptr;
    EXPECT_EQ(copies, 1);
}

// The countdown's sound, started by the start button, is a voice in the mixer.
TEST_F(AudioManagerTest, TheCountdownIsHeard) {
    GameManager::SetSoundLevel(1);
    Load(2);
    frontend::AudioMixer mixer{48000};
    frontend::AudioBridge bridge{mixer};
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    StepSeconds(0.2f);
    EXPECT_EQ(OneShots(), std::vector<std::string>{"Sounds/Race Countdown"});
    bridge.Sync(world);
    EXPECT_GE(mixer.voiceCount(), 1);
    std::vector<float> out(2 * 480);
    mixer.Mix(out.data(), 480);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.01f) << "the countdown mixes to silence";
}

// Every clip the game plays by name is made, and heard: played alone on the
// shared source, it mixes to more than silence.
TEST_F(AudioManagerTest, EveryNamedClipIsAudible) {
    GameManager::SetSoundLevel(1);
    Load(2);
    engine::AudioSource* source = AudioManager::audioSource();
    ASSERT_NE(source, nullptr);
    for (int i = 0; i <= static_cast<int>(AudioClipName::Explosion); ++i) {
        const auto name = static_cast<AudioClipName>(i);
        const char* path = AudioManager::ResourcePath(name);
        if (!path) continue;  // `snow`
        SCOPED_TRACE(path);
        source->Stop();
        AudioManager::Play(name);
        ASSERT_EQ(OneShots(), std::vector<std::string>{path});
        EXPECT_GT(MixedPeak(0.25f), 0.05f) << "plays silently";
    }
}

// The race's own moments reach the shared source under their names, and are heard:
// a green shift, a missed one and the engine blowing.
TEST_F(AudioManagerTest, ShiftsAndTheBlastAreHeard) {
    GameManager::SetSoundLevel(1);
    Remote(R"({"first_gear_auto": false})");
    Load(3);
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    StepSeconds(2.6f);
    ASSERT_EQ(LevelManager::gameState, GameState::Normal);
    engine::AudioSource* source = AudioManager::audioSource();
    struct Case {
        int gear;
        bool inZone;
        const char* clip;
    } shifts[] = {{1, true, "Sounds/PerfectShift"}, {2, false, "Sounds/MissedShift"}};
    for (const Case& c : shifts) {
        source->Stop();
        Indicatorcontroller::instance->meterLight->gameObject()->SetActive(c.inZone);
        ASSERT_EQ(RaceAutomation::Shift(c.gear), "");
        EXPECT_EQ(OneShots(), std::vector<std::string>{c.clip});
        EXPECT_GT(MixedPeak(0.15f), 0.05f) << c.clip;
        StepSeconds(0.5f);
    }
    // Held at high revs in first gear until the engine blows.
    ASSERT_EQ(RaceAutomation::Shift(1), "");
    source->Stop();
    for (int i = 0; i < 60 * 20 && !ExplodePanel::instance->panelControl; ++i) Step(1);
    ASSERT_TRUE(ExplodePanel::instance->panelControl) << "the engine never blew";
    const std::vector<std::string> shots = OneShots();
    EXPECT_NE(std::find(shots.begin(), shots.end(), "Sounds/Explosion"), shots.end());
    EXPECT_GT(MixedPeak(0.3f), 0.1f);
}

// A won finish sounds the victory, heard in the mixer; a lost one does not.
TEST_F(AudioManagerTest, AWonFinishIsHeardALostOneIsNot) {
    GameManager::SetSoundLevel(1);
    for (auto policy :
         {race_test::ShiftPolicy::AtShiftPoints, race_test::ShiftPolicy::SecondGearOnly}) {
        const bool win = policy == race_test::ShiftPolicy::AtShiftPoints;
        SCOPED_TRACE(win ? "won" : "lost");
        Load(3);  // level 2 is a chase
        Player::instance->engineBombTime = 1e9f;
        AudioManager::audioSource()->Stop();
        const race_test::RaceOutcome r = race_test::DriveLoadedRace(world, policy);
        ASSERT_EQ(r.end, win ? GameState::Victory : GameState::Failed);
        const std::vector<std::string> shots = OneShots();
        const bool victory = std::find(shots.begin(), shots.end(), "Sounds/Victory") != shots.end();
        EXPECT_EQ(victory, win);
        if (win) EXPECT_GT(MixedPeak(0.3f), 0.1f);
    }
}

TEST_F(AudioManagerTest, VibrationFollowsTheProfileSetting) {
    for (int setting : {1, 0}) {
        GameManager::SetVibration(setting);
        engine::Device::ClearVibrations();
        Vibration::VibratePop();
        Vibration::VibratePeek();
        Vibration::VibrateNope();
        std::vector<int> pulses;
        for (const engine::VibrationRecord& v : engine::Device::vibrations())
            pulses.push_back(v.milliseconds);
        if (setting == 1)
            EXPECT_EQ(pulses, (std::vector<int>{50, 100, 50, 50}));
        else
            EXPECT_TRUE(pulses.empty());
    }
}

}  // namespace
