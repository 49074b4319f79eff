#pragma once
// A drop-down list reduced to what its owners read: the option texts, the chosen index and the
// change event. Choosing is injected.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/event.h"

namespace engine::ui {

class Dropdown final : public Component {
 public:
  std::vector<std::string> options;
  Event<int> onValueChanged;

  int Value() const { return value_; }
  // As if the player picked option `index`; an index outside the options is ignored.
  void SetValue(int index) {
    if (index < 0 || index >= static_cast<int>(options.size()) || index == value_) return;
    value_ = index;
    onValueChanged.Invoke(index);
  }
  void ClearOptions() {
    options.clear();
    value_ = 0;
  }
  void AddOptions(const std::vector<std::string>& texts) { options.insert(options.end(), texts.begin(), texts.end()); }

 private:
  int value_ = 0;
};

}  // namespace engine::ui
