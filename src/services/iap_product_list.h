#pragma once
// The products the purchase layer knows, taken from the settings' product list.
#include <string>
#include <vector>

#include "services/iap_product.h"

struct ProductSetting;

class IAPProductList {
  public:
    std::vector<IAPProduct> Datas;

    static IAPProductList FromSettings(const std::vector<ProductSetting>& products);

    // The first entry with this id; an empty record (no id, no group) and a
    // warning when there is none.
    IAPProduct GetProductData(const std::string& productId) const;
    // The group name of the entry with this id, or "".
    std::string GetProductGroup(const std::string& productId) const;
};
