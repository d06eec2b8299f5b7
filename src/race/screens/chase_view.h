#pragma once
// What the chase asks of the chase screens above the race: the catch watch on
// the fleeing car the chase builder made, and the chase clock once the start
// countdown has ended.
namespace engine {
class GameObject;
}

class ChaseView {
  public:
    virtual ~ChaseView() = default;
    // The chase builder placed and tuned the fleeing car.
    virtual void FleeingCarBuilt(engine::GameObject* car) = 0;
    // The countdown ended: `seconds` to catch it, the fleeing car weakened from `slowDownAt` left.
    virtual void StartClock(int seconds, int slowDownAt) = 0;
};
