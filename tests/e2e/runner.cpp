// Runs one automation scenario against the real binary. A scenario is a text
// file of command lines and expectations:
//
//   # comment
//   #! --scene demo                     extra revline arguments for this scenario
//   {"cmd":"step","frames":3}          a command, sent as is
//   < {"ok":true,"frame":3}            the answer to the last command must
//                                      contain these fields with these values
//                                      (objects compare field by field and
//                                      arrays element by element, so an
//                                      expectation names only what matters)
//   <! error text                      the answer is ok:false and its error
//                                      contains this text
//   <? {"events":[{"kind":"x"}]}       like "<", but each element of an expected
//                                      array may match any element of the answer's
//
// Usage: e2e_runner <revline binary> <scenario file> [extra revline args...]
// A `--profile DIR` among the extra arguments is emptied first, so every run
// starts from a fresh profile.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game_process.h"

using Json = nlohmann::json;

namespace {

// Every field of `want` is in `got` with an equal value; arrays must have the
// same length, and their elements compare the same way.
bool Contains(const Json& got, const Json& want, std::string& where, bool anyOrder = false) {
    if (want.is_object()) {
        if (!got.is_object()) return false;
        for (auto& [k, v] : want.items()) {
            auto it = got.find(k);
            if (it == got.end()) {
                where = "missing field '" + k + "'";
                return false;
            }
            if (!Contains(*it, v, where, anyOrder)) {
                if (where.empty()) where = "field '" + k + "'";
                return false;
            }
        }
        return true;
    }
    if (want.is_array() && anyOrder) {
        if (!got.is_array()) return false;
        for (const Json& w : want) {
            bool found = false;
            for (const Json& g : got) {
                std::string ignored;
                if (Contains(g, w, ignored, true)) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                where = "no element matches " + w.dump();
                return false;
            }
        }
        return true;
    }
    if (want.is_array()) {
        if (!got.is_array() || got.size() != want.size()) return false;
        for (size_t i = 0; i < want.size(); ++i)
            if (!Contains(got[i], want[i], where)) return false;
        return true;
    }
    if (want.is_number() && got.is_number())
        return std::abs(want.get<double>() - got.get<double>()) < 1e-6;
    return got == want;
}

struct Step {
    std::string command;
    int line;
    std::vector<std::pair<int, std::string>> expectations;  // line, text after "<"
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: e2e_runner <revline> <scenario> [args...]\n");
        return 2;
    }
    std::ifstream in(argv[2]);
    if (!in) {
        std::fprintf(stderr, "e2e: cannot read scenario %s\n", argv[2]);
        return 2;
    }
    std::vector<Step> steps;
    std::vector<std::string> scenarioArgs;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.rfind("#!", 0) == 0) {
            std::istringstream words(line.substr(2));
            for (std::string w; words >> w;) scenarioArgs.push_back(w);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '<') {
            if (steps.empty()) {
                std::fprintf(stderr, "%s:%d: expectation before any command\n", argv[2], n);
                return 2;
            }
            steps.back().expectations.emplace_back(n, line.substr(1));
        } else {
            steps.push_back({line, n, {}});
        }
    }

    std::vector<std::string> gameArgs(argv + 3, argv + argc);
    gameArgs.insert(gameArgs.end(), scenarioArgs.begin(), scenarioArgs.end());
    e2e::GameProcess game;
    if (!game.Start(argv[1], gameArgs)) {
        std::fprintf(stderr, "e2e: cannot start %s\n", argv[1]);
        return 2;
    }

    int failures = 0;
    for (const Step& s : steps) {
        const std::string answerText = game.Send(s.command);
        if (answerText.empty()) {
            std::fprintf(stderr, "%s:%d: no answer (the game exited?) to %s\n", argv[2], s.line,
                         s.command.c_str());
            ++failures;
            break;
        }
        Json answer = Json::parse(answerText, nullptr, false);
        if (answer.is_discarded()) {
            std::fprintf(stderr, "%s:%d: answer is not JSON: %s", argv[2], s.line,
                         answerText.c_str());
            ++failures;
            continue;
        }
        for (auto& [n, text] : s.expectations) {
            bool ok;
            std::string where;
            if (!text.empty() && text[0] == '!') {
                std::string want = text.substr(1);
                want.erase(0, want.find_first_not_of(' '));
                ok = answer.value("ok", true) == false &&
                     answer.value("error", std::string()).find(want) != std::string::npos;
                where = "expected an error containing '" + want + "'";
            } else {
                bool anyOrder = !text.empty() && text[0] == '?';
                Json want = Json::parse(anyOrder ? text.substr(1) : text, nullptr, false);
                if (want.is_discarded()) {
                    std::fprintf(stderr, "%s:%d: expectation is not JSON\n", argv[2], n);
                    ++failures;
                    continue;
                }
                ok = Contains(answer, want, where, anyOrder);
            }
            if (!ok) {
                std::fprintf(stderr, "%s:%d: %s\n  command: %s\n  answer:  %s", argv[2], n,
                             where.c_str(), s.command.c_str(), answerText.c_str());
                ++failures;
            }
        }
    }
    int status = 0;
    if (!game.Finish(&status)) {
        std::fprintf(stderr, "%s: the game ended abnormally (status %d)\n", argv[2], status);
        ++failures;
    }
    std::printf("%s: %zu commands, %d failures\n", argv[2], steps.size(), failures);
    return failures == 0 ? 0 : 1;
}
