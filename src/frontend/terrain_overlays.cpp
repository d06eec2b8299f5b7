/*
 * Lays a flat water or ice surface over each active tagged object that has a box collider, and
 * puts a warning sign ahead of the outermost ones. Dress finds the objects by tag, takes the size
 * from the collider and hands the collector a mesh, a world matrix and a material. The meshes are
 * built on first need and then shared: surfaces by kind and size, signs by kind. Only the matrices
 * and materials are made again on each call.
 */
#include "frontend/terrain_overlays.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "frontend/mesh_builder.h"

namespace frontend {

using engine::Color;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The order matters: TerrainKindOf reads index 0 as water and 1 as ice. The second literal is
// split because the letters "cea" are hex digits and would otherwise join the escape before them.
constexpr const char* kTags[] = {"waterarea",
                                 "\xC4\xB1"
                                 "cearea"};

MeshGeometry Sign(TerrainKind kind) {
    MeshGeometry g;
    MeshBuilder mb(g);
    const Color panel =
        kind == TerrainKind::Water ? Color{0.12f, 0.42f, 0.85f} : Color{0.55f, 0.85f, 1.0f};
    const Color mark =
        kind == TerrainKind::Water ? Color{0.85f, 0.95f, 1.0f} : Color{1.0f, 1.0f, 1.0f};
    for (float x : {-0.9f, 0.9f})
        mb.Box({x, 1.4f, 0}, {0.1f, 2.8f, 0.1f}, Color{0.4f, 0.42f, 0.45f});
    mb.Box({0, 2.6f, 0}, {2.4f, 1.3f, 0.08f}, panel, Quaternion::identity(), 0.5f);
    // Waves on the water sign, a snowflake's arms on the ice sign.
    if (kind == TerrainKind::Water) {
        for (int row = 0; row < 2; ++row)
            for (int k = 0; k < 4; ++k)
                mb.Box({-0.75f + k * 0.5f, 2.35f + row * 0.45f, -0.06f}, {0.36f, 0.1f, 0.02f}, mark,
                       Quaternion::Euler(0, 0, k % 2 ? 20.0f : -20.0f), 0.6f);
    } else {
        // Each bar runs through the shared centre, so three of them at 0, 60 and 120 degrees give
        // six arms.
        for (int k = 0; k < 3; ++k)
            mb.Box({0, 2.6f, -0.06f}, {0.9f, 0.1f, 0.02f}, mark, Quaternion::Euler(0, 0, 60.0f * k),
                   0.6f);
    }
    return g;
}

}  // namespace

// Writes `kind` only on a match; on false the caller's value is left as it was.
bool TerrainKindOf(std::string_view tag, TerrainKind& kind) {
    if (tag == kTags[0]) {
        kind = TerrainKind::Water;
        return true;
    }
    if (tag == kTags[1]) {
        kind = TerrainKind::Ice;
        return true;
    }
    return false;
}

