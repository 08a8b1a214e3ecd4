// Timed sequences as C++20 coroutines.
//
//   Routine Selection_Scene::dismisLoading() {
//       co_await wait(4.0);
//       ...
//   }
//   startRoutine(dismisLoading());
//
// A Routine is move-only and owned by the component that started it: it runs
// at once up to its first wait, then the runtime resumes it on the first frame
// on which that much game time has passed. Destroying the component ends it.
// co_await until([&] { return ...; }) waits instead until a condition holds,
// asked once a frame; a condition that throws ends the sequence as a failure.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace pf {

class [[nodiscard]] Routine {
public:
    struct promise_type {
        const double* clock = nullptr;  // the runtime's game time, set when started
        double wakeAt = 0;              // game time at which to resume
        std::function<bool()> until;    // or, when set, what must hold first
        std::exception_ptr error;       // what ended the routine, if it failed

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    double wakeAt() const { return handle_.promise().wakeAt; }
    // Runs the next step once its condition holds; returns the exception that ended it, if any.
    std::exception_ptr resume(const double* clock) {
        promise_type& p = handle_.promise();
        p.clock = clock;
        if (p.until) {
            try {
                if (!p.until()) return nullptr;
            } catch (...) {
                reset();
                return std::current_exception();
            }
            p.until = nullptr;
        }
        handle_.resume();
        return std::exchange(p.error, nullptr);
    }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitable pause of a number of seconds of game time.
struct Wait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wakeAt = *h.promise().clock + seconds; }
    void await_resume() const noexcept {}
};

inline Wait wait(double seconds) { return Wait{seconds}; }

// Awaitable pause until a condition holds: not at all when it already does.
template <class Condition>
struct Until {
    Condition condition;
    bool await_ready() { return condition(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wakeAt = *h.promise().clock;
        h.promise().until = std::move(condition);
    }
    void await_resume() const noexcept {}
};

template <class Condition>
Until<Condition> until(Condition condition) {
    return Until<Condition>{std::move(condition)};
}

}  // namespace pf
