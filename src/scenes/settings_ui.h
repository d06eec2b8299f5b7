#pragma once
// The start screen's settings button and the settings popup with its name
// panel (Canvas/Settings), and the debug panel's starter.
namespace engine {
class GameObject;
class Image;
}  // namespace engine

void BuildSettingsUi(engine::GameObject* canvas);
// With the colour-blind preference on, the rev counter's green zone turns blue
// (unlit) and amber (lit), a pair every form of colour blindness tells apart,
// and the lit zone is a dotted ring, so it also differs by shape.
void MarkZoneForColourBlindness(engine::Image* dark, engine::Image* light);
