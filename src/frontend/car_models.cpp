/*
 * Turns materials of the generated car shaders into meshes whose colours are baked into the
 * vertices. Draw reads a design from the material, hashes it with Key and builds a mesh only when
 * that key has none, so equal designs share geometry. For a body, BodyBuilder computes one list of
 * cross-sections from tail to nose, skins it, and places lamps, mirrors, spoiler, class parts and
 * stripes from the same list. Wheels are built separately around their own axle. Every variation
 * comes from the seed through Pick, so a given design yields the same mesh each time.
 */
#include "frontend/car_models.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/render/material.h"
#include "frontend/mesh_builder.h"

namespace frontend {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr std::string_view kBodyShader = "Generated/CarBody";
constexpr std::string_view kWheelShader = "Generated/CarWheel";
constexpr std::string_view kPartShader = "Generated/CarPart";

// Ties a material keyword to a class. ClassOf walks the table from the top, so the first enabled
// keyword wins when a material carries several.
struct ClassName {
    const char* keyword;
    CarModelClass modelClass;
};
constexpr ClassName kClasses[] = {
    {"CLASS_RARE", CarModelClass::Rare},     {"CLASS_EPIC", CarModelClass::Epic},
    {"CLASS_UNIQUE", CarModelClass::Unique}, {"CLASS_SPECIAL", CarModelClass::Special},
    {"CLASS_CHASE", CarModelClass::Chase},   {"CLASS_RIVAL", CarModelClass::Rival},
    {"CLASS_BOSS", CarModelClass::Boss},
};

CarModelClass ClassOf(const engine::Material& m) {
    for (const ClassName& c : kClasses)
        if (m.IsKeywordEnabled(c.keyword)) return c.modelClass;
    // A material with none of the keywords still gets a usable class instead of being rejected.
    return CarModelClass::Rival;
}

// Callers pass the design's own default as the fallback, so a property missing from the material
// leaves that field as it was.
float FloatOr(const engine::Material& m, const char* name, float fallback) {
    auto it = m.floats().find(name);
    return it == m.floats().end() ? fallback : it->second;
}

Color ColorOr(const engine::Material& m, const char* name, Color fallback) {
    auto it = m.colors().find(name);
    return it == m.colors().end() ? fallback : it->second;
}

// FNV-1a over the bytes of the values, in order.
struct Hasher {
    // Running state, updated by each call. The order of calls is therefore part of the result: the
    // same values fed in another order give another hash.
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Rounding first makes values that differ only by float noise hash alike: 1.23456 and 1.23458
    // both become 12346. The scaled value has to fit 32 bits, which holds for magnitudes up to
    // about 214,000.
    void Float(float f) {
        int32_t q = static_cast<int32_t>(std::lround(f * 10000.0f));  // 0.1 mm / 1e-4 of colour
        Bytes(&q, sizeof q);
    }
    void Int(int v) { Bytes(&v, sizeof v); }
    // Alpha is left out, so two colours that differ only in alpha count as equal.
    void Colour(Color c) {
        Float(c.r);
        Float(c.g);
        Float(c.b);
    }
};

// A stable value in [0, 1) from the seed and a salt: each detail draws its own.
float Pick(int seed, int salt) {
    // Going through uint64_t makes overflow wrap in a defined way, also for a negative seed. The
    // shifts and the multiplication then spread the input bits, so neighbouring seeds or salts
    // give unrelated values.
    uint64_t h = static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull ^
                 (static_cast<uint64_t>(salt) + 0x632BE59BD9B4E019ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    // Keeping the top 24 bits matches what a float holds exactly. The largest result is (2^24 - 1)
    // / 2^24, so 1 itself is not reached.
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}
// Turns the draw into an index from 0 to n - 1: with n = 4 a draw of 0.6 gives 2.4, hence 2. n
// must be at least 1, since 0 would return -1. Each choice uses its own salt; sharing one would
// tie two details together, and changing one alters the look of existing seeds.
int PickOf(int seed, int salt, int n) {
    return std::min(n - 1, static_cast<int>(Pick(seed, salt) * n));
}

// A k above 1 lightens instead of darkening. Nothing is clamped here, and alpha is set to 1.
Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1};
}
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

const Color kGlass{0.16f, 0.22f, 0.3f};
const Color kTrim{0.08f, 0.08f, 0.09f};
const Color kChrome{0.78f, 0.8f, 0.84f};
const Color kHeadlight{1.0f, 0.97f, 0.85f};
const Color kTaillight{0.95f, 0.08f, 0.06f};

// How a class shapes the body: fractions of the record's measures.
struct Shape {
    float cabinScale;   // greenhouse height
    float screenRake;   // windscreen run along z, per metre of greenhouse height
    float rearRake;     // rear window run
    float noseDrop;     // how far the bonnet falls to the nose, fraction of the hull height
    float tailDrop;     // the boot's fall to the tail
    float bevel;        // shoulder chamfer, m
    float endTaper;     // half width at the nose and tail, fraction
    float tumblehome;   // roof narrower than the glass base, fraction of greenhouse height
    float rimFraction;  // rim radius over tyre radius
};

// The initialisers are positional and follow the field order of Shape, so a field added or moved
// there must be matched in every row, including the fallback after the switch.
Shape ShapeOf(CarModelClass c) {
    switch (c) {
        case CarModelClass::Rare:
            return {1.0f, 0.55f, 0.35f, 0.1f, 0.06f, 0.05f, 0.93f, 0.22f, 0.58f};
        case CarModelClass::Chase:
            return {1.0f, 0.6f, 0.45f, 0.12f, 0.08f, 0.06f, 0.94f, 0.25f, 0.56f};
        case CarModelClass::Rival:
            return {0.95f, 0.8f, 0.6f, 0.18f, 0.08f, 0.07f, 0.92f, 0.3f, 0.6f};
        case CarModelClass::Epic:
            return {0.88f, 1.35f, 1.3f, 0.3f, 0.1f, 0.1f, 0.88f, 0.35f, 0.66f};
        case CarModelClass::Special:
            return {0.9f, 1.1f, 0.8f, 0.05f, 0.04f, 0.06f, 0.95f, 0.25f, 0.62f};
        case CarModelClass::Boss:
            return {0.82f, 1.5f, 1.1f, 0.35f, 0.05f, 0.09f, 0.9f, 0.4f, 0.68f};
        case CarModelClass::Unique:
            return {0.8f, 2.1f, 1.6f, 0.62f, 0.02f, 0.14f, 0.8f, 0.42f, 0.72f};
    }
    // Reached only by a value outside the listed enumerators, for instance an integer cast to the
    // enum.
    return {1, 0.6f, 0.4f, 0.1f, 0.06f, 0.05f, 0.93f, 0.22f, 0.58f};
}

