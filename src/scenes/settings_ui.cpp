/*
 * Builds the settings popup, the name entry panel and the start screen button that opens the
 * settings, all driven by one SettingsPanel component. Controls pass clicks and changes to its
 * methods, while the value labels, buttons and panels it works on are stored in its fields during
 * the build. The popup is laid out from the top by a running row number, so adding a row moves
 * those after it. Both panels are built active and hidden at the end. A separate function
 * recolours a pair of zone images when the colour-blind preference is on.
 */
#include "scenes/settings_ui.h"

#include <string>

#include "engine/core/debug_panel.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "presentation/debug/debug_panel_starter.h"
#include "presentation/localization/localization_manager.h"
#include "presentation/preferences/player_preferences.h"
#include "presentation/settings/settings_panel.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"
#include "services/store_offer_buttons.h"

using namespace engine;
using Torvane::SettingsPanel;

namespace {

using scene_ui::Fill;
using scene_ui::Place;

constexpr SpriteRecipe kRecipes[] = {
    {"Settings/Button", "flat:rounded:#34495E"}, {"Settings/Panel", "flat:rounded:#1F2A36"},
    {"Settings/Value", "flat:rounded:#2E86C1"},  {"Settings/Action", "flat:rounded:#27AE60"},
    {"Settings/Close", "flat:rounded:#C0392B"},  {"Settings/Field", "flat:rounded:#F4F6F7"},
    {"Settings/Track", "flat:rounded:#566573"},  {"Settings/Fill", "flat:rounded:#F5B041"},
};

// Distance from one row to the next. The row rectangle itself is 12 units lower, which leaves the
// gap between neighbours.
constexpr float kRowHeight = 104.0f;
constexpr float kFirstRowY = -210.0f;  // from the panel's top
// At the 1080 x 1920 reference this leaves 50 units on each side. BuildPopup raises the panel by
// 30, so its bottom edge lies at 960 + 30 - 850 = 140, above the 130 units kept for the banner.
constexpr Vector2 kPanelSize{980, 1700};

// A row: its name on the left at row `index`; returns the row for its control.
GameObject* Row(GameObject* panel, const char* name, int line, int index) {
    // Rows hang from the panel's top edge, so y falls as the index grows: row 0 is at -210, row 4
    // at -210 - 104 * 4 = -626.
    RectTransform* row =
        Place(name, panel, {0.5f, 1}, {0, kFirstRowY - kRowHeight * index}, {900, kRowHeight - 12});
    // The name is 520 wide around x = 270 and ends at 530. Controls 340 wide, placed 170 in from
    // the right edge of the 900 wide row, begin at 560, so the two stay apart. The text is left
    // empty because Localize supplies it from the line number.
    Localize(scene_ui::Label(Place("Name", row->gameObject(), {0, 0.5f}, {270, 0}, {520, 80}), "",
                             40, false, TextAnchor::MiddleLeft),
             line);
    return row->gameObject();
}

// The row's button on the right, with a value label; returns the label.
Button* ValueButton(GameObject* row, const char* sprite, const std::string& caption = "") {
    // An empty caption creates no Text child, which suits buttons that show their state by sprite
    // alone. A caller that needs the label must pass some text, even a single space.
    return scene_ui::SpriteButton("Value", row, {1, 0.5f}, {-170, 0}, {340, 84}, sprite, caption,
                                  36, true);
}

Text* Caption(Button* button) {
    // Finds the label SpriteButton created under the button; it relies on the button having been
    // made with a non-empty caption.
    return button->GetComponentInChildren<Text>(true);
}

Slider* VolumeSlider(GameObject* row, float value) {
    RectTransform* rt = Place("Slider", row, {1, 0.5f}, {-170, 0}, {340, 40});
    rt->gameObject()->AddComponent<Image>()->sprite = "Settings/Track";
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    RectTransform* area = Fill("Fill Area", rt->gameObject());
    RectTransform* fill = RectTransform::Create("Fill", area->gameObject());
    fill->SetAnchors({0, 0}, {1, 1});  // the slider moves the x anchors; the height is the track's
    // With no extra size the bar is exactly as wide as the span between its anchors, so it follows
    // the slider's value without an offset.
    fill->SetSizeDelta({0, 0});
    fill->gameObject()->AddComponent<Image>()->sprite = "Settings/Fill";
    slider->SetFillRect(fill);
    // Shows the stored volume without raising onValueChanged, so opening the scene does not count
    // as a change by the player. The callers add their listeners after this returns.
    slider->SetValueWithoutNotify(value);
    return slider;
}

void BuildNamePanel(GameObject* root, SettingsPanel* settings) {
    RectTransform* dim = Fill("NamePanel", root);
    dim->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    // The dimming object is the panel's root, so switching p_name on or off takes the card and the
    // dimming with it.
    settings->p_name = dim->gameObject();
    RectTransform* card = Place("Card", dim->gameObject(), {0.5f, 0.5f}, {0, 200}, {900, 560});
    card->gameObject()->AddComponent<Image>()->sprite = "Settings/Panel";
    Localize(scene_ui::Label(Place("Title", card->gameObject(), {0.5f, 1}, {0, -80}, {840, 90}), "",
                             52, true),
             74);
    RectTransform* field =
        Place("NameField", card->gameObject(), {0.5f, 0.5f}, {0, 20}, {800, 120});
    field->gameObject()->AddComponent<Image>()->sprite = "Settings/Field";
    auto* input = field->gameObject()->AddComponent<InputField>();
    // Names are limited to 16 characters while typing, before the submit handler sees them.
    input->characterLimit = 16;
    Text* typed = scene_ui::Label(Fill("Text", field->gameObject()), "", 52);
    // Dark text, because the field behind it is nearly white.
    typed->color = Color(0.1f, 0.1f, 0.1f, 1);
    input->textComponent = typed;
    // Runs on each change of the text and ignores the new string it is given; the panel can reach
    // the field through usernameText, set just below.
    input->onValueChanged.AddListener(
        "SettingsPanel.SubmitButtonActivator",
        [settings](const std::string&) { settings->SubmitButtonActivator(); });
    settings->usernameText = input;

    Button* submit =
        Localize(scene_ui::SpriteButton("Submit", card->gameObject(), {0.5f, 0}, {-200, 110},
                                        {340, 120}, "Settings/Action", "OK", 48, true),
                 75);
    // Starts disabled, as the field is empty. The activator called on text changes is the place
    // where the panel can enable it through b_submit.
    submit->interactable = false;
    submit->onClick.AddListener("SettingsPanel.NamePanelSubmitButtonHandle",
                                [settings] { settings->NamePanelSubmitButtonHandle(); });
    settings->b_submit = submit;
    Button* close =
        Localize(scene_ui::SpriteButton("Close", card->gameObject(), {0.5f, 0}, {200, 110},
                                        {340, 120}, "Settings/Close", "CLOSE", 48, true),
                 76);
    close->onClick.AddListener("SettingsPanel.NamePanelCloserButtonHandle",
                               [settings] { settings->NamePanelCloserButtonHandle(); });
}

// A row whose value button calls `handler` on the panel.
template <class Fn>
Text* ChoiceRow(GameObject* panel, const char* name, int line, int index, const char* handler,
                SettingsPanel* settings, Fn fn) {
    // The single space matters: it makes SpriteButton create the label that Caption returns, and
    // with an empty string there would be none to hand back.
    Button* b = ValueButton(Row(panel, name, line, index), "Settings/Value", " ");
    // The member pointer is captured by value, so one template serves handlers of different rows.
    // The handler string is just the listener's name; the call itself goes through fn, so keep the
    // two in step.
    b->onClick.AddListener(handler, [settings, fn] { (settings->*fn)(); });
    return Caption(b);
}

void BuildPopup(GameObject* root, SettingsPanel* settings) {
    RectTransform* dim = Fill("Popup", root);
    dim->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.7f);
    settings->p_settings = dim->gameObject();
    RectTransform* panelRt = Place("Panel", dim->gameObject(), {0.5f, 0.5f}, {0, 30}, kPanelSize);
    panelRt->gameObject()->AddComponent<Image>()->sprite = "Settings/Panel";
    GameObject* panel = panelRt->gameObject();
    Localize(scene_ui::Label(Place("Title", panel, {0.5f, 1}, {0, -90}, {900, 110}), "", 64, true),
             69);

