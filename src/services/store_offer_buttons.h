#pragma once
// The start screen's remove-ads and bundle buttons, and the restore
// operation the settings panel's restore button calls. Starts the purchase
// manager with every product of the list; a bought or restored product is
// granted through PurchaseGrants, once per transaction.
#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

class StoreOfferButtons : public engine::Behaviour {
  public:
    static StoreOfferButtons* instance;

    engine::GameObject* removeAdsButton = nullptr;
    engine::GameObject* bundleButton = nullptr;

    void RemoveAdsButtonHandleEvent();
    void BundleButtonHandleEvent();
    // For the settings panel's restore button: every owned non-consumable back.
    void RestoreButtonHandleEvent();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // Buys the first product of `group`; its success grants it.
    void Buy(const std::string& group);
};
