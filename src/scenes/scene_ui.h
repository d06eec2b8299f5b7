#pragma once
// The small pieces every screen builder lays its widgets out with.
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_types.h"

namespace engine {
class GameObject;
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace engine

namespace scene_ui {

// A rectangle anchored at one point of its parent, at `position` from it.
engine::RectTransform* Place(const std::string& name, engine::GameObject* parent,
                             engine::Vector2 anchor, engine::Vector2 position,
                             engine::Vector2 size);
// Stretched over its parent.
engine::RectTransform* Fill(const std::string& name, engine::GameObject* parent);
// A picture that lets pointers through to the controls under it.
engine::Image* Picture(engine::RectTransform* rt, const std::string& sprite,
                       engine::Color color = engine::Color::white());
// A caption over the whole of `rt` that lets pointers through.
engine::Text* Label(engine::RectTransform* rt, const std::string& text, int fontSize,
                    bool bold = false,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// A button on a backdrop sprite, placed as Place does, with a caption over
// it unless `caption` is empty.
engine::Button* SpriteButton(const std::string& name, engine::GameObject* parent,
                             engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                             const std::string& sprite, const std::string& caption = "",
                             int fontSize = 56, bool bold = false);

}  // namespace scene_ui