    // Each row takes the current number and moves it on, so the order of the statements below is
    // the order on screen. Inserting a row needs no renumbering, but it uses up height in the
    // fixed-size panel.
    int row = 0;
    // Sound and vibration get the "Other/On" sprite as a starting look and no caption. The buttons
    // are stored in the panel, which can then swap the sprite to match the setting.
    settings->b_sound = ValueButton(Row(panel, "Sound", 70, row++), "Other/On");
    settings->b_sound->onClick.AddListener("SettingsPanel.SoundButtonHandleEvent",
                                           [settings] { settings->SoundButtonHandleEvent(); });
    settings->b_vib = ValueButton(Row(panel, "Vibration", 71, row++), "Other/On");
    settings->b_vib->onClick.AddListener("SettingsPanel.VibrationButtonHandleEvent",
                                         [settings] { settings->VibrationButtonHandleEvent(); });
    // The slider is created with the saved preference first and gets its listener after that, so
    // only later changes reach the panel.
    Slider* music =
        VolumeSlider(Row(panel, "MusicVolume", 94, row++), PlayerPreferences::MusicVolume());
    music->onValueChanged.AddListener("SettingsPanel.MusicVolumeChanged",
                                      [settings](float v) { settings->MusicVolumeChanged(v); });
    Slider* sound =
        VolumeSlider(Row(panel, "SoundVolume", 93, row++), PlayerPreferences::SoundVolume());
    sound->onValueChanged.AddListener("SettingsPanel.SoundVolumeChanged",
                                      [settings](float v) { settings->SoundVolumeChanged(v); });
    // From here on the rows store the label rather than the button, because the text is what
    // changes with the choice. Until it is filled in, the label holds a single space.
    settings->languageValue =
        ChoiceRow(panel, "Language", 79, row++, "SettingsPanel.LanguageButtonHandleEvent", settings,
                  &SettingsPanel::LanguageButtonHandleEvent);
    settings->windowValue =
        ChoiceRow(panel, "Window", 80, row++, "SettingsPanel.WindowModeButtonHandleEvent", settings,
                  &SettingsPanel::WindowModeButtonHandleEvent);
    settings->sizeValue =
        ChoiceRow(panel, "WindowSize", 92, row++, "SettingsPanel.WindowSizeButtonHandleEvent",
                  settings, &SettingsPanel::WindowSizeButtonHandleEvent);
    settings->fpsValue =
        ChoiceRow(panel, "FpsLimit", 83, row++, "SettingsPanel.FpsCapButtonHandleEvent", settings,
                  &SettingsPanel::FpsCapButtonHandleEvent);
    settings->pauseValue = ChoiceRow(panel, "PauseOnFocusLoss", 84, row++,
                                     "SettingsPanel.PauseOnFocusButtonHandleEvent", settings,
                                     &SettingsPanel::PauseOnFocusButtonHandleEvent);
    settings->colourBlindValue =
        ChoiceRow(panel, "ColourBlindZone", 85, row++, "SettingsPanel.ColourBlindButtonHandleEvent",
                  settings, &SettingsPanel::ColourBlindButtonHandleEvent);

