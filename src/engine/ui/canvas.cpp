/*
 * Creates canvases, keeps them registered with the UiSystem for their lifetime, finds the
 * outermost canvas above an object, and converts between canvas units and screen pixels.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

Canvas* Canvas::Create(std::string name, int sortingOrder) {
    GameObject* go = GameObject::Create(std::move(name));
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

// Registered from construction, so a canvas built inactive is still known to
// lookups that must explain why an element under it cannot be reached.
Canvas::Canvas() {
    UiSystem::Get().Register(this);
}

Canvas::~Canvas() {
    // Uses Find, not Get, so destroying a canvas after the system is gone does not ask for a new
    // one.
    if (UiSystem* s = UiSystem::Find()) s->Unregister(this);
}

Canvas* Canvas::RootOf(const GameObject* object) {
    Canvas* found = nullptr;
    // Keeps climbing after a match, so the outermost canvas wins; the object itself counts, and a
    // null object yields null.
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (Canvas* c = UiParts::Of(t->gameObject()).canvas) found = c;
    return found;
}

bool Canvas::isRootCanvas() const {
    return RootOf(gameObject()) == this;
}

float Canvas::ScaleFactorFor(Vector2 screenPx) const {
    const CanvasScaler* scaler = gameObject() ? UiParts::Of(gameObject()).scaler : nullptr;
    // Without an enabled scaler, one canvas unit is one pixel.
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ScaleFactorFor(screenPx);
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint, Vector2 screenPx) const {
    float s = ScaleFactorFor(screenPx);
    // Canvas y grows upwards and screen y downwards, hence the flip. At scale 2 on a 1080 pixel
    // high screen, (100, 50) maps to (200, 980); ScreenToCanvas reverses this.
    return {canvasPoint.x * s, screenPx.y - canvasPoint.y * s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint, Vector2 screenPx) const {
    float s = ScaleFactorFor(screenPx);
    return {screenPoint.x / s, (screenPx.y - screenPoint.y) / s};
}

Vector2 Canvas::screenSize() {
    const UiSystem* s = UiSystem::Find();
    return s ? s->screenSize() : UiSystem::kDefaultScreenSize;
}

}  // namespace engine
