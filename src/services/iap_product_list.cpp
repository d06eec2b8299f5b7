/*
 * Builds the product list from the settings and looks products up by id, taking the first match
 * when an id occurs twice.
 */
#include "services/iap_product_list.h"

#include "publisher/brisko_logger.h"
#include "publisher/settings.h"

IAPProductList IAPProductList::FromSettings(const std::vector<ProductSetting>& products) {
    IAPProductList list;
    // The type number is cast as it stands, so the settings must use the numbering of ProductType.
    for (const ProductSetting& p : products)
        list.Datas.push_back({p.ProductId,
                              p.AttributionKey,
                              static_cast<ProductType>(p.ProductType),
                              {p.ProductGroup}});
    return list;
}

IAPProduct IAPProductList::GetProductData(const std::string& productId) const {
    for (const IAPProduct& p : Datas)
        if (p.ProductId == productId) return p;
    BriskoLogger::WarningLog("Wrong Product Id!!!", LogEnvironment::Development);
    // The empty ProductId tells the caller that nothing matched.
    return {};
}

// Same search without the warning; an unknown id gives an empty name.
std::string IAPProductList::GetProductGroup(const std::string& productId) const {
    for (const IAPProduct& p : Datas)
        if (p.ProductId == productId) return p.ProductGroup.Name;
    return {};
}