// A flat panel facing along z (`facing` +1 forward, -1 back): a bumper, the
// grille, a lamp or the plate, from x0 to x1 and y0 to y1 at z.
void FacePanel(MeshBuilder& mb, float x0, float x1, float y0, float y1, float z, Color c,
               float facing, float glow = 0.0f) {
    mb.Quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, c, {0, 0, facing}, glow);
}

// The cross-section of the loft at one station along z.
struct Station {
    float z;
    float yb, ys, yt;  // bottom, shoulder crease, top of the hull (bonnet, boot)
    float hw, bevel;   // half width, shoulder chamfer
    float gw, rw, yr;  // glass base and roof half widths, roof height (= yt outside the cabin)
    int region;        // what lies from this station to the next (below)
};
// A region belongs to the gap between a station and the next one towards the nose. It decides the
// colours of that gap, and the kScreen and kPillar stations also serve as anchors for the mirrors
// and the roof parts.
enum Region { kTail, kDeck, kRearGlass, kSideGlass, kPillar, kScreen, kBonnet };

// Band k is the strip between points k and k + 1, with 11 closing the ring back to 0. Bands 0 and
// 10 are the sills, 1 and 9 the sides, 2 and 8 the shoulder chamfers, 3 and 7 the ledges beside
// the glass, 4 and 6 the greenhouse sides, 5 the roof and 11 the underside.
constexpr int kSectionPoints = 12;

void Section(const Station& s, Vector3 out[kSectionPoints]) {
    // The lower edge is rounded by at most 8 cm, and by no more than 40% of the height up to the
    // crease, so point 1 stays below point 2 on a thin nose or tail.
    const float round = std::min(0.08f, (s.ys - s.yb) * 0.4f);
    out[0] = {-s.hw * 0.9f, s.yb, s.z};
    out[1] = {-s.hw, s.yb + round, s.z};
    out[2] = {-s.hw, s.ys, s.z};
    out[3] = {-(s.hw - s.bevel), s.yt, s.z};
    out[4] = {-s.gw, s.yt, s.z};
    out[5] = {-s.rw, s.yr, s.z};
    // Points 0 to 5 climb the negative x side. Mirroring them as 11 - i makes 6 to 11 descend the
    // other side, so the ring stays continuous: 6 mirrors 5 at the roof and 11 mirrors 0 at the
    // floor.
    for (int i = 0; i < 6; ++i) out[11 - i] = {-out[i].x, out[i].y, s.z};
}

struct BodyBuilder {
    // Held by reference, so the design must outlive the builder. BuildCarBody creates and runs the
    // builder in a single statement, which keeps to that.
    const CarModelDesign& design;
    Shape shape;
    MeshBuilder mb;
    // Body space has y = 0 at half the hull height, with yb and yt at the bottom and top. hw is
    // capped by the wheels: with width 1.8, wheelTrack 0.75 and wheelWidth 0.2 it is the smaller
    // of 0.9 and 0.75 + 0.1 - 0.015, hence 0.835.
    float yGround, yb, yt, hw;
    Color paint, accent, darkPaint;
    bool stripes, twoTone, sideStripe;

    BodyBuilder(const CarModelDesign& s, MeshGeometry& g)
        : design(s), shape(ShapeOf(s.modelClass)), mb(g) {
        yb = -s.height * 0.5f;
        yt = s.height * 0.5f;
        yGround = yb - s.clearance;
        // The body stays inside the tyres' outer faces, so the wheels show under the arches.
        hw = std::min(s.width * 0.5f, s.wheelTrack + s.wheelWidth * 0.5f - 0.015f);
        paint = s.paint;
        accent = s.accent;
        darkPaint = Shade(paint, 0.72f);
        // One draw of four steers all three liveries. Values 0 and 1 give twin stripes on the
        // classes that allow them, 2 gives a Rare its second colour, and 3 gives a side stripe.
        // Twin stripes and the side stripe therefore never meet on one car.
        const int look = PickOf(s.seed, 1, 4);
        stripes = (s.modelClass == CarModelClass::Epic || s.modelClass == CarModelClass::Special ||
                   s.modelClass == CarModelClass::Unique) &&
                  look <= 1;
        twoTone = s.modelClass == CarModelClass::Chase ||
                  (s.modelClass == CarModelClass::Rare && look == 2);
        sideStripe = s.modelClass == CarModelClass::Rival || look == 3;
    }

