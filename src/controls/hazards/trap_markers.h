#pragma once
// Components that only mark scene objects, with no behaviour of their own:
// EventCrash on every trap, EventCrashaxe on axe traps, TrapsControl on road
// pieces that carry traps, onfloor on road pieces, suspansion on the player
// car's wheel holder, watercontrol on water stretches, PEDestoryTimed on the
// road's confetti effects.
#include "engine/core/component.h"

class EventCrash : public engine::Behaviour {};
class EventCrashaxe : public engine::Behaviour {};
class TrapsControl : public engine::Behaviour {};
class onfloor : public engine::Behaviour {};
class suspansion : public engine::Behaviour {};
class watercontrol : public engine::Behaviour {};
class PEDestoryTimed : public engine::Behaviour {};
