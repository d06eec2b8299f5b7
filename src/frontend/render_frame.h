#pragma once
// What one frame of the 3D scene is made of, as plain data: the scene
// collector fills it from the engine's components, the scene renderer draws
// it. Keeping GL out of this header lets the collector be tested headless.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace frontend {

struct MeshVertex {
    engine::Vector3 position;
    engine::Vector3 normal;
    engine::Vector2 uv;
    engine::Color color = engine::Color::white();
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
};

struct DrawMaterial {
    engine::Color color = engine::Color::white();     // _Color
    engine::Color emission = engine::Color::black();  // _EmissionColor (rgb added after lighting)
    float outline = 0.0f;  // _Outline: rim width as a fraction of the view; 0 = none
    engine::Color outlineColor = engine::Color::black();
    std::string mainTexture;  // _MainTex: a pattern or sprite name; empty = white
    engine::Vector2 tiling{1, 1};
    engine::Vector2 offset{0, 0};
    bool transparent = false;
    bool unlit = false;
    // Generated models: each vertex's uv.x is how much it glows (lamps keep their colour).
    bool vertexGlow = false;
};

struct DrawCall {
    uint64_t meshKey = 0;      // identity of the geometry, for the GPU cache
    uint64_t meshVersion = 0;  // grows when the geometry changes
    const MeshGeometry* geometry = nullptr;
    engine::Matrix4x4 model;
    DrawMaterial material;
};

enum class BillboardShape { Soft, Flame, Spark, Square };

struct Billboard {
    engine::Vector3 position;
    float size = 1.0f;  // metres across
    float rotationDeg = 0.0f;
    engine::Color color = engine::Color::white();
    BillboardShape shape = BillboardShape::Soft;
    bool additive = false;  // flames and sparks glow; smoke and confetti cover
};

struct TrailPoint {
    engine::Vector3 position;
    float width = 0.5f;  // metres
    engine::Color color = engine::Color::white();
};

struct TrailRibbon {
    std::vector<TrailPoint> points;  // oldest first
};

struct CameraView {
    engine::Vector3 position{0, 1, -10};
    engine::Quaternion rotation;
    float fieldOfViewDeg = 60.0f;
    float nearClip = 0.3f, farClip = 1000.0f;
    engine::Color background = engine::Color(0.19f, 0.3f, 0.47f, 1);
};

struct SkyGradient {
    bool enabled = false;
    engine::Color top = engine::Color(0.3f, 0.55f, 0.95f, 1);  // _Color1
    engine::Color bottom = engine::Color(0.85f, 0.9f, 1, 1);   // _Color2
};

struct FogSettings {
    bool enabled = false;
    engine::Color color = engine::Color(0.8f, 0.85f, 0.9f, 1);
    float start = 0.0f, end = 300.0f;  // linear fog, metres from the camera
};

struct LightSettings {
    engine::Vector3 direction{-0.3f, -0.8f, 0.5f};  // the way the light travels
    engine::Color color = engine::Color::white();
    float intensity = 1.0f;
    engine::Color ambient = engine::Color(0.45f, 0.47f, 0.52f, 1);
};

struct RenderFrame {
    CameraView camera;
    SkyGradient sky;
    FogSettings fog;
    LightSettings light;
    std::vector<DrawCall> draws;
    std::vector<Billboard> billboards;
    std::vector<TrailRibbon> trails;
    float motionBlur = 0.0f;  // 0 off, up to 1 strongest
    // Drawn for a UI picture: the background keeps its alpha, so what the UI draws
    // behind the picture shows around the model.
    bool picture = false;
    float widthOverHeight = 0.0f;  // of the view; 0: the target's
};

// The camera's view and projection for an aspect ratio (width / height).
engine::Matrix4x4 ViewMatrix(const CameraView& camera);
engine::Matrix4x4 ProjectionMatrix(const CameraView& camera, float aspect);

}  // namespace frontend
