#pragma once

// Registers the pictures the race scene names that the generated art
// catalogue does not draw itself: each is a flat-style generator recipe.
void RegisterRaceArt();
