#pragma once
// Two ways to meet the nitro: the start screen alone (the managers, a canvas
// with an empty start screen, the nitro's UI and an ad facade; no road and no
// cars, so twenty minutes of menu time step in well under a second), and the
// real race scene for everything that needs the car.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../race/race_fixture.h"
#include "controls/nitro/gameplay_nitro_panel.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/handler_targets.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "publisher/orvex.h"
#include "publisher/remote_config.h"
#include "scenes/nitro_ui.h"
#include "services/ad_manager.h"

namespace nitro_test {

// Names of the analytics events recorded since the last call, in order;
// with `containing`, only those whose name contains it.
inline std::vector<std::string> EventNames(const std::string& containing = "") {
    std::vector<std::string> names;
    for (const OutboxRecord& r : Orvex::DrainRecorded())
        if (r.kind == "event" && r.name.find(containing) != std::string::npos)
            names.push_back(r.name);
    return names;
}

inline int Count(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const std::string& s : names) n += s == name;
    return n;
}

inline std::string SpriteOf(engine::GameObject* go) {
    auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
    return image ? image->sprite : "";
}

inline void BuildMenuScene(engine::World&) {
    engine::World::BuildScope build(engine::World::instance());
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine::GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    canvas->gameObject()->AddComponent<engine::CanvasScaler>()->SetReferenceResolution(
        {1080, 1920});
    engine::RectTransform* start = engine::RectTransform::Create("PlayArea", canvas->gameObject());
    start->SetAnchors({0, 0}, {1, 1});
    start->SetSizeDelta({0, 0});
    BuildNitroUi(canvas->gameObject());
}

class NitroMenuFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::AppStatics::ResetAll();
        engine::Store::Install(engine::ProfileStore::OpenInMemory());
        GameManager::ResetStatics();
        RemoteConfig::GetInstance().Reset();
        Orvex::Start(OrvexOptions{});
        world.AddScene("menu", BuildMenuScene);
    }
    void TearDown() override {
        Orvex::Stop();
        RemoteConfig::GetInstance().Reset();
        engine::AppStatics::ResetAll();
        engine::Store::Install(nullptr);
    }

    void Remote(const std::string& json) {
        ASSERT_TRUE(RemoteConfig::GetInstance().LoadDocument(json, "test"));
    }

    // The menu of `level` with `content` seconds in the tank, after its first frame.
    GameplayNitroPanel& Load(int level, float content) {
        GameManager::SetLevel(level);
        GameManager::SetNitroPercentage(content);
        world.LoadSceneNow(0);
        world.Frame(kFrame);
        Orvex::DrainRecorded();
        EXPECT_NE(GameplayNitroPanel::instance, nullptr);
        return *GameplayNitroPanel::instance;
    }

    // Whole seconds of menu time, in quarter-second frames (invokes run on time, not frames).
    void Seconds(int seconds) { world.Frames(seconds * 4, 0.25); }
    void StepFrames(int frames) { world.Frames(frames, kFrame); }

    engine::UiResult Tap(const char* handler) {
        engine::UiLookup target = engine::HandlerTargets::Find(handler);
        if (!target) return engine::UiResult::Fail(target.error);
        return engine::EventSystem::Get().Tap(target.object);
    }

    static constexpr double kFrame = 1.0 / 60.0;
    engine::World world;
};

}  // namespace nitro_test
