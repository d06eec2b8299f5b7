/*
 * Wraps the creation of rectangles, images, texts and buttons in short calls. Place and Fill make
 * a new child object and return its rectangle; Picture and Label add a component to a rectangle
 * the caller already has. SpriteButton combines them into a complete button.
 */
#include "scenes/scene_ui.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace scene_ui {

using engine::RectTransform;

engine::CanvasScaler* AddScaler(engine::Canvas* canvas) {
    auto* scaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    // In a 1920 x 1080 window the height is the tighter side: 1080 / 1920 gives a scale of 0.5625,
    // and the full 1920 units of height still fit.
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
    return scaler;
}

RectTransform* Place(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                     engine::Vector2 position, engine::Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    // Both anchors are the same point, so the size is absolute and does not follow the parent's.
    rt->SetPlacement(anchor, anchor, position, size);
    return rt;
}

RectTransform* Fill(const std::string& name, engine::GameObject* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    // With the anchors on opposite corners the size is a difference from the parent's, so zero
    // means equally large.
    rt->SetPlacement({0, 0}, {1, 1}, rt->anchoredPosition(), {0, 0});
    return rt;
}

engine::Image* Picture(RectTransform* rt, const std::string& sprite, engine::Color color) {
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

engine::Text* Label(RectTransform* rt, const std::string& text, int fontSize, bool bold,
                    engine::TextAnchor alignment) {
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = bold;
    t->alignment = alignment;
    t->raycastTarget = false;
    return t;
}

engine::Button* SpriteButton(const std::string& name, engine::GameObject* parent,
                             engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                             const std::string& sprite, const std::string& caption, int fontSize,
                             bool bold) {
    RectTransform* rt = Place(name, parent, anchor, position, size);
    // Unlike Picture, the backdrop keeps its raycast setting, since it is what catches the pointer
    // for the button; the caption above it lets pointers through.
    auto* backdrop = rt->gameObject()->AddComponent<engine::Image>();
    backdrop->sprite = sprite;
    backdrop->type = engine::Image::Type::Sliced;
    if (!caption.empty()) {
        // Inset from the rounded ends, so a caption never runs onto the edge.
        RectTransform* area = Fill("Caption", rt->gameObject());
        // The inset is 15% of the width, capped at 80: a 340 wide button gives up 51 units, a 600
        // wide one 80 instead of 90.
        area->SetSizeDelta({-std::min(80.0f, size.x * 0.15f), 0});
        FitToRect(Label(area, caption, fontSize, bold), fontSize);
    }
    return rt->gameObject()->AddComponent<engine::Button>();
}

engine::Text* FitToRect(engine::Text* t, int size) {
    // The halving is integer division, so size 52 may shrink to 26 and size 35 to 17.
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = size;
    t->resizeTextMinSize = size / 2;
    return t;
}

}  // namespace scene_ui
