#include "frontend/screenshot_names.h"

#include <string>
#include <system_error>

namespace frontend {

std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1;; ++n) {
        std::filesystem::path candidate =
            folder / ("revline-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
        std::error_code ec;
        // Anything there takes the name, a link too (even a dangling one). A
        // name that cannot be looked up (a folder that cannot be read) is
        // returned: the write then fails and says why.
        std::filesystem::file_status st = std::filesystem::symlink_status(candidate, ec);
        if (ec || !std::filesystem::exists(st)) return candidate;
    }
}

}  // namespace frontend
