/*
 * Turns the bounds of the road objects and the sky's name or colours into a layout, builds meshes
 * from it and hands them to the collector with each frame. Dress measures the road and compares
 * the layout's Key with the one it built last; when they differ it calls BuildScenery and keeps
 * the results in shared pointers. BuildScenery walks both sides of the road and calls the small
 * shape functions, which append to a MeshBuilder at a given point. Their variety comes from Hash01
 * on a running index and a salt, so no random state is kept. Dress then culls and sorts the chunks
 * and adds them before the hills and the ground.
 */
#include "frontend/roadside_scenery.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "frontend/mesh_builder.h"

namespace frontend {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Mixes the index and the salt into 64 bits and keeps the top 24, which a float holds exactly. The
// result is a multiple of 1/2^24 from 0 up to but not including 1. Callers pass one index per
// object and a different salt per property, so that height, width and colour vary independently;
// reusing a salt for the same index would tie two properties together.
float Hash01(int i, int salt) {
    uint64_t h = static_cast<uint64_t>(i + 7919) * 0x9E3779B97F4A7C15ull ^
                 (static_cast<uint64_t>(salt) * 0xD6E8FEB86659FD93ull + 0x632BE59BD9B4E019ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}
float Range(int i, int salt, float a, float b) {
    return a + (b - a) * Hash01(i, salt);
}

// Takes 0xRRGGBB, so 0xFF7A1A gives about (1.0, 0.48, 0.10) with alpha 1.
Color Rgb(uint32_t hex) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, 1};
}
// Scales the three channels without clamping, so a factor above 1 can push a channel past 1. Alpha
// is set to 1 whatever the input had.
Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1};
}

// The tint is baked into the ground's vertices at build time, while the texture name is looked up
// again at each draw. The names are string literals, so the pointer stays valid after the Palette
// is gone.
struct Palette {
    const char* groundTexture;
    Color groundTint, hills, rail;
};

Palette PaletteOf(SceneryStyle s) {
    switch (s) {
        case SceneryStyle::Meadow:
            return {"Pattern/Grass", Color{1, 1, 1}, Rgb(0x5E8C55), Rgb(0xB8BEC6)};
        case SceneryStyle::City:
            return {"Pattern/Asphalt", Color{1.6f, 1.6f, 1.6f}, Rgb(0x8A97A8), Rgb(0xD64541)};
        case SceneryStyle::Desert:
            return {"Pattern/Sand", Color{1, 1, 1}, Rgb(0xC98B4F), Rgb(0x9C8A74)};
        case SceneryStyle::Night:
            return {"Pattern/Asphalt", Color{0.8f, 0.8f, 0.9f}, Rgb(0x1E2440), Rgb(0x6C7A89)};
        case SceneryStyle::Winter:
            return {"Pattern/Snow", Color{1, 1, 1}, Rgb(0xC7D6E6), Rgb(0x7F8C99)};
        case SceneryStyle::Coast:
            return {"Pattern/Sand", Color{1.05f, 1.02f, 0.95f}, Rgb(0x6FA8A0), Rgb(0xF4F4F4)};
        case SceneryStyle::Halloween:
            return {"Pattern/Dirt", Color{0.55f, 0.42f, 0.6f}, Rgb(0x2B1B36), Rgb(0xFF7A1A)};
        case SceneryStyle::Ruins:
            return {"Pattern/Dirt", Color{0.85f, 0.75f, 0.6f}, Rgb(0x4A3C2E), Rgb(0x6E5A40)};
        case SceneryStyle::Reef:
            return {"Pattern/Sand", Color{0.55f, 0.9f, 0.95f}, Rgb(0x14506B), Rgb(0x3FC1C9)};
        case SceneryStyle::Moon:
            return {"Pattern/Asphalt", Color{1.7f, 1.6f, 1.9f}, Rgb(0x3A2C5A), Rgb(0x9B59B6)};
        case SceneryStyle::Boulevard:  // warm paving stones
            return {"Pattern/Asphalt", Color{2.4f, 2.15f, 1.8f}, Rgb(0x8FA7C9), Rgb(0x2C3E50)};
        case SceneryStyle::Surf:
            return {"Pattern/Sand", Color{1.1f, 1.08f, 0.9f}, Rgb(0x0E7FB8), Rgb(0xFDE74C)};
    }
    // Reached for a value outside the enum, which then looks like Meadow. The switch has no
    // default case, so a compiler that checks switches over enums can point out a style added
    // without a palette.
    return {"Pattern/Grass", Color{1, 1, 1}, Rgb(0x5E8C55), Rgb(0xB8BEC6)};
}

// Finds word as a whole word: the characters on both sides must not be letters, though digits,
// spaces and underscores may be. The match is case-sensitive, so the caller lowers the text first.
// In "atla la" the hit at 2 fails because a letter stands before it, and the search goes on to the
// hit at 5.
bool HasWord(const std::string& text, const char* word) {
    const std::string w(word);
    for (size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1)) {
        // The cast matters: isalpha is undefined for a negative char, which a non-ASCII byte can
        // be.
        const bool startOk = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
        const bool endOk = at + w.size() >= text.size() ||
                           !std::isalpha(static_cast<unsigned char>(text[at + w.size()]));
        if (startOk && endOk) return true;
    }
    return false;
}

