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
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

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
    if (want.is_number() && got.is_number()) return std::abs(want.get<double>() - got.get<double>()) < 1e-6;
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

    for (int i = 3; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--profile") std::filesystem::remove_all(argv[i + 1]);

    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return 2;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        close(toChild[1]);
        close(fromChild[0]);
        std::vector<char*> args{argv[1], const_cast<char*>("--headless"), const_cast<char*>("--automation")};
        for (int i = 3; i < argc; ++i) args.push_back(argv[i]);
        for (std::string& a : scenarioArgs) args.push_back(a.data());
        args.push_back(nullptr);
        execv(argv[1], args.data());
        std::perror("exec");
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    FILE* out = fdopen(toChild[1], "w");
    FILE* answers = fdopen(fromChild[0], "r");

    int failures = 0;
    char* buf = nullptr;
    size_t cap = 0;
    for (const Step& s : steps) {
        std::fprintf(out, "%s\n", s.command.c_str());
        std::fflush(out);
        ssize_t len = getline(&buf, &cap, answers);
        if (len <= 0) {
            std::fprintf(stderr, "%s:%d: no answer (the game exited?) to %s\n", argv[2], s.line, s.command.c_str());
            ++failures;
            break;
        }
        std::string answerText(buf, static_cast<size_t>(len));
        Json answer = Json::parse(answerText, nullptr, false);
        if (answer.is_discarded()) {
            std::fprintf(stderr, "%s:%d: answer is not JSON: %s", argv[2], s.line, answerText.c_str());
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
                std::fprintf(stderr, "%s:%d: %s\n  command: %s\n  answer:  %s", argv[2], n, where.c_str(),
                             s.command.c_str(), answerText.c_str());
                ++failures;
            }
        }
    }
    std::free(buf);
    std::fclose(out);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: the game ended abnormally (status %d)\n", argv[2], status);
        ++failures;
    }
    std::printf("%s: %zu commands, %d failures\n", argv[2], steps.size(), failures);
    return failures == 0 ? 0 : 1;
}
