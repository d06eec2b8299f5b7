#pragma once
// One product the game sells, as the product list describes it.
#include <string>

// The store's kinds of product, in the store's numbering.
enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

struct ProductGroup {
    std::string Name;
};

struct IAPProduct {
    std::string ProductId;
    // The attribution service's event token for purchases of this product.
    std::string AttributionKey;
    ::ProductType ProductType = ::ProductType::Consumable;
    // Reported as the item name; also what a purchase grants.
    ::ProductGroup ProductGroup;
};
