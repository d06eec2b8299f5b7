/*
 * Keeps the player's choices as single keys in engine::Store and holds no copy, so each getter
 * asks the store anew. Getters supply a default for an absent key and bring sizes, the frame cap
 * and volumes back into range; the setters limit those numbers the same way before storing.
 * Storing a value does not apply it: the caller has to hand it on to the engine.
 */
#include "presentation/preferences/player_preferences.h"

#include <algorithm>

#include "engine/store/profile_store.h"

namespace {

// These strings are the saved format: after a rename the old choice is no longer found and the
// default comes back.
constexpr const char* kLanguage = "prefLanguage";
constexpr const char* kWindowMode = "prefWindowMode";
constexpr const char* kWindowWidth = "prefWindowWidth";
constexpr const char* kWindowHeight = "prefWindowHeight";
constexpr const char* kFpsCap = "prefFpsCap";
constexpr const char* kMusicVolume = "prefMusicVolume";
constexpr const char* kSoundVolume = "prefSoundVolume";
constexpr const char* kPauseOnFocusLoss = "prefPauseOnFocusLoss";
constexpr const char* kColourBlindZone = "prefColourBlindZone";

float Volume(const char* key) {
    // Limited on reading too, so a stored 1.7 is returned as 1.0; an absent key means full volume.
    return std::clamp(engine::Store::GetFloat(key, 1.0f), 0.0f, 1.0f);
}

}  // namespace

std::string PlayerPreferences::Language() {
    // The name is not checked here; one without a slot resolves to English in SlotOf.
    return engine::Store::GetString(kLanguage, "");
}
void PlayerPreferences::SetLanguage(std::string_view language) {
    engine::Store::SetString(kLanguage, language);
}

WindowMode PlayerPreferences::Window() {
    // Only a stored 1 means fullscreen; any other number reads as windowed.
    return engine::Store::GetInt(kWindowMode, 0) == 1 ? WindowMode::Fullscreen
                                                      : WindowMode::Windowed;
}
void PlayerPreferences::SetWindow(WindowMode mode) {
    // The enumerator's number is what gets saved, so the values of WindowMode must not be
    // renumbered.
    engine::Store::SetInt(kWindowMode, static_cast<int>(mode));
}

int PlayerPreferences::WindowWidth() {
    // A stored width of 100 is returned as 320.
    return std::max(kMinWindow, engine::Store::GetInt(kWindowWidth, kDefaultWidth));
}
int PlayerPreferences::WindowHeight() {
    return std::max(kMinWindow, engine::Store::GetInt(kWindowHeight, kDefaultHeight));
}
void PlayerPreferences::SetWindowSize(int width, int height) {
    engine::Store::SetInt(kWindowWidth, std::max(kMinWindow, width));
    engine::Store::SetInt(kWindowHeight, std::max(kMinWindow, height));
}

int PlayerPreferences::FpsCap() {
    // A negative value becomes 0, which means no cap; an absent key gives 60.
    return std::max(0, engine::Store::GetInt(kFpsCap, 60));
}
void PlayerPreferences::SetFpsCap(int fps) {
    engine::Store::SetInt(kFpsCap, std::max(0, fps));
}

float PlayerPreferences::MusicVolume() {
    return Volume(kMusicVolume);
}
void PlayerPreferences::SetMusicVolume(float volume) {
    engine::Store::SetFloat(kMusicVolume, std::clamp(volume, 0.0f, 1.0f));
}
float PlayerPreferences::SoundVolume() {
    return Volume(kSoundVolume);
}
void PlayerPreferences::SetSoundVolume(float volume) {
    engine::Store::SetFloat(kSoundVolume, std::clamp(volume, 0.0f, 1.0f));
}

bool PlayerPreferences::PauseOnFocusLoss() {
    // On unless the player turned it off: the default is 1, and a stored number other than 1 reads
    // as off.
    return engine::Store::GetInt(kPauseOnFocusLoss, 1) == 1;
}
void PlayerPreferences::SetPauseOnFocusLoss(bool on) {
    engine::Store::SetInt(kPauseOnFocusLoss, on ? 1 : 0);
}

bool PlayerPreferences::ColourBlindZone() {
    return engine::Store::GetInt(kColourBlindZone, 0) == 1;
}
void PlayerPreferences::SetColourBlindZone(bool on) {
    engine::Store::SetInt(kColourBlindZone, on ? 1 : 0);
}
