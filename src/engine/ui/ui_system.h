#pragma once
// The world's UI state that is not in any one element: the screen size, the
// known canvases and their order, and the pass that runs once a frame after
// LateUpdate (order kOrder, after tweens): layout groups, then the mirrored
// Transform positions. Created on first use; one per World.
#include <array>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class Graphic;

// One graphic for the front end to draw, in draw order.
struct UiDrawItem {
    const Graphic* graphic = nullptr;  // Image or Text: cast to read what to draw
    const Canvas* canvas = nullptr;
    // Corners of the rectangle in screen pixels (origin top-left, y down):
    // bottom-left, top-left, top-right, bottom-right of the element's own rectangle.
    std::array<Vector2, 4> screenCorners;
    Rect localRect;              // the rectangle in the element's local space
    Color color;                 // graphic colour × control tint × canvas-group alpha
    float pixelsPerUnit = 1.0f;  // the canvas scale factor, for font sizes
};

class UiSystem final : public System {
  public:
    static constexpr int kOrder = 1000;
    static constexpr Vector2 kDefaultScreenSize{1080.0f, 1920.0f};

    // The current world's UiSystem, created on first use.
    static UiSystem& Get();
    // The current world's UiSystem, or null when there is none yet.
    static UiSystem* Find();

    // Pixels of the window or the offscreen target; both above 0.
    Vector2 screenSize() const { return screen_; }
    void SetScreenSize(Vector2 px);

    // Root canvases that are active and enabled, bottom first (ascending
    // sortingOrder; equal orders in creation order).
    std::vector<Canvas*> CanvasesInOrder() const;
    // Every root canvas, active or not, in creation order.
    std::vector<Canvas*> RootCanvases() const;

    // Lays every active layout group out and writes the mirrored Transform
    // positions now. Runs on its own once a frame.
    void UpdateLayout();

    // The visible graphics of all canvases, bottom first.
    std::vector<UiDrawItem> BuildDrawList() const;

    void OnLateUpdate() override { UpdateLayout(); }

    // Used by Canvas.
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

  private:
    Vector2 screen_ = kDefaultScreenSize;
    std::vector<Canvas*> canvases_;  // creation order
};

}  // namespace engine
