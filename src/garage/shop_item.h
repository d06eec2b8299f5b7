#pragma once
// One car tile of the car shop. An owned car is selected with a tap (the
// profile's selection, the player's car respawned as it); a rare car comes
// from the screen's random purchase, an epic car from one rewarded ad once
// the level passes its threshold, a unique car from three rewarded ads. The
// tile belongs to one of the two layouts: the classic grid (its model on a
// turning platform, a black silhouette when the car is not owned) or the
// garage (the camera anchor glides to the car, the stat bars show it).
//
// The statics survive scene reloads. The ad rewards run on `Instance` (the
// tile woken last) and act on the car recorded in the statics.
#include <memory>

#include "content/car_record.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace content {
struct MapPoolAssetCreate;
}
namespace engine {
class Button;
class GameObject;
class Image;
class Material;
class MeshRenderer;
class Slider;
class Text;
class Transform;
}  // namespace engine

class ShopHUD;

class ShopItem : public engine::Behaviour {
  public:
    static ShopItem* Instance;
    static bool OpenAllCar;      // debug: every tile selects its car, owned or not
    static int selectindex;      // the epic car whose claim ad was started (classic)
    static int indexexr;         // the car selected last (garage)
    static int selectunicindex;  // the unique car whose ad was started (classic)
    static bool shopOpen;        // reopen the shop on the unique page after the reload

    // Selects the tile of car `carIndex` in the shop that is open, whichever
    // layout it has; does nothing while no shop is open or it has no such tile.
    static void SelectCarTile(int carIndex);
    // A unique car's ad (classic layout): records `carIndex` as the car the
    // reward counts for and, when it is a unique car not owned, asks for its ad.
    static void StartUniqueAd(int carIndex);

    // ---- editor data (the shop builder sets it) ----
    ShopHUD* hud = nullptr;
    bool garageLayout = false;
    int index = 0;
    int categoryIndex = 0;  // 0 rare, 1 epic, 2 unique
    engine::Button* btnItem = nullptr;
    engine::Image* border = nullptr;        // the tile's frame
    engine::Image* itemIcon = nullptr;      // the car's icon
    engine::GameObject* carMesh = nullptr;  // the display model (on its platform, classic)
    engine::MeshRenderer* carMeshRenderer = nullptr;  // the model's body
    std::shared_ptr<engine::Material> carMat;         // the body's material as built
    engine::Color passiveColor{1.0f, 1.0f, 1.0f, 0.2f};
    content::CarStats vehicle;  // the car's shop statistics, which the bars show
    // Garage layout: the camera anchor, and the stat rows' bars (shared by every tile).
    engine::Transform* campos = nullptr;
    engine::Vector3 cameraOffsets;
    engine::Slider* SpeedBar = nullptr;
    engine::Slider* SpeedNextFill = nullptr;
    engine::Slider* SpeedMaxFill = nullptr;
    engine::Slider* GearBar = nullptr;
    engine::Slider* GearNextFill = nullptr;
    engine::Slider* GearMaxFill = nullptr;
    engine::Slider* Nitro = nullptr;
    engine::Slider* NitroNextFill = nullptr;
    engine::Slider* NitroMaxFill = nullptr;
    engine::Text* GearCounttext = nullptr;
    // Badges and labels (null where the tile's kind has none).
    engine::Text* level = nullptr;              // an epic car's unlock level
    engine::GameObject* Lock = nullptr;         // lock badge
    engine::GameObject* Reward = nullptr;       // claim button of a ready epic car (garage)
    engine::GameObject* rewardBadge = nullptr;  // the same, classic
    engine::Text* UniqText = nullptr;           // a unique car's ad count (classic)
    engine::Text* rewardedcount = nullptr;      // the same (garage)
    engine::GameObject* UniqButton = nullptr;   // watch-an-ad button of a unique car (garage)

    // ---- state ----
    bool isLocked = true;      // the car is not owned
    engine::Color firstcolor;  // the model's own paint, read when the tile wakes
    std::shared_ptr<content::MapPoolAssetCreate> mapPool;
    bool readyreward = false;  // an epic car that may be claimed now

    // ---- operations ----
    // A press of the tile: selection, and in the classic layout the claim and the unique ad.
    void Pressed();
    void SelectTheItem();
    // A page tab: the first tile of page `catint` (car 0, 6 or 27) selects itself.
    void PanelButton(int catint);
    void WatchReward();
    void SelectcarAfterRewarded();
    void SelectedNew();
    void watchUnic();
    void NewwatchUniq();
    void Unicready29();
    void Unicready27();
    void Unicready28();
    void Unicready15();
    void Unicready16();
    void Unicready17();
    void Unicready30();
    void Unicready31();
    void Unicready32();
    // The reward of unique car `carIndex`'s ad (what each Unicready<car> runs).
    void UnicReady(int carIndex);
    void ReadyCar();
    void EpicLevel();
    void Uniqlevel();
    void UniqStarter();
    void BarControl();
    void StartingProperties();
    void newShopStarting();
    void OpenAllCars();

    bool IsSelectedCar() const;
    // Another model is shown: this tile's hides and the tile takes its normal look.
    void HideModel();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // A fresh copy of the authored body material, painted `paint`, outline 0.001.
    void Repaint(engine::Color paint);
    void ShowOnlyThisModel();
    void FocusCamera();
    void SetBars(float speed, float speedNext, float gear, float gearNext, float nitro,
                 float nitroNext);
    void RefreshShopUpgrades(bool open);
    void SetFrame(engine::Color frame, engine::Color icon);
};
