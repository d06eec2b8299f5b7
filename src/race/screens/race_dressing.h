#pragma once
// What the screens above the race add to the cars and road pieces it builds
// (a pedal level's tumble trigger, the wheel sets, the traps' markers).
namespace content {
struct RoadPiece;
}
namespace engine {
class GameObject;
}
enum class CarRole;

class RaceDressing {
  public:
    virtual ~RaceDressing() = default;
    // After the car's drive model is initialised.
    virtual void DressCar(engine::GameObject* car, CarRole role) = 0;
    // After the piece's markers are placed.
    virtual void DressRoad(engine::GameObject* road, const content::RoadPiece& piece) = 0;
};
