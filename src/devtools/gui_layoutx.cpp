/*
 * Lays out one row per list element, turns mouse events over a row into a new selection or a
 * double-click callback, and records the rows on repaint. The public overloads fill in the "Label"
 * style and a null callback where the caller gives none, and all end in List. The selection is not
 * stored here: the caller passes the current index in and must keep the returned one for its next
 * pass.
 */
#include "devtools/gui_layoutx.h"

namespace tavoril {

namespace {

using engine::ui::GuiEventType;
using engine::ui::ImmediateGui;

// Names the click rule List follows: Entries acts on a double-click at its release, Strings at its
// second press.
enum class Form { Entries, Strings };

// The two forms differ only in which events select and which call back.
int List(int selected, const std::vector<engine::ui::GUIContent>& list, const engine::ui::GUIStyle& style,
         const GUILayoutx::DoubleClickCallback& callback, Form form) {
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    // The rectangle is requested in all passes and also while the GUI is disabled, so the rows
    // keep their places whatever the event is.
    const engine::ui::GuiRect rect = ImmediateGui::GetRect(style);
    engine::ui::GuiEvent& event = ImmediateGui::Current();
    const bool over = rect.Contains(event.mousePosition);
    if (over && ImmediateGui::enabled) {
      const bool press = event.type == GuiEventType::MouseDown;
      // A double-click on an Entries row selects on both presses and calls back on the second
      // release. On a Strings row the first press selects and the second calls back without
      // selecting.
      const bool selects = form == Form::Entries ? press : press && event.clickCount == 1;
      const bool doubles = form == Form::Entries ? event.type == GuiEventType::MouseUp && event.clickCount == 2
                                                 : press && event.clickCount == 2;
      // Without a callback a double-click falls through and the event is left unused. The callback
      // runs inside the loop over list, so it must not change the list that the caller passed in.
      if (doubles && callback) {
        callback(i);
        event.Use();
      } else if (selects) {
        selected = i;
        event.Use();
      }
    }
    // The i == selected test marks the row, so a selection of -1 or one past the end marks none.
    if (event.type == GuiEventType::Repaint)
      ImmediateGui::Record({"element", list[static_cast<size_t>(i)].text, rect, ImmediateGui::enabled, over,
                            i == selected, style.name});
  }
  return selected;
}

// Wraps plain strings as display entries with an empty second field, so that both forms can share
// List.
std::vector<engine::ui::GUIContent> Entries(const std::vector<std::string>& list) {
  std::vector<engine::ui::GUIContent> entries;
  entries.reserve(list.size());
  for (const std::string& text : list) entries.push_back({text, ""});
  return entries;
}

}  // namespace

int GUILayoutx::SelectionList(int selected, const std::vector<GUIContent>& list) {
  return SelectionList(selected, list, ImmediateGui::Style("Label"), nullptr);
}
int GUILayoutx::SelectionList(int selected, const std::vector<GUIContent>& list, const GUIStyle& elementStyle) {
  return SelectionList(selected, list, elementStyle, nullptr);
}
int GUILayoutx::SelectionList(int selected, const std::vector<GUIContent>& list, DoubleClickCallback callback) {
  return SelectionList(selected, list, ImmediateGui::Style("Label"), std::move(callback));
}
int GUILayoutx::SelectionList(int selected, const std::vector<GUIContent>& list, const GUIStyle& elementStyle,
                              DoubleClickCallback callback) {
  return List(selected, list, elementStyle, callback, Form::Entries);
}

int GUILayoutx::SelectionList(int selected, const std::vector<std::string>& list) {
  return SelectionList(selected, list, ImmediateGui::Style("Label"), nullptr);
}
int GUILayoutx::SelectionList(int selected, const std::vector<std::string>& list, const GUIStyle& elementStyle) {
  return SelectionList(selected, list, elementStyle, nullptr);
}
int GUILayoutx::SelectionList(int selected, const std::vector<std::string>& list, DoubleClickCallback callback) {
  return SelectionList(selected, list, ImmediateGui::Style("Label"), std::move(callback));
}
int GUILayoutx::SelectionList(int selected, const std::vector<std::string>& list, const GUIStyle& elementStyle,
                              DoubleClickCallback callback) {
  // The entries are a temporary copy built on each call, so the loop does not run over the
  // caller's strings.
  return List(selected, Entries(list), elementStyle, callback, Form::Strings);
}

}  // namespace tavoril
