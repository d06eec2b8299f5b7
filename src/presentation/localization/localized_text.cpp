/*
 * Writes one numbered line of the current language onto the label beside it, once at start, unless
 * the label no longer holds the text the scene placed there.
 */
#include "presentation/localization/localized_text.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "presentation/localization/localization_manager.h"

void LocalizedText::Start() {
    auto* label = GetComponent<engine::Text>();
    if (!label) {
        engine::Log::Error("LOCALIZATION", "'{}' has a LocalizedText but no text label",
                           gameObject()->path());
        return;
    }
    if (!placedText.empty() && label->text != placedText) return;  // its screen wrote it since
    label->text = LocalizationManager::Line(textInteger);
}
