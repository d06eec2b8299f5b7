/*
 * Runs a state machine over animation states. Each Update calls Advance, which moves the time on,
 * calls the events passed on the way, writes the state's tracks and then looks for a transition.
 * Play and transitions both switch state through Enter, which also counts entries, so that a step
 * can tell when an event it called has switched state. Parameters are stored as numbers that the
 * transition conditions test. States and parameters have to be added before the transitions that
 * name them.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// Slack against rounding, used for event times in seconds and for exit times in state lengths.
constexpr double kEpsilon = 1e-6;
// A looping state of almost no length would call its events without end in one step.
constexpr int kMaxLoopsPerStep = 1000;

const char* ParameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

// ---- building ----------------------------------------------------------------

AnimatorState* Animator::AddState(AnimatorState state) {
    // States are looked up by name, so a second one with the same name could never be reached.
    if (Find(state.name()) >= 0) {
        Log::Error("ANIM", "animator on '{}' already has a state '{}'", gameObject()->name,
                   state.name());
        return nullptr;
    }
    int index = static_cast<int>(states_.size());
    states_.push_back(std::move(state));
    // The first state added is the default until SetDefaultState picks another.
    if (default_ < 0) default_ = index;
    return &states_.back();
}

void Animator::SetDefaultState(std::string_view name) {
    int i = Find(name);
    if (i < 0) {
        Log::Error("ANIM", "animator on '{}' has no state '{}' to make the default",
                   gameObject()->name, name);
        return;
    }
    default_ = i;
}

// Adding a name again replaces both its type and its value. A trigger starts unset whatever
// default is passed.
void Animator::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    if (type == AnimatorParameterType::Trigger) defaultValue = 0.0f;
    parameters_[std::move(name)] = Parameter{type, defaultValue};
}

// A transition that fails a check is logged and dropped whole.
void Animator::AddTransition(AnimatorTransition t) {
    const std::string& owner = gameObject()->name;
    if (Find(t.to) < 0) {
        Log::Error("ANIM", "animator on '{}': transition to unknown state '{}'", owner, t.to);
        return;
    }
    // An empty `from` means the transition may start from any state.
    if (!t.from.empty() && Find(t.from) < 0) {
        Log::Error("ANIM", "animator on '{}': transition from unknown state '{}'", owner, t.from);
        return;
    }
    // With nothing to wait for, it would be taken on the first step that looked at it.
    if (t.conditions.empty() && !t.hasExitTime) {
        Log::Error("ANIM",
                   "animator on '{}': transition to '{}' has neither conditions nor an exit time",
                   owner, t.to);
        return;
    }
    for (const auto& c : t.conditions) {
        if (parameters_.find(c.parameter) == parameters_.end()) {
            Log::Error("ANIM", "animator on '{}': transition to '{}' tests unknown parameter '{}'",
                       owner, t.to, c.parameter);
            return;
        }
    }
    transitions_.push_back(std::move(t));
}

int Animator::Find(std::string_view state) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name() == state) return static_cast<int>(i);
    return -1;
}

// ---- playback ----------------------------------------------------------------

bool Animator::Play(std::string_view state, float normalizedTime) {
    int i = Find(state);
    if (i < 0) {
        Log::Error("ANIM", "animator on '{}' has no state '{}' to play", gameObject()->name, state);
        return false;
    }
    Enter(i, normalizedTime);
    return true;
}

// Does not write any track; the next Advance does that. A `normalizedTime` of 1.5 in a 2 s state
// starts at 3 s, and negative values start at 0.
void Animator::Enter(int state, float normalizedTime) {
    current_ = state;
    time_ = std::max(0.0f, normalizedTime) * static_cast<double>(states_[state].length());
    // Marks that an event lying exactly at the start time is still to be called.
    fresh_ = true;
    // Goes up even when a state is entered again from itself, a switch that comparing `current_`
    // would miss.
    ++entries_;
}

std::string Animator::currentStateName() const {
    return current_ >= 0 ? states_[current_].name() : std::string();
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0.0f;
    float length = states_[current_].length();
    // The time is not wrapped for loops, so this passes 1: 2.5 is the middle of the third pass. A
    // state without length counts as finished.
    return length > 0.0f ? static_cast<float>(time_ / length) : 1.0f;
}

void Animator::Update() {
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                           : Time::deltaTime());
}

// The order matters: events come first because they may switch state, and transitions last, so
// that the state being left still writes its values for this step.
void Animator::Advance(float seconds) {
    // The default state is entered on the first step, not when it is added, so SetDefaultState can
    // still change it until then.
    if (current_ < 0) {
        if (default_ < 0) return;
        Enter(default_, 0.0f);
    }
    const AnimatorState& state = states_[current_];
    double from = time_;
    // Time never runs backwards: a negative product of the step and the two speeds holds it still.
    // A step of 0.02 s at speeds 2 and 0.5 adds 0.02 s.
    time_ += std::max(0.0, static_cast<double>(seconds) * speed * state.speed());
    uint64_t entry = entries_;
    FireEvents(from, time_);
    if (entries_ != entry) return;  // an event switched state: the new one starts next step
    // The event at the start time has had its turn, so later steps must leave it out.
    fresh_ = false;
    double length = state.length();
    // At 4.5 s a looping 2 s state is sampled at 0.5 s, a one-shot one at its end, 2 s.
    double local =
        length <= 0.0 ? 0.0 : (state.loop() ? std::fmod(time_, length) : std::min(time_, length));
    state.Apply(static_cast<float>(local));
    TryTransitions();
}

// Calls the events after `from` and up to `to`. Leaving out `from` keeps an event on the border of
// two steps from being called twice. Within a pass, events are called in list order.
void Animator::FireEvents(double from, double to) {
    const AnimatorState& state = states_[current_];
    if (state.events().empty()) return;
    double length = state.length();
    uint64_t entry = entries_;
    // Passes of the state that overlap [from, to]: one unless it loops.
    double passStart = 0.0;
    // Start of the pass that holds `from`. With a length of 2 s, a step from 5 to 6.5 begins at
    // pass 4; an event at 0.3 s is skipped at 4.3 and called at 6.3 in the next pass.
    if (state.loop() && length > 0.0) passStart = std::floor(from / length) * length;
    for (int pass = 0; pass < kMaxLoopsPerStep; ++pass) {
        for (const AnimationEvent& e : state.events()) {
            double at = passStart + e.time;
            if (!state.loop() && e.time > length + kEpsilon)
                continue;  // past the end of a one-shot state
            // Only the first pass of a newly entered state includes its start time.
            bool after = fresh_ && pass == 0 ? at + kEpsilon >= from : at > from + kEpsilon;
            if (!after || at > to + kEpsilon) continue;
            CallEvent(e);
            // The called method may have switched state or disabled the animator; the remaining
            // events of the old state are then dropped.
            if (entries_ != entry || !enabled()) return;
        }
        if (!state.loop() || length <= 0.0) return;
        passStart += length;
        if (passStart > to + kEpsilon) return;
    }
}

// An event that nobody receives is logged, and playback goes on.
void Animator::CallEvent(const AnimationEvent& e) {
    if (!gameObject()->SendMessage(e.method)) {
        Log::Error("ANIM", "event '{}' at {} s of state '{}' on '{}': no component has that method",
                   e.method, e.time, states_[current_].name(), gameObject()->name);
    }
}

// Bools and triggers are held as 0 or 1, so If and IfNot test for zero. Equals and NotEqual
// compare exactly, which suits whole numbers better than computed fractions.
bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    auto it = parameters_.find(c.parameter);
    if (it == parameters_.end()) return false;
    float v = it->second.value;
    switch (c.mode) {
        case ConditionMode::If:
            return v != 0.0f;
        case ConditionMode::IfNot:
            return v == 0.0f;
        case ConditionMode::Greater:
            return v > c.threshold;
        case ConditionMode::Less:
            return v < c.threshold;
        case ConditionMode::Equals:
            return v == c.threshold;
        case ConditionMode::NotEqual:
            return v != c.threshold;
    }
    return false;
}

// Takes at most one transition per call: within each group, the first one added that qualifies.
bool Animator::TryTransitions() {
    const std::string& current = states_[current_].name();
    // Transitions from any state are checked before those of the current state.
    for (bool anyState : {true, false}) {
        for (const AnimatorTransition& t : transitions_) {
            if (t.from.empty() != anyState) continue;
            if (!anyState && t.from != current) continue;
            // Without this, a condition that stays true would restart the state on each step.
            if (anyState && t.to == current && !t.canTransitionToSelf) continue;
            // As the normalized time keeps growing in a loop, an exit time once reached stays
            // reached until the state is entered again.
            if (t.hasExitTime && normalizedTime() + kEpsilon < t.exitTime) continue;
            bool holds = true;
            // All conditions must hold; an empty list holds at once, leaving the decision to the
            // exit time.
            for (const auto& c : t.conditions) holds = holds && ConditionHolds(c);
            if (!holds) continue;
            // Triggers are used up only by the transition taken. One whose transition was held
            // back, say by its exit time, stays set for a later step.
            for (const auto& c : t.conditions) {
                auto it = parameters_.find(c.parameter);
                if (it->second.type == AnimatorParameterType::Trigger) it->second.value = 0.0f;
            }
            Enter(Find(t.to), 0.0f);
            return true;
        }
    }
    return false;
}

// ---- parameters ---------------------------------------------------------------

Animator::Parameter* Animator::Param(std::string_view name, AnimatorParameterType type,
                                     const char* use) {
    // The cast is sound because this overload runs on a non-const animator. It keeps the lookup
    // and its messages in one place.
    return const_cast<Parameter*>(static_cast<const Animator*>(this)->Param(name, type, use));
}

// `use` names the calling method in the log. A wrong type is refused, not converted; on null,
// setters do nothing and getters return false or 0.
const Animator::Parameter* Animator::Param(std::string_view name, AnimatorParameterType type,
                                           const char* use) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        Log::Error("ANIM", "{} on '{}': the animator has no parameter '{}'", use,
                   gameObject()->name, name);
        return nullptr;
    }
    if (it->second.type != type) {
        Log::Error("ANIM", "{} on '{}': parameter '{}' is a {}, not a {}", use, gameObject()->name,
                   name, ParameterTypeName(it->second.type), ParameterTypeName(type));
        return nullptr;
    }
    return &it->second;
}

// Stays set until a transition uses it or ResetTrigger clears it; setting it twice counts once.
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Param(name, AnimatorParameterType::Trigger, "SetTrigger")) p->value = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Param(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Param(name, AnimatorParameterType::Bool, "SetBool"))
        p->value = value ? 1.0f : 0.0f;
}
// Kept as a float, which holds whole numbers exactly up to 16,777,216 in either direction.
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = Param(name, AnimatorParameterType::Int, "SetInteger"))
        p->value = static_cast<float>(value);
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Param(name, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}
bool Animator::GetBool(std::string_view name) const {
    const auto* p = Param(name, AnimatorParameterType::Bool, "GetBool");
    return p && p->value != 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const auto* p = Param(name, AnimatorParameterType::Int, "GetInteger");
    return p ? static_cast<int>(p->value) : 0;
}
float Animator::GetFloat(std::string_view name) const {
    const auto* p = Param(name, AnimatorParameterType::Float, "GetFloat");
    return p ? p->value : 0.0f;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const auto* p = Param(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return p && p->value != 0.0f;
}

}  // namespace engine
