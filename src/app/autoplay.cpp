#include "app/autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <utility>
#include <vector>

#include "app/autoplay_finger.h"
#include "app/game_app.h"
#include "controls/gear/shift_knob.h"
#include "controls/gear/shift_slot.h"
#include "controls/wheels/wheel_road_control.h"
#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "garage/chest_room.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_modes.h"
#include "race/vehicle.h"

namespace app {

namespace {

using engine::GameObject;
namespace finger = autoplay_finger;

constexpr int kFramesPerSecond = 60;
constexpr double kRaceLimitSeconds = 150.0;   // game time; a race that runs longer is a timeout
constexpr double kScreenLimitSeconds = 40.0;  // for an end screen or the next start screen
constexpr int kStartScreenFrames = 3;         // frames the start screen is up before it is tapped
constexpr float kWheelLookAheadMetres =
    6.0f;  // wheels: how far ahead of the car the next stretch is seen
constexpr double kSettleSeconds = 0.25;  // after a gear tap, before the needle is read again
// `late` holds the needle at the red line this long: a player who lets the
// engine scream. The engine blows after five seconds at the overheat mark
// (a quarter second more per cooler level); a shift a second into the red
// zone nearly always comes before that (docs/balance.md has the figures).
constexpr double kLateHoldSeconds = 2.0;
constexpr float kFallenBelowMetres = -30.0f;  // the car is under every road: it has fallen off
constexpr float kHalfRevs = 0.5f;
constexpr float kIdleRevs = 0.03f;  // the needle at rest: the car has stopped in its gear
constexpr double kIdleSeconds = 1.0;
// The red line, the end of the dial, where the needle shakes between 0.97
// and 1 (the red zone itself starts at 154/180, past the green zone).
constexpr float kRedLine = 0.965f;
constexpr float kOverheatRevs = 0.75f;  // where the engine starts to overheat

// Steps the game one frame.
void Frame(GameApp& game) {
    game.Step(1);
}

// ---- the race's own facts, read as the screen shows them --------------------

std::string KindOfRace() {
    // The chase first: with its flag set the level controller builds a chase,
    // whatever other mode is on.
    if (RaceModes::OnTheRunActive || LevelManager::LevelTwoOnTheRunOn) return "chase";
    if (RaceModes::DragActivation) return "drag";
    if (RaceModes::BonusActivation) return "bonus";
    if (LevelManager::instance && LevelManager::instance->bossLevel) return "boss";
    return "normal";
}

bool RaceOver(GameState s) {
    return s == GameState::Victory || s == GameState::Failed;
}

// Whether the race can take inputs now (level 1 starts on the first one).
bool Driving(GameState s, bool levelOne) {
    return s == GameState::Normal || (levelOne && s == GameState::BeforeStart);
}

// ---- the gear gate ------------------------------------------------------------

struct GateDriver {
    ShiftStrategy strategy;
    int top = 0;                // highest slot on the gate
    double settleUntil = -1.0;  // game time before which the needle is not judged
    double redSince = -1.0;     // `late`: when the needle entered the red zone
    double hotSince = -1.0;     // the needle at the overheat mark since
    double idleSince = -1.0;    // the needle at rest in a gear above first since
    int targetSlot = -1;

    // The slot the knob stands on, as the knob on screen shows it.
    static int KnobSlot() {
        if (!ShiftKnob::instance || !ShiftKnob::instance->currentSmallCircle) return -1;
        return ShiftKnob::instance->currentSmallCircle->index;
    }

    void Begin() {
        top = 0;
        for (int g = 1; g <= 8; ++g)
            if (finger::Shown("ShiftSlot", g)) top = g;
        settleUntil = redSince = hotSince = idleSince = -1.0;
        targetSlot = -1;
    }

    // The gear the strategy wants from slot `knob` at this moment.
    int Want(int knob, double now, float devir, bool zoneLit) {
        if (knob <= 0) return 1;  // neutral (the start, or a stall): first gear
        // Brought to a stop in a high gear (a trap, an explosion's continue):
        // back to first, as a player pulls away again.
        if (knob >= 2 && devir < kIdleRevs) {
            if (idleSince < 0.0) idleSince = now;
            if (now - idleSince >= kIdleSeconds) {
                idleSince = -1.0;
                return 1;
            }
        } else {
            idleSince = -1.0;
        }
        if (knob >= top) return knob;
        if (strategy == ShiftStrategy::Never && knob >= 2) return knob;
        if (now < settleUntil) return knob;
        switch (strategy) {
            case ShiftStrategy::Green:
            case ShiftStrategy::Never:
                return zoneLit ? knob + 1 : knob;
            case ShiftStrategy::Early:
                return devir >= kHalfRevs ? knob + 1 : knob;
            case ShiftStrategy::Late: {
                // The hold starts when the needle reaches the red line; a gear whose
                // needle never gets there is never left.
                if (devir >= kRedLine) {
                    if (redSince < 0.0) redSince = now;
                } else {
                    redSince = -1.0;
                }
                return redSince >= 0.0 && now - redSince >= kLateHoldSeconds ? knob + 1 : knob;
            }
        }
        return knob;
    }

