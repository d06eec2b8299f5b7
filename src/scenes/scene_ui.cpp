#include "scenes/scene_ui.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace scene_ui {

using engine::RectTransform;

RectTransform* Place(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                     engine::Vector2 position, engine::Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

RectTransform* Fill(const std::string& name, engine::GameObject* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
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
    rt->gameObject()->AddComponent<engine::Image>()->sprite = sprite;
    if (!caption.empty()) Label(Fill("Caption", rt->gameObject()), caption, fontSize, bold);
    return rt->gameObject()->AddComponent<engine::Button>();
}

}  // namespace scene_ui
