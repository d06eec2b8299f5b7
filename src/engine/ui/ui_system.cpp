/*
 * Holds the screen size and the list of canvases, and turns them into layout passes and a draw
 * list. Both passes take the enabled root canvases in sorting order and hand each to CanvasWalker,
 * with flags saying whether to lay out or to collect. BuildDrawList does not run layouts itself,
 * so it relies on UpdateLayout having run after the last change.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walker.h"
#include "engine/ui/graphic.h"

namespace engine {

UiSystem& UiSystem::Get() {
    return World::instance().GetOrCreateSystem<UiSystem>(kOrder);
}

UiSystem* UiSystem::Find() {
    World* w = World::current();
    return w ? w->FindSystem<UiSystem>() : nullptr;
}

void UiSystem::SetScreenSize(Vector2 px) {
    // Written as a negated test so that NaN, which fails every comparison, is rejected along with
    // zero and negative sizes.
    if (!(px.x > 0.0f && px.y > 0.0f)) {
        Log::Error("UI", "screen size {}x{} must be above 0; kept {}x{}", px.x, px.y, screen_.x,
                   screen_.y);
        return;
    }
    if (px == screen_) return;
    screen_ = px;
    // Inactive canvases are synced too, since RootCanvases does not filter on activity.
    for (Canvas* c : RootCanvases())
        if (auto* rt = c->GetComponent<RectTransform>()) rt->SyncTransforms();
}

void UiSystem::Register(Canvas* canvas) {
    canvases_.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->gameObject() && !c->destroyRequested() && c->isRootCanvas()) out.push_back(c);
    return out;
}

std::vector<Canvas*> UiSystem::CanvasesInOrder() const {
    std::vector<Canvas*> out;
    for (Canvas* c : RootCanvases())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The sort must be stable: canvases with equal sortingOrder keep their registration order,
    // which decides which one covers the other.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void UiSystem::UpdateLayout() {
    for (Canvas* c : CanvasesInOrder())
        CanvasWalker::Walk(*c, screen_, CanvasWalker::kRunLayouts | CanvasWalker::kSyncTransforms,
                           nullptr);
}

std::vector<UiDrawItem> UiSystem::BuildDrawList() const {
    std::vector<UiDrawItem> items;
    std::vector<UiNode> nodes;
    nodes.reserve(256);
    for (const Canvas* c : CanvasesInOrder()) {
        nodes.clear();
        CanvasWalker::Walk(*c, screen_, CanvasWalker::kCollect, &nodes);
        float scale = c->ScaleFactorFor(screen_);
        // Canvas space has y up and screen space has y down. With a scale of 2 on a 1920 pixel
        // high screen, the point (100, 200) lands at (200, 1520).
        auto toScreen = [&](Vector2 p) { return Vector2{p.x * scale, screen_.y - p.y * scale}; };
        for (const UiNode& n : nodes) {
            UiDrawItem item;
            item.graphic = n.graphic;
            item.canvas = c;
            item.localRect = n.frame.rect();
            const Rect& r = item.localRect;
            Vector2 corners[4] = {{r.xMin(), r.yMin()},
                                  {r.xMin(), r.yMax()},
                                  {r.xMax(), r.yMax()},
                                  {r.xMax(), r.yMin()}};
            for (int i = 0; i < 4; ++i)
                item.screenCorners[i] = toScreen(n.frame.toCanvas.Apply(corners[i]));
            Color tinted = n.graphic->color * n.tint;
            // Group alpha multiplies what the graphic and tint already give: 0.5 × 1 × 0.5 draws
            // at 0.25.
            tinted.a *= n.groups.alpha;
            item.color = tinted;
            item.pixelsPerUnit = scale;
            items.push_back(item);
        }
    }
    return items;
}

}  // namespace engine
