#pragma once
// A small immediate-mode interface: the owner runs its draw code once per event, controls answer
// the current event (pointer presses and releases with click counts, repaint) and record what a
// repaint draws. Layout stacks fixed-height rows; a horizontal group places them side by side.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine::ui {

struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
};

enum class GuiEventType { MouseDown, MouseUp, Repaint, Used };

struct GuiEvent {
  GuiEventType type = GuiEventType::Repaint;
  Vec2 mousePosition;
  int button = 0;
  int clickCount = 0;
  void Use() { type = GuiEventType::Used; }
};

struct GUIContent {
  std::string text;
  std::string image;  // the texture's name; empty for none
};

enum class GuiAlignment { UpperLeft, MiddleLeft, MiddleCenter };

struct GUIStyle {
  std::string name;
  float fixedHeight = 0;  // 0: the row height
  GuiAlignment alignment = GuiAlignment::UpperLeft;
};

// One thing a repaint drew.
struct GuiDraw {
  std::string kind;  // "area", "button", "label", "scroll", "element"
  std::string text;
  GuiRect rect;
  bool enabled = true;
  bool hover = false;
  bool on = false;
  std::string style;
};

class ImmediateGui {
 public:
  static constexpr float kRowHeight = 20;
  static constexpr float kDefaultWidth = 200;

  // The pass of one event; the drawing of a repaint replaces the previous one.
  static void Begin(GuiEvent event);
  static void End();
  static GuiEvent& Current();
  static const std::vector<GuiDraw>& Drawn();

  static bool enabled;
  static GUIStyle Style(const std::string& name);

  static void BeginArea(GuiRect rect, const std::string& title, const GUIStyle& style);
  static void EndArea();
  static void BeginHorizontal();
  static void EndHorizontal();
  static Vec2 BeginScrollView(Vec2 position, bool alwaysShowVertical);
  static void EndScrollView();
  // A rectangle in the current layout.
  static GuiRect GetRect(const GUIStyle& style, float width = 0);
  static void Label(const std::string& text, const GUIStyle& style);
  // True on a release over it while enabled.
  static bool Button(const std::string& text, float width = 0);
  static void Record(GuiDraw draw);
};

}  // namespace engine::ui
