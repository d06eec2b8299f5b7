/*
 * Builds the rate prompt as a tree of UI objects under a canvas and wires it to one
 * RateUSController on the root. The tree runs from a full-canvas root through a dimming wrapper to
 * a centred panel holding the title, stars, thanks text and buttons. Clicks go to controller
 * methods, and the controller receives pointers to the pieces built here. The root is handed to
 * the level manager last, once the controller is linked.
 */
#include "scenes/rate_us_ui.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "race/level_manager.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"
#include "services/rate_us_controller.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Place;

// The prompt's buttons: a sprite with a bold caption.
Button* MakeButton(const char* name, GameObject* parent, Vector2 anchor, Vector2 position,
                   Vector2 size, const char* sprite, const std::string& caption) {
    return scene_ui::SpriteButton(name, parent, anchor, position, size, sprite, caption, 52, true);
}

constexpr SpriteRecipe kRecipes[] = {
    {"Other/StarYellow", "flat:circle:#F5C518"}, {"Other/StarGray", "flat:circle:#7F8C8D"},
    {"RateUs/Panel", "flat:rounded:#2C3E50"},    {"RateUs/Continue", "flat:rounded:#27AE60"},
    {"RateUs/Later", "flat:rounded:#566573"},
};

constexpr int kStars = 5;

// "Open" holds the panel at full size; "Close" shrinks it away in 0.3 s.
Animator* BuildAnimator(GameObject* panel) {
    // The scale setter captures the Transform of the same panel the animator is added to, so both
    // belong to one object.
    auto* animator = panel->AddComponent<Animator>();
    Transform* tr = panel->transform();
    auto scale = [tr](Vector3 s) { tr->SetLocalScale(s); };
    animator->AddState(AnimatorState("Open"));
    AnimatorState close("Close");
    // The last key and the state length are both 0.3 s; change them together, or the shrink no
    // longer ends with the state.
    close.SetLength(0.3f).AddTrack(
        AnimationTrack::Of<Vector3>("Panel.scale", scale, {{0.0f, {1, 1, 1}}, {0.3f, {0, 0, 0}}}));
    animator->AddState(std::move(close));
    // The trigger, the state and the transition are matched by the string "Close", so a rename has
    // to reach each of them.
    animator->AddParameter("Close", AnimatorParameterType::Trigger);
    animator->AddTransition(AnimatorTransition::To("Close").When("Close"));
    return animator;
}

}  // namespace

void BuildRateUsUi(GameObject* canvas, LevelManager* level) {
    RegisterSpriteRecipes(kRecipes);
    RectTransform* root = Fill("RateUs", canvas);
    auto* rate = root->gameObject()->AddComponent<RateUSController>();

    RectTransform* wrapper = Fill("Prompt", root->gameObject());
    wrapper->gameObject()->AddComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.7f);
    rate->PromptWrapper = wrapper->gameObject();
    RectTransform* panel = Place("Panel", wrapper->gameObject(), {0.5f, 0.5f}, {0, 0}, {920, 860});
    panel->gameObject()->AddComponent<Image>()->sprite = "RateUs/Panel";
    GameObject* go = panel->gameObject();
    rate->AnimatorPanel = BuildAnimator(go);

    Localize(scene_ui::Label(Place("Title", go, {0.5f, 1}, {0, -120}, {860, 120}),
                             "ENJOYING REVLINE?", 60, true),
             58);
    // Five slots of 170 units fill the 850 wide strip, and 85 is half a slot: the first star sits
    // at 85, the last at 85 + 170 * 4 = 765. Another kStars needs a new width or spacing.
    RectTransform* stars = Place("Stars", go, {0.5f, 0.5f}, {0, 90}, {850, 150});
    for (int i = 0; i < kStars; ++i) {
        const std::string name = "Star" + std::to_string(i + 1);
        Button* star = MakeButton(name.c_str(), stars->gameObject(), {0, 0.5f},
                                  {85.0f + 170.0f * static_cast<float>(i), 0}, {140, 140},
                                  "Other/StarGray", "");
        // The index is captured by value, so each star keeps its own. It counts from 0 while the
        // object names count from 1: Star3 passes 2. StarButtonList is filled in the same order,
        // so its indices match the handler's argument.
        star->onClick.AddListener(
            "RateUSController.StarButtonClickHandler",
            [rate, i] { rate->StarButtonClickHandler(i); }, i);
        rate->StarButtonList.push_back(star);
    }
    RectTransform* thanks = Place("ThankYou", go, {0.5f, 0.5f}, {0, -60}, {860, 100});
    Localize(scene_ui::Label(thanks, "THANK YOU!", 56, true), 59);
    rate->TextThankYou = thanks->gameObject();

    rate->ButtonRateUsContinue = Localize(
        MakeButton("Continue", go, {0.5f, 0}, {0, 300}, {600, 150}, "RateUs/Continue", "RATE"), 60);
    rate->ButtonRateUsContinue->onClick.AddListener(
        "RateUSController.ButtonRateUsContinueClickHandler",
        [rate] { rate->ButtonRateUsContinueClickHandler(); });
    rate->ButtonRateUsLater = Localize(
        MakeButton("Later", go, {0.5f, 0}, {0, 120}, {420, 120}, "RateUs/Later", "LATER"), 61);
    rate->ButtonRateUsLater->onClick.AddListener("RateUSController.ButtonRateUsLaterClickHandler",
                                                 [rate] { rate->ButtonRateUsLaterClickHandler(); });
    rate->Later = rate->ButtonRateUsLater->gameObject();
    // Shares the place and size of Later, so it starts inactive; with both active they would cover
    // each other.
    Button* noThanks = Localize(
        MakeButton("NoThanks", go, {0.5f, 0}, {0, 120}, {420, 120}, "RateUs/Later", "NO THANKS"),
        32);
    noThanks->onClick.AddListener("RateUSController.NoThanks", [rate] { rate->NoThanks(); });
    rate->NoThank = noThanks->gameObject();
    noThanks->gameObject()->SetActive(false);

    // A null level is accepted: the prompt is built all the same, just not linked.
    if (level) level->Rateus = root->gameObject();
}
