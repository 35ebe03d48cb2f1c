#pragma once
// Timed routines: coroutines that wait seconds of game time, seconds of real
// time or one frame, then go on. Started by Behaviour::start_routine; the
// engine's scheduler resumes them and drops them when their behaviour goes
// or its object is deactivated.
//
//   Routine blink() {
//       for (;;) {
//           co_await wait_seconds(0.2f);
//           ...
//       }
//   }

#include <coroutine>
#include <exception>
#include <utility>

namespace sc {

enum class WaitKind { Frame, GameSeconds, RealSeconds };

struct Wait {
    WaitKind kind = WaitKind::Frame;
    float seconds = 0;
};

inline Wait next_frame() { return {WaitKind::Frame, 0}; }
inline Wait wait_seconds(float s) { return {WaitKind::GameSeconds, s}; }
inline Wait wait_real_seconds(float s) { return {WaitKind::RealSeconds, s}; }

class Routine {
public:
    struct promise_type {
        Wait wait{};
        std::exception_ptr error;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(Wait w) {
            wait = w;
            return {};
        }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return bool(h_); }
    bool done() const { return !h_ || h_.done(); }
    // Runs to the next wait (or the end). Rethrows what the body threw.
    void resume() {
        if (done()) return;
        h_.resume();
        if (auto e = h_.promise().error) {
            h_.promise().error = nullptr;
            std::rethrow_exception(e);
        }
    }
    Wait wait() const { return h_ ? h_.promise().wait : Wait{}; }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    std::coroutine_handle<promise_type> h_;
};

}  // namespace sc
