/*
 * Fills a world with the physics demo and lays a canvas over it with a tap button and a counting
 * label. A tap runs the button's listener, which calls the TapCounter on the canvas object, and
 * that rewrites the label's text.
 */
#include "app/demo_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/physics_demo.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace app {

namespace {

// Counts the taps of the demo button into its label.
class TapCounter : public engine::Behaviour {
  public:
    // Not owned, and used without a null check, so it must be set before the first tap.
    engine::Text* label = nullptr;
    int taps = 0;
    void TapButtonHandleEvent() {
        ++taps;
        label->text = "Taps: " + std::to_string(taps);
    }
};

}  // namespace

void BuildDemoScene(engine::World& world) {
    using namespace engine;
    BuildPhysicsDemo(world);
    Canvas* canvas = Canvas::Create("Canvas");
    canvas->gameObject()->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});

    RectTransform* button = RectTransform::Create("TapButton", canvas->gameObject());
    button->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    button->SetSizeDelta({600, 200});
    button->SetAnchoredPosition({0, -200});
    auto* buttonImage = button->gameObject()->AddComponent<Image>();
    buttonImage->color = Color::FromBytes(40, 120, 220);
    RectTransform* caption = RectTransform::Create("Caption", button->gameObject());
    // Anchors at opposite corners with a zero size delta stretch the caption over the whole
    // button, so it follows any change to the button's size.
    caption->SetAnchors({0, 0}, {1, 1});
    caption->SetSizeDelta({0, 0});
    Text* captionText = caption->gameObject()->AddComponent<Text>();
    captionText->text = "TAP";
    captionText->fontSize = 72;
    captionText->alignment = TextAnchor::MiddleCenter;
    // Keeps the caption, which covers the button, from catching the pointer in place of the
    // button's image.
    captionText->raycastTarget = false;

    RectTransform* count = RectTransform::Create("TapCount", canvas->gameObject());
    count->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    count->SetSizeDelta({800, 160});
    count->SetAnchoredPosition({0, 200});
    Text* countText = count->gameObject()->AddComponent<Text>();
    countText->text = "Taps: 0";
    countText->fontSize = 64;
    countText->alignment = TextAnchor::MiddleCenter;
    countText->raycastTarget = false;

    auto* counter = canvas->gameObject()->AddComponent<TapCounter>();
    // Set before the listener is added. The listener holds a bare pointer to the counter, so the
    // counter must live as long as the button can be tapped.
    counter->label = countText;
    button->gameObject()->AddComponent<Button>()->onClick.AddListener(
        "Demo.TapButtonHandleEvent", [counter] { counter->TapButtonHandleEvent(); });
}

}  // namespace app
