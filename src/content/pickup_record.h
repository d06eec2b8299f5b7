#pragma once
// A pickup prefab (the coin of MoneyPrefab, the chest key of the key
// spawners): a small generated shape with the tag the player car reacts to.
#include <string>

#include "engine/math/color.h"

namespace content {

class JsonReader;

struct PickupRecord {
    std::string name;
    std::string tag;             // "Money" for coins, "ches" for chest keys
    std::string shape = "coin";  // "coin" or "key"
    engine::Color color{1.0f, 0.8f, 0.1f};
    float size = 0.8f;   // m across
    std::string source;  // "<file>: pickups[i]", for messages
};

void ReadPickupRecord(JsonReader& reader, PickupRecord& pickup);

}  // namespace content