    // Returns the sections ordered by rising z, tail first. The other steps rely on this: front()
    // is the tail, back() the nose, and each region reaches forward to the next entry.
    std::vector<Station> Stations() {
        const CarModelDesign& s = design;
        const float L = s.length, z0 = -L * 0.5f, z1 = L * 0.5f;
        const float gh = s.cabinHeight * shape.cabinScale;
        float c0 = std::clamp(s.cabinOffset - s.cabinLength * 0.5f, z0 + 0.1f, z1 - 0.6f);
        float c1 = std::clamp(s.cabinOffset + s.cabinLength * 0.5f, c0 + 0.5f, z1 - 0.25f);
        // The windscreen may take at most 45% of the cabin's length and the rear window 40%, which
        // leaves at least 15% for the roof however flat the rake. With a greenhouse of 0.4 m and a
        // rake of 2.1 the screen wants 0.84 m; a cabin 1.6 m long holds it to 0.72 m.
        float screen = std::min(gh * shape.screenRake, (c1 - c0) * 0.45f);
        float rear = std::min(gh * shape.rearRake, (c1 - c0) * 0.4f);
        // A hatchback's or wagon's roof runs to the tail: its rear window stands upright.
        const bool cutTail = c0 - z0 < 0.35f;
        // The cabin is pulled back to 6 cm from the tail and the rear window's run is shortened: a
        // greenhouse 0.5 m high allows at most 0.12 + 0.075 = 0.195 m. The boot section is then
        // left out below, as there is no room for it.
        if (cutTail) {
            c0 = z0 + 0.06f;
            rear = std::min(rear, 0.12f + gh * 0.15f);
        }
        const float r0 = c0 + rear, r1 = c1 - screen;
        const float bpost = r0 + (r1 - r0) * 0.45f;
        const float tailTop = yt - s.height * shape.tailDrop;
        const float noseTop = yt - s.height * shape.noseDrop;
        const float taper = shape.endTaper;
        // The chamfer is limited by the hull height so that it stays in proportion on a low body:
        // at a height of 0.4 m a bevel of 0.14 becomes 0.12.
        const float bev = std::min(shape.bevel, s.height * 0.3f);
        // The glass base sits 3 cm inside the chamfer, which leaves a ledge along the car. The
        // roof narrows from there with the greenhouse height but keeps a half width of at least
        // 0.3 m: gw 0.77, gh 0.5 and tumblehome 0.22 give 0.66.
        const float gw = hw - bev - 0.03f;
        const float rw = std::max(0.3f, gw - gh * shape.tumblehome);
        // A section without a cabin. Glass base and roof share one width and height, so points 4
        // and 5 coincide and the greenhouse bands shrink to nothing. The point count stays at 12,
        // which lets Loft join this section to a cabin one, and the collapsed band opens into the
        // triangular pillar beside the window.
        auto deck = [&](float z, float top, float width, int region) {
            return Station{z,
                           yb + (z < 0 ? 0.0f : 0.0f),
                           yb + (top - yb) * 0.55f,
                           top,
                           width,
                           bev,
                           gw * width / hw,
                           gw * width / hw,
                           top,
                           region};
        };
        std::vector<Station> st;
        st.push_back(deck(z0, tailTop, hw * taper, kTail));
        // The floor rises at the very end, so the tail tucks up instead of ending in a full-height
        // wall.
        st.back().yb = yb + 0.1f;
        st.back().ys = yb + (tailTop - yb) * 0.55f;
        if (!cutTail) {
            st.push_back(deck(z0 + 0.14f, tailTop + (yt - tailTop) * 0.5f, hw * 0.985f, kDeck));
            st.push_back(deck(c0, yt, hw, kRearGlass));
        } else {
            st.push_back(deck(c0, tailTop + (yt - tailTop) * 0.7f, hw * 0.985f, kRearGlass));
        }
        // Starts from a hull section at full height and lifts only the roof points, so the hull
        // below the glass runs straight through the cabin.
        auto glass = [&](float z, int region) {
            Station g = deck(z, yt, hw, region);
            g.gw = gw;
            g.rw = rw;
            g.yr = yt + gh;
            return g;
        };
        st.push_back(glass(r0, kSideGlass));
        // Two sections 10 cm apart make the post between the side windows. Being on the roof, the
        // first of them is also where ClassParts mounts the light bar and the scoop.
        st.push_back(glass(bpost - 0.05f, kPillar));
        st.push_back(glass(bpost + 0.05f, kSideGlass));
        st.push_back(glass(r1, kScreen));
        // Here the roof points are back at bonnet height, so the gap from r1 to c1 becomes the
        // sloping windscreen.
        st.push_back(deck(c1, yt, hw, kBonnet));
        // The bonnet falls to the nose in a curve: steeper at the front.
        for (float t : {0.45f, 0.8f}) {
            const float z = c1 + (z1 - 0.12f - c1) * t;
            // Squaring t gives the curve: at 0.45 of the way the bonnet has lost about 20% of its
            // total drop, at 0.8 it has lost 64%.
            st.push_back(deck(z, yt - (yt - noseTop) * t * t, hw, kBonnet));
        }
        st.push_back(deck(z1 - 0.12f, noseTop + 0.01f, hw * (0.98f - (1 - taper) * 0.3f), kBonnet));
        st.push_back(deck(z1, noseTop, hw * taper, kBonnet));
        st.back().yb = yb + 0.06f;
        st.back().ys = yb + (noseTop - yb) * 0.5f;
        return st;
    }

    // Picks the colour of one quad from its band around the section and its region along the car.
    // zMid matters only for telling a load bed from a boot.
    Color BandColor(int band, int region, float zMid) {
        const bool cabin =
            region == kSideGlass || region == kPillar || region == kScreen || region == kRearGlass;
        switch (band) {
            case 11:  // underside
                return kTrim;
            case 0:
            case 10:
                return Shade(paint, 0.55f);
            case 4:
            case 6:  // the greenhouse's sides
                // Only the stretches between the posts are glass. The triangles beside the front
                // and rear windows and the centre post take the body's darker shade, or the accent
                // on two-tone cars.
                return region == kSideGlass ? kGlass : (twoTone ? accent : darkPaint);
            case 5:  // the roof band: roof, bonnet and boot centre
                if (region == kScreen || region == kRearGlass) return cabin ? kGlass : paint;
                if (region == kSideGlass || region == kPillar) return twoTone ? accent : paint;
                // A pickup's load bed behind the cabin.
                if (region == kDeck && design.cabinOffset > 0.3f &&
                    zMid < design.cabinOffset - design.cabinLength * 0.5f)
                    return Shade(kTrim, 2.2f);
                return paint;
            default:
                return paint;
        }
    }

