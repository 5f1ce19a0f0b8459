#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "engine/core/ObjectRef.h"

namespace dash {

class World;

/// Waits a number of game seconds; zero or less ends at the next frame.
struct WaitSeconds {
    float seconds;
};
/// Waits until the next frame.
struct WaitFrame {};

/// A resumable routine owned by its behaviour's object: lazy, move-only, and ended with the
/// object or its scene. Only the engine's waits can be awaited.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        World* world = nullptr;
        ObjectRef owner;
        ComponentId behaviour = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        auto await_transform(WaitSeconds wait);
        auto await_transform(WaitFrame wait);
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
/// Puts a suspended routine back on the schedule, `seconds` of game time from now.
void scheduleRoutine(std::coroutine_handle<Routine::promise_type> handle, float seconds, bool nextFrameOnly);

struct RoutineWait {
    float seconds;
    bool nextFrameOnly;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle) const {
        scheduleRoutine(handle, seconds, nextFrameOnly);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline auto Routine::promise_type::await_transform(WaitSeconds wait) {
    return detail::RoutineWait{wait.seconds, false};
}
inline auto Routine::promise_type::await_transform(WaitFrame) {
    return detail::RoutineWait{0.f, true};
}

/// `co_await seconds(2.f)` inside a routine.
inline WaitSeconds seconds(float value) {
    return {value};
}
/// `co_await nextFrame()` inside a routine.
inline WaitFrame nextFrame() {
    return {};
}

}  // namespace dash
