#include <cmath>

#include "app/game_app.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Transform;

constexpr int kMaxFramesPerCommand = 60 * 60 * 60;  // an hour of simulated time

// The object at a "/"-separated path of names from a root, active or not.
GameObject* ResolvePath(const std::string& path) {
    if (path.empty()) throw CommandError("empty path");
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    GameObject* found = nullptr;
    for (GameObject* r : engine::World::instance().roots())
        if (r->name == head && !r->destroyRequested()) {
            found = r;
            break;
        }
    if (!found) throw CommandError("no object at '" + path + "': no root object named '" + head + "'");
    while (slash != std::string::npos) {
        size_t next = path.find('/', slash + 1);
        std::string part = path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
        Transform* child = found->transform()->Find(part);
        if (!child)
            throw CommandError("no object at '" + path + "': '" + found->name + "' has no child '" + part + "'");
        found = child->gameObject();
        slash = next;
    }
    return found;
}

Json TreeOf(GameObject* go) {
    Json node{{"name", go->name}, {"active", go->activeSelf()}, {"activeInHierarchy", go->activeInHierarchy()}};
    Json children = Json::array();
    for (Transform* c : go->transform()->children()) children.push_back(TreeOf(c->gameObject()));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

int FramesFor(double seconds) {
    if (seconds < 0) throw CommandError("seconds must not be negative");
    double frames = std::ceil(seconds / GameApp::kFrameSeconds - 1e-9);
    if (frames > kMaxFramesPerCommand) throw CommandError("at most an hour of simulated time per command");
    return static_cast<int>(frames);
}

// A command answered by a hook, or refused naming what this build lacks.
void BindHook(Automation& a, const char* name, std::function<Json(const Json&)> GameHooks::*hook, GameApp& game,
              const char* missing) {
    a.Register(name, [&game, hook, missing](const Json& cmd) -> Json {
        auto& fn = game.hooks().*hook;
        if (!fn) throw CommandError(missing);
        return fn(cmd);
    });
}

}  // namespace

void BindCommands(Automation& a, GameApp& game) {
    a.Register("step", [&game](const Json& cmd) -> Json {
        int frames = RequireInt(cmd, "frames");
        if (frames < 0 || frames > kMaxFramesPerCommand)
            throw CommandError("\"frames\" must be between 0 and " + std::to_string(kMaxFramesPerCommand));
        game.Step(frames);
        return {{"frame", engine::Time::frameCount()}, {"time", engine::Time::time()}};
    });
    a.Register("wait", [&game](const Json& cmd) -> Json {
        game.Step(FramesFor(RequireNumber(cmd, "seconds")));
        return {{"frame", engine::Time::frameCount()}, {"time", engine::Time::time()}};
    });
    a.Register("waitFor", [&game](const Json& cmd) -> Json {
        std::string want = RequireString(cmd, "state");
        int limit = FramesFor(RequireNumber(cmd, "timeout"));
        if (!game.hooks().gameState) throw CommandError("no race in this build: the game state is unknown");
        for (int i = 0;; ++i) {
            std::optional<std::string> now = game.hooks().gameState();
            if (now && *now == want) return {{"gameState", *now}, {"waitedFrames", i}};
            if (i >= limit)
                throw CommandError("timeout: still " + now.value_or("unknown") + " after " +
                                   std::to_string(cmd["timeout"].get<double>()) + " s, waiting for " + want);
            game.Step(1);
        }
    });
    a.Register("tree", [](const Json& cmd) -> Json {
        return {{"tree", TreeOf(ResolvePath(RequireString(cmd, "path")))}};
    });
    a.Register("state", [&game](const Json&) -> Json {
        engine::World& w = game.world();
        Json s{{"scene", w.activeScene().name}, {"gameState", nullptr}, {"level", nullptr},
               {"dragLevel", nullptr}, {"bonusLevel", nullptr}, {"onTheRunLevel", nullptr},
               {"eventLevel", nullptr}, {"timeScale", engine::Time::timeScale()}, {"player", nullptr},
               {"rivals", Json::array()}, {"finishZ", nullptr}, {"leaderboard", Json::array()}};
        if (game.hooks().state) s.update(game.hooks().state());
        return s;
    });
    a.Register("restart", [&game](const Json&) -> Json {
        game.Restart();
        return {{"scene", game.world().activeScene().name}};
    });
    a.Register("quit", [&a](const Json&) -> Json {
        a.RequestStop();
        return Json::object();
    });
    BindHook(a, "profile", &GameHooks::profile, game, "the profile store is not in this build yet");
    BindHook(a, "setProfile", &GameHooks::setProfile, game, "the profile store is not in this build yet");
    BindHook(a, "events", &GameHooks::events, game, "the analytics outbox is not in this build yet");
    BindHook(a, "ad", &GameHooks::ad, game, "no ad provider in this build yet");
    BindHook(a, "adFill", &GameHooks::adFill, game, "no ad provider in this build yet");
    BindHook(a, "remote", &GameHooks::remote, game, "remote configuration is not in this build yet");
    a.Register("clock", [](const Json& cmd) -> Json {
        bool hasSet = cmd.contains("set"), hasAdvance = cmd.contains("advance");
        if (hasSet == hasAdvance) throw CommandError("give exactly one of \"set\" (local time) or \"advance\" (seconds)");
        if (hasSet) {
            std::string error;
            auto moment = engine::Device::ParseLocalTime(RequireString(cmd, "set"), &error);
            if (!moment) throw CommandError(error);
            engine::Device::SetClock(*moment);
        } else {
            engine::Device::AdvanceClock(RequireNumber(cmd, "advance"));
        }
        return {{"now", engine::Device::FormatLocalTime(engine::Device::Now())}};
    });
    // The application goes to the background for S seconds of device time: the
    // pause and resume callbacks see the clock move, as on a phone.
    a.Register("pause", [&game](const Json& cmd) -> Json {
        double seconds = RequireNumber(cmd, "seconds");
        if (seconds < 0) throw CommandError("seconds must not be negative");
        game.world().SetApplicationPause(true);
        engine::Device::AdvanceClock(seconds);
        game.world().SetApplicationPause(false);
        return {{"now", engine::Device::FormatLocalTime(engine::Device::Now())}};
    });
    BindHook(a, "shift", &GameHooks::shift, game, "no player car in this scene");
    BindHook(a, "screenshot", &GameHooks::screenshot, game, "no renderer in this build");
}

}  // namespace app