    // Joins neighbouring sections band by band, so n sections give (n - 1) * 12 quads plus two end
    // caps. At least one station is needed, because the caps read front() and back().
    void Loft(const std::vector<Station>& st) {
        for (size_t i = 0; i + 1 < st.size(); ++i) {
            Vector3 a[kSectionPoints], b[kSectionPoints];
            Section(st[i], a);
            Section(st[i + 1], b);
            const float zMid = (st[i].z + st[i + 1].z) * 0.5f;
            const Vector3 axis{0, (yb + yt) * 0.5f, zMid};
            for (int k = 0; k < kSectionPoints; ++k) {
                const int n = (k + 1) % kSectionPoints;
                const Vector3 mid = (a[k] + a[n] + b[k] + b[n]) * 0.25f;
                // The outward direction is measured from the hull's centre line to the middle of
                // the quad. Dropping z leaves a purely sideways and vertical direction even on the
                // sloping bonnet.
                Vector3 out = mid - axis;
                out.z = 0;
                if (k == 11) out = {0, -1, 0};
                mb.Quad(a[k], a[n], b[n], b[k], BandColor(k, st[i].region, zMid), out);
            }
        }
        // The nose and tail caps.
        Vector3 tail[kSectionPoints], nose[kSectionPoints];
        Section(st.front(), tail);
        Section(st.back(), nose);
        mb.Polygon(std::vector<Vector3>(tail, tail + kSectionPoints), paint, {0, 0, -1});
        mb.Polygon(std::vector<Vector3>(nose, nose + kSectionPoints), paint, {0, 0, 1});
    }

    // A strip along the loft's roof band (t across it from 0 to 1), lifted off the paint.
    void BandStrip(const std::vector<Station>& st, int band, float t0, float t1, Color c,
                   float zFrom, float zTo) {
        for (size_t i = 0; i + 1 < st.size(); ++i) {
            // Gaps wholly outside the range are skipped, but one that overlaps it is drawn in
            // full, not cut. The side stripe starts at z0 + 0.2, which drops the first gap, since
            // that ends at z0 + 0.14 or z0 + 0.06. At the front the last gap starts at z1 - 0.12
            // and is dropped as well.
            if (st[i + 1].z < zFrom || st[i].z > zTo) continue;
            const int region = st[i].region;
            // Roof stripes pause over the windscreen and the rear window, so they don't run across
            // glass.
            if (band == 5 && (region == kScreen || region == kRearGlass)) continue;
            Vector3 a[kSectionPoints], b[kSectionPoints];
            Section(st[i], a);
            Section(st[i + 1], b);
            const int n = band + 1;
            auto at = [&](Vector3* s, float t) { return Vector3::Lerp(s[band], s[n], t); };
            Vector3 out = Vector3::Cross(b[band] - a[band], a[n] - a[band]);
            if (band == 5) out = {0, 1, 0};
            if (band == 1) out = {-1, 0, 0};
            if (band == 9) out = {1, 0, 0};
            // 6 mm along the outward direction keeps the strip from sharing a plane with the
            // paint, where the two would flicker.
            const Vector3 lift = out.normalized() * 0.006f;
            mb.Quad(at(a, t0) + lift, at(a, t1) + lift, at(b, t1) + lift, at(b, t0) + lift, c, out);
        }
    }

    void Arches() {
        // wheelY is measured from the ground, while the mesh is centred on the hull, hence the
        // shift by yGround.
        const float wy = design.wheelY + yGround;  // axle height in body space
        const float r = design.wheelRadius + 0.05f;
        for (float wz : {design.wheelFrontZ, design.wheelRearZ}) {
            for (float side : {-1.0f, 1.0f}) {
                // The dark panel lies 4 mm outside the hull. As hw stays at least 15 mm inside the
                // tyre's outer face, the tyre still stands 11 mm or more in front of the panel and
                // hides its middle.
                const float x = side * (hw + 0.004f);
                std::vector<Vector3> liner{{x, yb - 0.001f, wz}};
                std::vector<Vector3> rimIn, rimOut;
                const int n = 10;
                // Eleven points trace a half circle from the front of the wheel over the top to
                // the rear. Heights are held at yb or above so that the arch doesn't hang below
                // the body on a low axle.
                for (int i = 0; i <= n; ++i) {
                    const float a = 3.14159265f * i / n;
                    const float cz = std::cos(a), cy = std::sin(a);
                    Vector3 p{x, std::max(yb, wy + cy * r), wz + cz * r};
                    liner.push_back(p);
                    rimIn.push_back(p);
                    rimOut.push_back({x + side * 0.012f, std::max(yb, wy + cy * (r + 0.07f)),
                                      wz + cz * (r + 0.07f)});
                }
                // A fan from the arch's foot: the dark wheel well behind the tyre.
                for (size_t i = 1; i + 1 < liner.size(); ++i)
                    mb.Triangle(liner[0], liner[i], liner[i + 1], kTrim, {side, 0, 0});
                const bool flared = design.modelClass == CarModelClass::Boss ||
                                    design.modelClass == CarModelClass::Unique ||
                                    design.modelClass == CarModelClass::Special;
                const Color lip = flared ? Shade(accent, 0.5f) : darkPaint;
                for (size_t i = 0; i + 1 < rimIn.size(); ++i)
                    mb.Quad(rimIn[i], rimIn[i + 1], rimOut[i + 1], rimOut[i], lip, {side, 0.3f, 0});
            }
        }
    }

