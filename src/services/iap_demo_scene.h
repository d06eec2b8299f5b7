#pragma once
// The purchase layer's test panel: a field of product ids and three buttons
// (start the store with them, buy the no-ads product, restore), each logged.
#include <string>

#include "engine/core/component.h"

class BriskoIAPManager;

class IAPDemoScene : public engine::Behaviour {
  public:
    BriskoIAPManager* iapManager = nullptr;
    // The product-id field: ids separated by ",".
    std::string productIdsText;

    void InitializeButtonHandleEvent();
    void BuyNoAdsButtonHandleEvent();
    void RestoreButtonHandleEvent();

  protected:
    void Awake() override;
};
