#include "race/race_content.h"

#include <fmt/format.h>

#include <memory>

#include "content/content_loader.h"
#include "content/content_validator.h"
#include "content/hex_color.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "engine/resources/sprite.h"
#include "engine/resources/text_asset.h"
#include "race/car_builder.h"
#include "race/car_pictures.h"

namespace {

// The three assets are read together and live as long as any of them is
// held: the resource cache holds them until it is cleared.
std::weak_ptr<content::ContentLoad> sharedLoad;
int loadGeneration = 0;  // grows with every fresh read, so a kept check answer can tell it is stale

// Road textures are drawn by the front end from their record: the
// generator names the pattern and its two colours.
void RegisterTexture(const content::TextureRecord& t) {
    if (t.path.empty()) return;
    std::string generator =
        fmt::format("road:{}:{}:{}", t.pattern, content::FormatHexColor(t.baseColor),
                    content::FormatHexColor(t.markingColor));
    engine::Resources::Register<engine::Sprite>(
        t.path, engine::Resources::Provider<engine::Sprite>([path = t.path, generator] {
            auto s = std::make_shared<engine::Sprite>();
            s->path = path;
            s->width = 256;
            s->height = 256;
            s->generator = generator;
            return s;
        }));
}

void RegisterTextures(const content::MapPoolAssetCreate& pool) {
    for (const auto& t : pool.roadTextures) RegisterTexture(t);
    for (const auto& t : pool.SpecialRoadMAT) RegisterTexture(t);
    RegisterTexture(pool.eventRoadTexture);
}

std::shared_ptr<content::ContentLoad> SharedLoad() {
    if (auto held = sharedLoad.lock()) return held;
    auto load =
        std::make_shared<content::ContentLoad>(content::LoadContent(engine::Resources::root()));
    ++loadGeneration;
    sharedLoad = load;
    if (load->ok()) {
        RegisterTextures(load->content.mapPool);
        RegisterCarPictures(load->content.levelData.playerPrefabs);
    }
    return load;
}

// The loader of one content type: the part of the shared load at its path.
template <class T>
void RegisterContentLoader(const char* assetPath, T content::ContentSet::*member) {
    engine::Resources::RegisterLoader<T>(
        [assetPath, member](const std::string& path) -> std::shared_ptr<T> {
            if (path != assetPath) return nullptr;
            std::shared_ptr<content::ContentLoad> load = SharedLoad();
            if (!load->ok())
                throw engine::ResourceError(fmt::format(
                    "CONTENT: \"{}\" cannot be read: {}{}", path, load->errors[0],
                    load->errors.size() > 1 ? fmt::format(" (and {} more)", load->errors.size() - 1)
                                            : std::string()));
            return std::shared_ptr<T>(load, &(load->content.*member));
        });
}

// The sky of the chase levels: a dusk gradient.
std::shared_ptr<engine::Material> ChaseSky() {
    auto m = std::make_shared<engine::Material>("Skybox/Gradient");
    m->name = "SkyboxOntheRun";
    m->SetColor("_Color1", engine::Color(0.16f, 0.1f, 0.32f));
    m->SetColor("_Color2", engine::Color(0.98f, 0.52f, 0.3f));
    return m;
}

}  // namespace

void RaceContent::Install() {
    RegisterContentLoader(kLevelDataPath, &content::ContentSet::levelData);
    RegisterContentLoader(kMapPoolPath, &content::ContentSet::mapPool);
    RegisterContentLoader(kEnemyDataPath, &content::ContentSet::enemyData);
    engine::Resources::Register<engine::Material>(
        "Skybox/SkyboxOntheRun", engine::Resources::Provider<engine::Material>(ChaseSky));
    // The engine sounds and car effects the car records name.
    CarBuilder::RegisterResources();
}

bool RaceContent::ResourceExists(std::string_view path) {
    try {
        return engine::Resources::TryLoad<engine::Sprite>(path) ||
               engine::Resources::TryLoad<engine::AudioClip>(path) ||
               engine::Resources::TryLoad<engine::Material>(path) ||
               engine::Resources::TryLoad<engine::TextAsset>(path);
    } catch (const engine::ResourceError&) {
        return false;  // there is something, but it is broken: not usable
    }
}

std::vector<std::string> RaceContent::Check() {
    static int checkedGeneration = -1;
    static std::vector<std::string> checked;
    std::shared_ptr<content::ContentLoad> load = SharedLoad();
    if (checkedGeneration == loadGeneration) return checked;
    checkedGeneration = loadGeneration;
    if (!load->ok()) {
        checked = load->errors;
        return checked;
    }
    // Hold the assets in the resource cache, so the race loads what was checked.
    engine::Resources::Load<content::LevelAssetCreate>(kLevelDataPath);
    engine::Resources::Load<content::MapPoolAssetCreate>(kMapPoolPath);
    engine::Resources::Load<content::EnemyAssetCreate>(kEnemyDataPath);
    checked = content::ValidateContent(load->content, &RaceContent::ResourceExists);
    return checked;
}
