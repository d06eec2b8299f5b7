#pragma once
// The map pool asset ("Scriptables/MapPool"): skies, fog colours and road
// textures of the environment groups, the event and winter looks and the
// country skies.
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace content {

class JsonReader;

// A gradient sky material; its two colours are also read as the group's colours.
struct SkyMaterial {
    std::string name;
    engine::Color color1{0.45f, 0.7f, 1.0f};  // shader property "_Color1" (top)
    engine::Color color2{1.0f, 0.85f, 0.6f};  // shader property "_Color2" (horizon)
};

// A road texture: a resource path and what the generated texture looks like.
struct TextureRecord {
    std::string path;  // resource path, "RoadTextures/..."
    engine::Color baseColor{0.23f, 0.23f, 0.25f};
    engine::Color markingColor{0.95f, 0.95f, 0.95f};
    std::string pattern = "dashed";  // one of kRoadPatterns
};

// The shared road material; "_MainTex" is replaced per level.
struct RoadMaterial {
    std::string name = "Road";
    std::string mainTex;  // shader property "_MainTex": a texture's resource path
};

inline constexpr const char* kRoadPatterns[] = {"dashed", "solid",   "double",
                                                "plain",  "checker", "snow"};

struct MapPoolAssetCreate {
    std::vector<SkyMaterial> skyboxMaterials;  // environment group g
    std::vector<engine::Color> fogColors;      // g
    std::vector<TextureRecord> roadTextures;   // 2g and 2g + 1
    RoadMaterial roadMaterial;
    SkyMaterial eventSkyboxMaterial;  // event scene and the debug colour override
    engine::Color eventFogColor{0.8f, 0.8f, 0.9f};
    TextureRecord eventRoadTexture;
    std::vector<SkyMaterial> CountryMaterial;   // country index - 1 (winter, 9, is entry 8)
    std::vector<TextureRecord> SpecialRoadMAT;  // entry 0: the winter road
    engine::Color ChristmasFog{0.85f, 0.9f, 1.0f};
};

void ReadMapPoolAssetCreate(JsonReader& reader, MapPoolAssetCreate& pool);

}  // namespace content
