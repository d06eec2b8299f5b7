#pragma once
// What the automation `ui` and `tree` commands report about an element.
#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

class UiQuery {
  public:
    // {"path", "active" (in the hierarchy), "activeSelf", "visible" (active,
    // canvases enabled, groups above alpha 0), "alpha" (of the groups), and as
    // they apply: "interactable" (a control), "text" (a label, an input field,
    // or a control's first label), "sprite" and "fill" (an image; fill when
    // filled), "color" ([r, g, b, a] of its graphic), "value" (a slider's
    // number, a toggle's bool)}. Null for a null object.
    static nlohmann::json Describe(const GameObject* object);
    // {"name", "active", "activeSelf", "children": [...]} for the object and
    // all its descendants, inactive ones included.
    static nlohmann::json Tree(const GameObject* object);
};

}  // namespace engine
