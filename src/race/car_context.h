#pragma once
// Small shared reads of the car components (internal to the race library).
class RemoteConfigManager;

// The scene's tuning table, or the built-in defaults when the scene has none
// (a car built on its own, as the tests and tools do).
const RemoteConfigManager& CarRemote();

// The timed event's scene (second in build order) is running.
bool InEventScene();