// The crown starts at 0.8 of the trunk's height, so the trunk's top is buried in it. With h = 2
// and r = 2 the lower cone runs from 1.6 to 5.2 and the upper from 3.4 to 6.2. The other half of
// the trees get a tilted box, whose underside would meet the trunk's top exactly if it were level.
void Tree(MeshBuilder& mb, Vector3 at, int i) {
    const float h = Range(i, 11, 1.2f, 2.2f), r = Range(i, 12, 1.3f, 2.4f);
    mb.Prism(at, 0.22f, 0.18f, h, 5, Rgb(0x6B4A2E));
    const Color leaf = Shade(Rgb(0x3F8F3A), Range(i, 13, 0.75f, 1.15f));
    if (Hash01(i, 14) < 0.5f) {
        mb.Prism(at + Vector3{0, h * 0.8f, 0}, r, 0.0f, r * 1.8f, 6, leaf, 0, Hash01(i, 15));
        mb.Prism(at + Vector3{0, h * 0.8f + r * 0.9f, 0}, r * 0.75f, 0.0f, r * 1.4f, 6,
                 Shade(leaf, 1.1f));
    } else {
        mb.Box(at + Vector3{0, h + r * 0.8f, 0}, Vector3{r * 1.8f, r * 1.6f, r * 1.8f}, leaf,
               Quaternion::Euler(Range(i, 16, -15, 15), Range(i, 17, 0, 90), 0));
    }
}

// Three cones, each 2 s high but set 1.3 s apart, so each overlaps the next by 0.7 s and no gap
// shows.
void Pine(MeshBuilder& mb, Vector3 at, int i) {
    const float s = Range(i, 21, 0.8f, 1.5f);
    mb.Prism(at, 0.2f * s, 0.18f * s, 1.0f * s, 5, Rgb(0x5A3E2A));
    const Color needles = Shade(Rgb(0x2E5E3E), Range(i, 22, 0.8f, 1.1f));
    for (int k = 0; k < 3; ++k) {
        const float y = (0.8f + k * 1.3f) * s, r = (2.0f - k * 0.55f) * s;
        mb.Prism(at + Vector3{0, y, 0}, r, 0.0f, 2.0f * s, 7, needles, 0, k * 0.4f);
        // The snow cap shares the cone's tip and turn. It starts 60% of the way up, where the cone
        // has narrowed to 0.4 r, and its own 0.42 r keeps it just outside the needles.
        mb.Prism(at + Vector3{0, y + 1.2f * s, 0}, r * 0.42f, 0.0f, 0.8f * s, 7, Rgb(0xF4F8FC), 0,
                 k * 0.4f);
    }
}

// Each arm is drawn with a 70% chance from its own salt, so about 9% of the cacti have none. An
// arm leaves the trunk at 0.35 to 0.6 of its height and its upright adds 0.35 more, which keeps it
// below the trunk's top.
void Cactus(MeshBuilder& mb, Vector3 at, int i) {
    const Color green = Shade(Rgb(0x4F8A3C), Range(i, 31, 0.8f, 1.1f));
    const float h = Range(i, 32, 2.2f, 4.2f);
    mb.Prism(at, 0.32f, 0.28f, h, 6, green);
    for (float side : {-1.0f, 1.0f})
        if (Hash01(i, side > 0 ? 33 : 34) < 0.7f) {
            const float y = h * Range(i, side > 0 ? 35 : 36, 0.35f, 0.6f);
            mb.Box(at + Vector3{side * 0.55f, y, 0}, {0.6f, 0.3f, 0.3f}, green);
            mb.Prism(at + Vector3{side * 0.8f, y - 0.1f, 0}, 0.2f, 0.18f, h * 0.35f, 6, green);
        }
}

void Rock(MeshBuilder& mb, Vector3 at, int i) {
    const float s = Range(i, 41, 0.8f, 2.6f);
    // Centred at 0.3 of its height instead of half, so a fifth of the rock lies below ground
    // before the tilt. That helps to hide the edge the tilt lifts.
    mb.Box(at + Vector3{0, s * 0.3f, 0}, {s * 1.6f, s, s * 1.3f},
           Shade(Rgb(0xA0765A), Range(i, 42, 0.8f, 1.1f)),
           Quaternion::Euler(Range(i, 43, -20, 20), Range(i, 44, 0, 90), Range(i, 45, -15, 15)));
}

void Palm(MeshBuilder& mb, Vector3 at, int i) {
    const float lean = Range(i, 51, -0.5f, 0.5f);
    Vector3 p = at;
    // Each segment is 1.6 high but the next starts 1.55 up, so the joints overlap. The sideways
    // step grows with k, which bends the trunk: a lean of 0.5 gives steps of 0, 0.15, 0.3 and
    // 0.45. After the loop p is the trunk's top, 6.2 above the start, where the fronds are fixed.
    for (int k = 0; k < 4; ++k) {
        mb.Prism(p, 0.22f - k * 0.03f, 0.2f - k * 0.03f, 1.6f, 5, Rgb(0x8B6B45));
        p = p + Vector3{lean * 0.3f * k, 1.55f, 0};
    }
    for (int k = 0; k < 6; ++k) {
        const float a = 60.0f * k + Range(i, 52, 0, 50);
        // The droop is applied first and the turn about the trunk second; the other order would
        // tip the whole ring of fronds to one side. The same rotation places the frond's centre
        // 1.3 out, so its inner end just crosses the trunk.
        const Quaternion q = Quaternion::Euler(0, a, 0) * Quaternion::Euler(0, 0, -25);
        mb.Box(p + q * Vector3{1.3f, 0, 0}, {2.8f, 0.08f, 0.6f}, Rgb(0x3E9A45), q);
    }
}

