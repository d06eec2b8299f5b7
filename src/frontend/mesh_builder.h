#pragma once
// Flat-shaded, vertex-coloured geometry built face by face, for the models
// and scenery the front end generates. Every face gets its own vertices and
// the normal of its plane, turned to face `outward` (the renderer winds the
// triangles to agree). The uv's u carries how much a face glows (lamps):
// 0 lit as usual, 1 its own colour whatever the light.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "frontend/render_frame.h"

namespace frontend {

class MeshBuilder {
  public:
    explicit MeshBuilder(MeshGeometry& out) : g_(out) {}

    void Triangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Color color,
                  engine::Vector3 outward, float glow = 0.0f);
    void Quad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
              engine::Color color, engine::Vector3 outward, float glow = 0.0f);
    // A convex polygon, fanned from its first point.
    void Polygon(const std::vector<engine::Vector3>& points, engine::Color color,
                 engine::Vector3 outward, float glow = 0.0f);
    // A box of `size` centred at `centre`, turned by `rotation`; `skipBottom` leaves out the
    // face nobody sees on something standing on the ground.
    void Box(engine::Vector3 centre, engine::Vector3 size, engine::Color color,
             engine::Quaternion rotation = engine::Quaternion::identity(), float glow = 0.0f,
             bool skipBottom = false);
    // A prism with `sides` faces around y, from `base` up `height`, radii at foot and top
    // (a top radius of 0 makes a cone), top cap included.
    void Prism(engine::Vector3 base, float radiusFoot, float radiusTop, float height, int sides,
               engine::Color color, float glow = 0.0f, float turn = 0.0f);

  private:
    void Vertex(engine::Vector3 p, engine::Vector3 n, engine::Color c, float glow);
    MeshGeometry& g_;
};

}  // namespace frontend
