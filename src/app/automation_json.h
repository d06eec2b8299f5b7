#pragma once
// The JSON forms of what the engine and the race report to the automation
// protocol: the `ui`, `tree` and `state` answers. Their field order is part of
// the protocol's output, so each form fixes it here.
#include <optional>

#include "app/automation.h"
#include "engine/ui/ui_query.h"
#include "race/race_automation.h"

namespace app {

// {"active","activeSelf","alpha","color"?,"fill"?,"interactable"?,"path",
// "sprite"?,"text"?,"value"?,"visible"}: the fields that apply, by name; null for none.
Json UiJson(const std::optional<engine::UiDescription>& element);
// {"active","activeSelf","children":[...],"name"}; null for none.
Json UiTreeJson(const std::optional<engine::UiTreeNode>& node);
// {"gameState","level","dragLevel","bonusLevel","onTheRunLevel","eventLevel",
// "player":{name,kmh,gear,x,y,z,devir},"rivals":[{name,kmh,gear,x,y,z,finished}],
// "finishZ","leaderboard"}, with null for what is missing.
Json RaceStateJson(const RaceState& state);

}  // namespace app