// The point given is the foot of the wall that faces the road; the body extends from it away from
// the road by its depth. A deeper building therefore never comes closer to the lanes. The floor
// count is rounded down: a maxFloors of 3.5 gives two or three floors, so 9.6 high at most.
void Building(MeshBuilder& mb, Vector3 at, int i, float side, bool night, float maxFloors) {
    const float w = Range(i, 61, 8, 14), d = Range(i, 62, 8, 14);
    const float floors = std::floor(Range(i, 63, 2, maxFloors));
    const float h = floors * 3.2f;
    const Color wall[] = {Rgb(0xC9B79C), Rgb(0x9FA8B3), Rgb(0xD8D2C4),
                          Rgb(0x7D8C99), Rgb(0xB5655A), Rgb(0xE2C290)};
    // Hash01 is below 1, so the index runs from 0 to 5; the remainder guards the array should the
    // product round up.
    Color c = wall[static_cast<int>(Hash01(i, 64) * 6) % 6];
    if (night) c = Shade(c, 0.45f);
    const Vector3 centre = at + Vector3{side * d * 0.5f, h * 0.5f, 0};
    mb.Box(centre, {d, h, w}, c, Quaternion::identity(), 0, true);
    // Window bands on the face toward the road.
    const float x = centre.x - side * (d * 0.5f + 0.02f);
    for (int f = 0; f < static_cast<int>(floors); ++f) {
        const float y0 = at.y + 1.0f + f * 3.2f, y1 = y0 + 1.4f;
        // Every floor draws its own chance of being lit. Floors stay well below 31, so the numbers
        // of one building's floors don't run into those of the next index.
        const bool lit = night && Hash01(i * 31 + f, 65) < 0.6f;
        const Color glass = lit ? Rgb(0xFFD98A) : (night ? Rgb(0x20263A) : Rgb(0x3B5068));
        mb.Quad({x, y0, at.z - w * 0.42f}, {x, y0, at.z + w * 0.42f}, {x, y1, at.z + w * 0.42f},
                {x, y1, at.z - w * 0.42f}, glass, {-side, 0, 0}, lit ? 1.0f : 0.0f);
    }
    if (Hash01(i, 66) < 0.5f)
        mb.Box(centre + Vector3{0, h * 0.5f + 0.6f, 0}, {d * 0.3f, 1.2f, w * 0.25f}, Shade(c, 0.8f),
               Quaternion::identity(), 0, true);
}

void House(MeshBuilder& mb, Vector3 at, int i, float side) {
    const float w = Range(i, 71, 6, 9), d = Range(i, 72, 5, 7), h = Range(i, 73, 3, 4.5f);
    const Color walls[] = {Rgb(0xF2E6C9), Rgb(0xE8D3B0), Rgb(0xF5F5F0), Rgb(0xD9B99B)};
    const Vector3 c = at + Vector3{side * d * 0.5f, h * 0.5f, 0};
    mb.Box(c, {d, h, w}, walls[static_cast<int>(Hash01(i, 74) * 4) % 4], Quaternion::identity(), 0,
           true);
    // The last argument is an eighth of a turn, which squares the four-sided roof with the walls.
    // The radius of 0.72 of the longer side is slightly more than half the diagonal of a square
    // that wide (0.707), so the eaves stand out a little.
    mb.Prism(c + Vector3{0, h * 0.5f, 0}, std::max(w, d) * 0.72f, 0.0f, 2.4f, 4, Rgb(0xA8483A), 0,
             0.7853982f);
    const float x = c.x - side * (d * 0.5f + 0.02f);
    mb.Quad({x, at.y, at.z - 0.5f}, {x, at.y, at.z + 0.5f}, {x, at.y + 2.0f, at.z + 0.5f},
            {x, at.y + 2.0f, at.z - 0.5f}, Rgb(0x6B4A2E), {-side, 0, 0});
}

// The arm and the head reach from the pole toward the road, hence the minus on side. The head
// glows at 0.6 even when lit is false.
void Lamp(MeshBuilder& mb, Vector3 at, float side, bool lit) {
    const Color pole = Rgb(0x5D6670);
    mb.Prism(at, 0.1f, 0.07f, 7.0f, 4, pole);
    mb.Box(at + Vector3{-side * 0.8f, 7.0f, 0}, {1.7f, 0.1f, 0.12f}, pole);
    mb.Box(at + Vector3{-side * 1.55f, 6.88f, 0}, {0.5f, 0.14f, 0.3f}, Rgb(0xFFF1C4),
           Quaternion::identity(), lit ? 1.0f : 0.6f);
}

// Posts stand every 8 m and boards are up to 24 m long, the last one cut at z1. The end is
// exclusive, so a run from 0 to 24 has posts at 0, 8 and 16 and the next run sets the one at 24
// without doubling it.
void Rail(MeshBuilder& mb, float x, float ground, float z0, float z1, Color rail) {
    for (float z = z0; z < z1; z += 8.0f)
        mb.Box({x, ground + 0.62f, z}, {0.12f, 1.24f, 0.12f}, Rgb(0x6E7781), Quaternion::identity(),
               0, true);
    for (float z = z0; z < z1; z += 24.0f) {
        const float len = std::min(24.0f, z1 - z);
        mb.Box({x, ground + 1.12f, z + len * 0.5f}, {0.06f, 0.26f, len}, rail);
    }
}

void DeadTree(MeshBuilder& mb, Vector3 at, int i) {
    const Color bark = Shade(Rgb(0x2A2230), Range(i, 91, 0.8f, 1.2f));
    const float h = Range(i, 92, 3.5f, 6.0f);
    mb.Prism(at, 0.28f, 0.12f, h, 5, bark);
    for (int k = 0; k < 3; ++k) {
        // Salts 93 to 95 turn the branches and 96 to 98 tilt them. A fourth branch would turn by
        // the salt that tilts the first, so a longer loop needs new salts.
        const Quaternion q =
            Quaternion::Euler(0, Range(i, 93 + k, 0, 360), Range(i, 96 + k, 35, 60));
        mb.Box(at + Vector3{0, h * (0.55f + 0.15f * k), 0} + q * Vector3{0, 0.8f, 0},
               {0.12f, 1.8f, 0.12f}, bark, q);
    }
}

