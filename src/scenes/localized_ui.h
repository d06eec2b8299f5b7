#pragma once
// The scene's localization: the manager with its language files, and labels
// that show a numbered line of the current language.
#include <string>

#include "engine/math/vector2.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

// The manager object of the scene, its 37 slots filled with the shipped files.
void BuildLocalization();
// Makes `label` show line `line` from its first frame on; returns it.
engine::Text* Localize(engine::Text* label, int line);
// The same for the caption of a button, or the first label under an object.
engine::Button* Localize(engine::Button* button, int line);
engine::GameObject* Localize(engine::GameObject* holder, int line);

// A caption over `rt` showing line `line`, shrunk to fit down to half of
// `fontSize`: a line in another language may run longer than the English one.
engine::Text* LocalizedLabel(engine::RectTransform* rt, int line, int fontSize, bool bold = false);
// scene_ui::SpriteButton with its caption showing line `line`.
engine::Button* LocalizedButton(const std::string& name, engine::GameObject* parent,
                                engine::Vector2 anchor, engine::Vector2 position,
                                engine::Vector2 size, const std::string& sprite, int line,
                                int fontSize = 56, bool bold = false);
