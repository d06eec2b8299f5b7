/*
 * Registers the automation commands and carries each one out against the running game. A command
 * arrives as JSON; helpers check its fields and find the element it names, then the handler steps
 * the game, drives the event system or calls AutomationBridge, and answers with JSON. Failed
 * lookups, refused pointer actions and the bridge's error texts are turned into CommandError here.
 * Handlers keep references to the game or to the Automation itself, so both must outlive the
 * registrations. What depends on a race or a renderer goes through GameHooks, whose entries may be
 * empty and are tested before use.
 */
#include <cmath>

#include "app/automation_json.h"
#include "app/game_app.h"
#include "core/automation_bridge.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/ui/event_system.h"
#include "engine/ui/handler_targets.h"
#include "engine/ui/ui_path.h"
#include "engine/ui/ui_query.h"

namespace app {

namespace {

using engine::GameObject;

// 216000 frames. The step command checks its count against this directly; wait and waitFor are
// held to it through FramesFor.
constexpr int kMaxFramesPerCommand = 60 * 60 * 60;  // an hour of simulated time

// Numbers and strings stay different kinds of argument: 2 asks for a control bound with the int 2,
// "2" for one bound with that text. Without "arg" the result is nullopt, which is not the same as
// 0 or an empty string.
std::optional<engine::HandlerArg> HandlerArgOf(const Json& cmd) {
    auto it = cmd.find("arg");
    if (it == cmd.end()) return std::nullopt;
    if (std::optional<int> n = IntOf(*it)) return *n;
    if (it->is_string()) return it->get<std::string>();
    throw CommandError(
        "\"arg\" must be a whole number from -2147483648 to 2147483647 or a string, got " +
        it->dump());
}

// The element a command names, by "path" or by "handler" (and "arg").
GameObject* Target(const Json& cmd) {
    engine::UiLookup found;
    // When a command gives both, "path" wins and "handler" and "arg" are not looked at.
    if (cmd.contains("path")) {
        found = engine::UiPath::Resolve(RequireString(cmd, "path"));
    } else if (cmd.contains("handler")) {
        found = engine::HandlerTargets::Find(RequireString(cmd, "handler"), HandlerArgOf(cmd));
    } else {
        throw CommandError("give the element as \"path\" or \"handler\"");
    }
    // Throwing here lets callers use the returned pointer without a check of their own.
    if (!found) throw CommandError(found.error);
    return found.object;
}

// The bridge answers an error text, empty when all went well.
void Done(const std::string& error) {
    if (!error.empty()) throw CommandError(error);
}

// Runs a pointer action and answers with the element's path, or refuses with its reason.
Json Act(const Json& cmd, engine::UiResult (engine::EventSystem::*action)(GameObject*)) {
    GameObject* go = Target(cmd);
    // The action is a pointer to an EventSystem method, so tap, down and up share one lookup and
    // one way of refusing.
    engine::UiResult r = (engine::EventSystem::Get().*action)(go);
    if (!r.ok) throw CommandError(r.error);
    return {{"path", engine::UiPath::Of(go)}};
}

int FramesFor(double seconds) {
    if (seconds < 0) throw CommandError("seconds must not be negative");
    // Part of a frame counts as a whole one, so a wait is never cut short: 6.2 frames become 7.
    // The small subtraction absorbs rounding in the division, so 6.0000000001 stays 6 instead of
    // costing an extra frame.
    double frames = std::ceil(seconds / GameApp::kFrameSeconds - 1e-9);
    // Must come before the cast, since converting a double too large for int is undefined
    // behaviour.
    if (frames > kMaxFramesPerCommand)
        throw CommandError("at most an hour of simulated time per command");
    return static_cast<int>(frames);
}

// A command answered by a hook, or refused naming what this build lacks.
void BindHook(Automation& a, const char* name, std::function<Json(const Json&)> GameHooks::*hook,
              GameApp& game, const char* missing) {
    a.Register(name, [&game, hook, missing](const Json& cmd) -> Json {
        // The hook is read on each call, not at registration, so one that is set or replaced after
        // BindCommands still takes effect.
        auto& fn = game.hooks().*hook;
        if (!fn) throw CommandError(missing);
        return fn(cmd);
    });
}

}  // namespace

void BindCommands(Automation& a, GameApp& game) {
    a.Register("step", [&game](const Json& cmd) -> Json {
        int frames = RequireInt(cmd, "frames");
        // Zero is allowed: no frame runs and the answer reports the current frame and time.
        if (frames < 0 || frames > kMaxFramesPerCommand)
            throw CommandError("\"frames\" must be between 0 and " +
                               std::to_string(kMaxFramesPerCommand));
        game.Step(frames);
        return {{"frame", engine::Time::frameCount()}, {"time", engine::Time::time()}};
    });
    a.Register("wait", [&game](const Json& cmd) -> Json {
        game.Step(FramesFor(RequireNumber(cmd, "seconds")));
        return {{"frame", engine::Time::frameCount()}, {"time", engine::Time::time()}};
    });
    a.Register("waitFor", [&game](const Json& cmd) -> Json {
        int limit = FramesFor(RequireNumber(cmd, "timeout"));
        // Reading the key directly relies on RequireNumber above having accepted it. The text is
        // only for the error messages and has six decimals, so 1.5 reads "1.500000".
        const std::string timeout = std::to_string(cmd["timeout"].get<double>());
        if (!cmd.contains("state")) {
            // An element: what a player waits for on screen (the lit zone of
            // the rev counter, a screen that comes up), shown or gone.
            bool want = true;
            if (auto it = cmd.find("active"); it != cmd.end()) {
                if (!it->is_boolean()) throw CommandError("\"active\" must be true or false");
                want = it->get<bool>();
            }
            if (!cmd.contains("path") && !cmd.contains("handler"))
                throw CommandError(
                    "waitFor needs a \"state\", or an element as \"path\" or \"handler\"");
            // The element is checked before the first step and again after each one. A limit of 3
            // gives four checks and three steps, and a timeout of 0 checks once without moving the
            // game.
            for (int i = 0;; ++i) {
                std::string why;
                bool shown = false;
                try {
                    shown = Target(cmd)->activeInHierarchy();
                } catch (const CommandError& e) {
                    // A failed lookup counts as not shown, so waiting with "active" false also
                    // succeeds once the element is gone altogether. The reason is kept for the
                    // timeout message.
                    why = e.what();
                }
                if (shown == want) return {{"active", shown}, {"waitedFrames", i}};
                if (i >= limit)
                    throw CommandError("timeout: the element is still " +
                                       std::string(shown ? "shown" : "not shown") + " after " +
                                       timeout + " s" + (why.empty() ? "" : " (" + why + ")"));
                game.Step(1);
            }
        }
        std::string want = RequireString(cmd, "state");
        // Checked before the loop, because calling an empty std::function would throw a different
        // exception than CommandError.
        if (!game.hooks().gameState)
            throw CommandError("no race in this build: the game state is unknown");
        // Same counting as for an element: check first, then step. A state that is not known yet
        // never matches, and a timeout reports it as "unknown".
        for (int i = 0;; ++i) {
            std::optional<std::string> now = game.hooks().gameState();
            if (now && *now == want) return {{"gameState", *now}, {"waitedFrames", i}};
            if (i >= limit)
                throw CommandError("timeout: still " + now.value_or("unknown") + " after " +
                                   timeout + " s, waiting for " + want);
            game.Step(1);
        }
    });
    a.Register("tree", [](const Json& cmd) -> Json {
        return {{"tree", UiTreeJson(engine::UiQuery::Tree(Target(cmd)))}};
    });
    a.Register("ui", [](const Json& cmd) -> Json {
        return UiJson(engine::UiQuery::Describe(Target(cmd)));
    });
    a.Register("tap", [](const Json& cmd) { return Act(cmd, &engine::EventSystem::Tap); });
    a.Register("down", [](const Json& cmd) { return Act(cmd, &engine::EventSystem::Press); });
    a.Register("up", [](const Json& cmd) -> Json {
        // A held control may be hidden before its release (the finish hides the
        // pedals): by handler, the one held element is found among the hidden ones too.
        if (!cmd.contains("path") && cmd.contains("handler")) {
            const std::string handler = RequireString(cmd, "handler");
            const auto arg = HandlerArgOf(cmd);
            // The search for a held element runs only when the normal lookup fails; a control that
            // Find resolves takes the common path below.
            if (!engine::HandlerTargets::Find(handler, arg)) {
                for (const auto& m : engine::HandlerTargets::FindAll(handler, arg))
                    if (engine::EventSystem::Get().Holds(m.object)) {
                        Done(engine::EventSystem::Get().Release(m.object).error);
                        return {{"path", engine::UiPath::Of(m.object)}};
                    }
            }
        }
        // Also reached when no match is held. Target then repeats the failed lookup and throws its
        // error, so the caller still learns why.
        return Act(cmd, &engine::EventSystem::Release);
    });
    a.Register("type", [](const Json& cmd) -> Json {
        GameObject* go = Target(cmd);
        engine::UiResult r = engine::EventSystem::Get().Type(go, RequireString(cmd, "text"));
        if (!r.ok) throw CommandError(r.error);
        return {{"path", engine::UiPath::Of(go)}};
    });
    a.Register("state", [&game](const Json&) -> Json {
        engine::World& w = game.world();
        // Every key is present from the start, null or an empty array, so a client can read the
        // same fields in a scene without a race.
        Json s{{"scene", w.activeScene().name},
               {"gameState", nullptr},
               {"level", nullptr},
               {"dragLevel", nullptr},
               {"bonusLevel", nullptr},
               {"onTheRunLevel", nullptr},
               {"eventLevel", nullptr},
               {"timeScale", engine::Time::timeScale()},
               {"player", nullptr},
               {"rivals", Json::array()},
               {"finishZ", nullptr},
               {"leaderboard", Json::array()},
               {"environment", nullptr},
               {"sky", nullptr}};
        // Replaces whole top-level values: a "rivals" array from the hook takes the place of the
        // empty one, and keys the hook leaves out keep their defaults.
        if (game.hooks().state) s.update(game.hooks().state());
        return s;
    });
    a.Register("restart", [&game](const Json&) -> Json {
        game.Restart();
        // The world is asked for after Restart, because Shutdown destroys the old World and Boot
        // creates another. For the same reason handlers capture the game and not its world.
        return {{"scene", game.world().activeScene().name}};
    });
    a.Register("quit", [&a](const Json&) -> Json {
        a.RequestStop();
        return Json::object();
    });
    a.Register("profile", [](const Json& cmd) -> Json {
        if (!cmd.contains("key")) return {{"values", AutomationBridge::ProfileValues()}};
        return {{"value", AutomationBridge::ProfileValue(RequireString(cmd, "key"))}};
    });
    a.Register("setProfile", [](const Json& cmd) -> Json {
        std::string key = RequireString(cmd, "key"), type = RequireString(cmd, "type");
        if (!cmd.contains("value")) throw CommandError("missing \"value\"");
        Done(AutomationBridge::SetProfileValue(key, type, nlohmann::json(cmd["value"])));
        // The value is read back from the bridge instead of echoing the input, so the answer shows
        // what the profile now holds.
        return {{"key", key}, {"value", AutomationBridge::ProfileValue(key)}};
    });
    a.Register("events", [](const Json&) -> Json {
        return {{"events", AutomationBridge::DrainEvents()}};
    });
    a.Register("ad", [](const Json& cmd) -> Json {
        Done(AutomationBridge::AnswerAd(RequireString(cmd, "result")));
        return Json::object();
    });
    a.Register("adFill", [](const Json& cmd) -> Json {
        // Optionals keep "not given" apart from false, so one kind of ad can be changed without
        // naming the other.
        std::optional<bool> rewarded, interstitial;
        if (cmd.contains("rewarded")) rewarded = RequireBool(cmd, "rewarded");
        if (cmd.contains("interstitial")) interstitial = RequireBool(cmd, "interstitial");
        if (!rewarded && !interstitial)
            throw CommandError("give \"rewarded\" and/or \"interstitial\" (true or false)");
        AutomationBridge::SetAdFill(rewarded, interstitial);
        return Json::object();
    });
    a.Register("remote", [](const Json& cmd) -> Json {
        auto it = cmd.find("values");
        if (it == cmd.end() || !it->is_object())
            throw CommandError("\"values\" must be an object of remote keys");
        Done(AutomationBridge::SetRemoteValues(nlohmann::json(*it)));
        return Json::object();
    });
    a.Register("clock", [](const Json& cmd) -> Json {
        bool hasSet = cmd.contains("set"), hasAdvance = cmd.contains("advance");
        // Equal flags mean both were given or neither was; either way the command is refused
        // before the clock is touched.
        if (hasSet == hasAdvance)
            throw CommandError("give exactly one of \"set\" (local time) or \"advance\" (seconds)");
        Done(hasSet ? AutomationBridge::SetClock(RequireString(cmd, "set"))
                    : AutomationBridge::AdvanceClock(RequireNumber(cmd, "advance")));
        return {{"now", engine::Device::FormatLocalTime(engine::Device::Now())}};
    });
    a.Register("pause", [&game](const Json& cmd) -> Json {
        Done(AutomationBridge::PauseApplication(game.world(), RequireNumber(cmd, "seconds")));
        return {{"now", engine::Device::FormatLocalTime(engine::Device::Now())}};
    });
    a.Register("telemetry", [&game](const Json& cmd) -> Json {
        const TelemetryTrace& trace = game.telemetry().trace();
        if (cmd.contains("file")) {
            // An empty trace is refused only when a file is asked for; without "file" the command
            // still answers with the recording flag and the summary.
            if (trace.empty()) throw CommandError("no race has started yet: nothing to write");
            Done(WriteTelemetry(trace, RequireString(cmd, "file")));
        }
        Json out{{"recording", game.telemetry().recording()}};
        out.update(TelemetrySummary(trace));
        return out;
    });
    // These three have no default answer: while a hook is empty, its command is refused with the
    // text given here. The GameApp constructor sets the shift hook.
    BindHook(a, "shift", &GameHooks::shift, game, "no player car in this scene");
    BindHook(a, "screenshot", &GameHooks::screenshot, game, "no renderer in this build");
    BindHook(a, "layout", &GameHooks::layout, game, "no renderer in this build");
}

}  // namespace app