void Pumpkin(MeshBuilder& mb, Vector3 at, int i) {
    const float s = Range(i, 101, 0.6f, 1.1f);
    mb.Prism(at, 0.75f * s, 0.55f * s, 0.9f * s, 8, Rgb(0xFF7A1A), 0.35f);
    mb.Prism(at + Vector3{0, 0.9f * s, 0}, 0.08f, 0.06f, 0.3f * s, 4, Rgb(0x3C6E2F));
}

// As with Building, the point is the middle of the road side and the wall grows away from it. The
// wall leans by up to 6 degrees about its own centre, while the fallen slab is placed as if it
// stood upright.
void Ruin(MeshBuilder& mb, Vector3 at, int i, float side) {
    const float w = Range(i, 111, 6, 11), d = Range(i, 112, 5, 9), h = Range(i, 113, 4, 12);
    const Color wall = Shade(Rgb(0x5C4E40), Range(i, 114, 0.7f, 1.05f));
    const Vector3 c = at + Vector3{side * d * 0.5f, h * 0.5f, 0};
    mb.Box(c, {d, h, w}, wall, Quaternion::Euler(0, 0, Range(i, 115, -6, 6)), 0, true);
    // A broken top: a slab fallen against the wall.
    mb.Box(c + Vector3{0, h * 0.5f, w * 0.2f}, {d * 0.8f, 0.6f, w * 0.5f}, Shade(wall, 0.8f),
           Quaternion::Euler(Range(i, 116, 10, 30), 0, 0));
}

// The blades are 0.7, 0.85 and 1.0 of h tall. Salts 123 to 125 spread them along x and 126 to 128
// along z, which leaves no room for a fourth blade.
void Seaweed(MeshBuilder& mb, Vector3 at, int i) {
    const Color green = Shade(Rgb(0x2E9E5B), Range(i, 121, 0.7f, 1.1f));
    const float h = Range(i, 122, 2.5f, 5.0f);
    for (int k = 0; k < 3; ++k)
        mb.Prism(at + Vector3{Range(i, 123 + k, -0.6f, 0.6f), 0, Range(i, 126 + k, -0.6f, 0.6f)},
                 0.22f, 0.05f, h * (0.7f + 0.15f * k), 4, green, 0, k * 0.5f);
}

void Coral(MeshBuilder& mb, Vector3 at, int i) {
    const Color tones[] = {Rgb(0xFF6F91), Rgb(0xFFC75F), Rgb(0xC34A9A), Rgb(0xF9F871)};
    const Color c = tones[static_cast<int>(Hash01(i, 131) * 4) % 4];
    const float s = Range(i, 132, 0.8f, 1.6f);
    mb.Prism(at, 0.9f * s, 0.5f * s, 0.9f * s, 6, c, 0.2f);
    mb.Prism(at + Vector3{0, 0.9f * s, 0}, 0.5f * s, 0.0f, 1.2f * s, 5, Shade(c, 1.1f), 0.2f);
}

void Crystal(MeshBuilder& mb, Vector3 at, int i) {
    const Color c = Color::HSVToRGB(Range(i, 141, 0.7f, 0.85f), 0.55f, 1.0f);
    const float h = Range(i, 142, 2.0f, 5.0f);
    mb.Prism(at, 0.6f, 0.0f, h, 4, c, 0.8f, Hash01(i, 143));
    mb.Prism(at + Vector3{0.7f, 0, 0.3f}, 0.35f, 0.0f, h * 0.6f, 4, Shade(c, 0.9f), 0.8f);
}

// Not a real hollow: a darker disc covers most of the rim's top. It ends at 0.54 against the rim's
// 0.5, and those 4 cm keep the two faces from sharing a plane.
void Crater(MeshBuilder& mb, Vector3 at, int i) {
    const float r = Range(i, 151, 1.5f, 3.5f);
    mb.Prism(at, r, r * 0.8f, 0.5f, 8, Rgb(0x8E8AA0));
    mb.Prism(at + Vector3{0, 0.02f, 0}, r * 0.7f, r * 0.7f, 0.52f, 8, Rgb(0x5E5A70));
}

void Hut(MeshBuilder& mb, Vector3 at, int i, float side) {
    const Color walls[] = {Rgb(0xFF6B6B), Rgb(0x4ECDC4), Rgb(0xFFE66D), Rgb(0xF7FFF7)};
    const Vector3 c = at + Vector3{side * 1.5f, 1.2f, 0};
    mb.Box(c, {3, 2.4f, 3}, walls[static_cast<int>(Hash01(i, 161) * 4) % 4], Quaternion::identity(),
           0, true);
    mb.Prism(c + Vector3{0, 1.2f, 0}, 2.4f, 0.0f, 1.2f, 4, Rgb(0xF4F4F4), 0, 0.7853982f);
}

