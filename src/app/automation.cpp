/*
 * Turns lines of JSON into calls on registered handlers, and what the handlers return or throw
 * into one-line JSON answers. Run feeds each non-blank line to Execute, which vets the raw text,
 * parses it and finds the handler by its "cmd". Handlers can read arguments through the Require
 * functions, whose CommandError comes back to Execute and becomes an "ok":false answer. A handler
 * must be registered before a line names it.
 */
#include "app/automation.h"

#include <cmath>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>

#include "engine/core/log.h"
#include "publisher/json_nesting.h"

namespace app {

void Automation::Register(std::string name, Handler handler) {
    handlers_[std::move(name)] = std::move(handler);
}

namespace {
// Errors quote the value they refuse; a huge one is cut, so a 10 MB bad value
// is not answered back whole.
constexpr size_t kErrorKept = 240;

std::string Cut(std::string why) {
    // The 40 bytes of slack keep the note from outgrowing what it replaces: 280 bytes pass whole,
    // while 281 become 240 and a 19-byte note.
    if (why.size() <= kErrorKept + 40) return why;
    // Steps back over UTF-8 continuation bytes so that no character is split: with a three-byte
    // character starting at 239, keep goes from 240 to 239.
    size_t keep = kErrorKept;
    while (keep > 0 && (static_cast<unsigned char>(why[keep]) & 0xC0) == 0x80) --keep;
    const size_t cut = why.size() - keep;
    why.resize(keep);
    return why + "... (" + std::to_string(cut) + " more bytes)";
}
}  // namespace

Json Automation::Execute(std::string_view line) {
    ++lineNumber_;
    auto fail = [](std::string why) { return Json{{"ok", false}, {"error", Cut(std::move(why))}}; };
    const std::string where = "line " + std::to_string(lineNumber_) + ": ";
    // Refused before parsing: the answer and every handler walk a command by recursion.
    if (std::string tooDeep = JsonNestingProblem(line); !tooDeep.empty())
        return fail(where + "not a JSON object the game takes: " + tooDeep);
    // Far more than any command holds (a remote overlay has a few hundred values).
    constexpr int kMaxMembers = 4096;
    // An ordered_json object searches its members one by one for each key, so parsing slows with
    // the square of their number; the limit must therefore act on the raw text.
    if (std::string tooMany = JsonMembersProblem(line, kMaxMembers); !tooMany.empty())
        return fail(where + "not a JSON object the game takes: " + tooMany);
    Json cmd;
    try {
        cmd = Json::parse(line.begin(), line.end());
    } catch (const Json::exception& e) {
        return fail(where + "not a JSON object (" + JsonParseErrorText(e.what()) + ")");
    }
    if (!cmd.is_object())
        return fail("line " + std::to_string(lineNumber_) + ": expected a JSON object");
    auto name = cmd.find("cmd");
    if (name == cmd.end() || !name->is_string())
        return fail("line " + std::to_string(lineNumber_) + ": missing \"cmd\" (a string)");
    auto it = handlers_.find(name->get<std::string>());
    if (it == handlers_.end()) return fail("unknown command '" + name->get<std::string>() + "'");
    try {
        Json answer = it->second(cmd);
        if (!answer.is_object()) answer = Json::object();
        // Entered first, "ok" leads the answer. The update overwrites equal keys, so a handler
        // that returns its own "ok" replaces this one.
        Json out{{"ok", true}};
        out.update(answer);
        return out;
    } catch (const CommandError& e) {
        // CommandError is itself a std::exception, so it must be caught first, or a plain refusal
        // would be logged as an internal error.
        return fail(name->get<std::string>() + ": " + e.what());
    } catch (const std::exception& e) {
        engine::Log::Error("AUTOMATION", "{} failed: {}", name->get<std::string>(), e.what());
        return fail(name->get<std::string>() + ": internal error: " + e.what());
    }
}

int Automation::Run(std::istream& in, std::ostream& out) {
    std::string line;
    int count = 0;
    // The stop flag is tested before reading, so the command that sets it still gets its answer
    // and no further line is consumed.
    while (!stop_ && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // By default dump throws on invalid UTF-8; replace writes U+FFFD instead. Line feeds
        // inside strings are escaped, which keeps an answer on one line.
        out << Execute(line).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        out.flush();
        ++count;
    }
    return count;
}

namespace {
// The reference points into cmd and is good only as long as cmd lives.
const Json& Field(const Json& cmd, const char* field, const char* kind) {
    auto it = cmd.find(field);
    if (it == cmd.end())
        throw CommandError(std::string("missing \"") + field + "\" (" + kind + ")");
    return *it;
}
}  // namespace

double RequireNumber(const Json& cmd, const char* field) {
    const Json& v = Field(cmd, field, "a number");
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        throw CommandError(std::string("\"") + field + "\" must be a number, got " + v.dump());
    return v.get<double>();
}

std::optional<int> IntOf(const Json& v) {
    // An unsigned number above the signed range would read back negative.
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                   ? std::optional<int>(static_cast<int>(v.get<std::uint64_t>()))
                   : std::nullopt;
    // The parser stores whole numbers without a minus sign as unsigned, so only those with one get
    // past here; 5.0 is a float and is refused.
    if (!v.is_number_integer()) return std::nullopt;
    const std::int64_t n = v.get<std::int64_t>();
    // Compared in 64 bits before narrowing, as -2147483649 would otherwise wrap to 2147483647.
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int>(n);
}

int RequireInt(const Json& cmd, const char* field) {
    const Json& v = Field(cmd, field, "a whole number");
    const std::optional<int> n = IntOf(v);
    if (!n)
        throw CommandError(std::string("\"") + field +
                           "\" must be a whole number from -2147483648 to 2147483647, got " +
                           v.dump());
    return *n;
}

std::string RequireString(const Json& cmd, const char* field) {
    const Json& v = Field(cmd, field, "a string");
    if (!v.is_string())
        throw CommandError(std::string("\"") + field + "\" must be a string, got " + v.dump());
    return v.get<std::string>();
}

bool RequireBool(const Json& cmd, const char* field) {
    const Json& v = Field(cmd, field, "true or false");
    if (!v.is_boolean())
        throw CommandError(std::string("\"") + field + "\" must be true or false, got " + v.dump());
    return v.get<bool>();
}

}  // namespace app
