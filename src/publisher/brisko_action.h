#pragma once
// A multicast callback list whose invocation survives a failing subscriber:
// a handler that throws is logged with its method name and skipped, the
// others still run. BriskoAction<> up to BriskoAction<T1, ..., T6>.
//
// Handlers carry the method name the log uses, and an identity so that
// Remove finds them again: the same object and member function, the same
// free function, or a copy of the same handler built from a lambda.
#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "publisher/brisko_logger.h"

template <class... Args>
class BriskoHandler {
  public:
    using Fn = std::function<void(Args...)>;

    template <class F>
    requires std::is_same_v<F, void (*)(Args...)> BriskoHandler(std::string method, F fn)
        : method_(std::move(method)), fn_(fn) {
        identity_ = "f" + Bytes(fn);
    }
    template <class C>
    BriskoHandler(std::string method, C* object, void (C::*fn)(Args...))
        : method_(std::move(method)), fn_([object, fn](Args... a) { (object->*fn)(a...); }) {
        identity_ = "m" + Bytes(object) + Bytes(fn);
    }
    // Any callable; it equals only its own copies.
    BriskoHandler(std::string method, Fn fn) : method_(std::move(method)), fn_(std::move(fn)) {
        static std::atomic<unsigned long long> serial{0};
        identity_ = "l" + std::to_string(++serial);
    }

    void operator()(Args... a) const { fn_(a...); }
    const std::string& method() const { return method_; }
    bool operator==(const BriskoHandler& other) const { return identity_ == other.identity_; }

  private:
    template <class T>
    static std::string Bytes(const T& value) {
        std::string out(sizeof value, '\0');
        std::memcpy(out.data(), &value, sizeof value);
        return out;
    }
    std::string method_;
    Fn fn_;
    std::string identity_;
};

template <class... Args>
class BriskoAction {
    static_assert(sizeof...(Args) <= 6, "BriskoAction takes at most six handler arguments");

  public:
    using Handler = BriskoHandler<Args...>;
    using Ptr = std::shared_ptr<BriskoAction>;

    BriskoAction() = default;

    // `list + handler` on a list that may be null: the list (created when null) with the handler
    // appended.
    static Ptr op_Addition(Ptr list, Handler handler) {
        if (!list) list = std::make_shared<BriskoAction>();
        list->Add(std::move(handler));
        return list;
    }
    // `list - handler`: never null; the first equal handler removed.
    static Ptr op_Subtraction(Ptr list, const Handler& handler) {
        if (!list) list = std::make_shared<BriskoAction>();
        list->Remove(handler);
        return list;
    }

    void Add(Handler handler) { _customAction.push_back(std::move(handler)); }
    void Remove(const Handler& handler) {
        for (auto it = _customAction.begin(); it != _customAction.end(); ++it)
            if (*it == handler) {
                _customAction.erase(it);
                return;
            }
    }
    BriskoAction& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    BriskoAction& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }
    void Clear() { _customAction.clear(); }
    size_t Count() const { return _customAction.size(); }

    // Calls every handler in order; the length is read before each call, so
    // handlers added meanwhile run in this pass too. `onInvokeComplete` runs
    // last and outside the protection: its errors reach the caller.
    void Invoke(Args... args, const std::function<void()>& onInvokeComplete = {}) {
        for (size_t i = 0; i < _customAction.size(); ++i) {
            Handler handler = _customAction[i];  // a copy: the handler may remove itself
            try {
                handler(args...);
            } catch (const std::exception& e) {
                LogFailure(handler.method(), e.what());
            } catch (...) {
                LogFailure(handler.method(), "unknown error");
            }
        }
        if (onInvokeComplete) onInvokeComplete();
    }

  private:
    static void LogFailure(const std::string& method, const char* message) {
        BriskoLogger::ErrorLog("Error Method : " + method + "() | " + message,
                               LogEnvironment::Production);
    }
    std::vector<Handler> _customAction;
};

template <class... Args>
std::shared_ptr<BriskoAction<Args...>> operator+(std::shared_ptr<BriskoAction<Args...>> list,
                                                 BriskoHandler<Args...> handler) {
    return BriskoAction<Args...>::op_Addition(std::move(list), std::move(handler));
}
template <class... Args>
std::shared_ptr<BriskoAction<Args...>> operator-(std::shared_ptr<BriskoAction<Args...>> list,
                                                 const BriskoHandler<Args...>& handler) {
    return BriskoAction<Args...>::op_Subtraction(std::move(list), handler);
}
