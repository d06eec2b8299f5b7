#pragma once
// Reading a whole file as text without exceptions: a folder, a missing file
// or a read error is an answer with a reason, never a throw out of a stream.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The file's bytes, or nothing with `why` set ("it is a folder", the system's
// reason for an open or read failure). `why` may be null.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string* why);

}  // namespace engine