// Four solid steps, each 1.1 further out and 0.7 higher, that go into the chunk's mesh. The people
// go into two separate meshes so that Dress can move them without rebuilding. Both sides add to
// the same pair, and salt keeps their people different.
void Stand(MeshBuilder& stand, MeshBuilder crowd[2], float edge, float side, float ground,
           float finishZ, int salt) {
    const float length = 28.0f;
    const Color seat = Rgb(0x8E99A4);
    for (int row = 0; row < 4; ++row) {
        const float x = edge + side * (4.5f + row * 1.1f);
        const float top = ground + 0.6f + row * 0.7f;
        stand.Box({x, (ground + top) * 0.5f, finishZ}, {1.1f, top - ground, length},
                  Shade(seat, 1 - row * 0.06f), Quaternion::identity(), 0, true);
        // n is advanced in the loop's header, so an empty seat still counts and the neighbours
        // keep alternating between the two meshes. A row has 37 seats, numbered 0 to 36.
        int n = 0;
        for (float z = finishZ - length * 0.5f + 0.5f; z < finishZ + length * 0.5f - 0.4f;
             z += 0.75f, ++n) {
            // Unique for each seat while a row has fewer than 100 seats and a stand fewer than 10
            // rows.
            const int id = salt * 1000 + row * 100 + n;
            if (Hash01(id, 81) < 0.12f) continue;  // an empty seat
            const Color shirt = Color::HSVToRGB(Hash01(id, 82), 0.7f, 0.95f);
            const Color skin = Shade(Rgb(0xE0B48E), Range(id, 83, 0.55f, 1.05f));
            MeshBuilder& mb = crowd[n % 2];
            const Vector3 seatAt{x, top, z + Range(id, 84, -0.1f, 0.1f)};
            mb.Box(seatAt + Vector3{0, 0.35f, 0}, {0.32f, 0.7f, 0.42f}, shirt,
                   Quaternion::identity(), 0, true);
            mb.Box(seatAt + Vector3{0, 0.86f, 0}, {0.24f, 0.26f, 0.24f}, skin,
                   Quaternion::identity(), 0, true);
            if (Hash01(id, 85) < 0.35f)  // an arm up
                mb.Box(seatAt + Vector3{0, 0.95f, 0.22f}, {0.1f, 0.5f, 0.1f}, shirt);
        }
    }
    // A banner over the back row.
    const float xb = edge + side * 9.2f;
    stand.Box({xb, ground + 4.6f, finishZ}, {0.1f, 1.2f, length}, Rgb(0xF4F4F4));
    // Seven panels at 4 m intervals fill the 28 m banner. The shift of 0.06 toward the road brings
    // their faces 2 cm in front of the banner's.
    for (int k = 0; k < 7; ++k)
        stand.Box({xb - side * 0.06f, ground + 4.6f, finishZ - length * 0.5f + 2 + k * 4.0f},
                  {0.02f, 1.0f, 2.0f}, k % 2 ? Rgb(0xE74C3C) : Rgb(0x17202A));
}

}  // namespace

// Rounds each measure to 0.1 m before mixing it in, so 12.31 and 12.34 both count as 123 and tiny
// shifts in the road don't cause a rebuild. The order of the fields matters to the result. A new
// field that changes the meshes must be added here, or Dress will go on drawing the old ones.
uint64_t SceneryLayout::Key() const {
    uint64_t h = 1469598103934665603ull;
    for (float f : {xMin, xMax, zMin, zMax, ground, finishZ}) {
        const int64_t q = std::llround(f * 10.0f);
        h = (h ^ static_cast<uint64_t>(q)) * 1099511628211ull;
    }
    return (h ^ static_cast<uint64_t>(style)) * 1099511628211ull;
}

SceneryStyle SceneryStyleOf(const std::string& skyName, Color top, Color horizon) {
    std::string n = skyName;
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Rule {
        const char* word;
        SceneryStyle style;
    };
    // The first rule that matches wins, whatever the order of the words in the name: "City Night"
    // is Night because that rule stands above "city". Whole words are needed, so "Midnight"
    // matches nothing here and is judged by its colours.
    static constexpr Rule kRules[] = {
        {"winter", SceneryStyle::Winter},
        {"snow", SceneryStyle::Winter},
        {"aurora", SceneryStyle::Winter},
        {"northern", SceneryStyle::Winter},
        {"frost", SceneryStyle::Winter},
        {"night", SceneryStyle::Night},
        {"starlit", SceneryStyle::Night},
        {"space", SceneryStyle::Moon},
        {"halloween", SceneryStyle::Halloween},
        {"desert", SceneryStyle::Desert},
        {"dystopian", SceneryStyle::Ruins},
        {"golden", SceneryStyle::Desert},
        {"la", SceneryStyle::Coast},
        {"wave", SceneryStyle::Surf},
        {"underwater", SceneryStyle::Reef},
        {"dusk", SceneryStyle::Coast},
        {"coast", SceneryStyle::Coast},
        {"london", SceneryStyle::City},
        {"paris", SceneryStyle::Boulevard},
        {"storm", SceneryStyle::City},
        {"noon", SceneryStyle::City},
        {"city", SceneryStyle::City},
        {"haze", SceneryStyle::Meadow},
        {"meadow", SceneryStyle::Meadow},
    };
    for (const Rule& r : kRules)
        if (HasWord(n, r.word)) return r.style;
    // The usual luma weights. Dress's fallback colours give 0.3 × 0.3 + 0.59 × 0.55 + 0.11 × 0.95,
    // about 0.52, which is not night; their horizon is neither near white nor warm, so the result
    // is Meadow.
    const float topLight = 0.3f * top.r + 0.59f * top.g + 0.11f * top.b;
    if (topLight < 0.18f) return SceneryStyle::Night;
    if (horizon.r > 0.9f && horizon.g > 0.9f && horizon.b > 0.9f) return SceneryStyle::Winter;
    if (horizon.r > horizon.b + 0.2f) return SceneryStyle::Desert;
    return SceneryStyle::Meadow;
}

