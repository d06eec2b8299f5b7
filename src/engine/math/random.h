#pragma once
#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// The one seedable generator every random draw of the game goes through, so a
// run with the same seed replays the same race (xorshift128).
class Random {
  public:
    static void InitState(uint32_t seed);
    // Integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    static float value();  // [0, 1]
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Color ColorHSV(float hueMin = 0, float hueMax = 1, float satMin = 0, float satMax = 1,
                          float valMin = 0, float valMax = 1);

    struct State {
        uint32_t s[4];
    };
    static State state();
    static void setState(State s);

  private:
    static uint32_t NextUInt();
};

}  // namespace engine
