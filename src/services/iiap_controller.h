#pragma once
// What the purchase manager asks of the store behind it.
#include <string>
#include <vector>

class BriskoIAPManager;
class IAPProductList;

class IIAPController {
  public:
    virtual ~IIAPController() = default;
    virtual void Initialize(BriskoIAPManager* briskoIAPManager,
                            const std::vector<std::string>& productIds,
                            const IAPProductList& productList) = 0;
    virtual void BuyProductID(const std::string& productId) = 0;
    virtual void RestorePurchases() = 0;
    // The store's price text, or "".
    virtual std::string GetProductLocalizedPrice(const std::string& productId) = 0;
};
