/*
 * Ties labels to numbered lines of the current language. The Localize overloads narrow a button to
 * its object and an object to its first label, so the actual work is done in the Text overload.
 * LocalizedLabel and LocalizedButton build the widget through scene_ui and then pass it through
 * the same route.
 */
#include "scenes/localized_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "presentation/localization/localization_manager.h"
#include "presentation/localization/localized_text.h"
#include "scenes/scene_ui.h"

void BuildLocalization() {
    auto* manager =
        engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    manager->languageTexts = LocalizationManager::ShippedTexts();
}

engine::Text* Localize(engine::Text* label, int line) {
    if (!label) return label;
    auto* localized = label->gameObject()->AddComponent<LocalizedText>();
    localized->textInteger = line;
    // The line is written at once as well as recorded by number, and placedText keeps exactly the
    // string put on the label.
    label->text = LocalizationManager::Line(line);
    localized->placedText = label->text;
    return label;
}

engine::Button* Localize(engine::Button* button, int line) {
    if (button) Localize(button->gameObject(), line);
    return button;
}

engine::GameObject* Localize(engine::GameObject* holder, int line) {
    if (!holder) return holder;
    auto* label = holder->GetComponentInChildren<engine::Text>(true);
    // A holder without a label is logged, then the null goes on to the Text overload, which
    // returns it untouched, so the caller still gets its holder back.
    if (!label)
        engine::Log::Error("LOCALIZATION", "'{}' has no label for line {}", holder->path(), line);
    Localize(label, line);
    return holder;
}

engine::Text* LocalizedLabel(engine::RectTransform* rt, int line, int fontSize, bool bold) {
    return Localize(scene_ui::FitToRect(scene_ui::Label(rt, "", fontSize, bold), fontSize), line);
}

engine::Button* LocalizedButton(const std::string& name, engine::GameObject* parent,
                                engine::Vector2 anchor, engine::Vector2 position,
                                engine::Vector2 size, const std::string& sprite, int line,
                                int fontSize, bool bold) {
    return Localize(scene_ui::SpriteButton(name, parent, anchor, position, size, sprite,
                                           LocalizationManager::Line(line), fontSize, bold),
                    line);
}
