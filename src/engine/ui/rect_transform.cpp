/*
 * Computes where UI elements lie from their anchors, pivot, anchored position and size delta, and
 * mirrors the result into each Transform's local position. Setters store inputs and call Changed,
 * which updates this element's mirror, and those of the elements below it when size, anchors or
 * pivot changed. Queries rebuild a full RectFrame from the topmost canvas down, including the map
 * to canvas space. Setters use the lighter Placement instead; both paths share PlacedIn, so the
 * mirrors and the frames agree on positions.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

// Local space of an element to its parent's local space.
Affine2 LocalMap(Vector2 position, const Transform* t) {
    Quaternion q = t->localRotation();
    Vector3 s = t->localScale();
    // With no rotation the axes are just the scales, which saves two quaternion products.
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return {{s.x, 0.0f}, {0.0f, s.y}, position};
    // The columns are the images of the scaled x and y axes with z dropped, so a tilt out of the
    // plane shows as foreshortening. A quarter turn about z with scale (2, 1) gives (0, 2) and
    // (-1, 0).
    Vector3 ex = q * Vector3(s.x, 0.0f, 0.0f);
    Vector3 ey = q * Vector3(0.0f, s.y, 0.0f);
    return {{ex.x, ex.y}, {ey.x, ey.y}, position};
}

RectFrame CanvasFrame(Vector2 canvasSize) {
    RectFrame f;
    f.size = canvasSize;
    // A zero pivot puts the origin of canvas space at the canvas's lower left corner.
    f.pivot = {0.0f, 0.0f};
    return f;
}

RectFrame FrameOf(const GameObject* go, const RectFrame& parent) {
    if (const auto* rt = UiParts::RectOf(go)) return rt->ChildFrame(parent);
    return RectTransform::PointFrame(*go->transform(), parent);
}

// The frame of any object: canvas space begins at the topmost Canvas above it.
RectFrame FrameOfObject(const GameObject* go, Vector2 canvasSize) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = go->transform(); t; t = t->parent()) chain.push_back(t->gameObject());
    // The chain runs from the object up to the root, so the scan starts at the root end and its
    // first canvas is the topmost.
    int start = static_cast<int>(chain.size()) - 1;
    RectFrame f;
    bool underCanvas = false;
    for (int i = start; i >= 0; --i) {
        if (UiParts::Of(chain[i]).canvas) {
            start = i;
            underCanvas = true;
            break;
        }
    }
    // Objects above the topmost canvas are ignored. With no canvas at all, the root is placed
    // against a default frame.
    f = underCanvas ? CanvasFrame(canvasSize) : FrameOf(chain[start], RectFrame{});
    for (int i = start - 1; i >= 0; --i) f = FrameOf(chain[i], f);
    return f;
}

// The pivot of `rt` in the local space of a parent of that size and pivot.
Vector2 PlacedIn(const RectTransform& rt, Vector2 ps, Vector2 parentPivot) {
    Vector2 anchorMin = rt.anchorMin(), anchorMax = rt.anchorMax();
    // With spread anchors the reference point lies between them at the pivot's fraction. In a 200
    // by 100 parent with a centred pivot, both anchors at (1, 1) and an anchored position of (-10,
    // -10) give (-100 + 200 - 10, -50 + 100 - 10) = (90, 40).
    Vector2 anchorPoint = anchorMin + Vector2::Scale(anchorMax - anchorMin, rt.pivot());
    return Vector2::Scale(-parentPivot, ps) + Vector2::Scale(ps, anchorPoint) +
           rt.anchoredPosition();
}

// What the mirrored Transforms need of a frame: the local position, and the
// size and pivot children are placed against. Rotation and scale never move a
// pivot within its parent, so keeping the mirrors current after a setter skips
// the maps to canvas space that a whole frame carries.
struct Placement {
    Vector2 size;
    Vector2 pivot;
    Vector2 localPosition;
};

Placement PlacementIn(const GameObject* go, const Placement& parent) {
    Placement p;
    if (const RectTransform* rt = UiParts::RectOf(go)) {
        // Must match the size in ChildFrame, or mirrored children would drift from their frames. A
        // 200 wide parent with anchors 0 to 1 and a size delta of -20 gives 180.
        p.size = Vector2::Scale(parent.size, rt->anchorMax() - rt->anchorMin()) + rt->sizeDelta();
        p.pivot = rt->pivot();
        p.localPosition = PlacedIn(*rt, parent.size, parent.pivot);
    } else {
        // Without a RectTransform the Transform's own position is an input, so it is read here and
        // never written back.
        Vector3 lp = go->transform()->localPosition();
        p.localPosition = {lp.x, lp.y};
    }
    return p;
}

// As FrameOfObject: canvas space begins at the topmost Canvas above `go`, or
// at the root where there is none. One walk up finds it (and so the canvas
// size) for a setter that runs every frame.
Placement PlacementOfObject(const GameObject* go) {
    // Chains of up to 32 objects stay on the stack; the 33rd copies them into the vector, which
    // then holds the whole chain.
    constexpr size_t kShallow = 32;
    const GameObject* shallow[kShallow];
    std::vector<const GameObject*> deep;
    size_t n = 0;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        if (n < kShallow) {
            shallow[n] = t->gameObject();
        } else {
            if (deep.empty()) deep.assign(shallow, shallow + kShallow);
            deep.push_back(t->gameObject());
        }
        ++n;
    }
    const GameObject* const* chain = deep.empty() ? shallow : deep.data();
    size_t top = n;  // the topmost object with a canvas, n when none
    const Canvas* canvas = nullptr;
    // No early exit: the chain runs upwards, so the last canvas found is the topmost.
    for (size_t i = 0; i < n; ++i)
        if (const Canvas* c = UiParts::Of(chain[i]).canvas) {
            top = i;
            canvas = c;
        }
    Placement p;
    // n is at least 1 because the chain includes `go` itself, so this cannot wrap.
    size_t i = n - 1;
    if (canvas) {
        p.size = canvas->size();
        if (top == 0) return p;
        i = top - 1;
    } else {
        p = PlacementIn(chain[i], p);
        if (i == 0) return p;
        --i;
    }
    // The index is unsigned, so zero is tested before the decrement rather than in a loop
    // condition.
    for (;; --i) {
        p = PlacementIn(chain[i], p);
        if (i == 0) return p;
    }
}

// StoreMirror reads only the local position of a frame.
RectFrame MirrorOf(const Placement& p) {
    RectFrame f;
    f.localPosition = p.localPosition;
    return f;
}

// Stores mirrors for the descendants only; the caller has already stored the one for `go`.
// Children without a RectTransform are not written, but their placement is still passed down to
// the ones below them.
void SyncTree(const GameObject* go, const Placement& placement) {
    for (Transform* child : go->transform()->children()) {
        const GameObject* c = child->gameObject();
        Placement cp = PlacementIn(c, placement);
        if (RectTransform* rt = UiParts::RectOf(c)) rt->StoreMirror(MirrorOf(cp));
        SyncTree(c, cp);
    }
}

Vector2 CanvasSizeOf(const GameObject* go) {
    Canvas* c = Canvas::RootOf(go);
    return c ? c->size() : Vector2{};
}

}  // namespace

RectTransform* RectTransform::Create(std::string name, GameObject* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    return go->AddComponent<RectTransform>();
}

// ---- inputs ------------------------------------------------------------------

void RectTransform::SetAnchorMin(Vector2 v) {
    // The equality checks in the setters matter for cost, since Changed(true) walks the whole
    // subtree.
    if (v == anchorMin_) return;
    anchorMin_ = v;
    Changed(true);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    Changed(true);
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    // Both anchors are stored before the one sync, so no mirror is computed from a half-updated
    // pair.
    anchorMax_ = max;
    Changed(true);
}
void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    // The pivot leaves the size alone, but children are placed relative to their parent's pivot,
    // so their mirrors change too.
    Changed(true);
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    // Children depend on this element's size and pivot, not its position, so their local positions
    // still hold.
    Changed(false);
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Changed(true);
}

void RectTransform::SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                                 Vector2 sizeDelta) {
    const bool sized =
        !(anchorMin == anchorMin_ && anchorMax == anchorMax_ && sizeDelta == sizeDelta_);
    if (!sized && anchoredPosition == anchoredPosition_) return;
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    Changed(sized);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower left corner and keeps the opposite one: with pivot 0.5 and d = 10 the size
    // drops by 10 and the pivot moves by 5, so the upper right edge stays put.
    Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Vector2::Scale(d, Vector2::one() - pivot_);
    Changed(true);
}
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    // The counterpart for the upper right corner: the size grows by d and the pivot moves by its
    // own fraction of d, which holds the lower left corner still.
    sizeDelta_ += d;
    anchoredPosition_ += Vector2::Scale(d, pivot_);
    Changed(true);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectFrame parent;
    if (Transform* p = transform()->parent())
        parent = FrameOfObject(p->gameObject(), CanvasSizeOf(gameObject()));
    Vector2 sd = sizeDelta_;
    if (axis == Axis::Horizontal)
        sd.x = size - parent.size.x * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - parent.size.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool farEdge = edge == Edge::Top || edge == Edge::Right;
    float anchor = farEdge ? 1.0f : 0.0f;
    Vector2 aMin = anchorMin_, aMax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition_;
    // References into the copies let one body serve both axes and leave the other axis untouched.
    float& mn = vertical ? aMin.y : aMin.x;
    float& mx = vertical ? aMax.y : aMax.x;
    float& s = vertical ? sd.y : sd.x;
    float& p = vertical ? ap.y : ap.x;
    float pv = vertical ? pivot_.y : pivot_.x;
    mn = mx = anchor;
    s = size;
    // Places the pivot so that the near side sits `inset` from the edge. With inset 10, size 50
    // and pivot 0.5, Left gives 35 and Right gives -35.
    p = farEdge ? -inset - size * (1.0f - pv) : inset + size * pv;
    bool changed =
        !(aMin == anchorMin_ && aMax == anchorMax_ && sd == sizeDelta_ && ap == anchoredPosition_);
    // Layout groups repeat the same values pass after pass; an unchanged one ends here without
    // touching any mirror.
    if (!changed) return;
    bool sizeChanged = !(aMin == anchorMin_ && aMax == anchorMax_ && sd == sizeDelta_);
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    sizeDelta_ = sd;
    anchoredPosition_ = ap;
    Changed(sizeChanged);
}

// ---- derived ---------------------------------------------------------------------

RectFrame RectTransform::ChildFrame(const RectFrame& parent, bool toCanvas) const {
    RectFrame f;
    Vector2 ps = parent.size;
    f.size = Vector2::Scale(ps, anchorMax_ - anchorMin_) + sizeDelta_;
    f.pivot = pivot_;
    f.localPosition = PlacedIn(*this, ps, parent.pivot);
    // The local map applies first, then the parent's. Callers that need only size and position can
    // skip this product, leaving the map at its default.
    if (toCanvas) f.toCanvas = parent.toCanvas * LocalMap(f.localPosition, transform());
    return f;
}

RectFrame RectTransform::FrameFor(Vector2 canvasSize) const {
    return FrameOfObject(gameObject(), canvasSize);
}

RectFrame RectTransform::frame() const {
    return FrameFor(CanvasSizeOf(gameObject()));
}

// Corners run lower left, upper left, upper right, lower right in the element's own space, each
// mapped separately so rotation is kept.
std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    RectFrame f = frame();
    Rect r = f.rect();
    return {f.toCanvas.Apply({r.xMin(), r.yMin()}), f.toCanvas.Apply({r.xMin(), r.yMax()}),
            f.toCanvas.Apply({r.xMax(), r.yMax()}), f.toCanvas.Apply({r.xMax(), r.yMin()})};
}

void RectTransform::SetPosition(Vector2 canvasPoint) {
    Transform* parent = transform()->parent();
    const Canvas* own = parts().canvas;
    if (own && own->isRootCanvas()) return;  // a root canvas is fixed by the screen
    RectFrame pf =
        parent ? FrameOfObject(parent->gameObject(), CanvasSizeOf(gameObject())) : RectFrame{};
    Vector2 inParent;
    // A map that cannot be inverted, as under a zero scale, leaves the element where it was.
    if (!pf.toCanvas.TryInverseApply(canvasPoint, inParent)) return;
    RectFrame f = ChildFrame(pf);
    // The local position contains the anchored position as a plain sum, so the distance to move in
    // the parent's space can be added to it directly.
    SetAnchoredPosition(anchoredPosition_ + (inParent - f.localPosition));
}

Vector2 RectTransform::canvasCenter() const {
    RectFrame f = frame();
    return f.toCanvas.Apply(f.rect().center());
}

Rect RectTransform::ScreenRect(Vector2 screenPx) const {
    Canvas* c = canvas();
    // The frame is rebuilt for the canvas size that this screen would give, so the answer does not
    // depend on the current screen.
    RectFrame f = FrameFor(c ? c->SizeFor(screenPx) : screenPx);
    Rect r = f.rect();
    Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    // Starts inside out so the first corner sets both bounds. The result encloses all four, so for
    // a rotated element it is larger than the element itself.
    Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
    for (Vector2 corner : corners) {
        Vector2 canvasPoint = f.toCanvas.Apply(corner);
        Vector2 s = c ? c->CanvasToScreen(canvasPoint, screenPx)
                      : Vector2{canvasPoint.x, screenPx.y - canvasPoint.y};
        lo = {Mathf::Min(lo.x, s.x), Mathf::Min(lo.y, s.y)};
        hi = {Mathf::Max(hi.x, s.x), Mathf::Max(hi.y, s.y)};
    }
    return Rect::MinMax(lo, hi);
}

Rect RectTransform::ScreenRect() const {
    return ScreenRect(Canvas::screenSize());
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPx, Vector2& local) const {
    Canvas* c = canvas();
    if (!c) return false;
    return frame().toCanvas.TryInverseApply(c->ScreenToCanvas(screenPx), local);
}

Canvas* RectTransform::canvas() const {
    return Canvas::RootOf(gameObject());
}

const UiParts& RectTransform::parts() const {
    const auto& list = gameObject()->components();
    // The count and the last component's id together detect most edits: removing the last
    // component and adding another keeps the count but changes the id. The doomed checks add
    // cached parts that are marked for destruction while still in the list.
    uint64_t lastId = list.empty() ? 0 : list.back()->GetInstanceID();
    auto doomed = [](const Object* o) { return o && o->destroyRequested(); };
    bool stale = list.size() != partsCount_ || lastId != partsLastId_ || doomed(parts_.canvas) ||
                 doomed(parts_.group) || doomed(parts_.graphic) || doomed(parts_.layout) ||
                 doomed(parts_.selectable) || doomed(parts_.scaler);
    if (stale) {
        parts_ = UiParts::Gather(gameObject());
        partsCount_ = list.size();
        partsLastId_ = lastId;
    }
    return parts_;
}

// ---- the mirrored Transform ------------------------------------------------------

RectFrame RectTransform::PointFrame(const Transform& t, const RectFrame& parent, bool toCanvas) {
    RectFrame f;
    Vector3 p = t.localPosition();
    f.localPosition = {p.x, p.y};
    if (toCanvas) f.toCanvas = parent.toCanvas * LocalMap(f.localPosition, &t);
    return f;
}

// A root canvas's frame has a zero local position, so its Transform sits at
// the origin of canvas space.
void RectTransform::StoreMirror(const RectFrame& f) {
    Transform* t = transform();
    Vector3 current = t->localPosition();
    // Keeps the Transform's z, which the 2D layout does not compute.
    Vector3 wanted{f.localPosition.x, f.localPosition.y, current.z};
    if (!(current == wanted)) t->SetLocalPosition(wanted);
}

// Only this element and the ones below it can have moved within their parents.
void RectTransform::SyncTransforms() {
    // The placement found for this element seeds the walk down, so the chain above is climbed once
    // and not again for each descendant.
    Placement p = PlacementOfObject(gameObject());
    StoreMirror(MirrorOf(p));
    SyncTree(gameObject(), p);
}

void RectTransform::Changed(bool sizeChanged) {
    // Without a game object there is no Transform to mirror into, so the setter just keeps its
    // value.
    if (!gameObject()) return;
    if (sizeChanged) {
        SyncTransforms();
    } else {
        StoreMirror(MirrorOf(PlacementOfObject(gameObject())));
    }
}

}  // namespace engine