    void Step(RaceRecord& rec, double now) {
        const int knob = KnobSlot();
        if (knob < 0 || top == 0) return;
        const float devir = finger::NeedleRevs();
        const bool zoneLit = finger::ZoneLit();
        if (knob != targetSlot && targetSlot >= 0 && now < settleUntil + 0.5) return;  // travelling
        const int want = Want(knob, now, devir, zoneLit);
        if (want != knob) {
            if (!finger::Tap("ShiftSlot", want)) return;
            ++rec.shifts;
            if (zoneLit && knob > 0) ++rec.greenShifts;
            targetSlot = want;
            settleUntil = now + kSettleSeconds;
            redSince = -1.0;
            rec.topGear = std::max(rec.topGear, want);
        }
    }
};

// ---- the level-end screens -------------------------------------------------------

constexpr const char* kVictory = "CompletePanel.LevelPassVictoryHandleEvent";
constexpr const char* kFail = "CompletePanel.LevelPassFailHandleEvent";

struct EndChoice {
    const char* handler;
    std::optional<int> arg;
    bool ad;            // the choice asks for a rewarded ad
    bool stop = false;  // the level's tries are used up and this is no way on: end the run
};

}  // namespace

// ---- parsing and formatting -----------------------------------------------------

bool ParseLevelRange(std::string_view text, int& first, int& last, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    auto number = [](std::string_view s, int& out) {
        if (s.empty()) return false;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    };
    const size_t dash = text.find('-');
    int a = 0, b = 0;
    if (dash == std::string_view::npos) {
        if (!number(text, a))
            return fail("expected a level or a range such as 1-60, got '" + std::string(text) +
                        "'");
        b = a;
    } else if (!number(text.substr(0, dash), a) || !number(text.substr(dash + 1), b)) {
        return fail("expected a range such as 1-60, got '" + std::string(text) + "'");
    }
    if (a < 1) return fail("levels start at 1, got " + std::to_string(a));
    if (b < a) return fail("the range " + std::string(text) + " ends before it starts");
    first = a;
    last = b;
    return true;
}

std::optional<ShiftStrategy> ParseStrategy(std::string_view name) {
    if (name == "green") return ShiftStrategy::Green;
    if (name == "early") return ShiftStrategy::Early;
    if (name == "late") return ShiftStrategy::Late;
    if (name == "never") return ShiftStrategy::Never;
    return std::nullopt;
}

std::optional<AdAnswer> ParseAdAnswer(std::string_view name) {
    if (name == "finished") return AdAnswer::Finished;
    if (name == "skipped") return AdAnswer::Skipped;
    if (name == "random") return AdAnswer::Random;
    return std::nullopt;
}

const char* StrategyName(ShiftStrategy s) {
    switch (s) {
        case ShiftStrategy::Green:
            return "green";
        case ShiftStrategy::Early:
            return "early";
        case ShiftStrategy::Late:
            return "late";
        case ShiftStrategy::Never:
            return "never";
    }
    return "?";
}

const char* AdAnswerName(AdAnswer a) {
    switch (a) {
        case AdAnswer::None:
            return "none";
        case AdAnswer::Finished:
            return "finished";
        case AdAnswer::Skipped:
            return "skipped";
        case AdAnswer::Random:
            return "random";
    }
    return "?";
}

std::string FormatRaceLine(const RaceRecord& r) {
    std::string line = fmt::format(
        "level {:>2}  {:<6}  {:<7}  {:<8}  time {:6.2f} s  place {}  finish {:>3} km/h  coins "
        "{:>5} -> {:>5}",
        r.level, r.kind, r.controls, r.result, r.raceSeconds, r.position, r.finishKmh,
        r.coinsBefore, r.coinsAfter);
    if (r.modeLevel > 0) line += fmt::format("  {} level {}", r.kind, r.modeLevel);
    if (r.kind == "bonus") line += fmt::format("  picked {} coins", r.pickedCoins);
    if (r.attempt > 1) line += fmt::format("  attempt {}", r.attempt);
    if (r.rivals > 0) line += fmt::format("  margin {:+.1f} m", r.marginMetres);
    if (!r.upgrades.empty()) {
        line += "  bought";
        for (const std::string& u : r.upgrades) line += " " + u;
    }
    return line;
}

Json RaceJson(const RaceRecord& r) {
    return Json{{"level", r.level},
                {"attempt", r.attempt},
                {"kind", r.kind},
                {"modeLevel", r.modeLevel},
                {"pickedCoins", r.pickedCoins},
                {"controls", r.controls},
                {"result", r.result},
                {"raceSeconds", std::round(r.raceSeconds * 1000.0) / 1000.0},
                {"position", r.position},
                {"finishKmh", r.finishKmh},
                {"coinsBefore", r.coinsBefore},
                {"coinsAfter", r.coinsAfter},
                {"topKmh", r.topKmh},
                {"topSpeedSeconds", std::round(r.topSpeedSeconds * 1000.0) / 1000.0},
                {"rivals", r.rivals},
                {"marginMetres", std::round(r.marginMetres * 100.0) / 100.0},
                {"topGear", r.topGear},
                {"shifts", r.shifts},
                {"greenShifts", r.greenShifts},
                {"redSeconds", std::round(r.redSeconds * 1000.0) / 1000.0},
                {"exploded", r.exploded},
                {"fell", r.fell},
                {"nitros", r.nitros},
                {"continues", r.continues},
                {"upgrades", r.upgrades},
                {"choice", r.choice}};
}

Json ReportJson(const AutoplayReport& report) {
    Json races = Json::array();
    for (const RaceRecord& r : report.races) races.push_back(RaceJson(r));
    return Json{
        {"levels", fmt::format("{}-{}", report.settings.firstLevel, report.settings.lastLevel)},
        {"strategy", StrategyName(report.settings.strategy)},
        {"ads", AdAnswerName(report.settings.ads)},
        {"modes", report.settings.modes},
        {"seed", report.settings.seed},
        {"ok", report.ok},
        {"completed", report.completed},
        {"stopReason", report.stopReason},
        {"races", std::move(races)}};
}

// ---- the run ----------------------------------------------------------------------

namespace {

// How a level-end screen was left.
enum class Exit {
    Next,     // a reload toward the next race came
    Stopped,  // the game offers no way on that the bot may take: the run ends here
    Failed,   // the bot could not go on (a screen did not come up): a fault
};

class Bot {
  public:
    Bot(GameApp& game, const AutoplaySettings& s) : game_(game), s_(s) {}

