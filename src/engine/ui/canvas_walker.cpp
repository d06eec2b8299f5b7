/*
 * Visits the objects of one root canvas from parent to child, deriving each frame from its
 * parent's and, as the flags ask, mirroring transforms, arranging layout groups and collecting
 * graphics. CanvasWalker::Walk builds the root frame and starts the recursive Node, which calls
 * Collect on an object before going down to its children. `out` is touched only with kCollect.
 */
#include "engine/ui/canvas_walker.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_parts.h"

namespace engine {

namespace {

using Parts = UiParts;

struct Walk {
    const Canvas* root;
    int flags;
    std::vector<UiNode>* out;
    std::vector<std::pair<const Graphic*, Color>> tints;

    void Node(const GameObject* go, const Parts& p, const RectFrame& frame,
              const CanvasGroup::Effect& groups) {
        if ((flags & CanvasWalker::kSyncTransforms) && p.rect) p.rect->StoreMirror(frame);
        if ((flags & CanvasWalker::kRunLayouts) && p.layout && p.layout->enabled())
            p.layout->Arrange(frame.size);
        if (flags & CanvasWalker::kCollect) Collect(go, p, frame, groups);
        for (Transform* child : go->transform()->children()) {
            const GameObject* c = child->gameObject();
            if (!c->activeSelf() || c->destroyRequested()) continue;
            const Parts& cp = UiParts::Of(c);
            if (cp.canvas && !cp.canvas->enabled()) continue;
            // Only the draw list and hit tests read where an element lands on the canvas.
            const bool mapped = flags & CanvasWalker::kCollect;
            RectFrame cf = cp.rect ? cp.rect->ChildFrame(frame, mapped)
                                   : RectTransform::PointFrame(*child, frame, mapped);
            // Without kCollect nothing reads the effect, so it is handed down unchanged.
            CanvasGroup::Effect cg =
                mapped && cp.group && cp.group->enabled() ? cp.group->Apply(groups) : groups;
            Node(c, cp, cf, cg);
        }
    }

    // A control tints its own object's graphic, or the target graphic it
    // names, which may sit below it (visited later) in the walk.
    void Collect(const GameObject* go, const Parts& p, const RectFrame& frame,
                 const CanvasGroup::Effect& groups) {
        bool ownTint = false;
        Color tint = Color::white();
        if (p.selectable && p.selectable->enabled()) {
            const Graphic* target = p.selectable->targetGraphic.get();
            Color c = p.selectable->TintColorWithGroups(groups.interactable);
            if (!target || target == p.graphic) {
                ownTint = true;
                tint = c;
            } else {
                // Noted before the walk goes down, and even when this object has no graphic of its
                // own, so that a target below finds the tint when its turn comes.
                tints.emplace_back(target, c);
            }
        }
        if (!p.graphic || !p.graphic->enabled() || groups.alpha <= 0.0f) return;
        if (!ownTint) {
            // Searched from the back: when several controls name the same graphic, the one visited
            // last wins. A tint from the object's own control comes before them all.
            for (auto it = tints.rbegin(); it != tints.rend(); ++it) {
                if (it->first == p.graphic) {
                    tint = it->second;
                    break;
                }
            }
        }
        out->push_back({go, p.graphic, root, frame, groups, tint});
    }
};

}  // namespace

void CanvasWalker::Walk(const Canvas& root, Vector2 screenPx, int flags, std::vector<UiNode>* out) {
    const GameObject* go = root.gameObject();
    if (!go->activeInHierarchy() || !root.enabled() || go->destroyRequested()) return;
    RectFrame frame;
    frame.size = root.SizeFor(screenPx);
    frame.pivot = {0.0f, 0.0f};
    // The `struct` keyword is needed because the member function Walk hides the type's name here.
    struct Walk w {
        &root, flags, out, {}
    };
    // Resolve covers the root's own group and those above it; Node applies groups only for
    // children, so none counts twice.
    w.Node(go, UiParts::Of(go), frame, CanvasGroup::Resolve(go));
}

}  // namespace engine
