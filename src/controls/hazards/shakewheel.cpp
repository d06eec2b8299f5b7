/*
 * Raises a part by name through the method table. Start() has to run first, since the lift is
 * measured from the height it records.
 */
#include "controls/hazards/shakewheel.h"

#include "engine/core/transform.h"

void shakewheel::Start() {
    originPosition = transform()->localPosition();
}

void shakewheel::Shakewhee() {
    engine::Vector3 p = transform()->localPosition();
    // Set from the recorded height, so repeated events do not add up: 0.3 becomes 0.4 each time
    // with the default `amount`.
    p.y = originPosition.y + amount;
    transform()->SetLocalPosition(p);
}

const engine::MethodTable* shakewheel::Methods() const {
    static const engine::MethodTable t =
        engine::MethodTable::Of<shakewheel>({{"Shakewhee", &shakewheel::Shakewhee}});
    return &t;
}
