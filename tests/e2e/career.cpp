// Ten levels from a fresh profile, played the way a player plays them: the
// start button, the gear slots when the rev counter's green zone lights, the
// upgrade tiles between races, the buttons of the level-end screen and the
// close buttons of the ads. Nothing here writes a game value; the only
// commands besides taps are waits, reads, and the ad network's answer to a
// rewarded ad (the platform's side of the screen).
//
// Along the way: level 2's reward is tripled by a watched ad, level 3's ad is
// closed early and pays nothing, level 4 is lost once (the car left in
// neutral) and retried, level 6's engine is blown and the race continued by
// an ad, level 7's is blown and the level retried. At the end the balance must be what the coin
// transactions in the outbox add up to, and what this player saw credited
// and spent.
//
// Every record the outbox holds at the end must be one docs/analytics.md
// lists: its kind, its name, each parameter's name and JSON type.
//
// Usage: e2e_career --catalogue <docs/analytics.md> <revline binary> [revline args...]
//        e2e_career --catalogue <docs/analytics.md> --check-events <file>
// The second form only checks the records of a `revline --events` listing,
// one JSON line each, against the catalogue.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_process.h"

using Json = nlohmann::json;

namespace {

constexpr const char* kZoneLight = "Canvas/GearPanel/GaugeArea/RevCounter/Gauge/ZoneLight";
constexpr const char* kNextButton = "Canvas/CompletePanel/NextButton";
constexpr const char* kTiles[] = {"Engine",       "Transmission", "Cooler", "Brake",
                                  "Acceleration", "SpeedOfGear",  "Nitro"};
constexpr int kLevels = 10;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int Clamp(int coins) {
    return std::clamp(coins, 50, 2999);
}

// ---- the event catalogue --------------------------------------------------------

// One row of the catalogue: a kind, the name patterns it allows, and the
// parameters (name and JSON type) records of those names may carry.
struct CatalogueRow {
    std::string kind;
    std::vector<std::regex> names;  // empty: the kind has no name
    std::vector<std::string> nameTexts;
    std::map<std::string, std::string> params;
};

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// `{placement}` is a rewarded placement's name (the dotted capital in UTF-8
// included); `{token}` any attribution token; the rest is literal.
std::regex NamePattern(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]*+?\\])");
    std::string pattern = std::regex_replace(text, special, R"(\$&)");
    auto put = [&](const std::string& from, const std::string& to) {
        for (size_t at; (at = pattern.find(from)) != std::string::npos;)
            pattern.replace(at, from.size(), to);
    };
    put("{placement}", "(?:[A-Z0-9_]|\xC4\xB0)+");
    put("{token}", ".+");
    return std::regex(pattern);
}

// The rows between the catalogue's markers; an unreadable row is a failure
// naming the line, not a row silently skipped.
std::vector<CatalogueRow> ReadCatalogue(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw Failure("cannot read the event catalogue " + file);
    std::vector<CatalogueRow> rows;
    bool inside = false;
    int lineNo = 0;
    const std::regex backticked("`([^`]+)`");
    const std::regex param("`([^`]+)` (int|double|string)");
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (line == "<!-- catalogue -->") inside = true;
        if (line == "<!-- /catalogue -->") inside = false;
        if (!inside || line.rfind("| ", 0) != 0 || line.rfind("| kind ", 0) == 0) continue;
        std::vector<std::string> cells;
        size_t from = 1;
        for (size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
            cells.push_back(Trim(line.substr(from, bar - from)));
        const std::string where = file + ":" + std::to_string(lineNo);
        if (cells.size() < 3)
            throw Failure(where + ": a catalogue row needs kind, names, parameters");
        CatalogueRow row;
        row.kind = cells[0];
        for (std::sregex_iterator it(cells[1].begin(), cells[1].end(), backticked), end; it != end;
             ++it) {
            row.nameTexts.push_back((*it)[1]);
            row.names.push_back(NamePattern((*it)[1]));
        }
        if (row.names.empty() && cells[1] != "-")
            throw Failure(where + ": names must be `quoted` or -");
        std::string rest = cells[2];
        for (std::sregex_iterator it(rest.begin(), rest.end(), param), end; it != end; ++it)
            row.params[(*it)[1]] = (*it)[2];
        if (std::count(rest.begin(), rest.end(), '`') != 2 * static_cast<long>(row.params.size()))
            throw Failure(where + ": a parameter needs a type (int, double or string): " + rest);
        rows.push_back(std::move(row));
    }
    if (rows.empty()) throw Failure("no catalogue rows in " + file);
    return rows;
}

