/*
 * Reads the map pool's skies, fog colours and road textures from JSON, with one helper for a sky
 * and one for a texture. The helpers serve both the arrays and the single event objects, so a key
 * added to one applies in both places.
 */
#include "content/map_pool_asset_create.h"

#include "content/json_reader.h"

namespace content {

namespace {

void ReadSky(JsonReader& r, SkyMaterial& sky) {
    r.Read("name", sky.name);
    r.Read("_Color1", sky.color1);
    r.Read("_Color2", sky.color2);
}

void ReadTexture(JsonReader& r, TextureRecord& texture) {
    r.Read("path", texture.path);
    r.Read("baseColor", texture.baseColor);
    r.Read("markingColor", texture.markingColor);
    r.Read("pattern", texture.pattern);
}

}  // namespace

// Array lengths are not compared here. Group g needs sky g, fog colour g and textures 2g and 2g +
// 1, so three groups take six textures.
void ReadMapPoolAssetCreate(JsonReader& r, MapPoolAssetCreate& pool) {
    r.Objects("skyboxMaterials", pool.skyboxMaterials, ReadSky);
    r.Read("fogColors", pool.fogColors);
    r.Objects("roadTextures", pool.roadTextures, ReadTexture);
    r.Object("roadMaterial", [&](JsonReader& m) {
        m.Read("name", pool.roadMaterial.name);
        m.Read("_MainTex", pool.roadMaterial.mainTex);
    });
    r.Object("eventSkyboxMaterial", [&](JsonReader& s) { ReadSky(s, pool.eventSkyboxMaterial); });
    r.Read("eventFogColor", pool.eventFogColor);
    r.Object("eventRoadTexture", [&](JsonReader& t) { ReadTexture(t, pool.eventRoadTexture); });
    r.Objects("CountryMaterial", pool.CountryMaterial, ReadSky);
    r.Objects("SpecialRoadMAT", pool.SpecialRoadMAT, ReadTexture);
    r.Read("ChristmasFog", pool.ChristmasFog);
}

}  // namespace content
