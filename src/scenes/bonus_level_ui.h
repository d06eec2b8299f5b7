#pragma once
// The bonus level's screens on the race scene: the offer (Canvas/BonusLevelPopup:
// title, free or watch-ad button, decline) and the race timer (Canvas/BonusTimer:
// the draining bar and the seconds left), the countdown's timer group. Object
// names are the UI paths of docs/ui-paths.md. Needs the start screen and the
// countdown built first.
namespace engine {
class GameObject;
}

void BuildBonusLevelUi(engine::GameObject* canvas);
