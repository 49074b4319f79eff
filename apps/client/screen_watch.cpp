#include "screen_watch.h"

#include <algorithm>
#include <sstream>

#include "engine/core/log.h"
#include "engine/ui/ui_dump.h"

namespace client {

namespace {

// One node of the dump that opens and closes: a canvas or a tagged node (screen, popup), with
// the lines under it.
struct Opened {
  std::string key;  // the path of node lines from the top, which tells two of a name apart
  std::string line;
  std::vector<std::string> contents;
};

size_t IndentOf(const std::string& line) { return line.find_first_not_of(' '); }

// Texts are dumped as they stand, so one with line breaks spans several lines of the dump.
size_t QuotesOf(std::string_view line) { return static_cast<size_t>(std::count(line.begin(), line.end(), '"')); }

// What a control's line quotes, with its line breaks as spaces: `text SystemText "a\nb"` reads "a b".
std::string ShownText(std::string_view line) {
  const size_t open = line.find('"');
  const size_t close = line.rfind('"');
  if (open == std::string_view::npos || close == open) return std::string(line);
  std::string text(line.substr(open + 1, close - open - 1));
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

bool IsControl(std::string_view text) {
  for (std::string_view word : {"text ", "button ", "toggle ", "slider ", "input "})
    if (text.starts_with(word)) return true;
  return false;
}

std::vector<Opened> OpenedIn(const std::string& dump) {
  std::vector<Opened> out;
  std::vector<std::pair<size_t, size_t>> stack;  // (indent, index in out) of the enclosing nodes
  std::istringstream in(dump);
  std::string* openText = nullptr;  // a control whose quoted text runs on over the next lines
  for (std::string line; std::getline(in, line);) {
    if (openText) {
      openText->append("\n").append(line);
      if (QuotesOf(line) % 2 == 1) openText = nullptr;
      continue;
    }
    if (line.empty()) continue;
    const size_t indent = IndentOf(line);
    const std::string text = line.substr(indent);
    while (!stack.empty() && stack.back().first >= indent) stack.pop_back();
    if (IsControl(text)) {
      if (!stack.empty()) {
        auto& contents = out[stack.back().second].contents;
        contents.push_back(text);
        if (QuotesOf(text) % 2 == 1) openText = &contents.back();
      }
      continue;
    }
    std::string key = stack.empty() ? text : out[stack.back().second].key + " / " + text;
    stack.emplace_back(indent, out.size());
    out.push_back({std::move(key), text, {}});
  }
  return out;
}

}  // namespace

void ScreenWatch::Look() {
  std::string dump = engine::ui::DumpVisibleTree();
  const bool waiting = std::any_of(open_.begin(), open_.end(), [](const auto& o) { return !o.second.logged; });
  if (dump == lastDump_ && !waiting) return;
  lastDump_ = std::move(dump);
  std::map<std::string, Shown> now;
  for (auto& node : OpenedIn(lastDump_)) {
    if (!systemPopup_ && node.line.starts_with("system-popup ")) {
      std::string texts;
      for (const auto& c : node.contents)
        if (c.starts_with("text ")) {
          if (!texts.empty()) texts += ' ';
          texts += ShownText(c);
        }
      systemPopup_ = texts;
    }
    Shown shown{node.line, std::move(node.contents)};
    // A screen is logged once it has held still for a frame, so texts its first frames fill in
    // (the lobby's top bar) are logged with their values.
    if (auto it = open_.find(node.key); it != open_.end()) {
      shown.logged = it->second.logged;
      if (!shown.logged && it->second.contents == shown.contents) LogOpened(shown);
    }
    now.emplace(node.key, std::move(shown));
  }
  for (auto& [key, shown] : open_) {
    if (now.count(key)) continue;
    if (!shown.logged) LogOpened(shown);
    engine::log::Info("closed: {}", shown.line);
  }
  open_ = std::move(now);
}

void ScreenWatch::Flush() {
  for (auto& [key, shown] : open_)
    if (!shown.logged) LogOpened(shown);
}

void ScreenWatch::LogOpened(Shown& shown) {
  std::string contents;
  for (const auto& c : shown.contents) contents.append("\n    ").append(c);
  engine::log::Info("opened: {}{}", shown.line, contents);
  shown.logged = true;
}

}  // namespace client
