#pragma once
// The play screen's settings popup: sound and vibration toggles, the restore
// button (only while purchases are offered and one is owned), the name panel
// with its two hidden codes (the coin code adds 100000 coins, the
// starting-coins word sets the total to 250) and, in a development build, a
// typed level number to jump to; and the desktop preferences.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Image;
class Text;
}  // namespace engine

namespace Torvane {

class SettingsPanel : public engine::Behaviour {
  public:
    static SettingsPanel* instance;

    engine::GameObject* p_settings = nullptr;
    engine::Button* b_vib = nullptr;
    engine::Button* b_sound = nullptr;
    engine::GameObject* p_name = nullptr;
    engine::GameObject* b_restorePurchases = nullptr;
    engine::InputField* usernameText = nullptr;
    engine::Button* b_submit = nullptr;
    int cpCheck = 0;
    // Shown with the popup in a development build only.
    std::vector<engine::GameObject*> developerEntries;
    // The preference rows' value labels, refreshed on every change.
    engine::Text* windowValue = nullptr;
    engine::Text* sizeValue = nullptr;
    engine::Text* fpsValue = nullptr;
    engine::Text* languageValue = nullptr;
    engine::Text* pauseValue = nullptr;
    engine::Text* colourBlindValue = nullptr;

    void SettingsButtonHandleEvent();
    void ExitButtonHandleEvent();
    void SoundButtonHandleEvent();
    void VibrationButtonHandleEvent();
    void EnterNamePanelOpenerHandle();
    void NamePanelCloserButtonHandle();
    void NamePanelSubmitButtonHandle();
    void SubmitButtonActivator();

    // Desktop preferences, each written to the profile at once.
    void WindowModeButtonHandleEvent();
    void WindowSizeButtonHandleEvent();
    void FpsCapButtonHandleEvent();
    void LanguageButtonHandleEvent();  // next shipped language (then the device's); reloads
    void PauseOnFocusButtonHandleEvent();
    void ColourBlindButtonHandleEvent();
    void MusicVolumeChanged(float volume);
    void SoundVolumeChanged(float volume);

    // Purchases are offered (remote `removeAdsActive` or `bundlePacksActive`) and
    // the store holds an owned product a restore would bring back.
    static bool RestoreOffered();
    // `LevelManager.isCheatBuild` or the remote `isEditorBuild`.
    static bool DevelopmentBuild();
    // The window sizes the size row steps through (points).
    static constexpr int kWindowSizes[][2] = {{540, 1170}, {720, 1560}, {390, 845}};

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowToggle(engine::Button* button, int value);
    void RefreshPreferences();
    void ApplyPreferences();
    static void AddCoins(int coins);
};

}  // namespace Torvane
