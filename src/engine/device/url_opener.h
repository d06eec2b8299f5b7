#pragma once
// Opens a web address in the desktop's browser: `xdg-open <address>`, started
// with posix_spawn and not waited for by the caller. Only https addresses are
// opened; anything else is refused with an error line, so a setting can never
// start a local program or open a file. The opener is replaceable, so tests
// and headless runs open nothing.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
  public:
    // Receives an address that passed the check; false when it could not open it.
    using Opener = std::function<bool(const std::string& url)>;

    // Opens `url` through the installed opener; false when refused or not opened.
    static bool Open(std::string_view url);
    // Empty: the desktop's xdg-open again.
    static void SetOpener(Opener opener);
    // Why `url` may not be opened ("'ftp://x' is not an https address"); empty when it may.
    static std::string Check(std::string_view url);
    // The last address handed to the opener; empty when none was.
    static const std::string& lastOpened();
    // Back to xdg-open and nothing opened.
    static void Reset();

    // The desktop opener: spawns xdg-open, reaped on a thread of its own.
    static bool XdgOpen(const std::string& url);
};

}  // namespace engine
