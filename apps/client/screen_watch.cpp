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
  if (dump == lastDump_) return;
  lastDump_ = std::move(dump);
  std::map<std::string, std::string> now;
  for (auto& node : OpenedIn(lastDump_)) {
    now.emplace(node.key, node.line);
    if (open_.count(node.key)) continue;
    std::string shown;
    for (const auto& c : node.contents) shown.append("\n    ").append(c);
    engine::log::Info("opened: {}{}", node.line, shown);
    if (!systemPopup_ && node.line.starts_with("system-popup ")) {
      std::string texts;
      for (const auto& c : node.contents)
        if (c.starts_with("text ")) {
          if (!texts.empty()) texts += ' ';
          texts.append(c, 5);
        }
      systemPopup_ = texts;
    }
  }
  for (const auto& [key, line] : open_)
    if (!now.count(key)) engine::log::Info("closed: {}", line);
  open_ = std::move(now);
}

}  // namespace client
