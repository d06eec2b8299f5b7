#pragma once
// The rectangle of a UI element, placed relative to its parent's rectangle.
//
// Coordinates. Canvas space has its origin at the bottom-left corner of the
// root canvas, x to the right, y up, in canvas units (screen pixels divided by
// the canvas scale factor). Screen space is in pixels with its origin at the
// top-left corner and y down, as pointer events arrive.
//
// Placement. The anchors are fractions of the parent's rectangle. The pivot is
// a fraction of this rectangle; it is the point anchoredPosition places,
// measured from the anchor reference point (the point of the anchor rectangle
// at the pivot's fractions), and the point rotation and scale turn around.
//   size          = parentSize * (anchorMax - anchorMin) + sizeDelta
//   localPosition = parent rect min + parentSize * lerp(anchorMin, anchorMax, pivot) +
//   anchoredPosition
// Rotation and scale come from the object's Transform (localRotation,
// localScale); rotations about x and y are flattened by the orthographic view.
//
// The values set here are the truth; the Transform's localPosition mirrors the
// computed pivot position (kept current by the setters and by the UI pass each
// frame) so code that reads transform()->position() gets canvas space. Write
// positions through this class, not through the Transform. Reparenting keeps
// the anchors, anchored position and size.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/ui/affine2.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_parts.h"

namespace engine {

class Canvas;

// Where an element is: its map to canvas space and its rectangle.
struct RectFrame {
    Affine2 toCanvas;  // local space (origin at the pivot) to canvas space
    Vector2 size;      // canvas units before this element's own scale
    Vector2 pivot;
    Vector2 localPosition;  // pivot in the parent's local space
    Rect rect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
};

class RectTransform : public Component {
  public:
    // A new active UI object with a RectTransform, child of `parent` when given.
    static RectTransform* Create(std::string name, GameObject* parent = nullptr);

    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Anchors, position and size at once: one layout pass instead of three.
    void SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                      Vector2 sizeDelta);
    // Lower-left and upper-right corners relative to their anchors.
    Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 offsetMax() const {
        return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Size along `axis` becomes `size` with the anchors as they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge (both anchors of that axis on it), `inset`
    // from it, `size` long: how layout groups place their children.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // ---- derived, for the current screen size (UiSystem) ----
    // This rectangle in local space: relative to the pivot, before scale and rotation.
    Rect rect() const { return frame().rect(); }
    Vector2 size() const { return frame().size; }
    RectFrame frame() const;
    // Corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetWorldCorners() const;
    // The pivot in canvas space.
    Vector2 position() const { return frame().toCanvas.t; }
    // Moves the pivot to a canvas-space point by changing anchoredPosition.
    void SetPosition(Vector2 canvasPoint);
    // The centre of the rectangle in canvas space, where automation taps.
    Vector2 canvasCenter() const;
    // Bounds of the element in screen pixels (origin top-left, y down) for a
    // screen of `screenPx` pixels, as the canvas scaler would lay it out there.
    Rect ScreenRect(Vector2 screenPx) const;
    Rect ScreenRect() const;
    // The local point (relative to the pivot) under a screen pixel; false when
    // the element is scaled to nothing.
    bool ScreenPointToLocal(Vector2 screenPx, Vector2& local) const;

    // The root canvas above (or on) this object, or null.
    Canvas* canvas() const;

    // ---- for the UI pass ----
    // The frame of this element inside a parent frame. Without `toCanvas` the
    // frame's map to canvas space is left as it is (the layout pass reads only
    // sizes and positions, and the map costs a rotation per element).
    RectFrame ChildFrame(const RectFrame& parent, bool toCanvas = true) const;
    // The frame for a given canvas size.
    RectFrame FrameFor(Vector2 canvasSize) const;
    // The frame of an object without a RectTransform: a point at its Transform's position.
    static RectFrame PointFrame(const Transform& t, const RectFrame& parent, bool toCanvas = true);
    // Writes the mirrored Transform position of this element and its descendants.
    void SyncTransforms();
    // Writes this element's mirrored Transform position from its frame.
    void StoreMirror(const RectFrame& frame);

    // The UI components of this object. Cached: the cache is refreshed when a
    // component is added or removed (the list's length or its last, never
    // reused, instance id changes) or a cached one is being destroyed.
    const UiParts& parts() const;

  private:
    void Changed(bool sizeChanged);

    mutable UiParts parts_;
    mutable size_t partsCount_ = 0;
    mutable uint64_t partsLastId_ = 0;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
