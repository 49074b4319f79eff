#pragma once
// What the runner's log shows of the screen: each canvas, screen or popup once it has opened and
// held still for a frame, with its texts and buttons, and when it closes; and the text of the
// first system popup, which the sample road treats as its failure.
#include <optional>
#include <map>
#include <string>
#include <vector>

namespace client {

class ScreenWatch {
 public:
  // Compares the visible tree with the last one and logs what opened and closed.
  void Look();
  // Logs what opened and has not held still yet (the run ends).
  void Flush();
  // The texts of the first system popup that opened, if one did: the texts alone, on one line.
  const std::optional<std::string>& SystemPopup() const { return systemPopup_; }

 private:
  struct Shown {
    std::string line;
    std::vector<std::string> contents;
    bool logged = false;
  };
  void LogOpened(Shown& shown);

  std::string lastDump_;
  std::map<std::string, Shown> open_;  // by key
  std::optional<std::string> systemPopup_;
};

}  // namespace client
