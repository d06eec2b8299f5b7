#pragma once
// The object templates the race instantiates by resource path:
// "Other/FinishLine" (a base and three marker parts), "Other/SliderArea" (a
// rival's progress bar), "Other/LevelCircleKnob" (a circle of the level strip)
// and "Chrismas/Plane" (the ground plane under a lane).
void RegisterRacePrefabs();