    AutoplayReport Run(std::ostream& lines) {
        AutoplayReport report;
        report.settings = s_;
        int level = -1, attempt = 0;
        std::string raceKey;
        for (;;) {
            if (!WaitForStartScreen()) {
                report.ok = false;
                report.stopReason = "the start screen did not come up";
                break;
            }
            const int now = GameManager::Level();
            const bool sideMode = RaceModes::DragActivation || RaceModes::BonusActivation;
            if (!sideMode && now > s_.lastLevel) {
                report.completed = true;
                report.stopReason = fmt::format("level {} done", s_.lastLevel);
                break;
            }
            if (now != level) {
                level = now;
                if (!s_.snapshotDir.empty()) Snapshot(level);
            }
            DeclineTryThisCar();
            if (s_.modes) {
                if (PlayEventRun(lines, report)) continue;
                EnterChase();
            }
            if (!AnswerModeOffers(level)) {
                report.ok = false;
                report.stopReason = "the start screen did not come back after a mode offer";
                break;
            }
            // Tries count per race: a drag or bonus level has its own counter.
            const std::string race = RaceKey();
            if (race != raceKey) {
                raceKey = race;
                attempt = 0;
            }
            RaceRecord rec;
            rec.level = level;
            rec.attempt = ++attempt;
            rec.coinsBefore = GameManager::TotalCoin();
            BuyUpgrades(rec);
            rec.kind = KindOfRace();
            if (rec.kind == "drag") rec.modeLevel = GameManager::DragLevel();
            if (rec.kind == "bonus") rec.modeLevel = GameManager::BonusLevel();
            if (RaceModes::OnTheRunActive) rec.modeLevel = GameManager::OnTheRunLevel();
            PlayRace(rec);
            if (rec.kind == "bonus") rec.pickedCoins = Player::bonusMoney;
            std::string why;
            const bool unended = rec.result == "timeout" || rec.result == "fell";
            const Exit exit = unended             ? Exit::Failed
                              : declinedContinue_ ? AfterDeclinedContinue(rec, attempt, why)
                                                  : LeaveEndScreen(rec, attempt, why);
            if (unended)
                why = fmt::format("the race on level {} did not end{}", level,
                                  rec.fell ? " (the car fell off the road)" : "");
            rec.coinsAfter = GameManager::TotalCoin();
            if (level >= s_.firstLevel) {
                lines << FormatRaceLine(rec) << '\n';
                lines.flush();
                report.races.push_back(rec);
            }
            if (exit != Exit::Next) {
                report.ok = exit == Exit::Stopped;
                report.stopReason = why;
                break;
            }
        }
        return report;
    }

  private:
    double Now() const { return engine::Time::time(); }

    static bool OfferUp() {
        for (const char* offer :
             {"BonusLevel.BonusRewardTrigger", "BonusLevel.WatchRw", "DragModePopup.Drag",
              "TryThisCar.WatchRWOpenCar", "TryThisCar.WatchRWSetCar"})
            if (finger::Shown(offer)) return true;
        return false;
    }

    static std::string RaceKey() {
        if (RaceModes::OnTheRunActive) return fmt::format("chase {}", GameManager::OnTheRunLevel());
        if (RaceModes::DragActivation) return fmt::format("drag {}", GameManager::DragLevel());
        if (RaceModes::BonusActivation) return fmt::format("bonus {}", GameManager::BonusLevel());
        return fmt::format("level {}", GameManager::Level());
    }

    // The try-this-car popup covers the start screen; the bot keeps to its own car.
    void DeclineTryThisCar() {
        if (!finger::Shown("TryThisCar.WatchRWOpenCar") &&
            !finger::Shown("TryThisCar.WatchRWSetCar"))
            return;
        for (int i = 0; i < 2 * kFramesPerSecond && !finger::Shown("TryThisCar.CloseWrapper"); ++i)
            Frame(game_);
        finger::Tap("TryThisCar.CloseWrapper");
    }

