/*
 * Builds the protocol's answers from UI descriptions, UI trees and race states. Json keeps
 * insertion order, so the order of the statements and initialisers here is the order of the
 * output. UiJson leaves out optional fields that are not set, while RaceStateJson writes them as
 * null through OrNull; both cars' forms start from CarJson.
 */
#include "app/automation_json.h"

namespace app {

namespace {

template <class T>
Json OrNull(const std::optional<T>& v) {
    return v ? Json(*v) : Json(nullptr);
}

// Recurses once per level of the tree; a node without children still gets an empty array.
Json TreeJson(const engine::UiTreeNode& node) {
    Json children = Json::array();
    for (const engine::UiTreeNode& c : node.children) children.push_back(TreeJson(c));
    return {{"active", node.active},
            {"activeSelf", node.activeSelf},
            {"children", std::move(children)},
            {"name", node.name}};
}

Json CarJson(const RaceCarState& car) {
    return {{"name", car.name},
            {"kmh", OrNull(car.kmh)},
            {"gear", OrNull(car.gear)},
            {"x", car.x},
            {"y", car.y},
            {"z", car.z}};
}

}  // namespace

Json UiJson(const std::optional<engine::UiDescription>& element) {
    if (!element) return nullptr;
    const engine::UiDescription& d = *element;
    Json j;
    j["active"] = d.active;
    j["activeSelf"] = d.activeSelf;
    j["alpha"] = d.alpha;
    // Four bare numbers in braces make an array, [r,g,b,a], not an object.
    if (d.color) j["color"] = {d.color->r, d.color->g, d.color->b, d.color->a};
    if (d.fill) j["fill"] = *d.fill;
    if (d.interactable) j["interactable"] = *d.interactable;
    j["path"] = d.path;
    if (d.sprite) j["sprite"] = *d.sprite;
    if (d.text) j["text"] = *d.text;
    // Visiting the variant assigns the alternative it holds, so the JSON type follows the stored
    // type.
    if (d.value) std::visit([&](auto v) { j["value"] = v; }, *d.value);
    j["visible"] = d.visible;
    return j;
}

Json UiTreeJson(const std::optional<engine::UiTreeNode>& node) {
    return node ? TreeJson(*node) : Json(nullptr);
}

Json RaceStateJson(const RaceState& s) {
    // "player" and "rivals" are entered now to hold their places; filling them later keeps the
    // position, where adding them later would put them after "sky".
    Json out{{"gameState", OrNull(s.gameState)},
             {"level", s.level},
             {"dragLevel", s.dragLevel},
             {"bonusLevel", s.bonusLevel},
             {"onTheRunLevel", s.onTheRunLevel},
             {"eventLevel", s.eventLevel},
             {"player", nullptr},
             {"rivals", Json::array()},
             {"finishZ", OrNull(s.finishZ)},
             {"leaderboard", s.leaderboard},
             {"environment", OrNull(s.environment)},
             {"sky", OrNull(s.sky)}};
    if (s.player) {
        Json p = CarJson(*s.player);
        p["devir"] = OrNull(s.player->devir);
        p["car"] = OrNull(s.player->car);
        out["player"] = std::move(p);
    }
    for (const RaceRivalState& rival : s.rivals) {
        Json r = CarJson(rival);
        r["finished"] = rival.finished;
        out["rivals"].push_back(std::move(r));
    }
    return out;
}

}  // namespace app
