#pragma once
// Named states with keyframed tracks, parameters, transitions and events
// that call methods by name, stepped once a frame. Built in code:
//
//   auto* anim = countdown->AddComponent<Animator>();
//   anim->AddState(AnimatorState("Idle"));
//   anim->AddState(AnimatorState("StartCountdown").SetLength(3.5f)
//                      .AddEvent(0.2f, "TrafficSoundPlay").AddEvent(3.5f, "GameStarter"));
//   anim->AddParameter("Open", AnimatorParameterType::Trigger);
//   anim->AddTransition(AnimatorTransition::To("Opened").When("Open"));
//
// Each step: the playhead moves by the frame time × speeds, events passed
// fire (an event at the state's start fires on its first step), the tracks
// are written, then at most one transition is taken. A trigger stays set
// until a transition uses it or it is reset.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_state.h"
#include "engine/anim/animator_transition.h"
#include "engine/core/component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

class Animator : public Behaviour {
  public:
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1.0f;  // multiplies every state's own speed

    // Adds a state; the first one added is the default, entered on the first step.
    // A second state of the same name is refused with an error (null). The pointer
    // stays valid until the next AddState.
    AnimatorState* AddState(AnimatorState state);
    void SetDefaultState(std::string_view name);
    void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    // Refused with an error when it names an unknown state or parameter, or could never fire.
    void AddTransition(AnimatorTransition transition);

    // Switches to `state` at once, at `normalizedTime` of its length; false (and an
    // error line) when there is no such state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    // True while the trigger waits to be used.
    bool IsTriggerSet(std::string_view name) const;

    bool HasState(std::string_view name) const { return Find(name) >= 0; }
    // Empty before the first step when no state was played.
    std::string currentStateName() const;
    bool IsInState(std::string_view name) const {
        return current_ >= 0 && states_[current_].name() == name;
    }
    // Seconds into the current state, counting every loop.
    float stateTime() const { return static_cast<float>(time_); }
    // stateTime / length: 1 at the end of one play, 2.5 halfway through a looping state's third
    // pass.
    float normalizedTime() const;

    // Advances by `seconds` of animation time (Update calls it with the frame time).
    void Advance(float seconds);

  protected:
    void Update() override;

  private:
    struct Parameter {
        AnimatorParameterType type;
        float value;
    };
    int Find(std::string_view state) const;
    void Enter(int state, float normalizedTime);
    void FireEvents(double from, double to);
    void CallEvent(const AnimationEvent& e);
    bool ConditionHolds(const AnimatorCondition& c) const;
    bool TryTransitions();
    Parameter* Param(std::string_view name, AnimatorParameterType type, const char* use);
    const Parameter* Param(std::string_view name, AnimatorParameterType type,
                           const char* use) const;

    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, Parameter, std::less<>> parameters_;
    int default_ = -1;
    int current_ = -1;
    double time_ = 0.0;
    bool fresh_ = false;  // the next step includes events at the entry time
    uint64_t entries_ =
        0;  // grows on every state entry, so an event that switches state ends the step
};

}  // namespace engine