    // Panels are placed as fractions of the end sections, so they follow the taper and height of
    // each car. Their offsets of a few millimetres from the caps, and from each other, decide
    // which one shows where they overlap.
    void Lights(const std::vector<Station>& st) {
        const Station& nose = st.back();
        const Station& tail = st.front();
        const float zf = nose.z + 0.006f, zr = tail.z - 0.006f;
        const float noseH = nose.yt - nose.yb, tailH = tail.yt - tail.yb;
        // 0 gives box lamps, 1 round ones, 2 wide and thin ones set higher up.
        const int lamp = PickOf(design.seed, 2, 3);
        // Every car's lamps are its own width, so no two seeds make the same face.
        const float lampScale = 0.85f + 0.3f * Pick(design.seed, 9);
        const bool boss = design.modelClass == CarModelClass::Boss;
        const Color head = boss ? Mix(accent, Color{1, 1, 1}, 0.2f) : kHeadlight;
        // Front: bumper, grille, two lamps.
        const bool chromeBumper =
            design.modelClass == CarModelClass::Rare || design.modelClass == CarModelClass::Chase;
        FacePanel(mb, -nose.hw * 0.95f, nose.hw * 0.95f, nose.yb, nose.yb + noseH * 0.28f, zf,
                  chromeBumper ? kChrome : kTrim, 1);
        const float gy0 = nose.yb + noseH * 0.34f, gy1 = nose.yb + noseH * 0.62f;
        const float gw = nose.hw * (design.modelClass == CarModelClass::Unique ? 0.6f : 0.34f);
        FacePanel(mb, -gw, gw, gy0, gy1, zf, kTrim, 1);
        const float ly0 = nose.yb + noseH * (lamp == 2 ? 0.7f : 0.56f);
        const float ly1 = nose.yb + noseH * 0.88f;
        for (float side : {-1.0f, 1.0f}) {
            const float xc = side * nose.hw * 0.68f;
            // The widest case is 0.26 * 1.15, about 0.3 of the nose's half width. Around a centre
            // of 0.68 the lamp runs from 0.38 to 0.98, so it stays on the nose and clear of the
            // usual grille, which ends at 0.34.
            const float half = nose.hw * (lamp == 2 ? 0.26f : 0.17f) * lampScale;
            if (lamp == 1) {  // round lamps
                std::vector<Vector3> disc;
                const float r = std::min(half, (ly1 - ly0) * 0.6f);
                const float yc = (ly0 + ly1) * 0.5f;
                for (int i = 0; i < 8; ++i) {
                    const float a = 6.2831853f * i / 8;
                    disc.push_back({xc + std::cos(a) * r, yc + std::sin(a) * r, zf + 0.002f});
                }
                mb.Polygon(disc, head, {0, 0, 1}, 1.0f);
            } else {
                FacePanel(mb, xc - half, xc + half, ly0, ly1, zf + 0.002f, head, 1, 1.0f);
            }
        }
        // Rear: bumper, plate, tail lamps (a full-width bar on some).
        FacePanel(mb, -tail.hw * 0.95f, tail.hw * 0.95f, tail.yb, tail.yb + tailH * 0.3f, zr, kTrim,
                  -1);
        const float py0 = tail.yb + tailH * 0.36f, py1 = tail.yb + tailH * 0.58f;
        FacePanel(mb, -0.26f, 0.26f, py0, py1, zr, Color{0.95f, 0.95f, 0.9f}, -1);
        const float ty0 = tail.yb + tailH * 0.62f, ty1 = tail.yb + tailH * 0.86f;
        const bool bar =
            design.modelClass == CarModelClass::Unique || PickOf(design.seed, 3, 3) == 0;
        // The bar sits 2 mm behind the bumper's plane and the corner lamps 3 mm, so the lamps lie
        // on top of the bar instead of in its plane.
        if (bar)
            FacePanel(mb, -tail.hw * 0.9f, tail.hw * 0.9f, ty0 + (ty1 - ty0) * 0.45f, ty1,
                      zr - 0.002f, kTaillight, -1, 1.0f);
        for (float side : {-1.0f, 1.0f}) {
            // On the positive side x0 is the larger value, which reverses the order of the
            // corners. The facing argument states which way the panel looks in both cases.
            const float x0 = side * tail.hw * 0.9f, x1 = side * tail.hw * 0.52f;
            FacePanel(mb, x0, x1, ty0, ty1, zr - 0.003f, kTaillight, -1, 1.0f);
        }
        // Exhaust tips under the bumper.
        const int pipes = 1 + PickOf(design.seed, 4, 2);
        for (int i = 0; i < pipes; ++i) {
            // A single pipe sits off centre on the positive x side; a pair is placed evenly about
            // the middle.
            const float x = pipes == 1 ? tail.hw * 0.55f : (i == 0 ? -1 : 1) * tail.hw * 0.5f;
            mb.Box({x, tail.yb + 0.05f, tail.z - 0.05f}, {0.11f, 0.08f, 0.14f}, kChrome);
        }
    }

    // The section where the windscreen meets the roof supplies the width of the glass base and the
    // position along the car.
    void Mirrors(const std::vector<Station>& st) {
        for (const Station& s : st)
            if (s.region == kScreen) {
                for (float side : {-1.0f, 1.0f})
                    mb.Box({side * (s.gw + 0.07f), s.yt + 0.1f, s.z - 0.05f}, {0.1f, 0.08f, 0.14f},
                           darkPaint);
                return;
            }
    }

    void Spoiler(const std::vector<Station>& st) {
        if (!design.spoiler) return;
        const Station& tail = st.front();
        // The section after the tail is higher than the tail itself, whose top has dropped, so the
        // wing is measured from there.
        const float deckY = st.size() > 1 ? st[1].yt : tail.yt;
        const float z = tail.z + 0.22f;
        const bool big = design.modelClass == CarModelClass::Unique ||
                         design.modelClass == CarModelClass::Boss ||
                         design.modelClass == CarModelClass::Special;
        const float lift = big ? 0.3f : (design.modelClass == CarModelClass::Epic ? 0.14f : 0.03f);
        const Color wing = big ? accent : (PickOf(design.seed, 5, 2) == 0 ? kTrim : paint);
        const float span = big ? tail.hw * 2.05f : tail.hw * 1.8f;
        mb.Box({0, deckY + lift + 0.03f, z}, {span, 0.05f, big ? 0.42f : 0.3f}, wing,
               Quaternion::Euler(-8, 0, 0));
        // Only raised wings get struts. The low lip, at 3 cm, rests almost on the boot and has no
        // room for them.
        if (lift > 0.05f)
            for (float side : {-1.0f, 1.0f}) {
                mb.Box({side * tail.hw * 0.55f, deckY + lift * 0.5f, z}, {0.05f, lift, 0.14f},
                       kTrim);
                if (big)
                    mb.Box({side * span * 0.5f, deckY + lift + 0.06f, z}, {0.03f, 0.18f, 0.46f},
                           wing);
            }
    }

