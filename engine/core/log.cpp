/*
 * Routes every log call through one process-wide logger into a fan-out sink whose outputs come and
 * go at run time. EnableConsole attaches or detaches a console output there, and each live Capture
 * attaches its own in-memory one. Shared builds this state on first use, so no call has to set it
 * up.
 */
#include "engine/core/log.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace engine::log {

namespace {
struct Sinks {
  std::shared_ptr<spdlog::sinks::dist_sink_mt> dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
  // Members initialise in declaration order, so dist must stay above logger, which is constructed
  // with it.
  std::shared_ptr<spdlog::logger> logger = std::make_shared<spdlog::logger>("tavoril", dist);
  std::shared_ptr<spdlog::sinks::sink> console;
  Sinks() {
    // spdlog loggers start at info, which would drop Debug lines before they reached a sink.
    logger->set_level(spdlog::level::debug);
    logger->set_pattern("[%l] %v");
  }
};
// A console line says when it is an error or a warning; the others are plain text.
struct LevelWord final : spdlog::custom_flag_formatter {
  void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override {
    std::string_view word = msg.level >= spdlog::level::err    ? "error: "
                            : msg.level == spdlog::level::warn ? "warning: "
                                                               : "";
    dest.append(word.data(), word.data() + word.size());
  }
  // pattern_formatter copies itself by cloning its custom flags, so this must return the same
  // type.
  std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<LevelWord>(); }
};

Sinks& Shared() {
  static Sinks sinks;
  return sinks;
}
}  // namespace

spdlog::logger& Logger() { return *Shared().logger; }

void EnableConsole(bool on) {
  auto& s = Shared();
  if (on && !s.console) {
    s.console = std::make_shared<spdlog::sinks::stdout_color_sink_mt>();
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    // The flag has to be registered before set_pattern, which compiles the pattern and looks up
    // `*` then. A warning "x" prints as "warning: x".
    formatter->add_flag<LevelWord>('*').set_pattern("%*%v");
    s.console->set_formatter(std::move(formatter));
    s.dist->add_sink(s.console);
  } else if (!on && s.console) {
    s.dist->remove_sink(s.console);
    s.console.reset();
  }
}

struct Capture::Sink : spdlog::sinks::base_sink<std::mutex> {
  std::vector<Line> lines;
  // Guards lines between writers and the Capture readers, which cannot reach the protected mutex
  // of base_sink.
  std::mutex read;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    std::lock_guard lock(read);
    // The payload only views the text of the current call, so the line keeps its own copy.
    lines.push_back({msg.level, std::string(msg.payload.begin(), msg.payload.end())});
  }
  void flush_() override {}
};

Capture::Capture() : sink_(std::make_shared<Sink>()) { Shared().dist->add_sink(sink_); }
Capture::~Capture() { Shared().dist->remove_sink(sink_); }

std::vector<Line> Capture::Lines() const {
  std::lock_guard lock(sink_->read);
  return sink_->lines;
}
bool Capture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }
// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t Capture::Count(std::string_view fragment) const {
  std::lock_guard lock(sink_->read);
  return std::count_if(sink_->lines.begin(), sink_->lines.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}
std::string Capture::All() const {
  std::lock_guard lock(sink_->read);
  std::string all;
  for (auto& l : sink_->lines) all += l.text + "\n";
  return all;
}
void Capture::Clear() {
  std::lock_guard lock(sink_->read);
  sink_->lines.clear();
}

}  // namespace engine::log
