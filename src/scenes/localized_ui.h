#pragma once
// The scene's localization: the manager with its language files, and labels
// that show a numbered line of the current language.
namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The manager object of the scene, its 37 slots filled with the shipped files.
void BuildLocalization();
// Makes `label` show line `line` from its first frame on; returns it.
engine::Text* Localize(engine::Text* label, int line);
// The same for the caption of a button, or the first label under an object.
engine::Button* Localize(engine::Button* button, int line);
engine::GameObject* Localize(engine::GameObject* holder, int line);
