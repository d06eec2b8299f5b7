// One line of the automation protocol, through the protocol's own parsing,
// limits and field readers, answered as the game answers it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/automation.h"
#include "engine/core/log.h"
#include "fuzz_check.h"

namespace {
app::Automation& Protocol() {
    static app::Automation a = [] {
        app::Automation p;
        p.Register("int", [](const app::Json& c) -> app::Json {
            return {{"v", app::RequireInt(c, "v")}};
        });
        p.Register("number", [](const app::Json& c) -> app::Json {
            return {{"v", app::RequireNumber(c, "v")}};
        });
        p.Register("string", [](const app::Json& c) -> app::Json {
            return {{"v", app::RequireString(c, "v")}};
        });
        p.Register("bool", [](const app::Json& c) -> app::Json {
            return {{"v", app::RequireBool(c, "v")}};
        });
        p.Register("echo", [](const app::Json& c) -> app::Json { return c; });
        return p;
    }();
    return a;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SilenceStderr(true), true);
    (void)quiet;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const app::Json answer = Protocol().Execute(line);
    // Every answer is an object with "ok", written out as one line.
    FUZZ_CHECK(answer.is_object() && answer.contains("ok") && answer["ok"].is_boolean());
    const std::string out = answer.dump(-1, ' ', false, app::Json::error_handler_t::replace);
    FUZZ_CHECK(out.find('\n') == std::string::npos);
    if (!answer["ok"].get<bool>()) FUZZ_CHECK(answer["error"].get<std::string>().size() < 400);
    return 0;
}
