#pragma once
// The game's door to purchases: starts the store with product ids, checks
// with the publisher client that this player may buy, buys, restores, and
// reports every step to analytics and attribution. A purchase's callbacks run
// once; the lists are cleared before the next purchase.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "publisher/brisko_action.h"
#include "services/iap_product_list.h"
#include "services/iiap_controller.h"

class BriskoIAPManager : public engine::Behaviour {
  public:
    // The manager of the current scene.
    static BriskoIAPManager* instance;

    IAPProductList _iapProductList;
    BriskoAction<IAPProduct> OnRestoreCompleted;

    void Initialize(const std::vector<std::string>& productIds);
    void BuyProduct(const std::string& productId, std::function<void()> onPurchaseSuccess,
                    std::function<void()> onPurchaseFailed);
    void RestorePurchases();
    std::string GetProductLocalizedPrice(const std::string& productId);
    void ClearLastPurchase();

    bool purchaseInProgress() const { return _purchaseInProgress; }
    // The store's transaction id of the purchase whose success callbacks run now
    // (and of the last one after them); "" before the first.
    const std::string& lastTransactionId() const { return lastTransactionId_; }
    IIAPController* controller() const { return _activeIAPController.get(); }

    // ---- called by the controller ----
    void InitializeFailed(const std::string& reason);
    void PurchaseFailed(const std::string& productId, const std::string& failureReason);
    void ProcessPurchase(const std::string& transactionId, double amount,
                         const std::string& currency, bool isRestorePurchase);
    void RestorePurchaseComplete(const IAPProduct& product);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::unique_ptr<IIAPController> _activeIAPController;
    std::string _purchasedProductId;
    bool _purchaseInProgress = false;
    BriskoAction<> _onPurchaseSuccess;
    BriskoAction<> _onPurchaseFailed;
    std::string lastTransactionId_;
    // Ban answers arrive a frame later; one for a manager already gone is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