// An overlap test between the chunk and the visible stretch, ends included. Looking ahead from z =
// 100 with a range of 200, the stretch is 80 to 300 and a chunk from 10 to 70 is dropped. Any
// other direction keeps the full range both ways, which covers sideways and backward views.
bool ChunkInView(float zMin, float zMax, float cameraZ, bool lookingAhead, float range) {
    const float behind = lookingAhead ? 20.0f : range;
    return zMax >= cameraZ - behind && zMin <= cameraZ + range;
}

namespace {

// Smaller chunks cull more closely but cost more draws.
constexpr float kChunkMetres = 60.0f;

// The roadside's builders, one per chunk, picked by where a thing stands.
class Chunks {
  public:
    // Rounds the count up so the last chunk covers z1: -60 to 620 makes 12 chunks, the last ending
    // at 660. The vector gets its final size before the builders are made, because they write into
    // the geometry of its elements; resizing it later would leave them pointing at freed memory.
    Chunks(std::vector<SceneryChunk>& out, float z0, float z1) : out_(out), z0_(z0) {
        const int n = std::max(1, static_cast<int>(std::ceil((z1 - z0) / kChunkMetres)));
        out_.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            out_[i].zMin = z0 + i * kChunkMetres;
            out_[i].zMax = out_[i].zMin + kChunkMetres;
        }
        for (SceneryChunk& c : out_) builders_.emplace_back(c.geometry);
    }
    // The builder of the chunk at z; what it adds may reach `reach` metres either way.
    MeshBuilder& At(float z, float reach = 8.0f) {
        // A position beyond either end goes to the end chunk, and the chunk's bounds are widened
        // to match. With z0 = -60, a thing at -63 with a reach of 12 lands in chunk 0 and moves
        // its zMin to -75. If reach is smaller than the thing really is, it can vanish while still
        // in view.
        const int i = std::clamp(static_cast<int>(std::floor((z - z0_) / kChunkMetres)), 0,
                                 static_cast<int>(out_.size()) - 1);
        out_[i].zMin = std::min(out_[i].zMin, z - reach);
        out_[i].zMax = std::max(out_[i].zMax, z + reach);
        return builders_[i];
    }

  private:
    std::vector<SceneryChunk>& out_;
    std::vector<MeshBuilder> builders_;
    float z0_;
};

}  // namespace

