/*
 * Manages ownership of a coroutine frame and turns each awaited value into a Wait record. A
 * co_await suspends the routine and calls the matching SetWait, which sets the kind and the fields
 * that kind uses, counted from the World's clock.
 */
#include "engine/core/routine.h"

#include "engine/core/routine_state.h"
#include "engine/core/world.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame already held would leak if it were just overwritten.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void SetWait(Routine::Wait& w, WaitForSeconds s) {
    w.kind = WaitKind::Seconds;
    // Stored as a deadline: 2.5 seconds asked at frameTime 10 gives 12.5.
    w.until = World::instance().time().frameTime + s.seconds;
}

void SetWait(Routine::Wait& w, WaitForSecondsRealtime s) {
    w.kind = WaitKind::Realtime;
    w.until = World::instance().time().realtimeSinceStartup + s.seconds;
}

void SetWait(Routine::Wait& w, WaitUntil u) {
    w.kind = WaitKind::Until;
    w.predicate = std::move(u.predicate);
}

void SetWait(Routine::Wait& w, NextFrame) {
    w.kind = WaitKind::NextFrame;
    w.frame = World::instance().time().frameCount;
}

void SetWait(Routine::Wait& w, WaitForFixedUpdate) {
    w.kind = WaitKind::FixedUpdate;
    w.fixedStep = World::instance().time().fixedStepCount;
}

void SetWait(Routine::Wait& w, WaitForEndOfFrame) {
    w.kind = WaitKind::EndOfFrame;
}

void SetWait(Routine::Wait& w, Routine child) {
    w.kind = WaitKind::Child;
    // Ownership leaves the parameter here; otherwise its destructor would destroy the child's
    // frame on return.
    w.child = child.release();
}

bool RoutineHandle::running() const {
    auto s = state_.lock();
    // An expired state counts as not running, as does a default handle.
    return s && !s->done;
}

}  // namespace engine
