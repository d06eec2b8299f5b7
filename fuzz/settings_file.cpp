// A settings file (the shipped one, the player's, or `--settings`), read as
// the game reads it: refused when nested too deep or not an object, else
// applied key by key over the shipped values.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/log.h"
#include "publisher/json_nesting.h"
#include "publisher/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SilenceStderr(true), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!JsonNestingProblem(text).empty()) return 0;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return 0;
    Settings settings;
    settings.Apply(doc, "fuzz");
    return 0;
}
