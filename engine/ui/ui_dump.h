#pragma once
// A text picture of what is on screen: every enabled canvas, in drawing order (sorting order,
// lowest first), with its visible popups, texts and controls, indented by nesting. Tests read it
// and the runner logs it.
//
//   canvas UnderCanvas
//     popup CommonPopup
//       text Title "종료"
//       button btn_2_ok "예"
#include <string>

namespace engine {
class Object;
}

namespace engine::ui {

// Components that give a node its own line in the dump (screens, popups) implement this.
class DumpTagged {
 public:
  virtual ~DumpTagged() = default;
  // The word that starts the node's line, for example "popup".
  virtual std::string DumpTag() const = 0;
};

std::string DumpVisibleTree();
// The same for one subtree.
std::string DumpVisibleTree(const Object& root);

}  // namespace engine::ui
