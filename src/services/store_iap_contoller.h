#pragma once
// The purchase manager's controller over the local test store: starts it with
// the product list, buys, restores owned non-consumables and answers price texts.
#include <string>
#include <vector>

#include "services/iap_product_list.h"
#include "services/iiap_controller.h"
#include "services/local_test_store.h"

class StoreIAPContoller : public IIAPController, public StoreListener {
  public:
    StoreIAPContoller() = default;
    ~StoreIAPContoller() override;

    void Initialize(BriskoIAPManager* briskoIAPManager, const std::vector<std::string>& productIds,
                    const IAPProductList& productList) override;
    void BuyProductID(const std::string& productId) override;
    void RestorePurchases() override;
    std::string GetProductLocalizedPrice(const std::string& productId) override;

    bool initialized() const { return initialized_; }
    bool isRestorePurchase() const { return _isRestorePurchase; }

    // ---- the store's answers ----
    void OnInitialized(const std::vector<StoreProduct>& products) override;
    void OnInitializeFailed(StoreInitFailure reason) override;
    void ProcessPurchase(const StoreProduct& product, const StoreReceipt& receipt) override;
    void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) override;

  private:
    // Always the store of this run: a restart replaces it under a scene that is going away.
    static LocalTestStore& store_() { return LocalTestStore::Current(); }
    BriskoIAPManager* manager_ = nullptr;
    IAPProductList productList_;
    std::vector<StoreProduct> _storeProducts;
    bool initialized_ = false;
    bool _isRestorePurchase = false;
    std::string _purchasedProductId;
};
