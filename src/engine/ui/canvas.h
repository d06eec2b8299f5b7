#pragma once
// The root of a tree of UI elements, drawn over the 3-D view (screen-space
// overlay is the only mode). A root canvas covers the whole screen: its
// rectangle is the screen size divided by the scale factor of the
// CanvasScaler on the same object (1 without one), with canvas space's origin
// at its bottom-left corner. The Transform and RectTransform values of a root
// canvas are ignored.
//
// A Canvas below another one is an ordinary element of the outer canvas,
// except that disabling it hides its subtree; its sortingOrder is not used.
#include <string>

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace engine {

class Canvas : public Behaviour {
  public:
    // A new root object with a RectTransform and a Canvas.
    static Canvas* Create(std::string name, int sortingOrder = 0);

    Canvas();
    ~Canvas() override;

    int sortingOrder = 0;  // root canvases draw in ascending order; the higher one is hit first

    // No Canvas above this one.
    bool isRootCanvas() const;
    // The topmost Canvas on `object` or above it, or null.
    static Canvas* RootOf(const GameObject* object);

    // Pixels per canvas unit for a screen of `screenPx` pixels.
    float ScaleFactorFor(Vector2 screenPx) const;
    float scaleFactor() const { return ScaleFactorFor(screenSize()); }
    // The canvas rectangle in canvas units.
    Vector2 SizeFor(Vector2 screenPx) const { return screenPx / ScaleFactorFor(screenPx); }
    Vector2 size() const { return SizeFor(screenSize()); }

    // Canvas space (origin bottom-left, y up, units) to screen pixels (origin
    // top-left, y down) and back.
    Vector2 CanvasToScreen(Vector2 canvasPoint, Vector2 screenPx) const;
    Vector2 ScreenToCanvas(Vector2 screenPoint, Vector2 screenPx) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const {
        return CanvasToScreen(canvasPoint, screenSize());
    }
    Vector2 ScreenToCanvas(Vector2 screenPoint) const {
        return ScreenToCanvas(screenPoint, screenSize());
    }

    // The screen size of the current world's UiSystem, in pixels.
    static Vector2 screenSize();
};

}  // namespace engine