    void ClassParts(const std::vector<Station>& st) {
        // Points into st, so it is valid only while that vector lives unchanged. It stays null
        // without a pillar section, and the roof parts are then left out.
        const Station* roof = nullptr;
        for (const Station& s : st)
            if (s.region == kPillar) roof = &s;
        const Station& nose = st.back();
        switch (design.modelClass) {
            case CarModelClass::Chase:
                if (roof) {  // light bar and push bar
                    mb.Box({-0.32f, roof->yr + 0.06f, roof->z}, {0.6f, 0.1f, 0.22f},
                           Color{0.95f, 0.1f, 0.1f}, Quaternion::identity(), 1.0f);
                    mb.Box({0.32f, roof->yr + 0.06f, roof->z}, {0.6f, 0.1f, 0.22f},
                           Color{0.1f, 0.3f, 1.0f}, Quaternion::identity(), 1.0f);
                }
                for (float side : {-1.0f, 1.0f})
                    mb.Box({side * nose.hw * 0.45f, nose.yb + 0.12f, nose.z + 0.12f},
                           {0.08f, 0.4f, 0.08f}, kTrim);
                mb.Box({0, nose.yb + 0.22f, nose.z + 0.14f}, {nose.hw * 1.3f, 0.08f, 0.08f}, kTrim);
                break;
            case CarModelClass::Special: {  // a blower through the bonnet and exhaust stacks
                // Half a metre ahead of the cabin's nominal front edge, taken from the design and
                // not from the sections.
                const float z = design.cabinOffset + design.cabinLength * 0.5f + 0.5f;
                mb.Box({0, yt + 0.12f, z}, {0.5f, 0.24f, 0.55f}, kChrome);
                mb.Box({0, yt + 0.28f, z}, {0.4f, 0.08f, 0.3f}, accent);
                for (float side : {-1.0f, 1.0f})
                    for (int i = 0; i < 2; ++i)
                        mb.Prism({side * (hw + 0.05f), yb + 0.15f, z - 0.2f + 0.25f * i}, 0.05f,
                                 0.05f, yt - yb + 0.1f, 6, kChrome);
                break;
            }
            case CarModelClass::Boss: {  // a bull bar with spikes and a roof scoop
                mb.Box({0, nose.yb + 0.18f, nose.z + 0.1f}, {nose.hw * 2.1f, 0.14f, 0.1f}, kTrim);
                for (int i = -2; i <= 2; ++i)
                    mb.Box({i * nose.hw * 0.4f, nose.yb + 0.18f, nose.z + 0.22f},
                           {0.06f, 0.06f, 0.18f}, kChrome);
                if (roof) mb.Box({0, roof->yr + 0.07f, roof->z}, {0.5f, 0.14f, 0.6f}, accent);
                break;
            }
            case CarModelClass::Unique: {  // side intakes ahead of the rear wheels
                for (float side : {-1.0f, 1.0f}) {
                    const float z = design.wheelRearZ + design.wheelRadius + 0.15f;
                    const float x = side * (hw + 0.006f);
                    mb.Quad({x, yb + 0.1f, z}, {x, yb + 0.1f, z + 0.5f}, {x, yt - 0.12f, z + 0.35f},
                            {x, yt - 0.12f, z}, kTrim, {side, 0, 0});
                }
                break;
            }
            default:
                break;
        }
    }

    // Stations runs once and its list feeds all the steps. Their order fixes the order of vertices
    // and indices, so moving a call changes GeometrySignature even when the car looks the same.
    void Build() {
        const std::vector<Station> st = Stations();
        Loft(st);
        Arches();
        Lights(st);
        Mirrors(st);
        Spoiler(st);
        ClassParts(st);
        const float z0 = st.front().z, z1 = st.back().z;
        if (stripes) {
            // Twin stripes over bonnet, roof and boot in the accent colour.
            BandStrip(st, 5, 0.3f, 0.42f, accent, z0, z1);
            BandStrip(st, 5, 0.58f, 0.7f, accent, z0, z1);
        }
        if (sideStripe) {
            BandStrip(st, 1, 0.62f, 0.8f, accent, z0 + 0.2f, z1 - 0.2f);
            // Band 9 runs from the shoulder down while band 1 runs from the sill up. The fractions
            // are therefore mirrored: 0.62 to 0.8 becomes 0.2 to 0.38, and both stripes sit at the
            // same height.
            BandStrip(st, 9, 0.2f, 0.38f, accent, z0 + 0.2f, z1 - 0.2f);
        }
    }
};

}  // namespace

// Returns nothing for any other shader, which is how Draw tells bodies from wheels. Missing
// properties keep the defaults of the struct.
std::optional<CarModelDesign> CarModelDesign::FromMaterial(const engine::Material& m) {
    if (m.shader() != kBodyShader) return std::nullopt;
    CarModelDesign s;
    s.modelClass = ClassOf(m);
    // The cast drops the fraction, so 7.9 becomes 7. Whole numbers above 2^24 are no longer all
    // exact in a float, so larger seeds may merge.
    s.seed = static_cast<int>(FloatOr(m, "_Seed", 0));
    s.paint = ColorOr(m, "_Color", s.paint);
    s.accent = ColorOr(m, "_AccentColor", s.accent);
    s.length = FloatOr(m, "_Length", s.length);
    s.width = FloatOr(m, "_Width", s.width);
    s.height = FloatOr(m, "_Height", s.height);
    s.clearance = FloatOr(m, "_Clearance", s.clearance);
    s.cabinLength = FloatOr(m, "_CabinLength", s.cabinLength);
    s.cabinHeight = FloatOr(m, "_CabinHeight", s.cabinHeight);
    s.cabinOffset = FloatOr(m, "_CabinOffset", s.cabinOffset);
    s.spoiler = FloatOr(m, "_Spoiler", 0) > 0.5f;
    s.wheelRadius = FloatOr(m, "_WheelRadius", s.wheelRadius);
    s.wheelFrontZ = FloatOr(m, "_WheelFrontZ", s.wheelFrontZ);
    s.wheelRearZ = FloatOr(m, "_WheelRearZ", s.wheelRearZ);
    s.wheelTrack = FloatOr(m, "_WheelTrack", s.wheelTrack);
    s.wheelY = FloatOr(m, "_WheelY", s.wheelY);
    s.wheelWidth = FloatOr(m, "_WheelWidth", s.wheelWidth);
    return s;
}

