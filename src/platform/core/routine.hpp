#pragma once
// Routines: C++20 coroutines that wait and resume, owned by a component.
//
//   pw::Routine GameOver() {
//       co_await pw::WaitSeconds(2.0f);   // two seconds of scaled time
//       Complete();
//   }
//   ... StartRoutine(GameOver());
//
// A routine runs at once up to its first wait. It resumes after the frame's
// scheduled calls (waits on seconds, the next frame or a condition) or at the
// end of the frame (`WaitEndOfFrame`), never earlier than the next frame for
// the first kind. Scaled waits stand still at time scale 0. A routine stops
// for good when its component is disabled or destroyed.

#include <coroutine>
#include <functional>

namespace pw {

class Routine {
  public:
    enum class Wait { None, Seconds, NextFrame, EndOfFrame, Until };

    struct promise_type {
        Wait wait = Wait::None;
        float seconds = 0.0f;     // requested scaled duration
        double until = 0.0;       // scaled time at which the wait ends (set on suspension)
        bool armed = false;       // `until` has been computed
        long suspendedFrame = 0;  // frame in which it last suspended
        std::function<bool()> condition;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

  private:
    Handle handle_{};
};

// co_await WaitSeconds(t): resume once t seconds of scaled time have passed.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Routine::Wait::Seconds;
        p.seconds = seconds;
        p.armed = false;
    }
    void await_resume() const noexcept {}
};

// co_await WaitNextFrame(): resume in the next frame (also at time scale 0).
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::NextFrame;
    }
    void await_resume() const noexcept {}
};

// co_await WaitEndOfFrame(): resume after this frame's rendering.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::EndOfFrame;
    }
    void await_resume() const noexcept {}
};

// co_await WaitUntil(pred): resume in the first later frame in which pred() is true.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = Routine::Wait::Until;
        h.promise().condition = condition;
    }
    void await_resume() const noexcept {}
};

}  // namespace pw
