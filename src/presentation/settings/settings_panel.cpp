/*
 * Runs the settings popup: opening and closing it, the sound and vibration switches, the name
 * entry with its typed codes, and the desktop preferences. A preference button reads the stored
 * value, stores the next one and calls RefreshPreferences, which rewrites the value labels and
 * ends in ApplyPreferences, where the engine receives a full set of options. Volume changes go
 * straight to ApplyPreferences. The stored values are the only state for these choices, so labels
 * and engine are always refilled from them. Scene objects wired to the panel may be absent and are
 * tested before use.
 */
#include "presentation/settings/settings_panel.h"

#include <charconv>
#include <climits>
#include <string_view>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/desktop_options.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "garage/upgrade_panel.h"
#include "outcome/cash_panel.h"
#include "presentation/localization/language_file.h"
#include "presentation/localization/localization_manager.h"
#include "presentation/preferences/player_preferences.h"
#include "publisher/orvex.h"
#include "publisher/settings.h"
#include "race/level_manager.h"
#include "race/vehicle.h"
#include "services/iap_product.h"
#include "services/local_test_store.h"

namespace Torvane {

SettingsPanel* SettingsPanel::instance = nullptr;

namespace {

// Clears the pointer along with the program's other registered statics, so no panel from before a
// reset stays reachable.
const bool staticsRegistered =
    engine::AppStatics::Register([] { SettingsPanel::instance = nullptr; });

constexpr int kCoinCodeCoins = 100000;
constexpr int kStartingCoins = 250;
constexpr const char* kOn = "Other/On";
constexpr const char* kOff = "Other/Off";
// Lines of the preference values.
constexpr int kLineOn = 86, kLineOff = 87, kLineAuto = 88, kLineUnlimited = 89;
// These numbers are positions in the language files; inserting a line above them there would shift
// every one.
constexpr int kLineFullscreen = 81, kLineWindowed = 82;

// A whole number above 0 and nothing else ("12" yes; "12a", "-3", "0" no).
int LevelNumber(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for int sets ec, and leftover characters leave `end` short of the text's
    // end. from_chars skips no spaces and takes no plus sign, so " 12" and "+12" give 0 as well.
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return 0;
    return value;
}

std::string OnOff(bool on) {
    return LocalizationManager::Line(on ? kLineOn : kLineOff);
}

void SetLabel(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void SettingsPanel::Awake() {
    instance = this;
}

void SettingsPanel::OnDestroy() {
    // Another panel may have registered itself in the meantime; its pointer must survive this
    // one's end.
    if (instance == this) instance = nullptr;
}

bool SettingsPanel::RestoreOffered() {
    const RemoteConfigManager* remote = RemoteConfigManager::instance;
    // Without a remote configuration, or with both offers switched off, there is nothing to
    // restore and the receipts are not read.
    if (!remote || !(remote->removeAdsActive || remote->bundlePacksActive)) return false;
    // One non-consumable receipt is enough; consumable purchases are used up and cannot be
    // restored.
    for (const StoreReceipt& receipt : LocalTestStore::Current().Receipts())
        if (receipt.type == ProductType::NonConsumable) return true;
    return false;
}

// Either flag is enough, and a manager that does not exist counts as no. This decides the level
// jump in the name panel; the developer entries in the popup ask for the editor flag alone.
bool SettingsPanel::DevelopmentBuild() {
    const bool cheat = LevelManager::instance && LevelManager::instance->isCheatBuild;
    const bool editor =
        RemoteConfigManager::instance && RemoteConfigManager::instance->isEditorBuild;
    return cheat || editor;
}

// Hides the popup, the name panel and the developer entries, then brings switches and labels in
// line with the stored values. The closing RefreshPreferences also sends the saved options to the
// engine, so they take effect without the popup being opened.
void SettingsPanel::Start() {
    if (b_restorePurchases) b_restorePurchases->SetActive(RestoreOffered());
    if (p_settings) p_settings->SetActive(false);
    if (p_name) p_name->SetActive(false);
    for (engine::GameObject* entry : developerEntries)
        if (entry) entry->SetActive(false);
    // The toggles show the stored state from the start: a switch that says "on"
    // while the sound is off would be toggled the wrong way.
    ShowToggle(b_sound, GameManager::SoundLevel());
    ShowToggle(b_vib, GameManager::Vibration());
    RefreshPreferences();
}

void SettingsPanel::ShowToggle(engine::Button* button, int value) {
    if (!button) return;
    // Exactly 1 shows as on; any other level shows the off sprite.
    if (auto* image = button->GetComponent<engine::Image>())
        image->sprite = value == 1 ? kOn : kOff;
}

void SettingsPanel::SettingsButtonHandleEvent() {
    if (p_settings) p_settings->SetActive(true);
    // Asked again at each opening, since the receipts or the remote configuration may have changed
    // since Start.
    if (b_restorePurchases) b_restorePurchases->SetActive(RestoreOffered());
    const bool editor =
        RemoteConfigManager::instance && RemoteConfigManager::instance->isEditorBuild;
    // SetActive gets the flag itself, so outside an editor build the entries are actively hidden
    // and not just left alone.
    for (engine::GameObject* entry : developerEntries)
        if (entry) entry->SetActive(editor);
}

void SettingsPanel::ExitButtonHandleEvent() {
    if (p_settings) p_settings->SetActive(false);
    for (engine::GameObject* entry : developerEntries)
        if (entry) entry->SetActive(false);
}

void SettingsPanel::SoundButtonHandleEvent() {
    // Any level other than 1 counts as off and is switched to 1.
    const int next = GameManager::SoundLevel() == 1 ? 0 : 1;
    GameManager::SetSoundLevel(next);
    ShowToggle(b_sound, next);
}

void SettingsPanel::VibrationButtonHandleEvent() {
    const int next = GameManager::Vibration() == 1 ? 0 : 1;
    GameManager::SetVibration(next);
    ShowToggle(b_vib, next);
}

void SettingsPanel::EnterNamePanelOpenerHandle() {
    if (p_name) p_name->SetActive(true);
}

void SettingsPanel::NamePanelCloserButtonHandle() {
    if (p_name) p_name->SetActive(false);
}

void SettingsPanel::SubmitButtonActivator() {
    if (b_submit) b_submit->interactable = true;
}

void SettingsPanel::AddCoins(int coins) {
    // Summed in 64 bits: 2,147,400,000 + 100,000 is 2,147,500,000, more than an int holds, and is
    // stored as INT_MAX.
    const long long total = static_cast<long long>(GameManager::TotalCoin()) + coins;
    // Typed again and again the code must not wrap the total round to a debt.
    const int clamped = static_cast<int>(std::min<long long>(total, INT_MAX));
    GameManager::SetTotalCoin(clamped);
    Orvex::Transaction("coin", GameManager::Level(), coins, clamped, "name_code");
}

// Handles one submitted text in a fixed order: it is saved as the name, then compared with the
// codes, then perhaps read as a level number. A code or a level therefore also becomes the
// player's name.
void SettingsPanel::NamePanelSubmitButtonHandle() {
    // With no input field the text is empty: the name is cleared, no code matches and LevelNumber
    // gives 0.
    const std::string typed = usernameText ? usernameText->text() : std::string();
    // 1. The name, on the label above the player's car, and the panel closes.
    GameManager::SetUsername(typed);
    // The name is stored even when no car is present; only the label on the car depends on one.
    if (LevelManager::instance && LevelManager::instance->player) {
        engine::GameObject* car = LevelManager::instance->player;
        car->name = typed;
        if (auto* vehicle = car->GetComponent<Vehicle>(); vehicle && vehicle->nameCanvas)
            if (auto* label = vehicle->nameCanvas->GetComponentInChildren<engine::Text>(true))
                label->text = typed;
    }
    if (p_name) p_name->SetActive(false);

    // 2.-4. The hidden codes; an empty code in the settings matches nothing.
    const Settings& settings = Settings::Current();
    bool coded = false;
    // The coin code is tested first, so it wins if both settings hold the same word.
    if (!settings.coinCode.empty() && typed == settings.coinCode) {
        AddCoins(kCoinCodeCoins);
        coded = true;
    } else if (!settings.startingCoinsWord.empty() && typed == settings.startingCoinsWord) {
        // Read before the total is overwritten, because the transaction records the difference:
        // from 1,000 coins it is 250 - 1,000 = -750.
        const int before = GameManager::TotalCoin();
        GameManager::SetTotalCoin(kStartingCoins);
        Orvex::Transaction("coin", GameManager::Level(), kStartingCoins - before, kStartingCoins,
                           "name_code");
        coded = true;
    }
    // The coin display and upgrades are refreshed only after an accepted code. The return keeps a
    // code made of digits from being taken as a level too.
    if (coded) {
        if (CashPanel::instance) CashPanel::instance->CashTextAnimate(0.25f);
        if (UpgradePanel::instance) UpgradePanel::instance->ShowAllUpgrades();
        return;
    }
    // 5. A development build jumps to a typed level.
    if (!DevelopmentBuild()) return;
    const int level = LevelNumber(typed);
    if (level == 0) return;
    // Set before the reload, so the level is already in place when the scene starts again.
    GameManager::SetLevel(level);
    if (engine::World* world = engine::World::current()) world->ReloadScene();
}

// ---- desktop preferences ---------------------------------------------------------

void SettingsPanel::ApplyPreferences() {
    // The options are handed over as one whole, so every call fills in all of them, whichever one
    // changed. A new desktop preference has to be copied here to reach the engine.
    engine::DesktopOptions o;
    o.fullscreen = PlayerPreferences::Window() == WindowMode::Fullscreen;
    o.windowWidth = PlayerPreferences::WindowWidth();
    o.windowHeight = PlayerPreferences::WindowHeight();
    o.fpsCap = PlayerPreferences::FpsCap();
    o.musicVolume = PlayerPreferences::MusicVolume();
    o.soundVolume = PlayerPreferences::SoundVolume();
    o.pauseOnFocusLoss = PlayerPreferences::PauseOnFocusLoss();
    engine::Desktop::Set(o);
}

// Called after each change made with a preference button, and once from Start. The labels come
// from the stored values and not from the button's own result, so they show limits such as the
// minimum window size.
void SettingsPanel::RefreshPreferences() {
    SetLabel(windowValue,
             LocalizationManager::Line(PlayerPreferences::Window() == WindowMode::Fullscreen
                                           ? kLineFullscreen
                                           : kLineWindowed));
    SetLabel(sizeValue, std::to_string(PlayerPreferences::WindowWidth()) + " x " +
                            std::to_string(PlayerPreferences::WindowHeight()));
    const int fps = PlayerPreferences::FpsCap();
    // A cap of 0 is shown as a word, since the bare number would read as zero frames.
    SetLabel(fpsValue, fps == 0 ? LocalizationManager::Line(kLineUnlimited) : std::to_string(fps));
    const std::string language = PlayerPreferences::Language();
    // A chosen language appears under its slot name, untranslated; an empty choice shows the
    // translated word for automatic.
    SetLabel(languageValue, language.empty() ? LocalizationManager::Line(kLineAuto) : language);
    SetLabel(pauseValue, OnOff(PlayerPreferences::PauseOnFocusLoss()));
    SetLabel(colourBlindValue, OnOff(PlayerPreferences::ColourBlindZone()));
    ApplyPreferences();
}

void SettingsPanel::WindowModeButtonHandleEvent() {
    PlayerPreferences::SetWindow(PlayerPreferences::Window() == WindowMode::Fullscreen
                                     ? WindowMode::Windowed
                                     : WindowMode::Fullscreen);
    RefreshPreferences();
}

void SettingsPanel::WindowSizeButtonHandleEvent() {
    const int w = PlayerPreferences::WindowWidth(), h = PlayerPreferences::WindowHeight();
    // Stays 0 when the stored size is not in the list, so the first press then selects the first
    // entry; the remainder wraps the last entry round to the first.
    size_t next = 0;
    for (size_t i = 0; i < std::size(kWindowSizes); ++i)
        if (kWindowSizes[i][0] == w && kWindowSizes[i][1] == h)
            next = (i + 1) % std::size(kWindowSizes);
    PlayerPreferences::SetWindowSize(kWindowSizes[next][0], kWindowSizes[next][1]);
    RefreshPreferences();
}

void SettingsPanel::FpsCapButtonHandleEvent() {
    const int fps = PlayerPreferences::FpsCap();
    // Through {30, 60, 120, 0}: 60 is at index 1, so 120 follows; 0 is at index 3 and (3 + 1) % 4
    // leads back to 30. A stored 75 matches nothing and also goes to 30.
    size_t next = 0;
    for (size_t i = 0; i < std::size(PlayerPreferences::kFpsCaps); ++i)
        if (PlayerPreferences::kFpsCaps[i] == fps)
            next = (i + 1) % std::size(PlayerPreferences::kFpsCaps);
    PlayerPreferences::SetFpsCap(PlayerPreferences::kFpsCaps[next]);
    RefreshPreferences();
}

void SettingsPanel::LanguageButtonHandleEvent() {
    // "" (the device's language), then every shipped language in turn.
    std::vector<std::string> choices{""};
    for (const std::string& language : language_file::ShippedLanguages())
        choices.push_back(language);
    const std::string current = PlayerPreferences::Language();
    size_t next = 0;
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == current) next = (i + 1) % choices.size();
    // Stored before the refresh and the reload, as both look up their lines by the stored
    // language.
    PlayerPreferences::SetLanguage(choices[next]);
    RefreshPreferences();
    // Every label takes its line on its first frame: a reload shows the new language.
    if (engine::World* world = engine::World::current()) world->ReloadScene();
}

void SettingsPanel::PauseOnFocusButtonHandleEvent() {
    PlayerPreferences::SetPauseOnFocusLoss(!PlayerPreferences::PauseOnFocusLoss());
    RefreshPreferences();
}

void SettingsPanel::ColourBlindButtonHandleEvent() {
    // The refresh updates the label; this choice is not among the options ApplyPreferences passes
    // on.
    PlayerPreferences::SetColourBlindZone(!PlayerPreferences::ColourBlindZone());
    RefreshPreferences();
}

void SettingsPanel::MusicVolumeChanged(float volume) {
    // The setter limits the value to 0..1 and ApplyPreferences reads it back, so the engine gets
    // the limited volume. No label shows a volume, which makes a full refresh unnecessary.
    PlayerPreferences::SetMusicVolume(volume);
    ApplyPreferences();
}

void SettingsPanel::SoundVolumeChanged(float volume) {
    PlayerPreferences::SetSoundVolume(volume);
    ApplyPreferences();
}

}  // namespace Torvane
