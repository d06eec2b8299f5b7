#pragma once
// A control's event: an ordered list of listeners, each under a handler name.
// The name is how automation and tests find a control ("PlayArea.LevelStarter";
// "ShiftSlot" with argument 3), so scene builders name every listener they bind.
// The argument is recorded for lookups only; the listener captures what it needs.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/log.h"

namespace engine {

using HandlerArg = std::variant<std::monostate, int, std::string>;

inline std::string HandlerArgText(const HandlerArg& arg) {
    if (const int* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (const std::string* s = std::get_if<std::string>(&arg)) return "\"" + *s + "\"";
    return {};
}

// A listener's name and argument, as handler lookups see them.
struct HandlerBinding {
    std::string handler;
    HandlerArg arg;
};

template <class... Args>
class UiEvent {
  public:
    using Fn = std::function<void(Args...)>;
    struct Listener {
        HandlerBinding binding;
        Fn fn;
    };

    void AddListener(std::string handler, Fn fn, HandlerArg arg = {}) {
        listeners_.push_back({{std::move(handler), std::move(arg)}, std::move(fn)});
    }
    // Every listener of that name.
    void RemoveListener(std::string_view handler) {
        std::erase_if(listeners_, [&](const Listener& l) { return l.binding.handler == handler; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    const std::vector<Listener>& listeners() const { return listeners_; }

    // Calls the listeners in the order they were added. A listener added or
    // removed by another one takes effect from the next call; an exception is
    // logged and the remaining listeners still run.
    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        std::vector<Listener> snapshot = listeners_;
        for (const Listener& l : snapshot) {
            if (!l.fn) continue;
            try {
                l.fn(args...);
            } catch (const std::exception& e) {
                Log::Error("UI", "handler '{}' threw: {}", l.binding.handler, e.what());
            } catch (...) {
                Log::Error("UI", "handler '{}' threw an unknown exception", l.binding.handler);
            }
        }
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
