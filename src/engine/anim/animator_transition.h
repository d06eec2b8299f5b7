#pragma once
#include <string>
#include <vector>

namespace engine {

enum class ConditionMode {
    If,        // bool or trigger parameter is set
    IfNot,     // bool parameter is clear
    Greater,   // float or int parameter > threshold
    Less,      // float or int parameter < threshold
    Equals,    // int parameter == threshold
    NotEqual,  // int parameter != threshold
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

// A switch to state `to` when every condition holds (and, with an exit time,
// once the current state has played that far). Transitions are instant.
// Built by chaining: AnimatorTransition::To("Open").From("Closed").When("Open").
struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the current state
    // An any-state transition into the state already playing restarts it only when set.
    bool canTransitionToSelf = false;

    static AnimatorTransition To(std::string state) {
        AnimatorTransition t;
        t.to = std::move(state);
        return t;
    }
    AnimatorTransition& From(std::string state) {
        from = std::move(state);
        return *this;
    }
    AnimatorTransition& When(std::string parameter, ConditionMode mode = ConditionMode::If,
                             float threshold = 0.0f) {
        conditions.push_back({std::move(parameter), mode, threshold});
        return *this;
    }
    AnimatorTransition& AfterExitTime(float normalizedTime) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& ToSelf(bool allowed = true) {
        canTransitionToSelf = allowed;
        return *this;
    }
};

}  // namespace engine