const char* JsonType(const Json& value) {
    if (value.is_number_integer()) return "int";
    if (value.is_number_float()) return "double";
    if (value.is_string()) return "string";
    return "other";
}

// What the catalogue does not list in one record; empty when it lists all of it.
std::vector<std::string> Unlisted(const std::vector<CatalogueRow>& catalogue, const Json& record) {
    const std::string kind = record.value("kind", "");
    std::string name;
    if (kind == "event" || kind == "analytics") name = record.value("name", "");
    if (kind == "transaction") name = record.value("source", "");
    if (kind == "attribution") name = record.value("token", "");
    const CatalogueRow* match = nullptr;
    bool kindKnown = false;
    for (const CatalogueRow& row : catalogue) {
        if (row.kind != kind) continue;
        kindKnown = true;
        const bool named =
            row.names.empty()
                ? name.empty()
                : std::any_of(row.names.begin(), row.names.end(),
                              [&](const std::regex& r) { return std::regex_match(name, r); });
        if (named) {
            match = &row;
            break;
        }
    }
    if (!kindKnown) return {"kind \"" + kind + "\" (" + record.dump() + ")"};
    if (!match) return {kind + " name \"" + name + "\""};
    std::vector<std::string> out;
    if (record.contains("params"))
        for (auto it = record["params"].begin(); it != record["params"].end(); ++it) {
            auto listed = match->params.find(it.key());
            if (listed == match->params.end())
                out.push_back(kind + " \"" + name + "\" parameter \"" + it.key() + "\"");
            else if (listed->second != JsonType(it.value()))
                out.push_back(kind + " \"" + name + "\" parameter \"" + it.key() + "\" as " +
                              JsonType(it.value()) + " (listed as " + listed->second + ")");
        }
    return out;
}

void CheckAgainstCatalogue(const std::vector<CatalogueRow>& catalogue, const Json& records) {
    std::vector<std::string> missing;
    for (const Json& record : records)
        for (std::string& what : Unlisted(catalogue, record))
            if (std::find(missing.begin(), missing.end(), what) == missing.end())
                missing.push_back(std::move(what));
    if (missing.empty()) return;
    std::string message = "the event catalogue does not list:";
    for (const std::string& m : missing) message += "\n  " + m;
    throw Failure(message);
}

class Player {
  public:
    explicit Player(e2e::GameProcess& game) : game_(game) {}

    // Any answer, ok or not.
    Json Send(const Json& command) {
        const std::string answer = game_.Send(command.dump());
        if (answer.empty()) throw Failure("the game stopped answering at " + command.dump());
        Json parsed = Json::parse(answer, nullptr, false);
        if (parsed.is_discarded()) throw Failure("not JSON: " + answer);
        return parsed;
    }
    // An answer that must be ok.
    Json Do(const Json& command) {
        Json answer = Send(command);
        if (!answer.value("ok", false))
            throw Failure(command.dump() + " -> " + answer.value("error", answer.dump()));
        return answer;
    }
    void Wait(double seconds) { Do({{"cmd", "wait"}, {"seconds", seconds}}); }
    Json State() { return Do({{"cmd", "state"}}); }
    int Coins() { return Do({{"cmd", "profile"}, {"key", "totalCoin"}})["value"].get<int>(); }
    Json Ui(const std::string& path) { return Do({{"cmd", "ui"}, {"path", path}}); }
    bool Shown(const std::string& path) { return Ui(path).value("active", false); }
    Json Tap(const std::string& handler, std::optional<int> arg = std::nullopt) {
        Json cmd = {{"cmd", "tap"}, {"handler", handler}};
        if (arg) cmd["arg"] = *arg;
        return Send(cmd);
    }
    void MustTap(const std::string& handler, std::optional<int> arg = std::nullopt) {
        Json answer = Tap(handler, arg);
        if (!answer.value("ok", false))
            throw Failure("tap " + handler + " -> " + answer.value("error", std::string()));
    }
    void WaitForState(const char* state, double timeout) {
        Do({{"cmd", "waitFor"}, {"state", state}, {"timeout", timeout}});
    }
    void WaitForShown(const std::string& path, double timeout) {
        Do({{"cmd", "waitFor"}, {"path", path}, {"timeout", timeout}});
    }