// Every field that affects the mesh has to be hashed here. One left out would let Draw hand a car
// the cached mesh of another, and that includes the colours, as they are stored in the vertices.
uint64_t CarModelDesign::Key() const {
    Hasher h;
    h.Int(static_cast<int>(modelClass));
    h.Int(seed);
    h.Colour(paint);
    h.Colour(accent);
    for (float f : {length, width, height, clearance, cabinLength, cabinHeight, cabinOffset,
                    wheelRadius, wheelFrontZ, wheelRearZ, wheelTrack, wheelY, wheelWidth})
        h.Float(f);
    h.Int(spoiler ? 1 : 0);
    return h.h;
}

std::optional<WheelModelDesign> WheelModelDesign::FromMaterial(const engine::Material& m) {
    if (m.shader() != kWheelShader) return std::nullopt;
    WheelModelDesign s;
    s.modelClass = ClassOf(m);
    s.seed = static_cast<int>(FloatOr(m, "_Seed", 0));
    // Paddle is tested first, so it wins if both keywords are enabled; with neither the wheel is a
    // plain tyre.
    s.style = m.IsKeywordEnabled("STYLE_PADDLE") ? WheelStyle::Paddle
              : m.IsKeywordEnabled("STYLE_STUD") ? WheelStyle::Stud
                                                 : WheelStyle::Tyre;
    s.tyre = ColorOr(m, "_Color", s.tyre);
    s.accent = ColorOr(m, "_AccentColor", s.accent);
    s.radius = FloatOr(m, "_Radius", s.radius);
    s.width = FloatOr(m, "_Width", s.width);
    return s;
}

uint64_t WheelModelDesign::Key() const {
    Hasher h;
    // The offset makes the first hashed value differ from that of a body, whose class goes in
    // without it, since both kinds share one map in the library.
    h.Int(1000 + static_cast<int>(modelClass));
    h.Int(seed);
    h.Int(static_cast<int>(style));
    h.Colour(tyre);
    h.Colour(accent);
    h.Float(radius);
    h.Float(width);
    return h.h;
}

MeshGeometry BuildCarBody(const CarModelDesign& design) {
    MeshGeometry g;
    BodyBuilder(design, g).Build();
    return g;
}

// Builds the wheel with its axle along y and its circle in the xz plane, and both faces alike, so
// one mesh serves either side of the car.
MeshGeometry BuildCarWheel(const WheelModelDesign& s) {
    MeshGeometry g;
    MeshBuilder mb(g);
    const Shape shape = ShapeOf(s.modelClass);
    const float R = s.radius, hw = s.width * 0.5f;
    // The rim is a share of the tyre radius set by the class: a Rare wheel of radius 0.35 gets
    // 0.35 * 0.58, about 0.2.
    const float rim = R * shape.rimFraction;
    const int segments = 16;
    auto ring = [](float r, float y, float a) {
        return Vector3{std::cos(a) * r, y, std::sin(a) * r};
    };
    // Rim colour: everyday cars wear silver or steel, the rest their accent, dark or gold.
    Color rimColor = kChrome;
    const int pick = PickOf(s.seed, 7, 3);
    switch (s.modelClass) {
        case CarModelClass::Rare:
        case CarModelClass::Rival:
            rimColor = pick == 0 ? Color{0.45f, 0.46f, 0.5f} : kChrome;
            break;
        case CarModelClass::Chase:
            rimColor = Color{0.2f, 0.2f, 0.22f};
            break;
        case CarModelClass::Epic:
            rimColor = pick == 0 ? s.accent : (pick == 1 ? Color{0.22f, 0.22f, 0.25f} : kChrome);
            break;
        default:
            rimColor = pick == 0 ? Color{0.85f, 0.68f, 0.25f} : (pick == 1 ? s.accent : kTrim);
            break;
    }
    // Each step adds one slice of 22.5 degrees: tread, then shoulder, sidewall, rim lip and wheel
    // face for both sides. Neighbouring slices compute their shared edge from the same angle, so
    // no gaps open between them.
    for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * i / segments, a1 = 6.2831853f * (i + 1) / segments;
        const Vector3 out{std::cos((a0 + a1) * 0.5f), 0, std::sin((a0 + a1) * 0.5f)};
        // Tread, the rounded shoulders, the sidewalls down to the rim.
        const float sh = R - 0.035f, ins = hw - 0.03f;
        mb.Quad(ring(R, -ins, a0), ring(R, -ins, a1), ring(R, ins, a1), ring(R, ins, a0), s.tyre,
                out);
        for (float side : {-1.0f, 1.0f}) {
            mb.Quad(ring(R, side * ins, a0), ring(R, side * ins, a1), ring(sh, side * hw, a1),
                    ring(sh, side * hw, a0), s.tyre, out + Vector3{0, side, 0});
            mb.Quad(ring(sh, side * hw, a0), ring(sh, side * hw, a1), ring(rim, side * hw, a1),
                    ring(rim, side * hw, a0), Shade(s.tyre, 0.8f), {0, side, 0});
            // The rim's lip and the dark wheel face behind the spokes.
            mb.Quad(ring(rim, side * hw, a0), ring(rim, side * hw, a1),
                    ring(rim * 0.86f, side * (hw - 0.01f), a1),
                    ring(rim * 0.86f, side * (hw - 0.01f), a0), rimColor, {0, side, 0});
            // The face is a shallow cone, 3 cm deep at the centre and 1 cm at its edge, which
            // leaves the spokes standing in front of it.
            mb.Triangle({0, side * (hw - 0.03f), 0}, ring(rim * 0.86f, side * (hw - 0.01f), a0),
                        ring(rim * 0.86f, side * (hw - 0.01f), a1), Color{0.12f, 0.12f, 0.13f},
                        {0, side, 0});
        }
    }
    // Spokes (their count is the car's own) and the hub cap, on both faces.
    const int spokeCounts[] = {5, 6, 8, 10, 3};
    const int spokes = spokeCounts[PickOf(s.seed, 8, 5)];
    const float spokeWidth = rim * (spokes >= 8 ? 0.12f : 0.2f);
    for (float side : {-1.0f, 1.0f}) {
        // Spokes lie 4 mm inside the sidewall's plane and the cap comes out level with it, so the
        // cap covers the point where the spokes cross.
        const float y = side * (hw - 0.004f);
        for (int i = 0; i < spokes; ++i) {
            const float a = 6.2831853f * i / spokes;
            const Vector3 d{std::cos(a), 0, std::sin(a)}, t{-std::sin(a), 0, std::cos(a)};
            const Vector3 c{0, y, 0};
            // d points along the spoke and t across it. The spoke narrows from its full width to
            // 60% and ends at 0.88 of the rim, just past the lip's inner edge at 0.86, so no dark
            // gap shows at the tip.
            mb.Quad(c + t * spokeWidth * 0.5f, c - t * spokeWidth * 0.5f,
                    c + d * rim * 0.88f - t * spokeWidth * 0.3f,
                    c + d * rim * 0.88f + t * spokeWidth * 0.3f, rimColor, {0, side, 0});
        }
        std::vector<Vector3> cap;
        for (int i = 0; i < 6; ++i)
            cap.push_back(ring(rim * 0.22f, y + side * 0.004f, 6.2831853f * i / 6));
        mb.Polygon(cap, Shade(rimColor, 0.8f), {0, side, 0});
    }
    // Water wheels carry paddles across the tread, ice wheels studs.
    if (s.style == WheelStyle::Paddle)
        for (int i = 0; i < 8; ++i) {
            // Eight paddles stand 45 degrees apart. The turn about y is the negated angle in
            // degrees, which keeps each paddle's thin side along the radius.
            const float a = 6.2831853f * i / 8;
            mb.Box(ring(R + 0.03f, 0, a), {0.05f, s.width * 0.95f, 0.12f}, Shade(s.tyre, 0.7f),
                   Quaternion::Euler(0, -a * 57.29578f, 0));
        }
    if (s.style == WheelStyle::Stud)
        for (int i = 0; i < 12; ++i)
            for (float y : {-hw * 0.5f, hw * 0.5f}) {
                // The row at positive y is shifted by half a step, 15 of 30 degrees, so the studs
                // alternate across the tread.
                const float a = 6.2831853f * (i + (y > 0 ? 0.5f : 0.0f)) / 12;
                mb.Box(ring(R + 0.01f, y, a), {0.04f, 0.04f, 0.04f}, kChrome);
            }
    return g;
}

