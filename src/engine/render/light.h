#pragma once
#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A light; a directional light shines along its transform's forward axis.
class Light : public Behaviour {
  public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // metres, point and spot lights
    float spotAngle = 30.0f;  // degrees, full cone of a spot light
    LightShadows shadows = LightShadows::None;
};

}  // namespace engine
