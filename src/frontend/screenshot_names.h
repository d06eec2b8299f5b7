#pragma once
// Where F12 puts its pictures: a folder of their own, one new file per press.
#include <ctime>
#include <filesystem>

namespace frontend {

// The first name in `folder` no file has yet for a picture taken at `when`
// (local time): revline-YYYYMMDD-HHMMSS-N.png with N counting up from 1, so
// two presses in one second, or a clock set back, never overwrite a picture.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder, std::time_t when);

}  // namespace frontend
