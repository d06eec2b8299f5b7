#pragma once
// The race clock and every car's time at the line, for the level-end screen:
// the times on the finishing board and the margin a loss is explained by.
// The clock runs only while the race does (`Normal`), so the explosion pause
// does not count. A car appended to the finishing order without having
// crossed (the rivals still racing when the player finishes) gets the time it
// would have crossed at from its distance and speed in the last running
// frame. One per scene (`instance`), on the level-end screen's object.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}
class Vehicle;

class FinishTimes : public engine::Behaviour {
  public:
    static FinishTimes* instance;

    struct Result {
        std::string name;        // the car's object name (the racer's name)
        float seconds = 0.0f;    // race time at the line
        bool projected = false;  // stopped before the line: the time it was heading for
    };
    // The finishing order so far, each with its time.
    const std::vector<Result>& results() const { return results_; }
    float raceSeconds() const { return clock_; }

    // The seconds a car needs from `distanceMetres` before the line at `kmh`;
    // a car at a crawl is taken as moving 1 m/s, so a stopped rival still gets a time.
    static float SecondsToLine(float distanceMetres, float kmh);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Seen {
        engine::Ref<engine::GameObject> car;
        float z = 0.0f, kmh = 0.0f;    // in the last running frame
        engine::Ref<Vehicle> vehicle;  // the car's, found once rather than every frame
    };
    Seen* Track(engine::GameObject* car);
    void Note(engine::GameObject* car);  // where the car is and how fast it goes

    float clock_ = 0.0f;
    std::vector<Seen> seen_;
    std::vector<Result> results_;
};
