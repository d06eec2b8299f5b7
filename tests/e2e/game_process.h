#pragma once
// The real game as a child process under automation: one JSON command line
// out, one JSON answer line back. Shared by the scenario runner and the
// longer programmed playthroughs.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

class GameProcess {
  public:
    // Starts `binary --headless --automation args...`. A `--profile DIR` among
    // the arguments is emptied first, so every run starts from a fresh profile.
    bool Start(const std::string& binary, std::vector<std::string> args) {
        for (size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--profile") std::filesystem::remove_all(args[i + 1]);
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return false;
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            close(toChild[1]);
            close(fromChild[0]);
            args.insert(args.begin(), {binary, "--headless", "--automation"});
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            std::perror("exec");
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        out_ = fdopen(toChild[1], "w");
        in_ = fdopen(fromChild[0], "r");
        return out_ && in_;
    }

    // Sends one command line; the answer line, or empty when the game has gone.
    std::string Send(const std::string& command) {
        std::fprintf(out_, "%s\n", command.c_str());
        std::fflush(out_);
        ssize_t len = getline(&buf_, &cap_, in_);
        if (len <= 0) return {};
        return std::string(buf_, static_cast<size_t>(len));
    }

    // Closes the game's input and waits for it; true when it exited with 0.
    bool Finish(int* rawStatus = nullptr) {
        if (out_) std::fclose(out_);
        out_ = nullptr;
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        pid_ = -1;
        if (rawStatus) *rawStatus = status;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    ~GameProcess() {
        if (pid_ > 0) Finish();
        if (in_) std::fclose(in_);
        std::free(buf_);
    }

  private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    FILE* in_ = nullptr;
    char* buf_ = nullptr;
    size_t cap_ = 0;
};

}  // namespace e2e
