/*
 * Stands between the purchase manager and the local test store, passing requests down and the
 * store's answers back up. Initialize must come first and OnInitialized must have arrived; until
 * then buying, restoring and price queries only log and return. The remembered product id and the
 * restore flag decide how a delivered purchase is reported to the manager.
 */
#include "services/store_iap_contoller.h"

#include "publisher/brisko_logger.h"
#include "services/brisko_iap_manager.h"

namespace {
constexpr auto kDev = LogEnvironment::Development;
constexpr auto kProd = LogEnvironment::Production;
}  // namespace

// The store was given this object as its listener and must not call it once it is gone.
StoreIAPContoller::~StoreIAPContoller() {
    store_().Detach(this);
}

void StoreIAPContoller::Initialize(BriskoIAPManager* briskoIAPManager,
                                   const std::vector<std::string>& productIds,
                                   const IAPProductList& productList) {
    manager_ = briskoIAPManager;
    productList_ = productList;
    // The state of an earlier start is cleared before the store is called, so an answer given
    // during that call is not overwritten.
    _isRestorePurchase = false;
    initialized_ = false;
    std::vector<std::string> ids;
    for (const std::string& id : productIds) {
        // The lookup warns about an id the list does not have; such an id is not offered.
        IAPProduct product = productList_.GetProductData(id);
        // An empty ProductId marks an id the list lacks.
        if (!product.ProductId.empty()) ids.push_back(product.ProductId);
    }
    store_().Initialize(ids, this);
}

// Keeps the store's products, which later serve the price texts and the restore, and opens the
// other calls.
void StoreIAPContoller::OnInitialized(const std::vector<StoreProduct>& products) {
    _storeProducts = products;
    initialized_ = true;
}

// initialized_ stays false here, so later purchases are refused. The manager gets a short reason
// text, which for an unknown app is just "Unknown".
void StoreIAPContoller::OnInitializeFailed(StoreInitFailure reason) {
    BriskoLogger::WarningLog("BriskoIAP---Billing failed to initialize!", kProd);
    std::string passedOn;
    switch (reason) {
        case StoreInitFailure::PurchasingUnavailable:
            BriskoLogger::ErrorLog("BriskoIAP---Billing disabled!", kProd);
            passedOn = "Billing disabled";
            break;
        case StoreInitFailure::NoProductsAvailable:
            BriskoLogger::ErrorLog("BriskoIAP---No products available for purchase!", kProd);
            passedOn = "No products available for purchase";
            break;
        case StoreInitFailure::AppNotKnown:
            BriskoLogger::ErrorLog(
                "BriskoIAP---Is your App correctly uploaded on the relevant publisher console?",
                kProd);
            passedOn = "Unknown";
            break;
    }
    if (manager_) manager_->InitializeFailed(passedOn);
}

void StoreIAPContoller::BuyProductID(const std::string& productId) {
    // Remembered so that ProcessPurchase can tell the delivery of this request from others.
    _purchasedProductId = productId;
    if (!initialized_) {
        BriskoLogger::ErrorLog("BuyProductID Line-113: StoreController Not Initialized", kProd);
        return;
    }
    const StoreProduct* product = store_().Product(productId);
    // Owned already: the store would refuse a second charge; the player gets it back instead.
    if (product && product->type == ProductType::NonConsumable && store_().HasReceipt(productId)) {
        // The restore covers every owned non-consumable, not just the one asked for, and it clears
        // the flag and the remembered id itself.
        _isRestorePurchase = true;
        RestorePurchases();
        return;
    }
    // This comes after the receipt check, so an owned product is restored even if it is no longer
    // available to purchase.
    if (!product || !product->availableToPurchase) {
        BriskoLogger::Log(
            "IAP - FAIL. Not purchasing product, either is not found or is not available for "
            "purchase",
            kDev, LogType::Log);
        return;
    }
    BriskoLogger::Log("Purchasing product asychronously: '" + productId + "'", kDev, LogType::Log);
    store_().InitiatePurchase(productId);
}

// A delivery of the requested product goes to the manager as a purchase, with its receipt data.
// Any other one counts as restored while the restore flag is set and is only logged otherwise.
void StoreIAPContoller::ProcessPurchase(const StoreProduct& product, const StoreReceipt& receipt) {
    if (!initialized_) return;
    if (product.id == _purchasedProductId) {
        if (manager_)
            manager_->ProcessPurchase(receipt.transactionId, receipt.price, receipt.currency,
                                      _isRestorePurchase);
    } else if (_isRestorePurchase) {
        if (manager_) manager_->RestorePurchaseComplete(productList_.GetProductData(product.id));
    } else {
        BriskoLogger::Log("Purchase Failed " + product.id, kDev, LogType::Log);
    }
    // The id serves one delivery; a second one without a new request no longer matches it.
    _purchasedProductId.clear();
}

void StoreIAPContoller::OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) {
    if (manager_)
        manager_->PurchaseFailed(product.id, std::string(StorePurchaseFailureName(reason)));
}

void StoreIAPContoller::RestorePurchases() {
    if (!initialized_) {
        BriskoLogger::Log("RestorePurchases FAIL. Not initialized.", kProd, LogType::Log);
        return;
    }
    // Set during the loop, so that code the manager calls from there sees isRestorePurchase() as
    // true.
    _isRestorePurchase = true;
    // The local store keeps its receipts on this machine: every owned
    // non-consumable comes back, in the order of the product list.
    int restored = 0;
    for (const StoreProduct& p : _storeProducts) {
        // Consumables are skipped even if they have a receipt.
        if (p.type != ProductType::NonConsumable || !store_().HasReceipt(p.id)) continue;
        if (manager_) manager_->RestorePurchaseComplete(productList_.GetProductData(p.id));
        ++restored;
    }
    BriskoLogger::Log("Local store restore ran: " + std::to_string(restored) + " product(s)", kProd,
                      LogType::Log);
    // The local restore ends here: a purchase after it is an ordinary one again.
    _isRestorePurchase = false;
    _purchasedProductId.clear();
}

// Answers from the products kept by OnInitialized. An empty text means not initialized yet or an
// unknown id.
std::string StoreIAPContoller::GetProductLocalizedPrice(const std::string& productId) {
    if (!initialized_) {
        BriskoLogger::Log("GetProductLocalizedPrice Line - 141: StoreController Not Initialized",
                          kProd, LogType::Log);
        return {};
    }
    for (const StoreProduct& p : _storeProducts)
        if (p.id == productId) return p.localizedPriceString;
    return {};
}