    // The interstitial after a level covers the start screen until it is closed.
    void CloseInterstitial() {
        if (Shown("HouseAdCanvas/Interstitial")) MustTap("HouseAdPanel.CloseInterstitial");
    }

    // The cheapest tile the screen offers (shown and pressable), bought with
    // coins; the cost, or 0 when nothing is affordable.
    int BuyCheapestUpgrade() {
        std::string best;
        int bestCost = 0;
        const int coins = Coins();
        for (const char* tile : kTiles) {
            const std::string path =
                std::string("Canvas/PlayArea/UpgradePanel/") + tile + "Upgrade";
            Json button = Ui(path);
            if (!button.value("active", false) || !button.value("interactable", false)) continue;
            const std::string text = Ui(path + "/Cost/Text").value("text", std::string());
            if (text.empty() || !std::all_of(text.begin(), text.end(), ::isdigit)) continue;
            const int cost = std::stoi(text);
            if (cost > coins) continue;
            if (best.empty() || cost < bestCost) best = path, bestCost = cost;
        }
        if (best.empty()) return 0;
        Do({{"cmd", "tap"}, {"path", best}});
        if (Coins() != coins - bestCost)
            throw Failure(best + " cost " + std::to_string(bestCost) + " but the balance went " +
                          std::to_string(coins) + " -> " + std::to_string(Coins()));
        std::printf("  bought %s for %d\n", best.c_str(), bestCost);
        Wait(1.0);  // the tile's flash and the counter's count-down
        return bestCost;
    }

    // Up a gear each time the green zone lights, to the top of the gate.
    void ShiftOnGreen(int fromGear) {
        for (int gear = fromGear;; ++gear) {
            Json lit = Send({{"cmd", "waitFor"}, {"path", kZoneLight}, {"timeout", 8}});
            if (State()["gameState"] != "Normal" || !lit.value("ok", false)) return;
            if (!Tap("ShiftSlot", gear + 1).value("ok", false)) return;  // no higher slot
            Wait(0.3);  // the knob's travel, and the needle leaves the zone
        }
    }

    // The start button and a race shifted on green (level 1 has no countdown:
    // its first gear tap starts it); the game state the race ended in.
    std::string RaceOnGreen(int level) {
        DeclineTryThisCar();
        MustTap("PlayArea.LevelStarter");
        if (level > 1) WaitForState("Normal", 10);
        MustTap("ShiftSlot", 1);
        ShiftOnGreen(1);
        Do({{"cmd", "waitFor"}, {"state", "Victory"}, {"timeout", 90}});
        Json end = State();
        std::printf("  at the line: %s\n", end["player"].dump().c_str());
        return end["gameState"];
    }

    // The try-this-car offer (level 4, again after a decline): declined, so the
    // career keeps to its own car.
    void DeclineTryThisCar() {
        if (!Shown("Canvas/TryThisCar/Wrapper")) return;
        WaitForShown("Canvas/TryThisCar/Wrapper/Popup/Nothank", 2);
        MustTap("TryThisCar.CloseWrapper");
    }

    // The car offered after a boss or a rare-car level: declined, which opens the victory screen.
    // The car stops some seconds after the line; then either comes first.
    void DeclineCarOffer() {
        for (int i = 0; i < 120 && !Shown(kNextButton); ++i) {
            if (Shown("Canvas/NewCarPanel/Panel/NoThanks")) {
                MustTap("NewCarPanel.NewCarPanelNoThanks");
                return;
            }
            Wait(0.25);
        }
    }

