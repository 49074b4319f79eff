#pragma once
// Plain singletons: created on first access, alive until Reset or the end of the process.
// Singleton is main-thread only; SingletonTS may be reached from any thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace tavoril {

template <typename T>
class Singleton {
 public:
  static T& Instance() {
    if (!m_instance) m_instance = std::make_unique<T>();
    return *m_instance;
  }
  static bool Exists() { return m_instance != nullptr; }
  // The next Instance makes a new object in its constructed state.
  static void Reset() { m_instance.reset(); }

 protected:
  Singleton() = default;

 private:
  static inline std::unique_ptr<T> m_instance;
};

template <typename T>
class SingletonTS {
 public:
  static T& instance() {
    if (T* t = m_instance.load(std::memory_order_acquire)) return *t;
    std::lock_guard lock(padlock);
    if (T* t = m_instance.load(std::memory_order_relaxed)) return *t;
    return Make();
  }
  static void Reset() {
    std::lock_guard lock(padlock);
    if (m_instance.load(std::memory_order_relaxed)) Make();
  }

 protected:
  SingletonTS() = default;

 private:
  // Under padlock. The replaced instance is kept: another thread may still be using it.
  static T& Make() {
    T* t = made.emplace_back(std::make_unique<T>()).get();
    m_instance.store(t, std::memory_order_release);
    return *t;
  }

  static inline std::mutex padlock;
  static inline std::atomic<T*> m_instance{nullptr};
  static inline std::vector<std::unique_ptr<T>> made;
};

}  // namespace tavoril
