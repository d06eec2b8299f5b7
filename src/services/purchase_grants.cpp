#include "services/purchase_grants.h"

#include "core/game_manager.h"
#include "engine/core/log.h"
#include "engine/store/profile_store.h"

bool PurchaseGrants::Granted(const std::string& transactionId) {
    return engine::Store::GetInt(Key(transactionId), 0) == 1;
}

bool PurchaseGrants::NoAdsBought() {
    return engine::Store::GetInt(kNoAdsBoughtKey, 0) == 1;
}

bool PurchaseGrants::Grant(const std::string& transactionId, const IAPProduct& product) {
    if (transactionId.empty() || Granted(transactionId)) return false;
    const std::string& group = product.ProductGroup.Name;
    if (group == "no_ads") {
        engine::Store::SetInt(kNoAdsBoughtKey, 1);
        GameManager::SetNoAdsPurchased(1);
    } else if (group == "bundle") {
        GameManager::SetBundlePurchased(1);
    } else if (group == "event_ticket") {
        GameManager::SetEventTicketPurchased(1);
    } else {
        engine::Log::Warning("STORE", "product '{}' of group '{}' grants nothing",
                             product.ProductId, group);
        return false;
    }
    // The flag first: a crash between the two writes grants the same flag
    // again on the next delivery, which changes nothing, where the other order
    // would lose a paid product.
    engine::Store::SetInt(Key(transactionId), 1);
    engine::Log::Info("STORE", "granted {} for transaction {}", product.ProductId, transactionId);
    return true;
}
