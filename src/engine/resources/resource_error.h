#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Raised by Resources::Load when a path names nothing of the asked type, or a
// loader finds the file unreadable. The message names the type and the path.
// Game code may let it propagate: the World logs exceptions that leave a
// callback and carries on with the next one, so the failure shows up as one
// error line at the call that asked for the missing asset.
class ResourceError : public std::runtime_error {
  public:
    explicit ResourceError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
