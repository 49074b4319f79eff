#pragma once
// The developer log: spdlog behind a small facade, with a capture that tests can read.
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::log {

spdlog::logger& Logger();

template <typename... Args>
void Debug(fmt::format_string<Args...> f, Args&&... args) { Logger().debug(f, std::forward<Args>(args)...); }
template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) { Logger().info(f, std::forward<Args>(args)...); }
template <typename... Args>
void Warn(fmt::format_string<Args...> f, Args&&... args) { Logger().warn(f, std::forward<Args>(args)...); }
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) { Logger().error(f, std::forward<Args>(args)...); }

// Sends the log to the console as well (the runner); tests leave it off.
void EnableConsole(bool on);

struct Line {
  spdlog::level::level_enum level;
  std::string text;
};

// While alive, every log line is also kept here, from any thread.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::vector<Line> Lines() const;
  // True when some line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  std::string All() const;
  void Clear();

  struct Sink;

 private:
  std::shared_ptr<Sink> sink_;
};

}  // namespace engine::log
