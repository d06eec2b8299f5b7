/*
 * Resolves a slash-separated path by walking object names down from the world's roots, one step at
 * a time, and reports the first step that fails. Resolve cuts a name off the front of the path and
 * Pick chooses among the candidates: the roots first, then the children of the object just
 * reached.
 */
#include "engine/ui/ui_path.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// An active match returns at once; an inactive one is remembered and used only when no active
// sibling has the name. Objects awaiting destruction never match.
template <class Range, class Get>
GameObject* Pick(const Range& candidates, std::string_view name, Get get) {
    GameObject* first = nullptr;
    for (auto* c : candidates) {
        GameObject* go = get(c);
        if (go->destroyRequested() || go->name != name) continue;
        if (go->activeSelf()) return go;
        if (!first) first = go;
    }
    return first;
}
}  // namespace

UiLookup UiPath::Resolve(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return {nullptr, "empty UI path"};
    GameObject* at = nullptr;
    std::string walked;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // "A//B" stops here with 'A/' in the message, while a trailing slash as in "A/" leaves
        // nothing to read and resolves to A.
        if (step.empty()) return {nullptr, "UI path '" + walked + "/' has an empty step"};
        if (!at) {
            at = Pick(World::instance().roots(), step, [](GameObject* g) { return g; });
            if (!at) return {nullptr, "no root object '" + std::string(step) + "'"};
        } else {
            GameObject* next = Pick(at->transform()->children(), step,
                                    [](Transform* t) { return t->gameObject(); });
            if (!next)
                return {nullptr, "'" + walked + "' has no child '" + std::string(step) + "'"};
            at = next;
        }
        walked += walked.empty() ? std::string(step) : "/" + std::string(step);
    }
    return {at, {}};
}

std::string UiPath::Of(const GameObject* object) {
    return object ? object->path() : std::string{};
}

}  // namespace engine