    // The offers of the start screen: taken with the modes on, declined with
    // them off. The drag race is left again by its back button after a drag
    // level lost in all its tries, and not entered again on the same level.
    // False when a reload they started did not bring the start screen back.
    bool AnswerModeOffers(int level) {
        for (int round = 0; round < 4; ++round) {
            const char* tap = nullptr;
            bool ad = false;
            if (leaveDrag_ && finger::Shown("DragMode.NormalModePanel")) {
                tap = "DragMode.NormalModePanel";
                leaveDrag_ = false;
                dragLeftOn_ = level;
            } else if (finger::Shown("BonusLevel.BonusRewardTrigger")) {
                tap = s_.modes ? "BonusLevel.BonusRewardTrigger" : "BonusLevel.Normal";
            } else if (finger::Shown("BonusLevel.WatchRw")) {
                tap = s_.modes ? "BonusLevel.WatchRw" : "BonusLevel.Normal";
                ad = s_.modes;
            } else if (finger::Shown("TryThisCar.WatchRWOpenCar") ||
                       finger::Shown("TryThisCar.WatchRWSetCar")) {
                tap = "TryThisCar.CloseWrapper";  // the bot keeps to its own car
            } else if (finger::Shown("DragModePopup.Drag")) {
                tap = s_.modes ? "DragModePopup.Drag" : "DragModePopup.Normal";
                ad = s_.modes;
            } else if (s_.modes && dragLeftOn_ != level &&
                       finger::Shown("DragMode.DragModeActivation")) {
                tap = "DragMode.DragModeActivation";
            }
            if (!tap) return true;
            // A decline button comes a second after its offer.
            for (int i = 0; i < 2 * kFramesPerSecond && !finger::Shown(tap); ++i) Frame(game_);
            if (!finger::Tap(tap)) return true;
            if (ad) AnswerAd(WantsAd() ? AdResult() : BKResult::Finished);
            for (int i = 0; i < 3; ++i) Frame(game_);
            if (!WaitForStartScreen()) return false;
        }
        return true;
    }

    // Steps until the level is built behind the start screen and its start
    // button has been up for a few frames, closing any interstitial in the
    // way. A finger cannot tap a screen that was never drawn: the cars finish
    // setting themselves up on their first frames (the player's car reads its
    // control set then), and a tap before that starts a race the car is not
    // ready for.
    bool WaitForStartScreen() {
        int shownFor = 0;
        for (int i = 0; i < kScreenLimitSeconds * kFramesPerSecond; ++i) {
            const LevelManager* lm = LevelManager::instance;
            // A mode's offer over the start screen counts: the bot answers it next.
            const bool ready = lm && lm->player &&
                               LevelManager::gameState == GameState::BeforeStart &&
                               (finger::Shown(startHandler_) || OfferUp());
            shownFor = ready ? shownFor + 1 : 0;
            if (shownFor > kStartScreenFrames) return true;
            // The event popup over the start screen: joined once with --modes on, else closed.
            if (finger::Shown("EventPanel.EventSceneLoader")) {
                if (s_.modes && !eventPlayed_) return true;
                finger::Tap("EventPanel.PopupCloser");
            }
            finger::CloseInterstitial();
            AnswerChestRoom();
            Frame(game_);
        }
        return false;
    }

    void Snapshot(int level) {
        namespace fs = std::filesystem;
        const fs::path to = fs::path(s_.snapshotDir) / fmt::format("level-{}", level);
        std::error_code ec;
        fs::create_directories(to, ec);
        const fs::path data = game_.paths().data;
        for (const auto& entry : fs::directory_iterator(data, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("profile.db", 0) == 0)
                fs::copy_file(entry.path(), to / name, fs::copy_options::overwrite_existing, ec);
        }
        if (ec)
            engine::Log::Error("AUTOPLAY", "cannot copy the profile to '{}': {}", to.string(),
                               ec.message());
    }

    // The cheapest tile that the coins cover, again and again.
    void BuyUpgrades(RaceRecord& rec) {
        for (int bought = 0; bought < 20; ++bought) {
            const std::optional<finger::Tile> tile =
                finger::CheapestAffordableTile(GameManager::TotalCoin());
            if (!tile) return;
            const int coins = GameManager::TotalCoin();
            if (!finger::TapObject(tile->object)) return;
            // The tile can be tapped again once its purchase has flashed.
            for (int i = 0; i < 3 * kFramesPerSecond; ++i) {
                Frame(game_);
                if (i > 6 && engine::EventSystem::Get().CheckTappable(tile->object).ok) break;
            }
            if (GameManager::TotalCoin() >= coins) return;  // nothing was paid: stop here
            rec.upgrades.push_back(tile->name);
        }
    }

    std::string ControlsShown() {
        if (finger::Shown("PedalInputPanel.GasButtonDown")) return "pedals";
        for (int slot = 1; slot <= 3; ++slot)
            if (finger::Shown("shiftWheelSlot", slot)) return "wheels";
        if (GateDriver::KnobSlot() >= 0 && finger::Shown("ShiftSlot", 1)) return "gearbox";
        return "";
    }

