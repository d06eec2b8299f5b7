#pragma once
// The chest key of the road's second half. On its first frame, when the
// remote switch and the level-frequency rule allow a key on this level (never
// on a bonus level or in the chase), it drops the key from 100 m over a
// random point of the second half of the level's road. Acts on the player's
// lane only.
#include <memory>

#include "content/level_asset_create.h"
#include "content/pickup_record.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class chestSpawner : public engine::Behaviour {
  public:
    std::shared_ptr<content::LevelAssetCreate> levelObject;  // "Scriptables/LevelData", on Awake
    content::PickupRecord Key;                               // the key to drop
    engine::Ref<engine::GameObject> Ky;                      // the dropped key

    // Does this level get a key: the switch is on, the level above 0, `level` mod
    // `chestLevelFrequency` is 0 (truncated remainder; a frequency of 0 leaves the
    // level itself, so never; −1 always), and it is neither a bonus level nor the chase.
    static bool KeyLevel(int level, bool chestActivation, int chestLevelFrequency, bool bonusLevel,
                         bool chaseMode);

  protected:
    void Awake() override;
    void Start() override;
};
