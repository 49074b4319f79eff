#pragma once
// Plain singletons: created on first access, alive until Reset or the end of the process.
// Instance is main-thread only; SingletonTS locks around creation and reset.
#include <memory>
#include <mutex>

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
    if (T* t = m_instance.get()) return *t;
    std::lock_guard lock(padlock);
    if (!m_instance) m_instance = std::make_unique<T>();
    return *m_instance;
  }
  static void Reset() {
    std::lock_guard lock(padlock);
    if (m_instance) m_instance = std::make_unique<T>();
  }

 protected:
  SingletonTS() = default;

 private:
  static inline std::mutex padlock;
  static inline std::unique_ptr<T> m_instance;
};

}  // namespace tavoril
