#pragma once
// The level-end screens the player's finish opens.
class LevelEnd {
  public:
    virtual ~LevelEnd() = default;
    // The victory or failure screen, after `delaySeconds`.
    virtual void CompleteWith(bool victory, float delaySeconds) = 0;
};

// The smoke an engine explosion left on the car, cleared at the finish.
class ExplosionSmoke {
  public:
    virtual ~ExplosionSmoke() = default;
    virtual void DestroyExplodeSmoke() = 0;
};
