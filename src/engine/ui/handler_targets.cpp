/*
 * Searches the live hierarchy for controls by the name of a bound handler and reduces the matches
 * to one target or an explanation. FindAll starts Collect at each root canvas, and Collect records
 * whether each match is active and shown. Find then picks from those flags, and Describe and
 * PathList word the failures. Nothing is kept between calls, so each lookup walks the trees again.
 */
#include "engine/ui/handler_targets.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_parts.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Walks from the object to the root, so one disabled canvas anywhere above hides it; group alpha
// is checked last.
bool Shown(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const Canvas* c = UiParts::Of(t->gameObject()).canvas;
        if (c && !c->enabled()) return false;
    }
    return CanvasGroup::Resolve(go).alpha > 0.0f;
}

void Collect(GameObject* go, std::string_view handler, const std::optional<HandlerArg>& arg,
             std::vector<HandlerTargets::Match>& out) {
    // Skips the whole subtree, not just this object.
    if (go->destroyRequested()) return;
    std::vector<Selectable::EventBinding> bindings;
    if (Selectable* s = UiParts::Of(go).selectable) {
        bindings.clear();
        s->CollectBindings(bindings);
        for (const auto& b : bindings) {
            // Without an arg a matching name is enough; with one, the binding must carry an equal
            // arg. The break below keeps a control to one match, named after the first event that
            // fits.
            if (b.binding->handler != handler || (arg && b.binding->arg != *arg)) continue;
            bool active = go->activeInHierarchy() && s->enabled();
            // Visible implies active, and the walk up in Shown is skipped for inactive controls.
            out.push_back({go, s, b.event, active, active && Shown(go)});
            break;
        }
    }
    for (Transform* child : go->transform()->children())
        Collect(child->gameObject(), handler, arg, out);
}

std::string Describe(std::string_view handler, const std::optional<HandlerArg>& arg) {
    std::string d = "handler '" + std::string(handler) + "'";
    if (arg) d += " with arg " + HandlerArgText(*arg);
    return d;
}

std::string PathList(const std::vector<const HandlerTargets::Match*>& matches) {
    std::string s;
    for (const auto* m : matches) s += (s.empty() ? "'" : ", '") + m->object->path() + "'";
    return s;
}

}  // namespace

std::vector<HandlerTargets::Match> HandlerTargets::FindAll(std::string_view handler,
                                                           const std::optional<HandlerArg>& arg) {
    std::vector<Match> out;
    if (UiSystem* ui = UiSystem::Find())
        for (Canvas* c : ui->RootCanvases()) Collect(c->gameObject(), handler, arg, out);
    return out;
}

UiLookup HandlerTargets::Find(std::string_view handler, const std::optional<HandlerArg>& arg) {
    std::vector<Match> all = FindAll(handler, arg);
    // These hold pointers into `all`, which must stay unchanged while they are in use.
    std::vector<const Match*> active, visible, inactive;
    for (const Match& m : all) {
        (m.active ? active : inactive).push_back(&m);
        if (m.visible) visible.push_back(&m);
    }
    // A single active match wins even when it is not visible; visibility only breaks ties.
    if (active.size() == 1) return {active.front()->object, {}};
    if (active.empty()) {
        std::string why = "no active element is bound to " + Describe(handler, arg);
        if (!inactive.empty()) why += " (inactive: " + PathList(inactive) + ")";
        return {nullptr, why};
    }
    if (visible.size() == 1) return {visible.front()->object, {}};
    // With several active matches and none visible, the message lists the active ones, so it is
    // never an empty list.
    const auto& listed = visible.empty() ? active : visible;
    return {nullptr, std::to_string(listed.size()) + " active elements are bound to " +
                         Describe(handler, arg) + ": " + PathList(listed)};
}

}  // namespace engine
