#include "scenes/shift_feedback_ui.h"

#include "controls/gear/shift_rating.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/scene_ui.h"

using namespace engine;

namespace {

// Canvas units (1080 x 1920): the word sits over the road between the
// progress bars and the car, where the eye already is.
constexpr Vector2 kWordPosition{0.0f, 520.0f};
constexpr Vector2 kWordSize{1000.0f, 220.0f};
constexpr int kWordFontSize = 150;
constexpr Vector2 kShadowOffset{6.0f, -8.0f};

}  // namespace

void BuildShiftFeedbackUi(GameObject* canvas) {
    RectTransform* root = scene_ui::Fill("ShiftFeedback", canvas);
    auto* rating = root->gameObject()->AddComponent<ShiftRating>();

    // Under everything else on it: the streaks frame the picture, the word covers them.
    RectTransform* lines = scene_ui::Fill("SpeedLines", root->gameObject());
    rating->speedLines = scene_ui::Picture(lines, "Effects/SpeedLines");
    lines->gameObject()->SetActive(false);

    RectTransform* word =
        scene_ui::Place("Rating", root->gameObject(), {0.5f, 0.5f}, kWordPosition, kWordSize);
    RectTransform* shadow =
        scene_ui::Place("Shadow", word->gameObject(), {0.5f, 0.5f}, kShadowOffset, kWordSize);
    rating->shadow = scene_ui::Label(shadow, "", kWordFontSize, true);
    rating->shadow->color = Color{0.05f, 0.05f, 0.1f, 0.55f};
    RectTransform* face = scene_ui::Fill("Text", word->gameObject());
    rating->label = scene_ui::Label(face, "", kWordFontSize, true);
    rating->word = word->gameObject();
    word->gameObject()->SetActive(false);
}
