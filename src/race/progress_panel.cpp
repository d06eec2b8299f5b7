/*
 * Publishes the live panel through a static pointer and switches its children, leaving the panel's
 * own object active.
 */
#include "race/progress_panel.h"

#include "engine/core/game_object.h"

ProgressPanel* ProgressPanel::instance = nullptr;

void ProgressPanel::Awake() {
    instance = this;
}

void ProgressPanel::OnDestroy() {
    // A newer panel may already hold the pointer; it must survive the old one's destruction.
    if (instance == this) instance = nullptr;
}

void ProgressPanel::Activater(bool status) {
    for (engine::Transform* child : transform()->children()) child->gameObject()->SetActive(status);
}
