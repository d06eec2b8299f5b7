#include "engine/resources/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // Plain system calls: a stream opened on a folder "opens" and then throws
    // from its first read, which is the failure this function exists to avoid.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        std::string reason = std::strerror(errno);
        ::close(fd);
        return fail(reason);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail("it is a folder, not a file");
    }
    std::string text;
    if (S_ISREG(st.st_mode)) text.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string reason = std::strerror(errno);
            ::close(fd);
            return fail(reason);
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

}  // namespace engine