    // Off the throttle in neutral until the rivals are long gone, then to the line.
    std::string RaceLeftInNeutral() {
        MustTap("PlayArea.LevelStarter");
        WaitForState("Normal", 10);
        MustTap("ShiftSlot", 1);
        Wait(1.0);
        MustTap("ShiftSlot", 0);
        Wait(25.0);
        MustTap("ShiftSlot", 1);
        ShiftOnGreen(1);
        WaitForState("Failed", 90);
        return State()["gameState"];
    }

    // First gear held in the red until the engine blows; the explosion panel is up.
    void BlowTheEngine() {
        MustTap("PlayArea.LevelStarter");
        WaitForState("Normal", 10);
        MustTap("ShiftSlot", 1);
        WaitForShown("Canvas/ExplodePanel/ContinueButton", 20);
        if (State()["gameState"] != "Pause") throw Failure("the explosion pauses the race");
    }

  private:
    e2e::GameProcess& game_;
};

void Check(bool ok, const std::string& what) {
    if (!ok) throw Failure(what);
}

// What this player saw the balance do, step by step.
struct Ledger {
    int balance = 0;
    void Add(int coins, const char* why, int level) {
        balance += coins;
        std::printf("  level %d: %+d (%s) -> %d\n", level, coins, why, balance);
    }
};

