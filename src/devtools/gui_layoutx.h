#pragma once
// A selection list for immediate-mode tools: one row per element, reporting double-clicks.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/immediate_gui.h"

namespace tavoril {

struct GUILayoutx {
  using DoubleClickCallback = std::function<void(int index)>;
  using GUIContent = engine::ui::GUIContent;
  using GUIStyle = engine::ui::GUIStyle;

  // Over display entries: a press selects, a release with click count 2 is the double-click.
  static int SelectionList(int selected, const std::vector<GUIContent>& list);
  static int SelectionList(int selected, const std::vector<GUIContent>& list, const GUIStyle& elementStyle);
  static int SelectionList(int selected, const std::vector<GUIContent>& list, DoubleClickCallback callback);
  static int SelectionList(int selected, const std::vector<GUIContent>& list, const GUIStyle& elementStyle,
                           DoubleClickCallback callback);
  // Over plain strings: a press with click count 1 selects, one with click count 2 is the double-click.
  static int SelectionList(int selected, const std::vector<std::string>& list);
  static int SelectionList(int selected, const std::vector<std::string>& list, const GUIStyle& elementStyle);
  static int SelectionList(int selected, const std::vector<std::string>& list, DoubleClickCallback callback);
  static int SelectionList(int selected, const std::vector<std::string>& list, const GUIStyle& elementStyle,
                           DoubleClickCallback callback);
};

}  // namespace tavoril
