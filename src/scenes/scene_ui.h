#pragma once
// The small pieces every screen builder lays its widgets out with.
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_types.h"

namespace engine {
class GameObject;
class Button;
class Canvas;
class CanvasScaler;
class Image;
class Text;
class RectTransform;
}  // namespace engine

namespace scene_ui {

// Canvas units of the strip at the bottom of the race canvas kept for the
// banner (a phone banner's 50 points at the 1080 x 1920 reference): nothing
// else of that canvas goes there.
inline constexpr float kBannerHeight = 130.0f;

// The scaler of every canvas of the race scene: laid out for 1080 x 1920 and
// scaled so that all of it stays on screen, a landscape window included.
engine::CanvasScaler* AddScaler(engine::Canvas* canvas);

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

// A button on a nine-sliced backdrop sprite, placed as Place does, with a
// caption over it unless `caption` is empty (shrunk to fit, down to half size).
// Best fit from `size` down to half of it: a line in another language may be
// longer than the English one the rectangle was drawn for. Returns `t`.
engine::Text* FitToRect(engine::Text* t, int size);

engine::Button* SpriteButton(const std::string& name, engine::GameObject* parent,
                             engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                             const std::string& sprite, const std::string& caption = "",
                             int fontSize = 56, bool bold = false);

}  // namespace scene_ui
