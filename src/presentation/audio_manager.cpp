/*
 * Plays the game's short sounds through one shared source. GameAudioSource creates the source when
 * its object wakes and hands it to AudioManager, which loads the clips and keeps both in a
 * file-local state; until then Play and Loop do nothing. SharedSoundPlayer turns a name into an
 * enum value through the clip table and passes it to Play.
 */
#include "presentation/audio_manager.h"

#include <array>
#include <memory>
#include <string>

#include "core/game_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"

namespace {

struct ClipEntry {
    AudioClipName name;
    const char* code;  // the name as the game's code spells it
    const char* path;  // null: no clip
};

// The enum value is used directly as the index here and in the state's arrays, so the rows must
// stay in enum order and a new sound needs its row at the matching place.
constexpr std::array<ClipEntry, 15> kClips{{
    {AudioClipName::Turn, "Turn", "Sounds/confettiOLDD"},
    {AudioClipName::Confetti, "Confetti", "Sounds/confetti"},
    {AudioClipName::Fall, "Fall", "Sounds/falling"},
    {AudioClipName::ConnectedPin, "ConnectedPin", "Sounds/tick"},
    {AudioClipName::Victory, "Victory", "Sounds/Victory"},
    {AudioClipName::Switch, "Switch", "Sounds/switch"},
    {AudioClipName::VictoryPanel, "VictoryPanel", "Sounds/victoryPanel"},
    {AudioClipName::Transform, "Transform", "Sounds/Transform"},
    {AudioClipName::MoneyCatch, "MoneyCatch", "Sounds/MoneyCatch"},
    {AudioClipName::snow, "snow", nullptr},
    {AudioClipName::Siren, "Siren", "Sounds/Siren"},
    {AudioClipName::TrafficSound, "TrafficSound", "Sounds/Race Countdown"},
    {AudioClipName::PerfectShift, "PerfectShift", "Sounds/PerfectShift"},
    {AudioClipName::MissedShift, "MissedShift", "Sounds/MissedShift"},
    {AudioClipName::Explosion, "Explosion", "Sounds/Explosion"},
}};

struct State {
    // A Ref rather than a plain pointer, because the source belongs to its game object and is not
    // kept alive here.
    engine::Ref<engine::AudioSource> source;
    std::array<std::shared_ptr<const engine::AudioClip>, kClips.size()> clips{};
    std::array<bool, kClips.size()> missingReported{};
};

State& S() {
    // Built on first use, so it is ready whichever static initialiser asks for it first.
    static State s;
    return s;
}

const bool registered = engine::AppStatics::Register([] {
    S() = State{};
    GameAudioSource::instance = nullptr;
});

void LoadClips() {
    State& s = S();
    // A clip that fails to load stays null here without a message; Play reports it when it is
    // first wanted.
    for (size_t i = 0; i < kClips.size(); ++i)
        s.clips[i] = kClips[i].path ? engine::Resources::TryLoad<engine::AudioClip>(kClips[i].path)
                                    : nullptr;
}

}  // namespace

GameAudioSource* GameAudioSource::instance = nullptr;

void AudioManager::Initialize(engine::AudioSource* source) {
    S().source = source;
    LoadClips();
}

engine::AudioSource* AudioManager::audioSource() {
    return S().source.get();
}

const char* AudioManager::ResourcePath(AudioClipName name) {
    return kClips[static_cast<size_t>(name)].path;
}

std::optional<AudioClipName> AudioManager::Named(std::string_view name) {
    // The match is exact, including case: "snow" is found, "Snow" is not.
    for (const ClipEntry& e : kClips)
        if (name == e.code) return e.name;
    return std::nullopt;
}

void AudioManager::Play(AudioClipName name) {
    State& s = S();
    const auto i = static_cast<size_t>(name);
    if (!kClips[i].path) return;
    engine::AudioSource* source = s.source.get();
    if (!source) return;  // no scene has made the shared source yet
    if (!s.clips[i]) {
        // One message per clip, however often it is asked for; ClearSound resets the flags, so a
        // clip that is still missing is reported once more.
        if (!s.missingReported[i])
            engine::Log::Error("AUDIO", "no sound at \"{}\": {} plays silently", kClips[i].path,
                               kClips[i].code);
        s.missingReported[i] = true;
        return;
    }
    // The sound level is read at each play, so a changed setting applies from the next sound on.
    source->PlayOneShot(s.clips[i], static_cast<float>(GameManager::SoundLevel()));
}

void AudioManager::Loop(AudioClipName name) {
    engine::AudioSource* source = S().source.get();
    const auto i = static_cast<size_t>(name);
    if (!source || !S().clips[i]) return;
    // There is one shared source, so a new loop takes the place of the clip set before it.
    source->SetClip(S().clips[i]);
    source->loop = true;
    source->Play();
}

void AudioManager::ClearSound() {
    S().clips = {};
    S().missingReported = {};
    LoadClips();
}

void GameAudioSource::Awake() {
    // A later copy leaves before it creates a source, so the shared source and its loaded clips
    // stay as they are.
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    if (engine::World* world = engine::World::current()) world->DontDestroyOnLoad(gameObject());
    audioSource = gameObject()->AddComponent<engine::AudioSource>();
    audioSource->playOnAwake = false;
    AudioManager::Initialize(audioSource);
}

void GameAudioSource::OnDestroy() {
    // A copy that removed itself also ends up here and must not clear the surviving instance.
    if (instance == this) instance = nullptr;
}

void SharedSoundPlayer::Play(std::string_view clip) {
    // A known name without a clip, such as "snow", passes quietly through Play; only a name absent
    // from the table is logged as an error.
    if (std::optional<AudioClipName> name = AudioManager::Named(clip)) {
        AudioManager::Play(*name);
        return;
    }
    engine::Log::Error("AUDIO", "there is no sound named \"{}\"", clip);
}

SharedSoundPlayer& SharedSoundPlayer::Get() {
    static SharedSoundPlayer player;
    return player;
}
