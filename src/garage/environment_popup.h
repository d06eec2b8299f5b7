#pragma once
// The popup that offers one locked environment for a rewarded ad
// (`GET_ENVIRONMENT_POPUP`) on the start screen of set levels, at most once
// between two finish-line crossings. It previews the environment's sky while
// open; claiming keeps it, declining restores the environment that was in
// force at the last finish.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "race/screens/race_widgets.h"

namespace engine {
class GameObject;
class Image;
class Skybox;
}  // namespace engine

class EnviromentPopup : public engine::Behaviour, public EnvironmentPopupView {
  public:
    static EnviromentPopup* instance;
    // 1 once the popup has shown in this race; the player's finish sets it back to 0.
    static int showcount;
    static constexpr float kNothankDelaySeconds = 1.0f;
    static constexpr float kNoAdNoticeSeconds = 0.7f;

    engine::GameObject* popup = nullptr;          // the popup as a whole
    engine::GameObject* secondElement = nullptr;  // the popup's second element
    engine::GameObject* Nothank = nullptr;        // decline button
    engine::Image* EnviromentIcon = nullptr;
    engine::Skybox* skybox = nullptr;  // the camera's sky
    engine::GameObject* EnviromentPanel = nullptr;
    std::vector<engine::GameObject*> AllIcon;  // start-screen icons hidden while it shows
    engine::GameObject* Adisnotready = nullptr;
    int indexEnviroment = 0;
    engine::Color NewCol;
    int textureIndex = 0;

    // The environment to offer: the highest still locked (9 only with the winter
    // event on), 0 for none.
    static int EnviromentClaimCheck(bool winterEventOn);
    int EnviromentClaimCheck() const;
    // Whether `level` is one of the popup's levels after its start level.
    static bool frequencey(int level, int start, int frequency);
    bool frequencey() const;
    // Whether every condition of the first frame holds now.
    bool Due() const;

    // ---- bound to buttons ----
    void WatchRewarded();
    void NoThanksFunc();
    void EnviromentMainIcon();
    void CloseWrapper();
    // The reward of a finished `GET_ENVIRONMENT_POPUP` ad.
    void OpenEnviroment();

    void OtherIconsActivator(bool status);
    void ResetShowCount() override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Undoes the preview: back to the environment in force at the last finish.
    void Decline();
    void Show(int index);
    void Close();
    engine::Routine ShowNothankAfter(float seconds);
    engine::Routine HideNoticeAfter(float seconds);
    std::vector<uint64_t> hiddenIcons_;
    bool open_ =
        false;  // shown and not yet claimed or declined  // instance ids of the icons the popup hid
};