SceneryMeshes BuildScenery(const SceneryLayout& l) {
    SceneryMeshes out;
    const Palette pal = PaletteOf(l.style);
    // Lights the lamps for all three styles. Of these, Night alone also has buildings, whose walls
    // darken and windows light up.
    const bool night = l.style == SceneryStyle::Night || l.style == SceneryStyle::Halloween ||
                       l.style == SceneryStyle::Moon;
    // The ground: one quad to the horizon, its uv in metres / 6 so the pattern keeps its scale.
    {
        const float x0 = l.xMin - 400, x1 = l.xMax + 400, z0 = l.zMin - 200, z1 = l.zMax + 600;
        // 4 cm below the level things stand on, which also leaves the sea's surface 6 cm above the
        // sand.
        const float y = l.ground - 0.04f;
        auto v = [&](float x, float z) {
            MeshVertex m;
            m.position = {x, y, z};
            m.normal = {0, 1, 0};
            m.uv = {x / 6.0f, z / 6.0f};
            m.color = pal.groundTint;
            return m;
        };
        out.ground.vertices = {v(x0, z0), v(x1, z0), v(x1, z1), v(x0, z1)};
        out.ground.indices = {0, 1, 2, 0, 2, 3};
    }
    // Scenery goes on 220 m past the road's end. Dress shows 200 m at most, so a camera at the
    // very end still has a full view ahead.
    const float z0 = l.zMin - 60, z1 = l.zMax + 220;
    Chunks chunks(out.chunks, z0, z1);
    MeshBuilder far(out.far);
    MeshBuilder crowd[2] = {MeshBuilder(out.crowdA), MeshBuilder(out.crowdB)};
    // Runs on through both sides, both bands and the hills without a reset, so the two sides don't
    // mirror each other. It advances for skipped places too, so leaving one out doesn't change the
    // look of those after it.
    int index = 0;
    for (float side : {-1.0f, 1.0f}) {
        const float edge = side < 0 ? l.xMin : l.xMax;
        // Laid in 24 m pieces so that each goes to the chunk where it starts. The reach of 26
        // covers the part that runs over into the next one.
        for (float z = l.zMin - 10; z < l.zMax + 30; z += 24.0f)
            Rail(chunks.At(z, 26.0f), edge + side * 1.0f, l.ground, z,
                 std::min(z + 24.0f, l.zMax + 30), pal.rail);
        for (float z = l.zMin; z < l.zMax + 40; z += 36.0f) {
            // Lamps on the right stand half a step further on, so the two sides alternate every 18
            // m.
            const float zz = z + (side > 0 ? 18.0f : 0.0f);
            Lamp(chunks.At(zz), {edge + side * 2.4f, l.ground, zz}, side, night);
        }
        const bool sea = l.style == SceneryStyle::Coast && side > 0;
        if (sea) {
            // The sea on the right, out to the horizon.
            const float xa = edge + 30, xb = edge + 700;
            far.Quad({xa, l.ground + 0.02f, z0 - 200}, {xb, l.ground + 0.02f, z0 - 200},
                     {xb, l.ground + 0.02f, z1 + 600}, {xa, l.ground + 0.02f, z1 + 600},
                     Rgb(0x2E86C1), {0, 1, 0});
        }
        // Two bands of the environment's things; the far band sparser and bigger.
        for (int band = 0; band < 2; ++band) {
            const float step = band == 0 ? 11.0f : 17.0f;
            for (float z = z0; z < z1; z += step, ++index) {
                // The shift below is at most 3 m, so a thing in the near band stays at least 15 m
                // from the finish along z, beyond the stand's half length of 14. The far band
                // starts 22 m out, behind the stands, and needs no gap.
                if (std::abs(z - l.finishZ) < 18.0f && band == 0) continue;  // the stands go here
                // Salts 1 to 10 are for placement here; the shape functions start at 11, so where
                // a thing stands says nothing about how it looks.
                const float zz = z + Range(index, 1, -3, 3);
                const float off = band == 0 ? Range(index, 2, 6, 14) : Range(index, 3, 22, 45);
                // The water starts 30 m out. Things of the far band survive only between 22 and
                // 26, on the beach.
                if (sea && off > 26) continue;
                const Vector3 at{edge + side * off, l.ground, zz};
                const float pick = Hash01(index, 4);
                // Picked by the shifted position, not by the loop's z, as the shift can carry a
                // thing over a chunk's border.
                MeshBuilder& mb = chunks.At(zz, 12.0f);
                switch (l.style) {
                    case SceneryStyle::Meadow:
                        if (pick < 0.18f && band == 1)
                            House(mb, at, index, side);
                        else
                            Tree(mb, at, index);
                        break;
                    case SceneryStyle::City:
                    case SceneryStyle::Night:
                        // Trees and low shops by the road, towers further back: the
                        // view over the road (and the race panels over it) stays open.
                        if (band == 0 && pick < 0.6f)
                            Tree(mb, at, index);
                        else if (band == 0)
                            Building(mb, at + Vector3{side * 6, 0, 0}, index, side, night, 3.5f);
                        else
                            Building(mb, at + Vector3{side * 14, 0, 0}, index, side, night, 12);
                        break;
                    case SceneryStyle::Desert:
                        if (pick < 0.55f)
                            Cactus(mb, at, index);
                        else
                            Rock(mb, at, index);
                        break;
                    case SceneryStyle::Winter:
                        Pine(mb, at, index);
                        break;
                    case SceneryStyle::Coast:
                        if (pick < 0.7f)
                            Palm(mb, at, index);
                        else
                            Rock(mb, at, index);
                        break;
                    case SceneryStyle::Halloween:
                        if (band == 0 && pick < 0.45f)
                            Pumpkin(mb, at, index);
                        else
                            DeadTree(mb, at, index);
                        break;
                    case SceneryStyle::Ruins:
                        if (band == 1 || pick < 0.4f)
                            Ruin(mb, at + Vector3{side * (band == 0 ? 3.0f : 10.0f), 0, 0}, index,
                                 side);
                        else
                            Rock(mb, at, index);
                        break;
                    case SceneryStyle::Reef:
                        if (pick < 0.55f)
                            Seaweed(mb, at, index);
                        else
                            Coral(mb, at, index);
                        break;
                    case SceneryStyle::Moon:
                        if (pick < 0.5f)
                            Crystal(mb, at, index);
                        else
                            Crater(mb, at, index);
                        break;
                    case SceneryStyle::Boulevard:
                        // Clipped trees by the road, cream town houses behind.
                        if (band == 0)
                            Tree(mb, at, index);
                        else
                            Building(mb, at + Vector3{side * 8, 0, 0}, index, side, false, 6);
                        break;
                    case SceneryStyle::Surf:
                        // Palms by the road, a few huts further back.
                        if (band == 0 && pick < 0.6f)
                            Palm(mb, at, index);
                        else if (band == 0 || pick < 0.5f)
                            Hut(mb, at, index, side);
                        break;
                }
            }
        }
        // Hills far off, faded by the fog into the sky.
        for (int k = 0; k < 9; ++k, ++index) {
            // The right side of a coast has no hills, which leaves the horizon over the water
            // open.
            if (sea) break;
            // Nine hills spread evenly from z0 to 300 m past z1, then shifted by up to 30 m. Their
            // feet are sunk 1 m so that no gap shows at the ground.
            const float z = z0 + (z1 + 300 - z0) * k / 8.0f + Range(index, 5, -30, 30);
            const float r = Range(index, 6, 40, 90);
            far.Prism({edge + side * Range(index, 7, 160, 260), l.ground - 1, z}, r, r * 0.15f,
                      Range(index, 8, 18, 45), 6, Shade(pal.hills, Range(index, 9, 0.85f, 1.1f)), 0,
                      Hash01(index, 10));
        }
        Stand(chunks.At(l.finishZ, 16.0f), crowd, edge, side, l.ground, l.finishZ,
              side > 0 ? 2 : 1);
    }
    return out;
}

