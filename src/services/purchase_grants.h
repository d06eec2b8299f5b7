#pragma once
// What a purchase gives the player, granted once per store transaction. The
// record of each grant lives in the profile next to the flag it set
// ("iapGrant_" + transaction id), so a restart or a restore never grants a
// transaction twice, and a profile started over gets its owned products back
// from a restore.
#include <string>

#include "services/iap_product.h"

class PurchaseGrants {
  public:
    // Grants `product` for `transactionId` unless that transaction was granted
    // already; true when it granted now. An empty transaction id or a product
    // whose group grants nothing grants nothing.
    static bool Grant(const std::string& transactionId, const IAPProduct& product);
    static bool Granted(const std::string& transactionId);
    // The player bought the no-ads product. The ad-free zone shares the
    // no-ads flag, and a zone that ends clears it: a bought one must stay.
    static bool NoAdsBought();
    static constexpr const char* kNoAdsBoughtKey = "noAdsBought";
    // The profile key that records the grant of `transactionId`.
    static std::string Key(const std::string& transactionId) { return "iapGrant_" + transactionId; }
};