    // The actions, one per line, full width.
    auto action = [&](const char* name, const char* sprite, int line) {
        Button* b = Localize(scene_ui::SpriteButton(name, panel, {0.5f, 1},
                                                    {0, kFirstRowY - kRowHeight * row++ - 10},
                                                    {760, 92}, sprite, " ", 42, true),
                             line);
        return b;
    };
    action("ChangeName", "Settings/Action", 73)
        ->onClick.AddListener("SettingsPanel.EnterNamePanelOpenerHandle",
                              [settings] { settings->EnterNamePanelOpenerHandle(); });
    Button* restore = action("RestorePurchases", "Settings/Value", 72);
    // The instance is looked up at the click, not now, so the store buttons may be created after
    // this popup. With no instance the click does nothing.
    restore->onClick.AddListener("StoreOfferButtons.RestoreButtonHandleEvent", [] {
        if (StoreOfferButtons::instance) StoreOfferButtons::instance->RestoreButtonHandleEvent();
    });
    settings->b_restorePurchases = restore->gameObject();

    // The developer entries: how to jump to a level, and the debug panel.
    GameObject* jump = Row(panel, "DevLevelJump", 90, row++);
    scene_ui::Label(Place("Hint", jump, {1, 0.5f}, {-170, 0}, {340, 84}), "NAME = LEVEL", 30);
    // Developer rows are collected in a list so they can be shown or hidden as a group; a new one
    // must be added to it as well, or it stays visible to players.
    settings->developerEntries.push_back(jump);
    Button* debug = action("DevDebugPanel", "Settings/Button", 91);
    // The permission is checked again at the click, so a visible button is not enough to start the
    // debug panel.
    debug->onClick.AddListener("DebugPanelService.Start", [] {
        if (DebugPanelStarter::Allowed()) engine::DebugPanelService::Start();
    });
    settings->developerEntries.push_back(debug->gameObject());

