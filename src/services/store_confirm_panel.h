#pragma once
// The local store's confirmation: while a purchase waits for the player, a
// dialog names the product and its price with Buy, Cancel and a "decline
// card" choice that stands for a refused payment.
#include "engine/core/component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class StoreConfirmPanel : public engine::Behaviour {
  public:
    engine::GameObject* dialog = nullptr;
    engine::Text* productText = nullptr;

    void Buy();
    void Cancel();
    void Decline();

  protected:
    void Update() override;
};