    void PlayRace(RaceRecord& rec) {
        declinedContinue_ = false;
        LevelManager* lm = LevelManager::instance;
        rec.rivals = lm ? static_cast<int>(lm->enemyList.size()) : 0;
        const bool levelOne = GameManager::Level() == 1;
        // The rate prompt covers the start button until it is answered and gone.
        for (int i = 0; i < static_cast<int>(kScreenLimitSeconds * kFramesPerSecond) &&
                        !finger::Shown(startHandler_);
             ++i) {
            finger::DismissRatePrompt();
            AnswerChestRoom();
            Frame(game_);
        }
        if (!finger::Tap(startHandler_)) {
            rec.result = "timeout";
            return;
        }
        // A paid-for event run starts at once; an entry by ad asks for the join ad first.
        if (startHandler_ == kEventStart)
            for (int i = 0; i < kFramesPerSecond && !finger::AnswerRewarded(BKResult::Finished);
                 ++i)
                Frame(game_);
        GateDriver gate{s_.strategy};
        double startedAt = -1.0;
        bool gasHeld = false, marginTaken = false;
        double nitroTapped = -10.0;
        bool nitroRefused = false;
        std::vector<std::pair<double, float>> speeds;  // race time, km/h, until the line
        const int limit = static_cast<int>(kRaceLimitSeconds * kFramesPerSecond);
        for (int frame = 0; frame < limit; ++frame) {
            const GameState state = LevelManager::gameState;
            const double now = Now();
            if (RaceOver(state)) break;
            if (finger::ExplosionShown()) {
                rec.exploded = true;
                if (!ContinueAfterExplosion(rec)) break;
                gate.Begin();
                continue;
            }
            if (state == GameState::Normal && startedAt < 0.0) startedAt = now;
            if (rec.controls.empty()) {
                rec.controls = ControlsShown();
                if (rec.controls == "gearbox") gate.Begin();
            }
            if (Driving(state, levelOne)) {
                if (rec.controls == "gearbox") {
                    gate.Step(rec, now);
                    TrackHeat(rec, gate, now);
                } else if (rec.controls == "pedals" && !gasHeld) {
                    gasHeld = finger::Press("PedalInputPanel.GasButtonDown");
                } else if (rec.controls == "wheels") {
                    WheelStep(state);
                }
                if (state == GameState::Normal && !nitroRefused && now - nitroTapped > 0.5 &&
                    finger::NitroReady()) {
                    // A switch that stays off under the finger cannot be opened in
                    // this race (no charge left): it is left alone from then on.
                    if (finger::Tap("GameplayNitroPanel.NitroSwitchHandleEvent")) {
                        if (finger::NitroReady())
                            nitroRefused = true;
                        else
                            ++rec.nitros;
                    }
                    nitroTapped = now;
                }
            }
            if (!marginTaken && state == GameState::Normal) marginTaken = TakeMargin(rec);
            if (state == GameState::Normal && startedAt >= 0.0 && !PlayerFinished() &&
                Player::instance && Player::instance->vehicle)
                speeds.emplace_back(now - startedAt, Player::instance->vehicle->KMh);
            if (Player::instance &&
                Player::instance->transform()->position().y < kFallenBelowMetres)
                rec.fell = true;
            Frame(game_);
        }
        if (gasHeld) finger::Release("PedalInputPanel.GasButtonUp");
        const GameState end = LevelManager::gameState;
        if (startedAt >= 0.0) rec.raceSeconds = Now() - startedAt;
        if (!marginTaken) TakeMargin(rec);
        TakeTopSpeed(rec, speeds);
        if (Player::instance) {
            rec.finishKmh = Player::instance->finishSpeed;
            if (Player::instance->vehicle)
                rec.topGear = std::max(rec.topGear, Player::instance->vehicle->currentGear);
        }
        if (RaceOver(end)) {
            rec.result = end == GameState::Victory ? "won" : "lost";
            rec.position = Place();
        } else if (rec.exploded && (finger::ExplosionShown() || declinedContinue_)) {
            rec.result = "exploded";
        } else {
            // Nothing ends a race whose car has fallen off the road while the
            // rivals wait for it.
            rec.result = rec.fell ? "fell" : "timeout";
        }
    }

    static bool PlayerFinished() {
        const LevelManager* lm = LevelManager::instance;
        if (!lm || !lm->player) return false;
        const auto& board = lm->leaderboardList;
        return std::find(board.begin(), board.end(), lm->player) != board.end();
    }

    static void TakeTopSpeed(RaceRecord& rec, const std::vector<std::pair<double, float>>& speeds) {
        float top = 0.0f;
        for (const auto& s : speeds) top = std::max(top, s.second);
        rec.topKmh = static_cast<int>(top);
        for (const auto& [t, kmh] : speeds) {
            if (kmh >= 0.98f * top) {
                rec.topSpeedSeconds = t;
                break;
            }
        }
    }

