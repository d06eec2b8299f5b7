/*
 * Answers a component's questions about its object and passes enabled changes, coroutines and
 * timed calls on to the World. Name, tag, transform and active state are read through gameObject_,
 * which starts null, so they need the component to be attached first. Whatever a behaviour starts
 * is registered with `this` as its owner, and no schedule is kept here.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

// Plain components inherit an enabled() that is true, so for them the object's active state alone
// decides.
bool Component::isActiveAndEnabled() const {
    return gameObject_->activeInHierarchy() && enabled();
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free rather than
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : mangled;
    // Drops the namespace: engine::AudioSource becomes AudioSource. A failed demangling leaves the
    // mangled name.
    size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // Set before the World is told, so enabled() already gives the new value during that call.
    enabled_ = enabled;
    World::instance().ComponentEnabledChanged(this, enabled);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return World::instance().StartRoutine(this, std::move(routine));
}
void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    World::instance().StopRoutine(handle);
}
void Behaviour::StopAllCoroutines() {
    World::instance().StopRoutines(this);
}

void Behaviour::Invoke(std::string_view method, float delaySeconds) {
    World::instance().AddInvoke(this, method, delaySeconds, 0.0f, false);
}
void Behaviour::InvokeRepeating(std::string_view method, float delaySeconds, float rateSeconds) {
    World::instance().AddInvoke(this, method, delaySeconds, rateSeconds, true);
}
void Behaviour::CancelInvoke() {
    World::instance().CancelInvokes(this, {});
}
void Behaviour::CancelInvoke(std::string_view method) {
    World::instance().CancelInvokes(this, method);
}
bool Behaviour::IsInvoking(std::string_view method) const {
    return World::instance().IsInvoking(this, method);
}

}  // namespace engine
