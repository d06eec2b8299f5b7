#pragma once
// One tile of the environment screen. A press selects the tile's environment:
// an unlocked one is applied at once, a locked one asks for the
// `GET_ENVIRONMENT` rewarded ad, whose reward (Claim) unlocks and applies the
// environment last pressed. Environment 1 comes with car 33.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace content {
struct MapPoolAssetCreate;
}
namespace engine {
class Button;
class GameObject;
class Image;
class Skybox;
}  // namespace engine

class ModeItem : public engine::Behaviour {
  public:
    static ModeItem* instance;  // the tile initialised last
    static int selected;        // the environment last pressed

    int index = 0;
    bool isLocked = true;
    engine::Button* button = nullptr;     // found on initialisation
    engine::Image* lightImage = nullptr;  // the tile's picture, found on initialisation
    engine::GameObject* lockBadge = nullptr;
    engine::GameObject* unlockBadge = nullptr;
    engine::GameObject* reviseBadge = nullptr;
    engine::Skybox* skybox = nullptr;  // the camera's sky
    std::shared_ptr<content::MapPoolAssetCreate> mapPool;
    engine::Color NewCol;  // the group's "_Color1", kept while applying
    int textureIndex = 0;  // 2e, kept while applying

    // ---- bound to the tile's button ----
    void SelectedMode();
    void Reklamlar();
    // The reward of a finished `GET_ENVIRONMENT` ad, and the press of an unlocked tile:
    // applies environment `selected` (above 9: nothing).
    void Claim();

    // The tile of environment `indexer` shows its unlocked badge.
    void ReadyUse(int indexer);
    // Every tile's picture white, this one's green.
    void SetLighter();
    // The first-frame set-up: lock state, press handlers, badges.
    void StartingProperties();
    // The revised art: its badge and the "CountryRevise/" picture.
    void ReviseIcon();

    // The tiles on screen, in the order they were initialised.
    static const std::vector<ModeItem*>& Tiles();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowBadges();
};
