/*
 * Builds the store's part of the scene in one pass: the purchase manager and notification objects,
 * two offer buttons on `playArea`, and a confirmation dialog on a canvas of its own. Clicks run
 * from the buttons into StoreOfferButtons and StoreConfirmPanel, which get pointers to the objects
 * they work with. The offer buttons and the dialog are left inactive, so the finished build shows
 * none of them until other code activates them. `playArea` must not be null, because the offers
 * component is added to it directly.
 */
#include "scenes/store_ui.h"

#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "presentation/localization/localization_manager.h"
#include "publisher/settings.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"
#include "services/brisko_iap_manager.h"
#include "services/iap_product_list.h"
#include "services/push_notification_manager.h"
#include "services/store_confirm_panel.h"
#include "services/store_offer_buttons.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Place;

// Above the house ads too: the store's question is the last word on screen.
constexpr int kStoreSortingOrder = 110;

constexpr SpriteRecipe kRecipes[] = {
    {"Store/Button", "flat:rounded:#F5B82E"},
    {"Store/Dialog", "flat:rounded:#1E2430"},
    {"Store/Buy", "flat:rounded:#2FB36B"},
    {"Store/Cancel", "flat:rounded:#7A8290"},
};

// Gives the two offer buttons and the three dialog buttons one caption style, so a change of font
// size here reaches all five.
Button* StoreButton(const char* name, GameObject* parent, Vector2 anchor, Vector2 position,
                    Vector2 size, const char* sprite, const char* caption) {
    return scene_ui::SpriteButton(name, parent, anchor, position, size, sprite, caption, 44, true);
}

}  // namespace

void BuildStoreUi(GameObject* playArea) {
    RegisterSpriteRecipes(kRecipes);

    GameObject* managerObject = GameObject::Create("BriskoIAPManager");
    auto* manager = managerObject->AddComponent<BriskoIAPManager>();
    manager->_iapProductList = IAPProductList::FromSettings(Settings::Current().products);
    GameObject::Create("PushNotificationManager")->AddComponent<PushNotificationManager>();

    // Beside the level title, one on each side; hidden until their offers say so.
    auto* offers = playArea->AddComponent<StoreOfferButtons>();
    // The two offers mirror each other: this one is anchored to the top left corner and moved 190
    // to the right, the bundle to the top right corner and moved 190 to the left.
    Button* removeAds = StoreButton("RemoveAdsButton", playArea, {0, 1}, {190, -330}, {300, 120},
                                    "Store/Button", LocalizationManager::Line(43).c_str());
    removeAds->onClick.AddListener("StoreOfferButtons.RemoveAdsButtonHandleEvent",
                                   [offers] { offers->RemoveAdsButtonHandleEvent(); });
    offers->removeAdsButton = removeAds->gameObject();
    Button* bundle = StoreButton("BundleButton", playArea, {1, 1}, {-190, -330}, {300, 120},
                                 "Store/Button", LocalizationManager::Line(65).c_str());
    bundle->onClick.AddListener("StoreOfferButtons.BundleButtonHandleEvent",
                                [offers] { offers->BundleButtonHandleEvent(); });
    offers->bundleButton = bundle->gameObject();
    removeAds->gameObject()->SetActive(false);
    bundle->gameObject()->SetActive(false);

    Canvas* overlay = Canvas::Create("StoreCanvas", kStoreSortingOrder);
    scene_ui::AddScaler(overlay);
    // The panel component sits on the canvas object and not on the dialog, so its own object stays
    // active while the dialog is hidden.
    auto* panel = overlay->gameObject()->AddComponent<StoreConfirmPanel>();
    GameObject* dialog = Fill("Confirm", overlay->gameObject())->gameObject();
    // It takes every tap while it is up, as a store's sheet does.
    dialog->AddComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.6f);
    // No listener is added: this full-screen button is there to take the taps that miss the card.
    dialog->AddComponent<Button>();
    RectTransform* card = Place("Card", dialog, {0.5f, 0.5f}, {0, 0}, {900, 720});
    card->gameObject()->AddComponent<Image>()->sprite = "Store/Dialog";
    panel->productText = scene_ui::Label(
        Place("Product", card->gameObject(), {0.5f, 1}, {0, -190}, {820, 260}), "", 54, true);
    // Buy and Cancel have centres 400 apart and are 340 wide, which leaves a gap of 60 between
    // them; widening either one eats into it.
    StoreButton("Buy", card->gameObject(), {0.5f, 0}, {-200, 300}, {340, 140}, "Store/Buy",
                LocalizationManager::Line(66).c_str())
        ->onClick.AddListener("StoreConfirmPanel.Buy", [panel] { panel->Buy(); });
    StoreButton("Cancel", card->gameObject(), {0.5f, 0}, {200, 300}, {340, 140}, "Store/Cancel",
                LocalizationManager::Line(67).c_str())
        ->onClick.AddListener("StoreConfirmPanel.Cancel", [panel] { panel->Cancel(); });
    StoreButton("Decline", card->gameObject(), {0.5f, 0}, {0, 110}, {600, 110}, "Store/Cancel",
                LocalizationManager::Line(68).c_str())
        ->onClick.AddListener("StoreConfirmPanel.Decline", [panel] { panel->Decline(); });
    panel->dialog = dialog;
    dialog->SetActive(false);
}
