/*
 * Gives the gear controls one way to read tuning, vibrate and animate. Both tween helpers register
 * the animated element as the tween's target, which is what lets callers stop a running animation
 * with Tweens::Kill on that element.
 */
#include "controls/gear/controls_context.h"

#include "core/remote_config_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "race/race_screens.h"

namespace controls {

const RemoteConfigManager& Remote() {
    // Checked on each call, so a table that appears later takes over from the defaults.
    if (RemoteConfigManager::instance) return *RemoteConfigManager::instance;
    // Never destroyed: it outlives every world that might read it.
    static const RemoteConfigManager* defaults = new RemoteConfigManager();
    return *defaults;
}

void Pulse(int milliseconds) {
    RaceScreens::Haptic().Vibrate(milliseconds);
}

engine::Tween* AnchorMove(engine::RectTransform* rect, engine::Vector2 to, float seconds) {
    return engine::Tweens::To([rect] { return rect->anchoredPosition(); },
                              [rect](engine::Vector2 p) { rect->SetAnchoredPosition(p); }, to,
                              seconds)
        ->SetTarget(rect);
}

engine::Tween* Fade(engine::Graphic* graphic, float alpha, float seconds) {
    // No tween exists in this case, so a caller that chains OnComplete must pass a positive
    // duration.
    if (seconds <= 0.0f) {
        graphic->color.a = alpha;
        return nullptr;
    }
    return engine::Tweens::To([graphic] { return graphic->color.a; },
                              [graphic](float a) { graphic->color.a = a; }, alpha, seconds)
        ->SetTarget(graphic);
}

}  // namespace controls