    Button* close = Localize(scene_ui::SpriteButton("Close", panel, {0.5f, 0}, {0, 90}, {420, 110},
                                                    "Settings/Close", " ", 48, true),
                             76);
    close->onClick.AddListener("SettingsPanel.ExitButtonHandleEvent",
                               [settings] { settings->ExitButtonHandleEvent(); });
}

}  // namespace

void BuildSettingsUi(GameObject* canvas) {
    RegisterSpriteRecipes(kRecipes);
    // Created before the start screen is looked up, so the starter exists even when the settings
    // themselves cannot be built.
    engine::GameObject::Create("DebugPanelStarter")->AddComponent<DebugPanelStarter>();
    // The start screen must already be on the canvas when this runs. Otherwise the error is logged
    // and neither the button nor the panels are created.
    Transform* start = canvas->transform()->Find("PlayArea");
    if (!start) {
        Log::Error("SCENE", "settings: no start screen (Canvas/PlayArea) for its button");
        return;
    }
    // The root covers the canvas and is not a child of the start screen, whereas the button that
    // opens the settings is; hiding the start screen therefore hides the button but not the popup.
    RectTransform* root = Fill("Settings", canvas);
    auto* settings = root->gameObject()->AddComponent<SettingsPanel>();
    Button* open =
        Localize(scene_ui::SpriteButton("SettingsButton", start->gameObject(), {1, 1}, {-150, -90},
                                        {260, 90}, "Settings/Button", " ", 34, true),
                 69);
    open->onClick.AddListener("SettingsPanel.SettingsButtonHandleEvent",
                              [settings] { settings->SettingsButtonHandleEvent(); });
    BuildPopup(root->gameObject(), settings);
    // Built after the popup, so it follows it among the root's children; it is opened from the
    // popup's ChangeName action.
    BuildNamePanel(root->gameObject(), settings);
    // Closed until asked for; the developer entries show with the popup in a development build.
    settings->p_settings->SetActive(false);
    settings->p_name->SetActive(false);
    // The entries have their own switch besides the popup's, so activating the popup alone does
    // not reveal them.
    for (GameObject* entry : settings->developerEntries) entry->SetActive(false);
}

void MarkZoneForColourBlindness(Image* dark, Image* light) {
    // The preference is read on each call. When it is off, the images keep the colours and sprite
    // they already had.
    if (!PlayerPreferences::ColourBlindZone()) return;
    if (dark) dark->color = Color{0.12f, 0.35f, 0.85f, 1.0f};
    // Either image may be null and is then skipped. The light one also changes to a dotted ring,
    // so the two zones differ by pattern and not by colour alone.
    if (light) {
        light->color = Color{1.0f, 0.69f, 0.0f, 1.0f};
        light->sprite = "UI/RingDotted";
    }
}
