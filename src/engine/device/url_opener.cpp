/*
 * Checks a web address and hands it to a replaceable opener, or to xdg-open when none is
 * installed. Open runs Check first, so an opener called through it sees only addresses that
 * passed; XdgOpen called directly does no check of its own.
 */
#include "engine/device/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

namespace {

struct State {
    UrlOpener::Opener opener;
    std::string lastOpened;
};

// Platform state, as the vibrator is: an application restart keeps the opener.
State& S() {
    static State s;
    return s;
}

}  // namespace

std::string UrlOpener::Check(std::string_view url) {
    const std::string quoted = "'" + std::string(url) + "'";
    constexpr std::string_view kScheme = "https://";
    if (url.size() < kScheme.size() ||
        !std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        }))
        return quoted + " is not an https address";
    const std::string_view rest = url.substr(kScheme.size());
    if (rest.empty() || rest.front() == '/' || rest.front() == ':')
        return quoted + " names no host";
    // The unsigned cast keeps UTF-8 bytes above 0x7f from counting as negative, and so as control
    // characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return quoted + " holds a space or a control character";
    return {};
}

bool UrlOpener::Open(std::string_view url) {
    if (std::string why = Check(url); !why.empty()) {
        Log::Error("DEVICE", "not opened: {}", why);
        return false;
    }
    State& s = S();
    // Recorded before the attempt, so it stays even when the opener returns false.
    s.lastOpened = std::string(url);
    return s.opener ? s.opener(s.lastOpened) : XdgOpen(s.lastOpened);
}

void UrlOpener::SetOpener(Opener opener) {
    S().opener = std::move(opener);
}

const std::string& UrlOpener::lastOpened() {
    return S().lastOpened;
}

void UrlOpener::Reset() {
    State& s = S();
    s.opener = nullptr;
    s.lastOpened.clear();
}

bool UrlOpener::XdgOpen(const std::string& url) {
    std::string program = "xdg-open";
    // argv takes writable char pointers, hence the copies.
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself. Success means xdg-open started, not that a
    // page was shown.
    const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Error("DEVICE", "could not start xdg-open for {}: {}", url, std::strerror(error));
        return false;
    }
    // The browser may live long after; the child is reaped whenever it ends.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine
