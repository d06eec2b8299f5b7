#pragma once
// What the automation `ui` and `tree` commands report about an element, as
// plain values; the protocol writes them out.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/color.h"

namespace engine {

class GameObject;

// One element, each optional field present where it applies.
struct UiDescription {
    std::string path;
    bool active = false;  // in the hierarchy
    bool activeSelf = false;
    bool visible = false;               // active, canvases enabled, groups above alpha 0
    float alpha = 1.0f;                 // of the canvas groups, 0..1
    std::optional<bool> interactable;   // a control
    std::optional<std::string> text;    // a label, an input field, or a control's first label
    std::optional<std::string> sprite;  // an image
    std::optional<float> fill;          // a filled image, 0..1
    std::optional<Color> color;         // of its graphic
    std::optional<std::variant<float, bool>> value;  // a slider's number, a toggle's state
};

// An element and all its descendants, inactive ones included.
struct UiTreeNode {
    std::string name;
    bool active = false;  // in the hierarchy
    bool activeSelf = false;
    std::vector<UiTreeNode> children;
};

class UiQuery {
  public:
    // Nothing for a null object.
    static std::optional<UiDescription> Describe(const GameObject* object);
    static std::optional<UiTreeNode> Tree(const GameObject* object);
};

}  // namespace engine
