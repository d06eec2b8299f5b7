/*
 * Registers itself as the scene's instance and switches its second child on or off.
 */
#include "controls/wheels/freezgame.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

freezgame* freezgame::instance = nullptr;

void freezgame::Awake() {
    instance = this;
}

void freezgame::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::GameObject* freezgame::overlay() const {
    const engine::Transform* t = transform();
    // Index 1 needs two children; with fewer, Show does nothing.
    return t->childCount() > 1 ? t->GetChild(1)->gameObject() : nullptr;
}

void freezgame::Show(bool shown) {
    if (engine::GameObject* o = overlay()) o->SetActive(shown);
}
