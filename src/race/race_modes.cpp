/*
 * Holds the side-mode flags, off at start, and registers a restart callback that clears them; a
 * new flag needs a line in both places.
 */
#include "race/race_modes.h"

#include "engine/core/app_statics.h"

bool RaceModes::DragActivation = false;
bool RaceModes::BonusActivation = false;
bool RaceModes::OnTheRunActive = false;
bool RaceModes::DragMapActivation = false;

namespace {
const bool registered = engine::AppStatics::Register([] {
    RaceModes::DragActivation = false;
    RaceModes::BonusActivation = false;
    RaceModes::OnTheRunActive = false;
    RaceModes::DragMapActivation = false;
});
}  // namespace
