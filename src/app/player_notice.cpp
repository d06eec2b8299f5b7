#include "app/player_notice.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/scene_ui.h"

namespace app {

PlayerNotice* PlayerNotice::Show(const std::string& text) {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) return nullptr;
    // Across the top, over the coin counter and above everything the canvas
    // already holds (its last child draws last and is hit first).
    engine::RectTransform* band =
        scene_ui::Place("PlayerNotice", canvas, {0.5f, 1.0f}, {0, -150}, {1000, 260});
    engine::GameObject* go = band->gameObject();
    go->AddComponent<engine::Image>()->color = engine::Color(0.55f, 0.08f, 0.08f, 0.94f);
    auto* notice = go->AddComponent<PlayerNotice>();
    go->AddComponent<engine::Button>()->onClick.AddListener("PlayerNotice.Dismiss",
                                                            [notice] { notice->Dismiss(); });
    engine::RectTransform* label = scene_ui::Fill("Text", go);
    label->SetSizeDelta({-60, -40});  // a margin inside the band
    scene_ui::Label(label, text, 40, true)->color = engine::Color::white();
    return notice;
}

void PlayerNotice::Dismiss() {
    secondsLeft_ = 0.0f;
    gameObject()->SetActive(false);
}

void PlayerNotice::Update() {
    secondsLeft_ -= engine::Time::unscaledDeltaTime();
    if (secondsLeft_ <= 0.0f) Dismiss();
}

}  // namespace app