// A fingerprint for comparing meshes. It covers positions, colours and indices, in order and
// rounded as in Hasher; other vertex data doesn't change it.
uint64_t GeometrySignature(const MeshGeometry& geometry) {
    Hasher h;
    for (const MeshVertex& v : geometry.vertices) {
        h.Float(v.position.x);
        h.Float(v.position.y);
        h.Float(v.position.z);
        h.Colour(v.color);
    }
    for (uint32_t i : geometry.indices) h.Int(static_cast<int>(i));
    return h.h;
}

// Gives the highest vertex above the ground in each slice from tail to nose. Only vertices are
// sampled, so a slice crossed by a long quad without a corner in it stays at 0. The design must be
// the one the body was built from, with a length above zero.
std::vector<float> SideProfile(const MeshGeometry& body, const CarModelDesign& design, int bins) {
    std::vector<float> top(static_cast<size_t>(std::max(bins, 1)), 0.0f);
    const float yGround = -design.height * 0.5f - design.clearance;
    for (const MeshVertex& v : body.vertices) {
        const float t = (v.position.z + design.length * 0.5f) / design.length;
        // Parts that stick out past the hull, such as exhaust tips and push bars, are not counted.
        if (t < 0 || t > 1) continue;
        // With length 4 and 8 bins, z = 0.6 gives t = 0.65 and bin 5. At the very nose t is 1 and
        // the product 8, which the minimum brings back to bin 7.
        const size_t b = std::min(top.size() - 1, static_cast<size_t>(t * top.size()));
        top[b] = std::max(top[b], v.position.y - yGround);
    }
    return top;
}

// Returns false for a material that is not one of these shaders, leaving the frame untouched. A
// true result means it has been dealt with here.
bool CarModelLibrary::Draw(const engine::Material& material, const engine::Matrix4x4& model,
                           RenderFrame& frame, SceneCollector& collector) {
    const std::string& shader = material.shader();
    if (shader.rfind("Generated/Car", 0) != 0) return false;
    // Part materials count as handled although no geometry is added for them.
    if (shader == kPartShader) return true;
    uint64_t key = 0;
    std::optional<CarModelDesign> body;
    std::optional<WheelModelDesign> wheel;
    if ((body = CarModelDesign::FromMaterial(material)))
        key = body->Key();
    else if ((wheel = WheelModelDesign::FromMaterial(material)))
        key = wheel->Key();
    else
        return false;
    // Creates an empty slot for a new key, which the next step fills. Entries are not removed
    // here, so each distinct design keeps its mesh for later frames.
    auto& slot = models_[key];
    if (!slot)
        slot = std::make_shared<const MeshGeometry>(body ? BuildCarBody(*body)
                                                         : BuildCarWheel(*wheel));
    DrawMaterial m;
    m.vertexGlow = true;
    // Only bodies get an outline; wheels keep the default.
    if (body) m.outline = 0.0025f;
    // The mesh goes in as a shared pointer and is const, so the cached copy can serve many cars,
    // each with its own matrix.
    collector.AddGeometry(frame, slot, model, m);
    return true;
}

}  // namespace frontend
