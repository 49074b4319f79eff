#pragma once
// Routines: C++20 coroutines started on a host component. They await frames, seconds, the end of
// the frame, the fixed step, a condition, an asynchronous operation or another routine, and die
// with their host.
//
//   engine::Routine Blink(Lamp* lamp) {
//     while (true) { lamp->Toggle(); co_await engine::Seconds(0.5f); }
//   }
//   StartRoutine(Blink(this));
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
struct RoutineEntry;

// Coroutine frames and the world's routine entries come from per-thread lists of freed blocks, so
// a routine started on every battle command touches the allocator only while the lists fill.
void* AllocateRoutineBlock(std::size_t size);
void FreeRoutineBlock(void* block, std::size_t size) noexcept;

// An allocator over those lists, for what the world keeps per routine.
template <typename T>
struct RoutineBlockAllocator {
  using value_type = T;
  RoutineBlockAllocator() = default;
  template <typename U>
  RoutineBlockAllocator(const RoutineBlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateRoutineBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreeRoutineBlock(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const RoutineBlockAllocator<U>&) const noexcept {
    return true;
  }
};

struct Wait {
  enum class Kind { None, Frames, ScaledSeconds, RealSeconds, EndOfFrame, FixedStep, Condition };
  Kind kind = Kind::None;
  int64_t frames = 0;    // Frames: how many frames to let pass
  double seconds = 0;    // the two kinds of seconds
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    Wait wait;
    int64_t awaitFrame = 0;
    double deadline = 0;
    RoutineEntry* entry = nullptr;
    std::exception_ptr error;  // what the body threw; the world reports it with the host

    static void* operator new(std::size_t size) { return AllocateRoutineBlock(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FreeRoutineBlock(frame, size); }
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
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
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

  // Awaiting a routine starts it on the awaiting routine's host and resumes when it has finished.
  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  Handle handle_;
};

// What StartRoutine returns: watches and stops one running routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineEntry> e) : entry_(std::move(e)) {}
  bool IsRunning() const;
  void Stop();
  explicit operator bool() const { return IsRunning(); }

 private:
  std::weak_ptr<RoutineEntry> entry_;
};

// The awaitables. Each always waits at least until the next frame, except EndOfFrame, which
// resumes at the end of the current frame.
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {Wait{Wait::Kind::Frames, 1, 0, {}}}; }
inline WaitAwaiter Frames(int64_t n) { return {Wait{Wait::Kind::Frames, n < 1 ? 1 : n, 0, {}}}; }
// Seconds of scaled game time.
inline WaitAwaiter Seconds(double s) { return {Wait{Wait::Kind::ScaledSeconds, 0, s, {}}}; }
// Seconds of unscaled real time.
inline WaitAwaiter RealSeconds(double s) { return {Wait{Wait::Kind::RealSeconds, 0, s, {}}}; }
inline WaitAwaiter EndOfFrame() { return {Wait{Wait::Kind::EndOfFrame, 0, 0, {}}}; }
inline WaitAwaiter FixedStep() { return {Wait{Wait::Kind::FixedStep, 0, 0, {}}}; }
// Resumes on the first later frame on which `condition` holds.
inline WaitAwaiter Until(std::function<bool()> condition) {
  return {Wait{Wait::Kind::Condition, 0, 0, std::move(condition)}};
}
inline WaitAwaiter While(std::function<bool()> condition) {
  return Until([c = std::move(condition)] { return !c(); });
}

struct Routine::Awaiter {
  Routine child;
  RoutineHandle running;
  bool await_ready() const noexcept { return !child; }
  bool await_suspend(Routine::Handle parent);
  void await_resume() const noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this), {}}; }

}  // namespace engine