void RoadsideScenery::Dress(engine::World&, RenderFrame& frame, SceneCollector& collector) {
    std::vector<engine::GameObject*> roads = engine::GameObject::FindGameObjectsWithTag("Road");
    SceneryLayout l;
    // The limits start inside out, so the first corner measured sets them all.
    l.xMin = l.zMin = l.ground = std::numeric_limits<float>::max();
    l.xMax = l.zMax = std::numeric_limits<float>::lowest();
    int found = 0;
    for (engine::GameObject* road : roads) {
        if (!road->activeInHierarchy()) continue;
        auto* filter = road->GetComponent<engine::MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->vertices.empty()) continue;
        const engine::Bounds b = filter->mesh->bounds();
        const engine::Matrix4x4 m = road->transform()->localToWorldMatrix();
        // The bits of c choose between min and max per axis: c = 5 gives max x, min y and max z.
        // All eight corners are needed because a rotated road may have its extremes at any of
        // them.
        for (int c = 0; c < 8; ++c) {
            const Vector3 p = m.MultiplyPoint3x4(
                {c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z});
            l.xMin = std::min(l.xMin, p.x);
            l.xMax = std::max(l.xMax, p.x);
            l.zMin = std::min(l.zMin, p.z);
            l.zMax = std::max(l.zMax, p.z);
        }
        l.ground = std::min(l.ground, road->transform()->position().y - 0.6f);
        ++found;
    }
    // Without a usable road the limits are still inside out, so nothing is added to the frame.
    // Meshes built earlier are kept for when the road returns.
    if (found == 0) return;
    // The road's end stands in for the finish when there is no object named FinishLine.
    l.finishZ = l.zMax;
    if (engine::GameObject* line = engine::GameObject::Find("FinishLine"))
        l.finishZ = line->transform()->position().z;
    // The sky names the environment.
    if (engine::Camera* cam = engine::Camera::main()) {
        if (auto sky = cam->skyMaterial()) {
            // Used when the sky's material lacks one of the two colours. With no camera or no sky
            // material the style stays Meadow.
            Color top{0.3f, 0.55f, 0.95f}, bottom{0.85f, 0.9f, 1.0f};
            if (auto it = sky->colors().find("_Color1"); it != sky->colors().end())
                top = it->second;
            if (auto it = sky->colors().find("_Color2"); it != sky->colors().end())
                bottom = it->second;
            l.style = SceneryStyleOf(sky->name, top, bottom);
        }
    }
    const uint64_t key = l.Key();
    // The second test forces the first build even if the key happened to equal the initial 0. A
    // rebuild makes new meshes and swaps the pointers, so whoever still holds an old mesh keeps it
    // intact.
    if (key != key_ || !ground_) {
        SceneryMeshes m = BuildScenery(l);
        ground_ = std::make_shared<const MeshGeometry>(std::move(m.ground));
        far_ = std::make_shared<const MeshGeometry>(std::move(m.far));
        chunks_.clear();
        for (SceneryChunk& c : m.chunks)
            if (!c.geometry.indices.empty())
                chunks_.push_back(
                    {c.zMin, c.zMax, std::make_shared<const MeshGeometry>(std::move(c.geometry))});
        finishZ_ = l.finishZ;
        crowdA_ = std::make_shared<const MeshGeometry>(std::move(m.crowdA));
        crowdB_ = std::make_shared<const MeshGeometry>(std::move(m.crowdB));
        key_ = key;
        // Kept so that the texture chosen at the draw belongs to the same style as the tint baked
        // into the ground.
        style_ = l.style;
    }
    // Near things first and the ground and hills last: what stands in front hides what is
    // behind before it is shaded (the software rasteriser tests depth first).
    DrawMaterial lit;
    lit.vertexGlow = true;
    // Only the roadside near the camera: the rest is behind it or lost in the fog, and
    // a software rasteriser pays for every vertex it is given.
    const float camZ = frame.camera.position.z;
    // True while the view is within 60 degrees of +z.
    const bool ahead = (frame.camera.rotation * Vector3::forward()).z > 0.5f;
    // The nearer of the limit and 200 m: fog ending at 150 gives 150, and a far plane of 1000
    // without fog gives 200.
    const float range = std::min(frame.fog.enabled ? frame.fog.end : frame.camera.farClip, 200.0f);
    // Points into chunks_, which must not change until the loop that draws them is done.
    std::vector<const Chunk*> shown;
    for (const Chunk& c : chunks_)
        if (ChunkInView(c.zMin, c.zMax, camZ, ahead, range)) shown.push_back(&c);
    auto distance = [camZ](const Chunk* c) {
        // The gap from the camera to the chunk's nearer end, or 0 inside it. From z = 100, a chunk
        // from 160 to 220 is 60 away and one from 20 to 70 is 30 away.
        return std::max({c->zMin - camZ, camZ - c->zMax, 0.0f});
    };
    std::sort(shown.begin(), shown.end(),
              [&](const Chunk* a, const Chunk* b) { return distance(a) < distance(b); });
    for (const Chunk* c : shown)
        collector.AddGeometry(frame, c->geometry, engine::Matrix4x4::identity(), lit);
    // The crowd lies outside the chunks, so it needs its own test; 16 m either way covers the 28 m
    // stands.
    if (ChunkInView(finishZ_ - 16, finishZ_ + 16, camZ, ahead, range)) {
        // The crowd jumps, each half on its own beat.
        const float t = engine::Time::unscaledTime();
        for (int k = 0; k < 2; ++k) {
            // Cutting off the sine's negative half keeps people on their seats for half of each
            // 0.7 s cycle. The second mesh is half a cycle behind, so one half rises as the other
            // lands, 18 cm at most.
            const float hop = 0.18f * std::max(0.0f, std::sin(t * 9.0f + k * 3.14159265f));
            collector.AddGeometry(frame, k == 0 ? crowdA_ : crowdB_,
                                  engine::Matrix4x4::TRS({0, hop, 0}, {}, {1, 1, 1}), lit);
        }
    }
    // Hills and sea reach along the whole road and beyond, so they are drawn without a view test.
    collector.AddGeometry(frame, far_, engine::Matrix4x4::identity(), lit);
    DrawMaterial ground;
    ground.mainTexture = PaletteOf(style_).groundTexture;
    collector.AddGeometry(frame, ground_, engine::Matrix4x4::identity(), ground);
}

}  // namespace frontend
