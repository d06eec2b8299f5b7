#pragma once
// The JSON-lines automation protocol: one command object per input line, one
// answer object per output line, {"ok":true,...} or {"ok":false,"error":"why"}.
// A command never aborts the process, whatever the input.
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace app {

using Json = nlohmann::ordered_json;

// Thrown by a command handler to answer {"ok":false,"error":message}.
class CommandError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Automation {
  public:
    // Returns the answer's fields; "ok":true is added. Throws CommandError to refuse.
    using Handler = std::function<Json(const Json& command)>;

    void Register(std::string name, Handler handler);
    bool Has(std::string_view name) const { return handlers_.count(std::string(name)) != 0; }

    // Runs one line; never throws.
    Json Execute(std::string_view line);
    // Reads lines until EOF or until a handler asks to stop; returns the number of lines run.
    int Run(std::istream& in, std::ostream& out);
    void RequestStop() { stop_ = true; }

  private:
    std::map<std::string, Handler, std::less<>> handlers_;
    bool stop_ = false;
    int lineNumber_ = 0;
};

// A JSON number that is a whole 32-bit integer; nothing for any other value.
std::optional<int> IntOf(const Json& v);

// Field readers that refuse with a message naming the command and the field.
double RequireNumber(const Json& cmd, const char* field);
int RequireInt(const Json& cmd, const char* field);
std::string RequireString(const Json& cmd, const char* field);
bool RequireBool(const Json& cmd, const char* field);

}  // namespace app