    // The longest run of the needle at the overheat mark below the top gear.
    void TrackHeat(RaceRecord& rec, GateDriver& gate, double now) {
        const bool hot = finger::NeedleRevs() >= kOverheatRevs && GateDriver::KnobSlot() < gate.top;
        if (!hot) {
            gate.hotSince = -1.0;
            return;
        }
        if (gate.hotSince < 0.0) gate.hotSince = now;
        rec.redSeconds = std::max(rec.redSeconds, now - gate.hotSince);
    }

    // The wheel set of the stretch just ahead of the car, as a player sees the
    // water or ice coming: the stretch under a point a short way in front of
    // the car on its own lane. Level 1 has no countdown: its first press (the
    // selected slot will do) starts the race.
    void WheelStep(GameState state) {
        if (!Player::instance) return;
        const engine::Vector3 car = Player::instance->transform()->position();
        const float ahead = car.z + kWheelLookAheadMetres;
        int slot = 0;
        const std::pair<const char*, int> kinds[] = {
            {"normalarea", 1}, {"waterarea", 2}, {"ıcearea", 3}};
        for (const auto& [tag, kindSlot] : kinds) {
            for (GameObject* area : GameObject::FindGameObjectsWithTag(tag)) {
                const engine::BoxCollider* box = area->GetComponent<engine::BoxCollider>();
                if (!box || !area->activeInHierarchy()) continue;
                const engine::Vector3 centre = area->transform()->position();
                const engine::Vector3 size = box->size();
                if (std::abs(centre.x - car.x) > size.x * 0.5f + 0.5f) continue;  // another lane
                if (ahead >= centre.z - size.z * 0.5f && ahead <= centre.z + size.z * 0.5f)
                    slot = kindSlot;
            }
        }
        if (slot == 0) {
            const wheelroadcontrol* road = wheelroadcontrol::instance;
            slot = road && road->water ? 2 : road && road->ıce ? 3 : 1;
        }
        if (!finger::WheelSelected(slot) || state == GameState::BeforeStart)
            finger::Tap("shiftWheelSlot", slot);
    }

    // The player's lead over the best rival when the first car crossed the
    // line (the finishing order has its first entry then); false before that.
    bool TakeMargin(RaceRecord& rec) {
        LevelManager* lm = LevelManager::instance;
        if (!lm || !Player::instance || lm->enemyList.empty() || lm->leaderboardList.empty())
            return false;
        const float playerZ = Player::instance->transform()->position().z;
        float best = -1e9f;
        for (GameObject* rival : lm->enemyList)
            best = std::max(best, rival->transform()->position().z);
        rec.marginMetres = playerZ - best;
        return true;
    }

    int Place() {
        LevelManager* lm = LevelManager::instance;
        if (!lm || !lm->player) return 0;
        const auto& board = lm->leaderboardList;
        auto it = std::find(board.begin(), board.end(), lm->player);
        if (it != board.end()) return static_cast<int>(it - board.begin()) + 1;
        return LevelManager::gameState == GameState::Victory ? 1
                                                             : static_cast<int>(board.size()) + 1;
    }

    bool WantsAd() const { return s_.ads != AdAnswer::None; }

    BKResult AdResult() {
        switch (s_.ads) {
            case AdAnswer::Skipped:
                return BKResult::Skipped;
            case AdAnswer::Random:
                return engine::Random::Range(0, 2) == 0 ? BKResult::Finished : BKResult::Skipped;
            default:
                return BKResult::Finished;
        }
    }

    // Answers the rewarded ad a choice asked for, once it is on screen; false
    // when none came up (no fill).
    bool AnswerAd(BKResult result) {
        for (int i = 0; i < 5 * kFramesPerSecond; ++i) {
            if (finger::AnswerRewarded(result)) return true;
            Frame(game_);
        }
        return false;
    }

    // The explosion panel with ads taken: the continue's ad, and back to the
    // race when it paid. False when the race is over here.
    bool ContinueAfterExplosion(RaceRecord& rec) {
        if (!WantsAd() || !finger::Tap("ExplodePanel.ExplodePanelContinueHandleEvent"))
            return false;
        rec.choice = "ExplodePanel.ExplodePanelContinueHandleEvent";
        AnswerAd(AdResult());
        for (int i = 0; i < 2 * kFramesPerSecond && LevelManager::gameState == GameState::Pause;
             ++i)
            Frame(game_);
        // An ad not watched declines the continue: the game retries the level itself.
        declinedContinue_ = LevelManager::gameState == GameState::BeforeStart;
        if (LevelManager::gameState != GameState::Normal) return false;
        rec.choice.clear();
        ++rec.continues;
        return true;
    }

