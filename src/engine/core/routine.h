#pragma once
// Delayed routines as C++20 coroutines. A member function returning Routine
// may co_await:
//   WaitForSeconds{s}          s seconds of scaled time (never at time scale 0)
//   WaitForSecondsRealtime{s}  s seconds of unscaled time
//   WaitUntil{pred}            checked once a frame, after Update
//   NextFrame{}                the next frame, after Update
//   WaitForFixedUpdate{}       after the next physics step
//   WaitForEndOfFrame{}        after LateUpdate of this frame
//   another Routine            runs it and waits for it to finish
// Start one with Behaviour::StartCoroutine; it belongs to that behaviour.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};

enum class WaitKind { None, Seconds, Realtime, Until, NextFrame, FixedUpdate, EndOfFrame, Child };

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Wait {
        WaitKind kind = WaitKind::None;
        double until = 0.0;      // Seconds: scaled time; Realtime: unscaled time
        uint64_t frame = 0;      // NextFrame: the frame it was asked in
        uint64_t fixedStep = 0;  // FixedUpdate: the step count it was asked at
        std::function<bool()> predicate;
        Handle child;  // Child: not yet started when set
    };

    template <class W>
    struct Awaiter {
        W value;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Wait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        template <class W>
        Awaiter<W> await_transform(W w) {
            return Awaiter<W>{std::move(w)};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine frame to the caller (the scheduler).
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_;
};

// Sets the promise's wait from the awaited value; defined in routine.cpp for
// every awaitable kind.
void SetWait(Routine::Wait& wait, WaitForSeconds w);
void SetWait(Routine::Wait& wait, WaitForSecondsRealtime w);
void SetWait(Routine::Wait& wait, WaitUntil w);
void SetWait(Routine::Wait& wait, NextFrame w);
void SetWait(Routine::Wait& wait, WaitForFixedUpdate w);
void SetWait(Routine::Wait& wait, WaitForEndOfFrame w);
void SetWait(Routine::Wait& wait, Routine child);

template <class W>
void Routine::Awaiter<W>::await_suspend(Handle h) {
    SetWait(h.promise().wait, std::move(value));
}

struct RoutineState;

// Identifies a running routine so it can be stopped; harmless after it ended.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    std::shared_ptr<RoutineState> lock() const { return state_.lock(); }

  private:
    std::weak_ptr<RoutineState> state_;
};

}  // namespace engine
