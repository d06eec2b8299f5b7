/*
 * Lowers a part by name through the method table, measured from the height Start() recorded;
 * `recorded_` stays false without a Player above it.
 */
#include "controls/hazards/shake.h"

#include "engine/core/game_object.h"
#include "race/player.h"

void shake::Start() {
    if (!GetComponentInParent<Player>()) return;
    originPosition = transform()->localPosition();
    recorded_ = true;
}

void shake::Shake() {
    if (!recorded_) return;
    engine::Vector3 p = transform()->localPosition();
    // Counted from the recorded height, not the current one, so a repeated call does not sink it
    // further: 0.4 gives -0.6 each time.
    p.y = originPosition.y - 1.0f;
    transform()->SetLocalPosition(p);
}

const engine::MethodTable* shake::Methods() const {
    static const engine::MethodTable t = engine::MethodTable::Of<shake>({{"Shake", &shake::Shake}});
    return &t;
}
