/*
 * Carries a purchase from the button to its callbacks. Initialize creates the store controller,
 * and BuyProduct looks the product up, waits for the ban answer, stores the product id and
 * callbacks, and only then hands over to the controller. The controller reports back through
 * PurchaseFailed or ProcessPurchase, which send the event, end the purchase in progress and run
 * the stored callbacks. One set of id and callbacks is shared by all purchases, so a new one
 * replaces the last.
 */
#include "services/brisko_iap_manager.h"

#include <cmath>

#include "engine/core/app_statics.h"
#include "publisher/brisko_logger.h"
#include "publisher/monitoring_utils.h"
#include "publisher/orvex.h"
#include "services/store_iap_contoller.h"

BriskoIAPManager* BriskoIAPManager::instance = nullptr;

namespace {
// Initialising this constant is what registers the reset; nothing reads its value, hence the
// attribute.
[[maybe_unused]] const bool kStaticsRegistered =
    engine::AppStatics::Register([] { BriskoIAPManager::instance = nullptr; });

int Level() {
    return MonitoringUtils::GetInstance().GetCurrentLevel();
}

void Send(const char* name, const Params& params) {
    Orvex::Event(name, Level(), params);
}
}  // namespace

void BriskoIAPManager::Awake() {
    instance = this;
}

void BriskoIAPManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    // From here on the null checks turn buying and restoring into no-ops and the price into an
    // empty string.
    _activeIAPController.reset();
}

void BriskoIAPManager::Initialize(const std::vector<std::string>& productIds) {
    auto controller = std::make_unique<StoreIAPContoller>();
    // The concrete pointer is kept because the member holds only the interface. The controller is
    // stored before it starts, so anything it calls back during Initialize already finds it in
    // place. Calling this again destroys the previous controller.
    StoreIAPContoller* raw = controller.get();
    _activeIAPController = std::move(controller);
    raw->Initialize(this, productIds, _iapProductList);
}

// Returns before the store is asked: the purchase itself starts inside the ban answer. Until then
// the id and callbacks travel in the lambda, and the stored ones still belong to the previous
// purchase.
void BriskoIAPManager::BuyProduct(const std::string& productId,
                                  std::function<void()> onPurchaseSuccess,
                                  std::function<void()> onPurchaseFailed) {
    const IAPProduct product = _iapProductList.GetProductData(productId);
    // An unknown id comes back as an empty product, so an empty ProductId means not found.
    if (product.ProductId.empty()) {
        Send("iap_payment_failed", Params::New()
                                       .Set("failure_reason", "ProductIdNotFound")
                                       .Set("item_name", "")
                                       .Set("product_id", ""));
        return;
    }
    const std::string group = product.ProductGroup.Name;
    Send("iap_item_tapped", Params::New().Set("item_name", group).Set("product_id", productId));
    Orvex::IsIapBanned(
        [this, alive = std::weak_ptr<bool>(alive_), productId, group,
         onPurchaseSuccess = std::move(onPurchaseSuccess),
         onPurchaseFailed = std::move(onPurchaseFailed)](bool isBanned, std::string message) {
            // The weak pointer expires with the manager, so this test must come before any use of
            // its members.
            if (alive.expired()) return;
            BriskoLogger::Log(message, LogEnvironment::Development, LogType::Log);
            if (isBanned) {
                Send("iap_payment_failed", Params::New()
                                               .Set("failure_reason", "IAP Banned")
                                               .Set("item_name", group)
                                               .Set("product_id", productId));
                // Called directly, since a banned purchase never reaches the stored lists.
                if (onPurchaseFailed) onPurchaseFailed();
                return;
            }
            // Must come before the next lines, because it empties the id as well as both lists.
            // Without it, callbacks of an earlier purchase would run again with this one.
            ClearLastPurchase();
            _purchasedProductId = productId;
            // An empty function is not added, as invoking one would throw.
            if (onPurchaseSuccess)
                _onPurchaseSuccess.Add(BriskoHandler<>("onPurchaseSuccess", onPurchaseSuccess));
            if (onPurchaseFailed)
                _onPurchaseFailed.Add(BriskoHandler<>("onPurchaseFailed", onPurchaseFailed));
            // Set before the controller is called, so an answer given inside that call can still
            // reset it.
            _purchaseInProgress = true;
            if (_activeIAPController) _activeIAPController->BuyProductID(productId);
        });
}

void BriskoIAPManager::RestorePurchases() {
    if (_activeIAPController) _activeIAPController->RestorePurchases();
}

std::string BriskoIAPManager::GetProductLocalizedPrice(const std::string& productId) {
    return _activeIAPController ? _activeIAPController->GetProductLocalizedPrice(productId)
                                : std::string();
}

void BriskoIAPManager::ClearLastPurchase() {
    _purchasedProductId.clear();
    _onPurchaseSuccess.Clear();
    _onPurchaseFailed.Clear();
}

void BriskoIAPManager::InitializeFailed(const std::string& reason) {
    Send("iap_initialize_failed", Params::New().Set("failure_reason", reason));
}

void BriskoIAPManager::PurchaseFailed(const std::string& productId,
                                      const std::string& failureReason) {
    Send("iap_payment_failed", Params::New()
                                   .Set("failure_reason", failureReason)
                                   .Set("item_name", _iapProductList.GetProductGroup(productId))
                                   .Set("product_id", productId));
    // Reset before the callbacks run, so they already see the purchase as ended.
    _purchaseInProgress = false;
    _onPurchaseFailed.Invoke();
}

void BriskoIAPManager::ProcessPurchase(const std::string& transactionId, double amount,
                                       const std::string& currency, bool isRestorePurchase) {
    // The product is the one remembered by BuyProduct, as the controller passes no product id
    // here.
    const IAPProduct product = _iapProductList.GetProductData(_purchasedProductId);
    // The event's revenue drops the fraction, while attribution below gets the full amount: 4.99
    // is sent as 4 here and as 4.99 there.
    Send("iap_item_purchased", Params::New()
                                   .Set("item_name", product.ProductGroup.Name)
                                   .Set("product_id", _purchasedProductId)
                                   .Set("revenue", static_cast<int64_t>(std::trunc(amount)))
                                   .CustomString(currency));
    // A restored purchase brings in no new money, so it is left out of attribution revenue.
    if (!isRestorePurchase)
        Orvex::AttributionRevenue(product.AttributionKey, Level(), amount, currency, transactionId);
    _purchaseInProgress = false;
    // Stored before the callbacks run, because they may read it through lastTransactionId.
    lastTransactionId_ = transactionId;
    _onPurchaseSuccess.Invoke();
}

void BriskoIAPManager::RestorePurchaseComplete(const IAPProduct& product) {
    Send("iap_purchase_restored", Params::New()
                                      .Set("item_name", product.ProductGroup.Name)
                                      .Set("product_id", product.ProductId));
    OnRestoreCompleted.Invoke(product);
}
