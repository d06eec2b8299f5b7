// The world beside the road: which environment a sky calls for, that the
// scenery keeps off the lanes whatever the style, the crowd at the finish,
// and the water and ice stretches' surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "frontend/roadside_scenery.h"
#include "frontend/terrain_overlays.h"

using frontend::SceneryLayout;
using frontend::SceneryStyle;

TEST(Scenery, TheSkyPicksTheEnvironment) {
    const engine::Color blue{0.3f, 0.55f, 0.95f}, pale{0.85f, 0.9f, 1.0f};
    const struct {
        const char* sky;
        engine::Color top, horizon;
        SceneryStyle expected;
    } cases[] = {
        {"Morning Haze", blue, pale, SceneryStyle::Meadow},
        {"Clear Noon", blue, pale, SceneryStyle::City},
        {"Desert Heat", blue, pale, SceneryStyle::Desert},
        {"Starlit Night", blue, pale, SceneryStyle::Night},
        {"Winter", blue, pale, SceneryStyle::Winter},
        {"LA", blue, pale, SceneryStyle::Coast},
        {"Halloween", blue, pale, SceneryStyle::Halloween},
        {"London", blue, pale, SceneryStyle::City},
        {"Dystopian", blue, pale, SceneryStyle::Ruins},
        {"UnderWater", blue, pale, SceneryStyle::Reef},
        {"Paris", blue, pale, SceneryStyle::Boulevard},
        {"Space", blue, pale, SceneryStyle::Moon},
        {"Wave", blue, pale, SceneryStyle::Surf},
        // "la" only as a word: a name that merely contains it is not the coast.
        {"Lava Plains", {0.05f, 0.05f, 0.1f}, pale, SceneryStyle::Night},
        // Unknown names go by the colours.
        {"", {0.05f, 0.05f, 0.1f}, pale, SceneryStyle::Night},
        {"", blue, {1.0f, 0.7f, 0.4f}, SceneryStyle::Desert},
        {"", blue, {0.95f, 0.97f, 1.0f}, SceneryStyle::Winter},
        {"", blue, {0.6f, 0.8f, 0.7f}, SceneryStyle::Meadow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frontend::SceneryStyleOf(c.sky, c.top, c.horizon), c.expected) << c.sky;
}

// The nine environments of the environment screen each get a roadside of their own.
TEST(Scenery, EveryCountryHasItsOwnRoadside) {
    const char* countries[] = {"Halloween", "London", "LA",   "Dystopian", "UnderWater",
                               "Paris",     "Space",  "Wave", "Winter"};
    std::set<SceneryStyle> styles;
    for (const char* sky : countries)
        styles.insert(frontend::SceneryStyleOf(sky, {0.3f, 0.55f, 0.95f}, {0.85f, 0.9f, 1.0f}));
    EXPECT_EQ(styles.size(), std::size(countries));
}

TEST(Scenery, NothingStandsOnTheLanesAndTheCrowdWatchesTheFinish) {
    // The countries' roadsides cost no more to draw than the heaviest of the level skies'.
    size_t heaviestLevelSky = 0;
    for (SceneryStyle style :
         {SceneryStyle::Meadow, SceneryStyle::City, SceneryStyle::Desert, SceneryStyle::Night,
          SceneryStyle::Winter, SceneryStyle::Coast, SceneryStyle::Halloween, SceneryStyle::Ruins,
          SceneryStyle::Reef, SceneryStyle::Moon, SceneryStyle::Boulevard, SceneryStyle::Surf}) {
        SceneryLayout l;
        l.xMin = -17.3f;
        l.xMax = 5.3f;
        l.zMin = 0;
        l.zMax = 420;
        l.finishZ = 415;
        l.ground = -0.6f;
        l.style = style;
        const frontend::SceneryMeshes m = frontend::BuildScenery(l);
        ASSERT_GT(m.chunks.size(), 5u);
        size_t vertices = 0;
        for (const auto& chunk : m.chunks)
            for (const auto& v : chunk.geometry.vertices) {
                ++vertices;
                // Each chunk says truly where its things are, or culling would drop them.
                ASSERT_GE(v.position.z, chunk.zMin);
                ASSERT_LE(v.position.z, chunk.zMax);
                if (v.position.y > l.ground + 0.05f)
                    ASSERT_FALSE(v.position.x > l.xMin && v.position.x < l.xMax)
                        << "style " << static_cast<int>(style) << " at " << v.position.x << ", "
                        << v.position.z;
            }
        ASSERT_FALSE(m.crowdA.vertices.empty());
        for (const auto* crowd : {&m.crowdA, &m.crowdB})
            for (const auto& v : crowd->vertices) {
                ASSERT_NEAR(v.position.z, l.finishZ, 15.0f);
                ASSERT_FALSE(v.position.x > l.xMin && v.position.x < l.xMax);
            }
        // The same road, the same world.
        size_t again = 0;
        for (const auto& chunk : frontend::BuildScenery(l).chunks)
            again += chunk.geometry.vertices.size();
        EXPECT_EQ(again, vertices);
        EXPECT_EQ(l.Key(), SceneryLayout(l).Key());
        if (style <= SceneryStyle::Coast)
            heaviestLevelSky = std::max(heaviestLevelSky, vertices);
        else
            EXPECT_LE(vertices, heaviestLevelSky) << "style " << static_cast<int>(style);
    }
}

TEST(Scenery, OnlyTheRoadsideNearTheCameraIsDrawn) {
    // Looking ahead: a little behind the camera and up to its range in front.
    EXPECT_TRUE(frontend::ChunkInView(100, 160, 120, true, 300));
    EXPECT_TRUE(frontend::ChunkInView(400, 460, 120, true, 300));
    EXPECT_FALSE(frontend::ChunkInView(440, 500, 120, true, 300)) << "beyond the fog";
    EXPECT_FALSE(frontend::ChunkInView(0, 60, 120, true, 300)) << "behind the camera";
    // Looking back (the finish's orbit), what is behind counts too.
    EXPECT_TRUE(frontend::ChunkInView(0, 60, 120, false, 300));
}

TEST(Scenery, WaterAndIceStretchesCoverTheRoad) {
    frontend::TerrainKind kind;
    ASSERT_TRUE(frontend::TerrainKindOf("waterarea", kind));
    EXPECT_EQ(kind, frontend::TerrainKind::Water);
    ASSERT_TRUE(
        frontend::TerrainKindOf("\xC4\xB1"
                                "cearea",
                                kind));
    EXPECT_EQ(kind, frontend::TerrainKind::Ice);
    EXPECT_FALSE(frontend::TerrainKindOf("normalarea", kind));
    EXPECT_FALSE(frontend::TerrainKindOf("icearea", kind)) << "the tag has a dotless i";
    const frontend::MeshGeometry g =
        frontend::BuildTerrainSurface(frontend::TerrainKind::Water, 4.6f, 185.0f);
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    for (const auto& v : g.vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        z0 = std::min(z0, v.position.z);
        z1 = std::max(z1, v.position.z);
        EXPECT_GT(v.position.y, 0.0f) << "above the road, never in it";
    }
    EXPECT_GE(x1 - x0, 4.6f);
    EXPECT_FLOAT_EQ(z1 - z0, 185.0f);
}