    // Takes the end screen's choice and waits for the next start screen.
    Exit LeaveEndScreen(RaceRecord& rec, int attempt, std::string& why) {
        const bool lastTry = attempt >= s_.attempts;
        bool adTried = false;
        for (int i = 0; i < kScreenLimitSeconds * kFramesPerSecond; ++i) {
            finger::CloseInterstitial();
            AnswerCarOffer();
            AnswerChestRoom();
            std::optional<EndChoice> choice = ShownChoice(rec, lastTry, adTried);
            if (choice && choice->stop) {
                why = fmt::format("level {}: {} after {} {}, and no skip is offered", rec.level,
                                  rec.result, attempt, attempt == 1 ? "try" : "tries");
                return Exit::Stopped;
            }
            if (choice) {
                if (!finger::Tap(choice->handler, choice->arg)) {
                    why = std::string("cannot tap ") + choice->handler;
                    return Exit::Failed;
                }
                // Every control taken is kept: an ad's choice, then the plain one when the ad left
                // the screen up.
                if (!rec.choice.empty()) rec.choice += " + ";
                rec.choice += choice->arg ? fmt::format("{} {}", choice->handler, *choice->arg)
                                          : choice->handler;
                if (choice->ad) {
                    adTried = true;
                    // The skip is the bot's way past a level it cannot win: its ad is watched.
                    const bool skip =
                        std::string_view(choice->handler) == "CompletePanel.Skiplevel";
                    AnswerAd(skip ? BKResult::Finished : AdResult());
                    // A skipped ad leaves the screen up: its plain choice comes next.
                    if (!ReloadStarted()) continue;
                }
                if (!WaitForStartScreen()) {
                    why = "the next start screen did not come up";
                    return Exit::Failed;
                }
                return Exit::Next;
            }
            Frame(game_);
        }
        why = fmt::format("no level-end screen came up after the race on level {}", rec.level);
        return Exit::Failed;
    }

    // The continue declined by its ad: the level is already back at its start,
    // as after the explosion panel's retry, and counts as a try like it.
    Exit AfterDeclinedContinue(const RaceRecord& rec, int attempt, std::string& why) {
        if (attempt >= s_.attempts) {
            why = fmt::format("level {}: {} after {} {}, and no skip is offered", rec.level,
                              rec.result, attempt, attempt == 1 ? "try" : "tries");
            return Exit::Stopped;
        }
        if (!WaitForStartScreen()) {
            why = "the next start screen did not come up";
            return Exit::Failed;
        }
        return Exit::Next;
    }

    // After an ad's answer: whether the screen went on (the level is reloading
    // or about to), as against being left up for another choice.
    bool ReloadStarted() {
        for (int i = 0; i < 2 * kFramesPerSecond; ++i) {
            if (LevelManager::gameState == GameState::BeforeStart) return true;
            if (EndChoiceShown()) return false;
            Frame(game_);
        }
        return true;
    }

    // A car offered after a win is declined (the bot keeps its car); the
    // event's prize, already the player's, is closed. Either opens the victory screen.
    static void AnswerCarOffer() {
        for (const char* close :
             {"NewCarPanel.NewCarPanelNoThanks", "NewCarPanel.NewCarPanelCloser",
              "NewCarPanel.EventNewCarPanelCloser"})
            if (finger::Shown(close)) finger::Tap(close);
    }

    // The chest room a third key opens (over the victory screen, or over the start
    // screen for a profile left with its keys banked): the free keys go on the closed
    // chests and the room is left without its ad, so the career keeps its car.
    static void AnswerChestRoom() {
        KeyPanelController* room = KeyPanelController::instance;
        if (!room || !room->room || !room->room->activeInHierarchy()) return;
        if (finger::Tap("KeyPanelController.NoThanks") ||
            finger::Tap("KeyPanelController.Continue"))
            return;
        if (GameManager::ChestKeyinUI() <= 0) return;
        for (ChestButton* chest : room->chestButtons)
            if (!chest->isOpen && chest->button) {
                finger::TapObject(chest->button->gameObject());
                return;
            }
    }

    static bool EndChoiceShown() {
        return finger::Shown(kVictory, 0) || finger::Shown(kFail, 0) ||
               finger::Shown("ExplodePanel.ExplodePanelNoThanksHandleEvent");
    }

    std::optional<EndChoice> ShownChoice(const RaceRecord& rec, bool lastTry, bool adTried) {
        const bool ad = WantsAd() && !adTried;
        // The third chase won: the chase car is taken.
        if (finger::Shown("OnTheRun.ClaimCar"))
            return EndChoice{"OnTheRun.ClaimCar", std::nullopt, false};
        if (finger::Shown(kVictory, 0) || finger::Shown(kVictory, 1)) {
            if (ad && finger::Shown(kVictory, 1)) return EndChoice{kVictory, 1, true};
            if (finger::Shown(kVictory, 0)) return EndChoice{kVictory, 0, false};
            return std::nullopt;
        }
        // A level lost often enough is skipped when the screen offers it.
        if (lastTry && !adTried && finger::Shown("CompletePanel.Skiplevel"))
            return EndChoice{"CompletePanel.Skiplevel", std::nullopt, true};
        if (finger::Shown(kFail, 0)) {
            // A drag level lost in all its tries: back to the start screen to leave the mode.
            if (lastTry && rec.kind == "drag") {
                leaveDrag_ = true;
                return EndChoice{kFail, 0, false};
            }
            if (lastTry) return EndChoice{kFail, 0, false, true};
            if (ad && finger::Shown(kFail, 1)) return EndChoice{kFail, 1, true};
            return EndChoice{kFail, 0, false};
        }
        // The explosion panel offers its retry once its countdown has run out.
        if (rec.exploded && finger::Shown("ExplodePanel.ExplodePanelNoThanksHandleEvent")) {
            if (lastTry)
                return EndChoice{"ExplodePanel.ExplodePanelNoThanksHandleEvent", std::nullopt,
                                 false, true};
            return EndChoice{"ExplodePanel.ExplodePanelNoThanksHandleEvent", std::nullopt, false};
        }
        return std::nullopt;
    }

