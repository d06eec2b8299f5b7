#pragma once
// Telemetry of one race: every frame from the start to the outcome, the speed,
// engine-speed fraction, gear and z of the player and each rival; the
// player's gear requests with the gear knob's verdict on each; the finish
// line; when each car crossed it and the finishing order. Written
// as an SVG or PNG chart (telemetry_chart.h lays it out), or read live.
//
// The recorder is a World system: it samples after LateUpdate, so a frame's
// sample sees what that frame's components did, and a command or tap between
// two frames is stamped with the time of the frame before it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/automation.h"
#include "engine/core/world.h"
#include "race/screens/gear_shift_observer.h"

namespace engine {
class GameObject;
}
class LevelManager;

namespace app {

struct TelemetryCar {
    std::string name;
    bool player = false;
    // One entry per sample of the trace.
    std::vector<float> kmh;
    // 0..1. The player's is the needle's value (Player::devir, with its
    // smoothing and redline shiver); a rival has no needle, so its fraction is
    // the same rule unsmoothed: where its speed lies between its gear's lower
    // and upper speed bound, clamped to 0..1, and 0 in neutral.
    std::vector<float> engineFraction;
    std::vector<int> gear;                // 0 neutral
    std::vector<float> z;                 // world z, metres along the road
    std::optional<double> finishSeconds;  // race time it crossed the finish line
    int place = -1;                       // 0-based in the finishing order; -1 when not in it
};

struct TelemetryShift {
    double seconds = 0.0;  // race time of the request (0 for one made before the start)
    int fromGear = 0;      // the car's gear when asked (0 while the knob travels)
    int toGear = 0;
    // The gear knob's verdict: true in the lit green zone, false outside it;
    // empty when it judged nothing (to neutral, before the start, no gate).
    std::optional<bool> green;
};

struct TelemetryTrace {
    int level = 0;
    float finishZ = 0.0f;
    std::vector<double> seconds;           // race time of each sample, 0 at the start, increasing
    std::vector<uint8_t> playerInGreen;    // per sample: the green zone was lit
    std::vector<TelemetryCar> cars;        // the player first, then the rivals in spawn order
    std::vector<TelemetryShift> shifts;    // in request order
    std::vector<std::string> leaderboard;  // car names in finishing order
    std::string outcome;                   // "Victory", "Failed", or empty: the race did not end
    bool ended = false;  // recording stopped: at the outcome, or cut off without one

    bool empty() const { return seconds.empty(); }
    double durationSeconds() const { return seconds.empty() ? 0.0 : seconds.back(); }
};

class TelemetryRecorder : public engine::System, public GearShiftObserver {
  public:
    TelemetryRecorder() = default;
    ~TelemetryRecorder() override;
    TelemetryRecorder(const TelemetryRecorder&) = delete;
    TelemetryRecorder& operator=(const TelemetryRecorder&) = delete;

    // Records every race of `world` from now on; one world at a time.
    void Attach(engine::World& world);
    // Stops recording; a race in progress ends with no outcome (and is reported).
    // Call before the world is destroyed.
    void Detach();

    // Called once per race: at its outcome, or with no outcome when the scene
    // unloads or the recorder detaches mid-race.
    std::function<void(const TelemetryTrace&)> onRaceEnd;

    // The race in progress, else the last one recorded (empty before any).
    const TelemetryTrace& trace() const { return trace_; }
    bool recording() const { return phase_ == Phase::Recording; }
    // Races that reached onRaceEnd since Attach.
    int racesEnded() const { return racesEnded_; }

    void OnLateUpdate() override;
    void OnSceneUnloaded() override;

  private:
    enum class Phase { Waiting, Recording, Ended };
    void Begin();
    void Sample();
    void End(std::string outcome);
    void GearRequested(int fromGear, int toGear, std::optional<bool> green) override;
    void JoinFinishingOrder(const LevelManager& lm, double t);
    TelemetryCar* CarOf(const engine::GameObject* car);

    engine::World* world_ = nullptr;
    Phase phase_ = Phase::Waiting;
    TelemetryTrace trace_;
    std::vector<const engine::GameObject*> carObjects_;  // parallel to trace_.cars
    const void* levelManager_ = nullptr;                 // the race being recorded (identity only)
    double startTime_ = 0.0;                             // game time of sample 0
    // Requests before the first sample (level 1 starts with one): absolute game time.
    std::vector<std::pair<double, TelemetryShift>> early_;
    int racesEnded_ = 0;
};

// Write the chart of `trace`; empty on success, else the reason (also logged).
std::string WriteTelemetrySvg(const TelemetryTrace& trace, const std::string& path);
std::string WriteTelemetryPng(const TelemetryTrace& trace, const std::string& path);
// By the file's extension (.svg or .png, any case).
std::string WriteTelemetry(const TelemetryTrace& trace, const std::string& path);
// Why the chart cannot be written at `path` (a name not ending in .svg or .png,
// any case; a folder; a missing or unwritable folder), or empty when it can.
std::string TelemetryPathProblem(const std::string& path);

// The trace in short for the `telemetry` command: level, outcome, duration,
// sample count, finish z, per car its top speed and gear, finish time and
// place; each shift; the finishing order.
Json TelemetrySummary(const TelemetryTrace& trace);

// `--telemetry FILE`: writes the first race of the run that reaches an
// outcome; Finish() writes what was recorded when none did (a run that quits mid-race).
class TelemetryFile {
  public:
    // Takes the recorder's onRaceEnd until destroyed.
    TelemetryFile(TelemetryRecorder& recorder, std::string path);
    ~TelemetryFile();
    TelemetryFile(const TelemetryFile&) = delete;
    TelemetryFile& operator=(const TelemetryFile&) = delete;
    // Empty when the file was written, else why not (no race started, a failed write).
    std::string Finish();
    bool written() const { return written_; }

  private:
    TelemetryRecorder& recorder_;
    std::string path_;
    bool written_ = false;
    std::string error_;
};

}  // namespace app
