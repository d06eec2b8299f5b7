// TelemetryRecorder and the --telemetry file. The chart itself is laid out in
// telemetry_chart.cpp.
#include "app/telemetry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>

#include "controls/gear/indicatorcontroller.h"
#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_screens.h"
#include "race/vehicle.h"

namespace app {

namespace {

// Turns each race into a TelemetryTrace and hands it on when the race closes. OnLateUpdate drives
// the phases: Waiting becomes Recording once a level manager with a player is in the Normal state,
// Sample then extends the trace frame by frame, and End moves to Ended, which holds until the
// scene unloads or the recorder is detached or attached again. GearRequested comes in from the
// gear knob's side and parks requests made before the start until Begin can date them.
// TelemetryFile listens on onRaceEnd for a race with an outcome, and Finish covers a run that had
// none.
bool IsOutcome(GameState s) {
    return s == GameState::Victory || s == GameState::Failed;
}

// A rival's engine-speed fraction: the needle's rule without its smoothing.
float GearCurveFraction(const Vehicle& v) {
    const int g = v.currentGear;
    // Gear g reads slot g - 1, so neutral and anything above kGearSlots must leave before the
    // arrays are indexed.
    if (g < 1 || g > kGearSlots) return 0.0f;
    const TorqueAdjustmentClassFree& t = v._vehicleTorque;
    const float lo = t.minVelocityGears[g - 1] * t.speedOfGear;
    const float hi = t.maxVelocityGears[g - 1] * t.speedOfGear;
    if (hi == lo) return 0.0f;
    // With bounds of 40 and 90, a rival at 65 km/h gives 25 / 50 = 0.5, and one at 100 is clamped
    // to 1.
    return std::clamp((v.KMh - lo) / (hi - lo), 0.0f, 1.0f);
}

bool GreenZoneLit() {
    return Indicatorcontroller::instance && Indicatorcontroller::instance->NeedleInZone();
}

}  // namespace

TelemetryRecorder::~TelemetryRecorder() {
    // Detach nulls world_, so a detached recorder leaves the shared observer link alone. Unlike
    // Detach, destruction mid-race does not call onRaceEnd.
    if (!world_) return;
    world_->RemoveSystem(this);
    RaceScreens::links().shiftObserver.Reset();
}

void TelemetryRecorder::Attach(engine::World& world) {
    assert(!world_ && "TelemetryRecorder::Attach: detach from the other world first");
    world_ = &world;
    world.AddSystem(this, 1000);
    phase_ = Phase::Waiting;
    early_.clear();
    racesEnded_ = 0;
    RaceScreens::links().shiftObserver.Set(this);
}

void TelemetryRecorder::Detach() {
    if (!world_) return;
    if (phase_ == Phase::Recording) End("");
    phase_ = Phase::Waiting;
    world_->RemoveSystem(this);
    world_ = nullptr;
    RaceScreens::links().shiftObserver.Reset();
}

void TelemetryRecorder::OnLateUpdate() {
    LevelManager* lm = LevelManager::instance;
    // Must come before Sample, which dereferences the level manager: if it has gone or been
    // replaced, the race is closed with no outcome.
    if (phase_ == Phase::Recording && lm != levelManager_) End("");
    if (phase_ == Phase::Waiting && lm && lm->player &&
        LevelManager::gameState == GameState::Normal)
        Begin();
    // A race begun just above falls through to Sample in the same frame, so its first sample is at
    // time 0.
    if (phase_ != Phase::Recording) return;
    Sample();
    // Tested after Sample so that the deciding frame, with its finishers, is in the trace handed
    // to onRaceEnd.
    if (IsOutcome(LevelManager::gameState))
        End(std::string(GameStateName(LevelManager::gameState)));
}

void TelemetryRecorder::OnSceneUnloaded() {
    if (phase_ == Phase::Recording) End("");
    phase_ = Phase::Waiting;
    early_.clear();
}

void TelemetryRecorder::Begin() {
    LevelManager& lm = *LevelManager::instance;
    trace_ = TelemetryTrace{};
    trace_.level = GameManager::Level();
    trace_.finishZ = lm.finishZPos;
    carObjects_.clear();
    // Both vectors grow together because CarOf pairs them by index. The player goes in first:
    // Sample takes car 0 as the player and car i as enemyList[i - 1].
    auto add = [this](const engine::GameObject* car, bool player) {
        TelemetryCar c;
        c.name = car->name;
        c.player = player;
        trace_.cars.push_back(std::move(c));
        carObjects_.push_back(car);
    };
    add(lm.player, true);
    for (const engine::GameObject* rival : lm.enemyList) add(rival, false);
    levelManager_ = &lm;
    startTime_ = world_->time().time;
    for (auto& [at, shift] : early_) {
        // Absolute time becomes race time: a request at 11.0 for a race starting at 12.5 gives
        // -1.5, raised to 0.
        shift.seconds = std::max(0.0, at - startTime_);
        trace_.shifts.push_back(shift);
    }
    early_.clear();
    phase_ = Phase::Recording;
}

void TelemetryRecorder::Sample() {
    const LevelManager& lm = *LevelManager::instance;
    const double t = world_->time().time - startTime_;
    // A frozen frame (time scale 0) adds nothing: the time axis only goes forward.
    const bool fresh = trace_.seconds.empty() || t > trace_.seconds.back();
    if (fresh) {
        trace_.seconds.push_back(t);
        trace_.playerInGreen.push_back(GreenZoneLit() ? 1 : 0);
    }
    for (size_t i = 0; i < trace_.cars.size(); ++i) {
        TelemetryCar& car = trace_.cars[i];
        // The cars of the race stay the same objects; the shop could only swap the player's before
        // the start.
        const engine::GameObject* object =
            i == 0 ? lm.player : (i - 1 < lm.enemyList.size() ? lm.enemyList[i - 1] : nullptr);
        const Vehicle* v = object ? object->GetComponent<Vehicle>() : nullptr;
        // Each series gains one entry per fresh sample, even for a car that has no Vehicle now:
        // its last value is repeated, or 0 if there is none. Index k thus means the same moment in
        // every series.
        if (fresh) {
            const bool has = v != nullptr;
            car.kmh.push_back(has ? v->KMh : (car.kmh.empty() ? 0.0f : car.kmh.back()));
            car.gear.push_back(has ? v->currentGear : (car.gear.empty() ? 0 : car.gear.back()));
            car.z.push_back(object ? object->transform()->position().z
                                   : (car.z.empty() ? 0.0f : car.z.back()));
            float fraction = 0.0f;
            if (const Player* p = car.player && object ? object->GetComponent<Player>() : nullptr)
                fraction = p->devir;
            else if (has)
                fraction = GearCurveFraction(*v);
            car.engineFraction.push_back(fraction);
        }
    }
    // Runs on frozen frames too, since the finishing order is read apart from the time axis.
    JoinFinishingOrder(lm, t);
}

// A car finishes when the race adds it to the finishing order for crossing the
// line (the race's own test, on the physics pose; the sampled z is the pose
// shown on screen, which can trail it by a frame). The cars still racing at the
// player's finish join right after the player, placed by progress: they
// never crossed.
void TelemetryRecorder::JoinFinishingOrder(const LevelManager& lm, double t) {
    bool behindPlayer = false;
    for (size_t k = 0; k < lm.leaderboardList.size(); ++k) {
        const engine::GameObject* car = lm.leaderboardList[k];
        TelemetryCar* c = CarOf(car);
        // Only entries beyond those already copied are new, so a car keeps the time and place of
        // the frame it first appeared in. This relies on the race only appending to its list.
        if (k >= trace_.leaderboard.size()) {
            trace_.leaderboard.push_back(car->name);
            if (c) {
                c->place = static_cast<int>(k);
                if (!behindPlayer) c->finishSeconds = t;
            }
        }
        // Set after the stamping, so the player still gets a time. If rival A, the player and
        // rival B appear in one frame, A and the player get t, while B gets place 2 and no finish
        // time.
        if (c && c->player) behindPlayer = true;
    }
}

TelemetryCar* TelemetryRecorder::CarOf(const engine::GameObject* car) {
    for (size_t i = 0; i < carObjects_.size(); ++i)
        if (carObjects_[i] == car) return &trace_.cars[i];
    return nullptr;
}

void TelemetryRecorder::End(std::string outcome) {
    trace_.outcome = std::move(outcome);
    trace_.ended = true;
    phase_ = Phase::Ended;
    levelManager_ = nullptr;
    carObjects_.clear();
    ++racesEnded_;
    // Called last, when recording() is already false and racesEnded() counts this race. The
    // reference is to trace_, which the next Begin overwrites, so a listener that needs it longer
    // must copy it.
    if (onRaceEnd) onRaceEnd(trace_);
}

void TelemetryRecorder::GearRequested(int fromGear, int toGear, std::optional<bool> green) {
    if (!world_ || phase_ == Phase::Ended || !LevelManager::instance) return;
    TelemetryShift shift;
    shift.fromGear = fromGear;
    shift.toGear = toGear;
    shift.green = green;
    const double now = world_->time().time;
    if (phase_ == Phase::Recording) {
        shift.seconds = std::max(0.0, now - startTime_);
        trace_.shifts.push_back(shift);
    } else {
        // The start time is not known yet, so the absolute time is stored and Begin converts it.
        early_.emplace_back(now, shift);
    }
}

Json TelemetrySummary(const TelemetryTrace& trace) {
    Json cars = Json::array();
    for (const TelemetryCar& c : trace.cars) {
        Json car{{"name", c.name},
                 {"player", c.player},
                 {"topKmh", c.kmh.empty() ? 0.0f : *std::max_element(c.kmh.begin(), c.kmh.end())},
                 {"topGear", c.gear.empty() ? 0 : *std::max_element(c.gear.begin(), c.gear.end())},
                 {"finishSeconds", nullptr},
                 {"place", c.place}};
        // Stays null for a car that never crossed the line, even if it has a place.
        if (c.finishSeconds) car["finishSeconds"] = *c.finishSeconds;
        cars.push_back(std::move(car));
    }
    Json shifts = Json::array();
    for (const TelemetryShift& s : trace.shifts)
        shifts.push_back({{"seconds", s.seconds},
                          {"from", s.fromGear},
                          {"gear", s.toGear},
                          {"green", s.green ? Json(*s.green) : Json(nullptr)}});
    return {{"level", trace.level},
            {"outcome", trace.outcome},
            {"ended", trace.ended},
            {"seconds", trace.durationSeconds()},
            {"samples", trace.seconds.size()},
            {"finishZ", trace.finishZ},
            {"cars", std::move(cars)},
            {"shifts", std::move(shifts)},
            {"leaderboard", trace.leaderboard}};
}

// ---- the --telemetry file -----------------------------------------------------------

TelemetryFile::TelemetryFile(TelemetryRecorder& recorder, std::string path)
    : recorder_(recorder), path_(std::move(path)) {
    recorder_.onRaceEnd = [this](const TelemetryTrace& trace) {
        // A race cut off without an outcome is passed over, leaving the file free for a later one.
        if (written_ || trace.outcome.empty() || trace.empty()) return;
        error_ = WriteTelemetry(trace, path_);
        // After a failed write this stays false, so the next race with an outcome tries again.
        written_ = error_.empty();
        if (written_)
            engine::Log::Info("TELEMETRY", "wrote the level {} race to '{}'", trace.level, path_);
    };
}

std::string TelemetryFile::Finish() {
    if (written_) return "";
    // A failure from the last attempt is returned as it is, without another write.
    if (!error_.empty()) return error_;
    if (recorder_.trace().empty())
        return fmt::format("no race started in this run: '{}' was not written", path_);
    // The run is over: a race still running is cut off here.
    TelemetryTrace trace = recorder_.trace();
    // Marks only the copy, so the recorder's own trace is unchanged.
    trace.ended = true;
    error_ = WriteTelemetry(trace, path_);
    written_ = error_.empty();
    return error_;
}

TelemetryFile::~TelemetryFile() {
    // The callback captures this object, so it must not outlive it. The recorder has to be alive
    // here.
    recorder_.onRaceEnd = nullptr;
}

}  // namespace app
