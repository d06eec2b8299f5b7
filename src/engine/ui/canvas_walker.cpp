#include "engine/ui/canvas_walker.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

// The UI components of one object, found in one pass over its list.
struct Parts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    LayoutGroup* layout = nullptr;
    Selectable* selectable = nullptr;
};

Parts Gather(const GameObject* go) {
    Parts p;
    const Transform* transform = go->transform();
    for (const auto& owned : go->components()) {
        Component* c = owned.get();
        if (c == transform || c->destroyRequested()) continue;
        if (!p.rect && (p.rect = dynamic_cast<RectTransform*>(c))) continue;
        if (!p.graphic && (p.graphic = dynamic_cast<Graphic*>(c))) continue;
        if (!p.selectable && (p.selectable = dynamic_cast<Selectable*>(c))) continue;
        if (!p.group && (p.group = dynamic_cast<CanvasGroup*>(c))) continue;
        if (!p.layout && (p.layout = dynamic_cast<LayoutGroup*>(c))) continue;
        if (!p.canvas) p.canvas = dynamic_cast<Canvas*>(c);
    }
    return p;
}

struct Walk {
    const Canvas* root;
    int flags;
    std::vector<UiNode>* out;
    std::vector<std::pair<const Graphic*, Color>> tints;

    void Node(const GameObject* go, const Parts& p, const RectFrame& frame, const CanvasGroup::Effect& groups) {
        if ((flags & CanvasWalker::kSyncTransforms) && p.rect) p.rect->StoreMirror(frame);
        if ((flags & CanvasWalker::kRunLayouts) && p.layout && p.layout->enabled()) p.layout->Arrange(frame.size);
        if (flags & CanvasWalker::kCollect) Collect(go, p, frame, groups);
        for (Transform* child : go->transform()->children()) {
            const GameObject* c = child->gameObject();
            if (!c->activeSelf() || c->destroyRequested()) continue;
            Parts cp = Gather(c);
            if (cp.canvas && !cp.canvas->enabled()) continue;
            RectFrame cf = cp.rect ? cp.rect->ChildFrame(frame) : RectTransform::PointFrame(*child, frame);
            CanvasGroup::Effect cg = cp.group && cp.group->enabled() ? cp.group->Apply(groups) : groups;
            Node(c, cp, cf, cg);
        }
    }

    void Collect(const GameObject* go, const Parts& p, const RectFrame& frame, const CanvasGroup::Effect& groups) {
        if (p.selectable && p.selectable->enabled()) {
            const Graphic* target = p.selectable->targetGraphic.get();
            tints.emplace_back(target ? target : p.graphic, p.selectable->currentTintColor());
        }
        if (!p.graphic || !p.graphic->enabled() || groups.alpha <= 0.0f) return;
        UiNode n;
        n.object = go;
        n.graphic = p.graphic;
        n.canvas = root;
        n.frame = frame;
        n.groups = groups;
        for (auto it = tints.rbegin(); it != tints.rend(); ++it) {
            if (it->first == p.graphic) {
                n.tint = it->second;
                break;
            }
        }
        out->push_back(n);
    }
};

}  // namespace

void CanvasWalker::Walk(const Canvas& root, Vector2 screenPx, int flags, std::vector<UiNode>* out) {
    const GameObject* go = root.gameObject();
    if (!go->activeInHierarchy() || !root.enabled() || go->destroyRequested()) return;
    RectFrame frame;
    frame.size = root.SizeFor(screenPx);
    frame.pivot = {0.0f, 0.0f};
    struct Walk w{&root, flags, out, {}};
    w.Node(go, Gather(go), frame, CanvasGroup::Resolve(go));
}

}  // namespace engine
