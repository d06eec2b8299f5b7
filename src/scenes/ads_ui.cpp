/*
 * Builds a banner strip on the given canvas and two full-screen ads on an overlay canvas of their
 * own. Control of them is split: AdManager receives the strip, while HouseAdPanel receives the
 * banner inside it, both ad screens and their countdown labels. Taps reach the panel through
 * listeners that hold its pointer. Strip, banner and both screens start inactive, so nothing shows
 * until one of them is switched on.
 */
#include "scenes/ads_ui.h"

#include <string>

#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"
#include "services/ad_manager.h"
#include "services/analytics_event.h"
#include "services/house_ad_panel.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Place;

using scene_ui::kBannerHeight;
// Above every panel of the race canvas, whatever order they are built in.
constexpr int kHouseAdSortingOrder = 100;

constexpr SpriteRecipe kRecipes[] = {
    {"Ads/Close", "flat:circle:#F4F6F7"},
    {"Ads/Card", "flat:rounded:#2D7FF9"},
};

// The label's rect fills `parent`, so callers size and place the parent, not the text.
Text* Label(const char* name, GameObject* parent, const std::string& text, int fontSize) {
    return scene_ui::Label(Fill(name, parent), text, fontSize);
}

// A full-screen ad: it takes every tap while it is up, as a phone's does.
// Returns the countdown label.
Text* BuildAdScreen(GameObject* screen, HouseAdPanel* panel, const char* title,
                    const char* closeHandler, void (HouseAdPanel::*close)()) {
    // The backdrop image gives the button on the same object a surface to hit, so a tap anywhere
    // but the close button counts as a click on the ad.
    screen->AddComponent<Image>()->color = Color(0.05f, 0.07f, 0.10f, 0.96f);
    screen->AddComponent<Button>()->onClick.AddListener("HouseAdPanel.ClickAd",
                                                        [panel] { panel->ClickAd(); });
    RectTransform* card = Place("Card", screen, {0.5f, 0.5f}, {0, 120}, {860, 860});
    Image* cardImage = card->gameObject()->AddComponent<Image>();
    cardImage->sprite = "Ads/Card";
    // Lets taps on the card fall through to the screen's own button behind it.
    cardImage->raycastTarget = false;
    Label("Title", card->gameObject(), title, 84)->bold = true;
    RectTransform* count = Place("Countdown", screen, {0.5f, 0}, {0, 360}, {800, 120});
    Text* countdown = Label("Text", count->gameObject(), "", 64);
    Button* closeButton = Place("Close", screen, {1, 1}, {-110, -110}, {140, 140})
                              ->gameObject()
                              ->AddComponent<Button>();
    closeButton->gameObject()->AddComponent<Image>()->sprite = "Ads/Close";
    Label("Caption", closeButton->gameObject(), "X", 72)->color = Color::black();
    // `closeHandler` only names the listener; `close` decides which method runs, so callers must
    // pass a matching pair. Both captures are copies and stay valid after this function returns.
    closeButton->onClick.AddListener(closeHandler, [panel, close] { (panel->*close)(); });
    screen->SetActive(false);
    return countdown;
}

}  // namespace

void BuildAdsUi(GameObject* canvas) {
    RegisterSpriteRecipes(kRecipes);

    // The strip is hidden until the facade has a banner to show in it.
    RectTransform* area = RectTransform::Create("BannerArea", canvas);
    // The anchors span the bottom edge, so the zero width in the size delta means the full canvas
    // width: a canvas 1080 wide gives 1080 + 0. Vertically the anchors coincide, so the delta is
    // the height itself, and the pivot at the bottom makes the strip grow upwards.
    area->SetAnchors({0, 0}, {1, 0});
    area->SetPivot({0.5f, 0});
    area->SetAnchoredPosition({0, 0});
    area->SetSizeDelta({0, kBannerHeight});
    Image* strip = area->gameObject()->AddComponent<Image>();
    strip->color = Color(0.08f, 0.09f, 0.11f, 1.0f);
    strip->raycastTarget = false;
    area->gameObject()->SetActive(false);

    // Visible only while both it and the strip are active, and the two are held by different
    // components.
    RectTransform* banner = Fill("Banner", area->gameObject());
    banner->gameObject()->AddComponent<Image>()->color = Color(0.18f, 0.50f, 0.98f, 1.0f);
    Label("Text", banner->gameObject(), "REVLINE  -  race the whole garage", 44);
    banner->gameObject()->SetActive(false);

    GameObject* managerObject = GameObject::Create("AdManager");
    auto* manager = managerObject->AddComponent<AdManager>();
    manager->BannerArea = area->gameObject();
    managerObject->AddComponent<AnalyticsEvent>();

    Canvas* overlay = Canvas::Create("HouseAdCanvas", kHouseAdSortingOrder);
    // A canvas scales on its own, so the overlay needs its own scaler for sizes such as the 860 by
    // 860 card.
    scene_ui::AddScaler(overlay);
    auto* panel = overlay->gameObject()->AddComponent<HouseAdPanel>();
    panel->banner = banner->gameObject();
    // Added this late because the listener needs the panel, which did not exist when the banner
    // was built.
    Button* bannerButton = banner->gameObject()->AddComponent<Button>();
    bannerButton->onClick.AddListener("HouseAdPanel.ClickBanner",
                                      [panel] { panel->ClickBanner(); });

    GameObject* rewarded = Fill("Rewarded", overlay->gameObject())->gameObject();
    panel->rewardedPanel = rewarded;
    panel->rewardedCountdown =
        BuildAdScreen(rewarded, panel, "REVLINE\nEvery gear counts", "HouseAdPanel.CloseRewarded",
                      &HouseAdPanel::CloseRewarded);
    // Differs from the rewarded screen only in title and close method. Both report taps to the
    // same ClickAd, which gets no argument saying which screen was tapped.
    GameObject* interstitial = Fill("Interstitial", overlay->gameObject())->gameObject();
    panel->interstitialPanel = interstitial;
    panel->interstitialCountdown =
        BuildAdScreen(interstitial, panel, "REVLINE\nNew cars every week",
                      "HouseAdPanel.CloseInterstitial", &HouseAdPanel::CloseInterstitial);
}
