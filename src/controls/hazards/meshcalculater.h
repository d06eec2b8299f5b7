#pragma once
// The chest key of the road's first quarter, on the road pieces that carry
// it, with no remote condition: on its first frame it drops the key from 60 m
// over a random point of the first quarter of its own road piece. Acts on the
// player's lane only.
#include <memory>

#include "content/level_asset_create.h"
#include "content/pickup_record.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class meshcalculater : public engine::Behaviour {
  public:
    std::shared_ptr<content::LevelAssetCreate> levelObject;  // "Scriptables/LevelData", on Awake
    content::PickupRecord Key;                               // the key to drop
    engine::Ref<engine::GameObject> Ky;                      // the dropped key

  protected:
    void Awake() override;
    void Start() override;
};
