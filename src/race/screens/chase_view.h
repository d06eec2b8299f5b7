#pragma once
// What the chase asks of the chase screens above the race: the catch watch on
// the fleeing car the chase builder made. The chase's clock is the race timer
// of bonus levels (BonusTimerView), set by the chase builder.
namespace engine {
class GameObject;
}

class ChaseView {
  public:
    virtual ~ChaseView() = default;
    // The chase builder placed and tuned the fleeing car.
    virtual void FleeingCarBuilt(engine::GameObject* car) = 0;
};