MeshGeometry BuildTerrainSurface(TerrainKind kind, float width, float length) {
    MeshGeometry g;
    // The sides reach 0.05 past the given width, the ends stop exactly at the length: a width of 8
    // gives hw = 4.05.
    const float hw = width * 0.5f + 0.05f, hl = length * 0.5f;
    // Appends four corners and two triangles that share the a-c diagonal. Indices count from
    // `base`, so the second quad uses 4, 5, 6 and 4, 6, 7.
    auto quad = [&g](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col) {
        const uint32_t base = static_cast<uint32_t>(g.vertices.size());
        for (Vector3 p : {a, b, c, d}) {
            MeshVertex v;
            v.position = p;
            v.normal = {0, 1, 0};
            // Taken from the position, not the corner, so the pattern keeps its scale at any size
            // and runs on unbroken under the edge bands.
            v.uv = {p.x / 4.0f, p.z / 4.0f};
            v.color = col;
            g.vertices.push_back(v);
        }
        g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // The lift keeps the surface from flickering against the road. End bands lie 0.005 higher and
    // side bands 0.004, so at the corners the end band wins.
    const float y = 0.03f;
    const Color tint = kind == TerrainKind::Water ? Color{0.8f, 0.88f, 1.0f} : Color::white();
    quad({-hw, y, -hl}, {hw, y, -hl}, {hw, y, hl}, {-hw, y, hl}, tint);
    // The edges where the road meets it: foam on water, a frosted rim on ice.
    const Color edge =
        kind == TerrainKind::Water ? Color{1.3f, 1.35f, 1.4f} : Color{1.2f, 1.25f, 1.3f};
    const float band = kind == TerrainKind::Water ? 0.9f : 0.5f;
    for (float s : {-1.0f, 1.0f}) {
        // With length 10 on water, s = -1 gives -5 and -4.1, s = 1 gives 5 and 4.1. The min and
        // max below put both in rising order, so both ends wind the same way.
        const float z0 = s * hl, z1 = s * (hl - band);
        quad({-hw, y + 0.005f, std::min(z0, z1)}, {hw, y + 0.005f, std::min(z0, z1)},
             {hw, y + 0.005f, std::max(z0, z1)}, {-hw, y + 0.005f, std::max(z0, z1)}, edge);
        const float x0 = s * hw, x1 = s * (hw - band * 0.35f);
        quad({std::min(x0, x1), y + 0.004f, -hl}, {std::max(x0, x1), y + 0.004f, -hl},
             {std::max(x0, x1), y + 0.004f, hl}, {std::min(x0, x1), y + 0.004f, hl}, edge);
    }
    return g;
}

std::shared_ptr<const MeshGeometry> TerrainOverlays::Surface(TerrainKind kind, float width,
                                                             float length) {
    // Sizes are keyed in hundredths: 12.304 and 12.296 both become 1230 and share the mesh built
    // for whichever came first.
    auto key = std::make_pair(static_cast<int>(kind),
                              std::make_pair(std::lround(width * 100), std::lround(length * 100)));
    auto& slot = surfaces_[key];
    if (!slot)
        slot = std::make_shared<const MeshGeometry>(BuildTerrainSurface(kind, width, length));
    return slot;
}

void TerrainOverlays::Dress(engine::World&, RenderFrame& frame, SceneCollector& collector) {
    const float t = engine::Time::unscaledTime();
    // Signs stand beside the outermost lane only (the one on the right), not between lanes.
    float signX = -1e9f;
    for (const char* tag : kTags)
        for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag))
            signX = std::max(signX, go->transform()->position().x);
    for (const char* tag : kTags) {
        TerrainKind kind;
        // The result can be ignored, since both entries of kTags are known and `kind` is set each
        // time.
        TerrainKindOf(tag, kind);
        for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag)) {
            if (!go->activeInHierarchy()) continue;
            auto* box = go->GetComponent<engine::BoxCollider>();
            if (!box) continue;
            const Vector3 size = box->size();
            const Matrix4x4 toWorld = go->transform()->localToWorldMatrix();
            // The trigger stands on the road: its floor is the road's surface.
            const Vector3 floor = box->center() - Vector3{0, size.y * 0.5f, 0};
            DrawMaterial m;
            m.mainTexture = kind == TerrainKind::Water ? "Pattern/Water" : "Pattern/Ice";
            if (kind == TerrainKind::Water) m.offset = {t * 0.05f, t * 0.35f};  // it flows
            collector.AddGeometry(frame, Surface(kind, size.x, size.z),
                                  toWorld * Matrix4x4::TRS(floor, {}, {1, 1, 1}), m);
            // signX has to be final before this test, hence the separate loop above. With signX =
            // 6, a stretch at x = 5.8 gets a sign and one at 3 does not.
            if (go->transform()->position().x < signX - 0.5f) continue;
            auto& sign = kind == TerrainKind::Water ? waterSign_ : iceSign_;
            if (!sign) sign = std::make_shared<const MeshGeometry>(Sign(kind));
            DrawMaterial lit;
            lit.vertexGlow = true;
            // Measured in the object's own space: a box 8 wide and 40 long puts the sign 5.8 to
            // the right of the floor's centre and 45 before it.
            const Vector3 at = floor + Vector3{size.x * 0.5f + 1.8f, -0.6f, -size.z * 0.5f - 25.0f};
            collector.AddGeometry(frame, sign, toWorld * Matrix4x4::TRS(at, {}, {1, 1, 1}), lit);
        }
    }
}

}  // namespace frontend
