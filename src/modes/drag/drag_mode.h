#pragma once
// The drag race's entry on the start screen: the drag button from the unlock
// level on (a locked badge before it, a completed badge once the ten drag
// levels are won), the back button while the mode is on, and the drag
// progress map shown over the start screen until the race starts. The mode
// itself is the static flag `RaceModes::DragActivation`; entering or leaving
// sets it and reloads the scene, whose build then reads it.
//
// It runs its first frame before the level controller's (ExecutionOrder), so
// a flag the rules clear here (below the unlock level, after the last drag
// level) is cleared before the road is built from it.
#include "engine/core/component.h"
#include "race/screens/race_widgets.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Skybox;
class Text;
}  // namespace engine
class DragMap;

class DragMode : public engine::Behaviour, public DragMapView {
  public:
    static DragMode* instance;
    static constexpr int kDragLevels = 10;  // the ladder: drag levels 1 to 10

    // ---- scene wiring ----
    engine::GameObject* DragButton = nullptr;     // enters the mode
    engine::GameObject* NormalButton = nullptr;   // leaves it (shown while it is on)
    engine::GameObject* DragStart = nullptr;      // the locked badge
    engine::Text* DragStartText = nullptr;        // its unlock level
    engine::GameObject* CompletedDrag = nullptr;  // all ten drag levels won
    DragMap* dragMap = nullptr;                   // the progress map
    engine::Skybox* skybox = nullptr;             // the camera's sky, enabled while the mode is on
    engine::GameObject* LevelStructurePanel = nullptr;  // hidden while the mode is on
    engine::GameObject* Giftbox = nullptr;              // hidden while the mode is on; may be null
    engine::Image* PlayStartPanel = nullptr;            // the start screen's dimming panel
    engine::RectTransform* TaptoPlayText = nullptr;     // the tap-to-play prompt
    engine::Text* levelCaption = nullptr;               // the start screen's level caption

    // ---- bound to buttons ----
    void DragModeActivation();  // the drag button
    void NormalModePanel();     // back to the normal levels
    void LockDragButtonTab();   // the locked badge
    // Hides the whole drag entry (the remote switch off); nothing in the game calls it.
    void DragModeOn();
    // Dismisses the map overlay: the race starts, the shop or an upgrade is opened.
    void Claim() override;

    // The level caption while the mode is on, in the player's language ("LEVEL 3").
    static std::string Caption(int dragLevel);

    int ExecutionOrder() const override { return -100; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // The map over the start screen, its dimming and the prompt moved up out of its way.
    void ShowMap(bool shown);
};
