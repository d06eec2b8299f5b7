/*
 * Shows the offer buttons by level and remote settings, and turns purchases and restores into
 * grants. Start hooks up the restore handler and then initializes the purchase manager with the
 * whole product list. Bought and restored products both pass through PurchaseGrants, and
 * AfterGrant runs only when a grant was new.
 */
#include "services/store_offer_buttons.h"

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "services/ad_manager.h"
#include "services/brisko_iap_manager.h"
#include "services/local_test_store.h"
#include "services/purchase_grants.h"

StoreOfferButtons* StoreOfferButtons::instance = nullptr;

namespace {
// The variable exists for its initializer, which registers the reset during static initialization.
[[maybe_unused]] const bool kStaticsRegistered =
    engine::AppStatics::Register([] { StoreOfferButtons::instance = nullptr; });

// A no-ads grant takes the banner down at once; interstitials read the flag on each request.
void AfterGrant(const IAPProduct& product) {
    if (product.ProductGroup.Name == "no_ads" && AdManager::Instance)
        AdManager::Instance->LoadBanner();
}

void GrantRestored(const IAPProduct& product) {
    // The restore names the product; its receipt names the transaction granted.
    auto receipt = LocalTestStore::Current().ReceiptOf(product.ProductId);
    // Grant returns false for a transaction granted before, so repeated restores do not reload the
    // banner.
    if (receipt && PurchaseGrants::Grant(receipt->transactionId, product)) AfterGrant(product);
}
}  // namespace

void StoreOfferButtons::Awake() {
    instance = this;
}

void StoreOfferButtons::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void StoreOfferButtons::Start() {
    const int level = GameManager::Level();
    // Without a remote config both offers stay hidden.
    bool removeAds = false, bundle = false;
    if (const RemoteConfigManager* remote = RemoteConfigManager::instance) {
        removeAds = remote->removeAdsActive && level >= remote->removeAdsOfferPanelStartLevel;
        bundle = remote->bundlePacksActive && level >= remote->bundlePackOfferPanelStartLevel;
    }
    if (removeAdsButton) removeAdsButton->SetActive(removeAds);
    if (bundleButton) bundleButton->SetActive(bundle);

    BriskoIAPManager* manager = BriskoIAPManager::instance;
    if (!manager) return;
    // Added before Initialize, so the handler is in place before the store can be used.
    manager->OnRestoreCompleted.Add(BriskoHandler<IAPProduct>("GrantRestored", &GrantRestored));
    std::vector<std::string> ids;
    for (const IAPProduct& p : manager->_iapProductList.Datas) ids.push_back(p.ProductId);
    manager->Initialize(ids);
}

// Buys the first product of the group in list order; any others in it are ignored.
void StoreOfferButtons::Buy(const std::string& group) {
    BriskoIAPManager* manager = BriskoIAPManager::instance;
    if (!manager) return;
    for (const IAPProduct& product : manager->_iapProductList.Datas) {
        if (product.ProductGroup.Name != group) continue;
        // The callback holds a copy of the product, as it may run after this loop has ended, and
        // looks the manager up again because the old pointer may no longer be valid by then. A
        // failed purchase needs no action here.
        manager->BuyProduct(
            product.ProductId,
            [product] {
                BriskoIAPManager* m = BriskoIAPManager::instance;
                if (m && PurchaseGrants::Grant(m->lastTransactionId(), product))
                    AfterGrant(product);
            },
            [] {});
        return;
    }
    engine::Log::Warning("STORE", "no product of group '{}' in the product list", group);
}

void StoreOfferButtons::RemoveAdsButtonHandleEvent() {
    Buy("no_ads");
}

void StoreOfferButtons::BundleButtonHandleEvent() {
    Buy("bundle");
}

void StoreOfferButtons::RestoreButtonHandleEvent() {
    if (BriskoIAPManager* manager = BriskoIAPManager::instance) manager->RestorePurchases();
}
