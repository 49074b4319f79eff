#pragma once
// What the runner's log shows of the screen: each canvas, screen or popup when it opens, with
// its texts and buttons, and when it closes; and the text of the first system popup, which the
// sample road treats as its failure.
#include <optional>
#include <map>
#include <string>
#include <vector>

namespace client {

class ScreenWatch {
 public:
  // Compares the visible tree with the last one and logs what opened and closed.
  void Look();
  // The texts of the first system popup that opened, if one did.
  const std::optional<std::string>& SystemPopup() const { return systemPopup_; }

 private:
  std::string lastDump_;
  std::map<std::string, std::string> open_;  // key to its line
  std::optional<std::string> systemPopup_;
};

}  // namespace client
