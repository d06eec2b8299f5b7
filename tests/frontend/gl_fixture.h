#pragma once
// A hidden window with a GL context on SDL's offscreen driver. A machine
// that cannot give one fails the test with the reason: rendering is part of
// what CI checks, so it must not be skipped quietly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/math/matrix4x4.h"
#include "frontend/bitmap.h"
#include "frontend/front_end.h"
#include "frontend/render_frame.h"
#include "frontend/window.h"

namespace frontend::testing {

inline std::unique_ptr<Window> OpenOffscreenWindow(int width = 270, int height = 585) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    WindowSettings s;
    s.width = width;
    s.height = height;
    s.hidden = true;
    s.vsync = false;
    auto w = Window::Create(s, &error);
    if (!w) ADD_FAILURE() << "no OpenGL 3.3 context on the offscreen driver: " << error;
    return w;
}

// The whole front end in a hidden offscreen window of `width` × `height`, without sound.
inline std::unique_ptr<FrontEnd> OpenOffscreenFrontEnd(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    FrontEndSettings s;
    s.window.hidden = true;
    s.window.width = width;
    s.window.height = height;
    s.audio = false;
    std::string error;
    auto fe = FrontEnd::Create(s, &error);
    if (!fe)
        ADD_FAILURE() << "no offscreen front end (OpenGL 3.3 on the offscreen driver): " << error;
    return fe;
}

// Where a world point lands in a picture of the frame (top row first), in pixels.
inline engine::Vector3 PixelOf(const RenderFrame& f, engine::Vector3 world, int w, int h) {
    engine::Matrix4x4 vp =
        ProjectionMatrix(f.camera, static_cast<float>(w) / h) * ViewMatrix(f.camera);
    engine::Vector3 ndc = vp.MultiplyPoint(world);
    return {(ndc.x + 1) * 0.5f * w, (1 - ndc.y) * 0.5f * h, ndc.z};
}

// A box centred on the origin with outward normals, as the mesh generators make it.
inline MeshGeometry BoxGeometry(engine::Vector3 size) {
    MeshGeometry g;
    engine::Vector3 h = size * 0.5f;
    const engine::Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            engine::Vector3 n = axes[a] * sign;
            engine::Vector3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            uint32_t base = static_cast<uint32_t>(g.vertices.size());
            for (auto [su, sv] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
                engine::Vector3 p = engine::Vector3::Scale(n + u * su + v * sv, h);
                g.vertices.push_back({p, n, {su * 0.5f + 0.5f, sv * 0.5f + 0.5f}});
            }
            // Either winding: the renderer orients triangles by their normals.
            g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    return g;
}

// With REVLINE_TEST_PNG set to a folder, pictures are written there under the test's name to look
// at.
inline void DumpForInspection(const Bitmap& img) {
    const char* dir = std::getenv("REVLINE_TEST_PNG");
    if (!dir) return;
    static int n = 0;
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    WritePng(std::string(dir) + "/" + t->name() + "-" + std::to_string(n++) + ".png", img);
}

inline int Distance(Rgba8 a, Rgba8 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

inline Rgba8 ToBytes(engine::Color c) {
    auto u = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {u(c.r), u(c.g), u(c.b), 255};
}

}  // namespace frontend::testing
