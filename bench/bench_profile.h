#pragma once
// A profile folder of the benchmark's own, removed when it exits: a benchmark
// that boots the game must not write into the player's real profile.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

inline const std::string& ProfileDir() {
    struct Folder {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("revline-bench-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    static const std::string text = folder.path.string();
    return text;
}

}  // namespace bench
