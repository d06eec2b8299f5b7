#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A perspective camera looking along its transform's forward axis.
class Camera : public Behaviour {
  public:
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;    // metres
    float farClipPlane = 1000.0f;  // metres
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};  // for SolidColor
    float depth = 0.0f;                                // cameras draw in increasing depth
    // The picture this camera draws into instead of the screen, by name: an
    // Image whose renderTexture names it shows it. Such a camera sees only the
    // objects under its own root object (its stage), and the screen's camera
    // never draws that stage. Empty: the camera draws the screen.
    std::string targetTexture;
    Vector2 targetSize{256.0f, 256.0f};  // the picture's size on screen, pixels

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    // Pixel position of a world point on a screen of that size: x right and y up
    // from the bottom-left corner, z the distance in front of the camera (negative behind).
    Vector3 WorldToScreenPoint(Vector3 worldPoint, float screenWidth, float screenHeight) const;
    // The sky this camera draws: an enabled Skybox component's material on the same
    // object, else RenderSettings::skybox; null when neither is set.
    std::shared_ptr<Material> skyMaterial() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
