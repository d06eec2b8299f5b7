#pragma once
// The gift box and the top bar on the race scene. BuildGiftBoxUi: the gift
// box on the start screen (Canvas/PlayArea/GiftBox) and its reward popup
// (Canvas/GiftBoxPopup: Popup over BG); build it before the drag race,
// which hides the box during its races. LinkGiftBoxIcons, once every
// start-screen entry is built: the icons the popup hides. BuildUpperPanelUi:
// the top bar (Canvas/UpperPanel: the level caption, the retry button), right
// after the start screen. Object names are the UI paths of docs/ui-paths.md.
namespace engine {
class GameObject;
}

void BuildGiftBoxUi(engine::GameObject* canvas);
void LinkGiftBoxIcons(engine::GameObject* canvas);
void BuildUpperPanelUi(engine::GameObject* canvas);
