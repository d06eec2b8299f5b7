#pragma once
// The game's short sounds: named clips played once on one shared audio source
// that lives for the whole run of the application (the engine sound belongs
// to each car). The volume is the profile's sound setting, 0 or 1.
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "race/screens/sound_player.h"

namespace engine {
class AudioSource;
}

enum class AudioClipName {
    Turn = 0,
    Confetti = 1,
    Fall = 2,
    ConnectedPin = 3,
    Victory = 4,
    Switch = 5,
    VictoryPanel = 6,
    Transform = 7,
    MoneyCatch = 8,
    snow = 9,
    Siren = 10,
    TrafficSound = 11,
    // The game's own, past the named twelve: the shift ratings and the engine blowing.
    PerfectShift = 12,
    MissedShift = 13,
    Explosion = 14,
};

class AudioManager {
  public:
    // Keeps `source` as the shared source and loads the clips.
    static void Initialize(engine::AudioSource* source);
    // Plays the clip once on the shared source, on top of whatever plays.
    // `snow` has no clip and plays nothing.
    static void Play(AudioClipName name);
    // Makes the clip the source's own, looping.
    static void Loop(AudioClipName name);
    // Loads the clips again (a clip that failed to load is looked up anew).
    static void ClearSound();

    static engine::AudioSource* audioSource();
    // The clip's resource path; null for `snow`.
    static const char* ResourcePath(AudioClipName name);
    // The name as the game's code spells it ("MoneyCatch"), if there is one.
    static std::optional<AudioClipName> Named(std::string_view name);
};

// The scene object that holds the shared source. The first one becomes the
// instance and survives scene loads; a later copy removes itself.
class GameAudioSource : public engine::Behaviour {
  public:
    static GameAudioSource* instance;
    engine::AudioSource* audioSource = nullptr;

  protected:
    void Awake() override;
    void OnDestroy() override;
};

// The race's sound player: the clip of that name on the shared source.
class SharedSoundPlayer final : public SoundPlayer {
  public:
    void Play(std::string_view clip) override;
    static SharedSoundPlayer& Get();
};