    // ---- the side modes the start screen offers (--modes on) ----

    // The chase offer, taken with its ad while the ladder is not done: the
    // reload brings the chase's start screen. Not from inside the drag ladder
    // or a bonus level, whose start screen still shows the chase button: a
    // player plays one mode at a time.
    void EnterChase() {
        if (RaceModes::OnTheRunActive || RaceModes::DragActivation || RaceModes::BonusActivation ||
            !finger::Shown("OnTheRunControl.TabOnTheRun"))
            return;
        if (!finger::Tap("OnTheRunControl.TabOnTheRun")) return;
        Frame(game_);
        if (finger::Tap("OnTheRun.WatchRewardedOntherun")) AnswerAd(BKResult::Finished);
        if (!RaceModes::OnTheRunActive) finger::Tap("OnTheRun.NoThanksTab");
        Frame(game_);
        WaitForStartScreen();
    }

    // The event popup (open by itself, or from the event button): one run of
    // four stages, each a line of its own, then back to the race scene.
    bool PlayEventRun(std::ostream& lines, AutoplayReport& report) {
        if (eventPlayed_) return false;
        if (!finger::Shown("EventPanel.EventSceneLoader") &&
            !finger::Tap("EventPanel.EventButtonTapped"))
            return false;
        Frame(game_);
        if (!finger::Tap("EventPanel.EventSceneLoader")) return false;
        eventPlayed_ = true;
        startHandler_ = kEventStart;
        int stage = 0, attempt = 0;
        bool ok = true;
        for (int race = 0; race < 4 * s_.attempts; ++race) {
            if (!WaitForStartScreen()) {
                ok = false;
                break;
            }
            const int now = GameManager::EventLevel();
            attempt = now == stage ? attempt + 1 : 1;
            stage = now;
            RaceRecord rec;
            rec.level = stage;
            rec.attempt = attempt;
            rec.kind = "event";
            rec.coinsBefore = GameManager::TotalCoin();
            PlayRace(rec);
            std::string why;
            const Exit exit = LeaveEndScreen(rec, 1, why);
            // A fourth stage won ends the run (its prize is given as the car stops).
            const bool runOver = rec.result == "won" && GameManager::InEvent() == 0;
            rec.coinsAfter = GameManager::TotalCoin();
            lines << FormatRaceLine(rec) << '\n';
            lines.flush();
            report.races.push_back(rec);
            if (exit != Exit::Next) {
                ok = exit == Exit::Stopped;
                break;
            }
            if (runOver || attempt >= s_.attempts) break;
        }
        WaitForStartScreen();
        finger::Tap("EventScenePanel.ExitButtonHandle");
        startHandler_ = kRaceStart;
        for (int i = 0; i < 3; ++i) Frame(game_);
        return ok;
    }

    static constexpr const char* kRaceStart = "PlayArea.LevelStarter";
    static constexpr const char* kEventStart = "EventScenePanel.HandleEventGameStart";

    GameApp& game_;
    const AutoplaySettings& s_;
    bool declinedContinue_ = false;          // the last race's continue ad was not watched
    bool leaveDrag_ = false;                 // the drag level was lost in all its tries
    int dragLeftOn_ = -1;                    // the level the drag race was left on
    const char* startHandler_ = kRaceStart;  // the start screen's start button
    bool eventPlayed_ = false;               // one event run per autoplay
};

}  // namespace

AutoplayReport RunAutoplay(GameApp& game, const AutoplaySettings& settings, std::ostream& lines) {
    return Bot(game, settings).Run(lines);
}

int RunAutoplayCommand(GameApp& game, std::ostream& out, std::ostream& err) {
    const Options& o = game.options();
    AutoplaySettings s;
    s.firstLevel = o.autoplayFirstLevel;
    s.lastLevel = o.autoplayLastLevel;
    s.strategy = ParseStrategy(o.autoplayStrategy).value_or(ShiftStrategy::Green);
    s.ads = o.autoplayAds.empty() ? AdAnswer::None
                                  : ParseAdAnswer(o.autoplayAds).value_or(AdAnswer::None);
    s.attempts = o.autoplayAttempts;
    s.modes = o.autoplayModes;
    s.snapshotDir = o.autoplaySnapshots;
    s.seed = o.seed.value_or(0);
    const AutoplayReport report = RunAutoplay(game, s, out);
    if (!o.autoplayReport.empty()) {
        std::ofstream file(o.autoplayReport);
        file << ReportJson(report).dump(2) << '\n';
        if (!file) {
            err << "revline: cannot write the report '" << o.autoplayReport << "'\n";
            return 1;
        }
    }
    if (!report.ok) {
        err << "revline: autoplay stopped: " << report.stopReason << '\n';
        return 1;
    }
    if (!report.completed) out << "stopped: " << report.stopReason << '\n';
    return 0;
}

}  // namespace app