void Play(Player& p, const std::vector<CatalogueRow>& catalogue) {
    p.Do({{"cmd", "restart"}});
    p.Do({{"cmd", "step"}, {"frames", 2}});
    Check(p.State()["level"] == 1, "a fresh profile starts on level 1");
    Ledger ledger;
    int upgrades = 0;

    for (int level = 1; level <= kLevels; ++level) {
        p.CloseInterstitial();
        Json state = p.State();
        Check(state["level"] == level && state["gameState"] == "BeforeStart",
              "level " + std::to_string(level) + "'s start screen, got " + state.dump());
        Check(p.Coins() == ledger.balance,
              "balance on level " + std::to_string(level) + "'s start screen");
        // The rate prompt: on level 3, answered "later"; five levels on it comes
        // back with "no thanks" in place of "later", which ends it for the run.
        if (level == 3 || level == 8) {
            p.WaitForShown("Canvas/RateUs/Prompt", 2);
            const bool last = level == 8;
            Check(p.Shown("Canvas/RateUs/Prompt/Panel/NoThanks") == last &&
                      p.Shown("Canvas/RateUs/Prompt/Panel/Later") == !last,
                  "the rate prompt's dismiss button on level " + std::to_string(level));
            p.MustTap(last ? "RateUSController.NoThanks"
                           : "RateUSController.ButtonRateUsLaterClickHandler");
            p.Do({{"cmd", "waitFor"},
                  {"path", "Canvas/RateUs/Prompt"},
                  {"active", false},
                  {"timeout", 3}});
        }
        p.DeclineTryThisCar();
        if (int cost = p.BuyCheapestUpgrade()) {
            ledger.Add(-cost, "upgrade", level);
            ++upgrades;
        }

        if (level == 4) {
            Check(p.RaceLeftInNeutral() == "Failed", "level 4 left in neutral is lost");
            p.WaitForShown("Canvas/CompletePanel/RetryButtons/Retry", 10);
            Check(p.Shown("Canvas/CompletePanel/FailureTitle"),
                  "the failure title after a first loss");
            Check(!p.Shown(kNextButton), "no reward to take after a loss");
            Check(p.Coins() == ledger.balance, "a loss pays nothing");
            p.MustTap("CompletePanel.LevelPassFailHandleEvent", 0);
            p.Do({{"cmd", "step"}, {"frames", 3}});
            p.CloseInterstitial();
            state = p.State();
            Check(state["level"] == 4 && state["gameState"] == "BeforeStart",
                  "the retry restarts level 4");
            std::printf("  level 4 lost and retried\n");
        }

        std::string outcome;
        if (level == 6) {
            // The continue, paid by a watched ad: the race goes on in neutral.
            p.BlowTheEngine();
            p.MustTap("ExplodePanel.ExplodePanelContinueHandleEvent");
            p.Do({{"cmd", "step"}, {"frames", 1}});
            p.Do({{"cmd", "ad"}, {"result", "finished"}});
            p.Do({{"cmd", "step"}, {"frames", 2}});
            state = p.State();
            Check(state["gameState"] == "Normal" && state["player"]["gear"] == 0,
                  "the continue resumes the race in neutral, got " + state.dump());
            p.MustTap("ShiftSlot", 1);
            p.ShiftOnGreen(1);
            p.WaitForState("Victory", 90);
            outcome = p.State()["gameState"];
            std::printf("  level 6: the engine blew, the race continued\n");
        } else if (level == 7) {
            // No continue: the countdown runs out and the plain retry restarts the level.
            p.BlowTheEngine();
            Check(!p.Shown("Canvas/ExplodePanel/NoThanksButton"),
                  "the retry waits for the countdown");
            p.WaitForShown("Canvas/ExplodePanel/NoThanksButton", 6);
            p.MustTap("ExplodePanel.ExplodePanelNoThanksHandleEvent");
            p.Do({{"cmd", "step"}, {"frames", 3}});
            p.CloseInterstitial();
            state = p.State();
            Check(state["level"] == 7 && state["gameState"] == "BeforeStart",
                  "the retry restarts level 7");
            std::printf("  level 7: the engine blew, retried\n");
            outcome = p.RaceOnGreen(level);
        } else {
            outcome = p.RaceOnGreen(level);
        }
        Check(outcome == "Victory",
              "level " + std::to_string(level) + " shifted on green is won, got " + outcome);
        p.DeclineCarOffer();
        if (!p.Send({{"cmd", "waitFor"}, {"path", kNextButton}, {"timeout", 30}})
                 .value("ok", false))
            throw Failure("no victory screen on level " + std::to_string(level) + ": " +
                          p.State().dump());
        const int reward =
            std::stoi(p.Ui("Canvas/CompletePanel/RewardDisplay/Amount")["text"].get<std::string>());
        Check(reward == Clamp(reward), "the level's reward lies within its clamp");
        ledger.Add(reward, "race", level);
        Check(p.Coins() == ledger.balance, "the reward is credited before the screen opens");

        if (level == 2) {
            // The triple: the ad watched to its end pays twice the reward more.
            p.MustTap("CompletePanel.LevelPassVictoryHandleEvent", 1);
            p.Do({{"cmd", "step"}, {"frames", 1}});
            Check(p.Shown("HouseAdCanvas/Rewarded"), "the rewarded ad is on screen");
            p.Do({{"cmd", "ad"}, {"result", "finished"}});
            p.Do({{"cmd", "step"}, {"frames", 2}});
            ledger.Add(Clamp(2 * reward), "tripled by an ad", level);
            Check(p.Coins() == ledger.balance, "the tripled reward is credited");
            p.Wait(2.0);  // the coins fly, then the next level loads
        } else if (level == 3) {
            // The triple asked for, the ad closed early: nothing changes.
            p.MustTap("CompletePanel.LevelPassVictoryHandleEvent", 1);
            p.Do({{"cmd", "step"}, {"frames", 1}});
            Check(p.Shown("HouseAdCanvas/Rewarded"), "the rewarded ad is on screen");
            p.MustTap("HouseAdPanel.CloseRewarded");
            p.Do({{"cmd", "step"}, {"frames", 2}});
            Check(p.Coins() == ledger.balance, "a skipped ad grants nothing");
            Json triple = p.Ui("Canvas/CompletePanel/TripleButton");
            Check(triple.value("active", false) && triple.value("interactable", false),
                  "the screen stays usable after a skipped ad");
            p.MustTap("CompletePanel.LevelPassVictoryHandleEvent", 0);
            p.Wait(1.5);
        } else {
            p.MustTap("CompletePanel.LevelPassVictoryHandleEvent", 0);
            p.Wait(1.5);
        }
    }

    p.CloseInterstitial();
    Check(p.State()["level"] == kLevels + 1, "ten levels passed");
    Check(upgrades >= 3, "upgrades were bought between races (" + std::to_string(upgrades) + ")");
    const int coins = p.Coins();
    Check(coins == ledger.balance, "balance " + std::to_string(coins) +
                                       ", seen credited and spent " +
                                       std::to_string(ledger.balance));
    p.Wait(1.0);
    Check(p.Ui("Canvas/CashPanel/Text")["text"] == std::to_string(coins),
          "the coin counter shows the balance");

    // The outbox's coin transactions tell the same story: each credit or
    // cost moves the running balance to its final amount, and a screen's
    // closing report ("levelend_noThanks") restates it without moving it.
    int running = 0, credits = 0, rewarded = 0;
    bool skippedAdSeen = false, lossSeen = false;
    const Json outbox = p.Do({{"cmd", "events"}});
    CheckAgainstCatalogue(catalogue, outbox["events"]);
    for (const Json& e : outbox["events"]) {
        if (e["kind"] == "event" && e["name"] == "rw_CLAIMX3_skipped") skippedAdSeen = true;
        if (e["kind"] == "levelFailed") lossSeen = true;
        if (e["kind"] != "transaction" || e["type"] != "coin") continue;
        const std::string source = e["source"];
        const int amount = e["amount"], final = e["finalAmount"];
        if (source == "levelend") {
            Check(amount == Clamp(amount), "a level reward within its clamp: " + e.dump());
            running += amount;
            ++credits;
        } else if (source == "levelend_rewarded") {
            running = final;
            ++rewarded;
        } else if (source == "levelend_noThanks") {
            Check(final == running, "the closing report restates the balance: " + e.dump());
        } else {
            Check(amount < 0, "an upgrade's price is spent: " + e.dump());
            running += amount;
        }
        Check(final == running, "running balance " + std::to_string(running) + " at " + e.dump());
    }
    Check(credits == kLevels, "one reward per level won (" + std::to_string(credits) + ")");
    Check(rewarded == 1, "one reward tripled by an ad (" + std::to_string(rewarded) + ")");
    Check(skippedAdSeen, "the skipped ad is reported");
    Check(lossSeen, "the loss is reported");
    Check(running == coins, "the transactions add up to " + std::to_string(running) +
                                ", the balance is " + std::to_string(coins));
    std::printf("ten levels: %d coins at the end, %d upgrades bought\n", coins, upgrades);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::string(argv[1]) != "--catalogue") {
        std::fprintf(stderr, "usage: e2e_career --catalogue <analytics.md> <revline> [args...]\n");
        return 2;
    }
    std::vector<CatalogueRow> catalogue;
    try {
        catalogue = ReadCatalogue(argv[2]);
    } catch (const Failure& f) {
        std::fprintf(stderr, "career: %s\n", f.what());
        return 2;
    }
    if (std::string(argv[3]) == "--check-events") {
        if (argc != 5) {
            std::fprintf(stderr, "usage: e2e_career --catalogue <md> --check-events <file>\n");
            return 2;
        }
        try {
            std::ifstream in(argv[4]);
            if (!in) throw Failure(std::string("cannot read ") + argv[4]);
            Json records = Json::array();
            for (std::string line; std::getline(in, line);) {
                if (line.empty()) continue;
                Json record = Json::parse(line, nullptr, false);
                if (record.is_discarded()) throw Failure("not JSON: " + line);
                records.push_back(std::move(record));
            }
            if (records.empty()) throw Failure(std::string("no records in ") + argv[4]);
            CheckAgainstCatalogue(catalogue, records);
            std::printf("%zu records, all in the catalogue\n", records.size());
        } catch (const Failure& f) {
            std::fprintf(stderr, "career: %s\n", f.what());
            return 1;
        }
        return 0;
    }
    e2e::GameProcess game;
    if (!game.Start(argv[3], std::vector<std::string>(argv + 4, argv + argc))) {
        std::fprintf(stderr, "career: cannot start %s\n", argv[3]);
        return 2;
    }
    Player player(game);
    int status = 0;
    try {
        Play(player, catalogue);
        player.Send({{"cmd", "quit"}});
    } catch (const Failure& f) {
        std::fprintf(stderr, "career: %s\n", f.what());
        status = 1;
    }
    if (!game.Finish() && status == 0) {
        std::fprintf(stderr, "career: the game ended abnormally\n");
        status = 1;
    }
    return status;
}
