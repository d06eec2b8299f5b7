/*
 * Drives the purchase manager from three test buttons and logs the outcomes. Awake fills the id
 * field, the first button splits it and starts the store, and the others buy a fixed product or
 * restore.
 */
#include "services/iap_demo_scene.h"

#include <vector>

#include "publisher/brisko_logger.h"
#include "services/brisko_iap_manager.h"

namespace {
constexpr auto kDev = LogEnvironment::Development;
}

void IAPDemoScene::Awake() {
    productIdsText = "no_ads_0,test_item_0,test_item_3,test_bundle_0";
}

void IAPDemoScene::InitializeButtonHandleEvent() {
    if (!iapManager) return;
    std::vector<std::string> ids;
    size_t from = 0;
    // Cuts at each comma: for "a,b" the loop adds "a" and moves to index 2, and the line after it
    // adds "b". Spaces are kept, and an empty field gives one empty id.
    for (size_t at; (at = productIdsText.find(',', from)) != std::string::npos; from = at + 1)
        ids.push_back(productIdsText.substr(from, at - from));
    ids.push_back(productIdsText.substr(from));
    iapManager->Initialize(ids);
    iapManager->OnRestoreCompleted.Add(
        BriskoHandler<IAPProduct>("OnRestoreCompleted", [](IAPProduct product) {
            BriskoLogger::SpecialLog("Restore Completed, " + product.ProductId, kDev);
        }));
}

void IAPDemoScene::BuyNoAdsButtonHandleEvent() {
    if (!iapManager) return;
    iapManager->BuyProduct(
        "no_ads_0", [] { BriskoLogger::SpecialLog("On No Ads Purchase Success", kDev); },
        [] { BriskoLogger::SpecialLog("On No Ads Purchase Failed", kDev); });
}

void IAPDemoScene::RestoreButtonHandleEvent() {
    BriskoLogger::SpecialLog("Restore Purchase Started", kDev);
    if (iapManager) iapManager->RestorePurchases();
}
