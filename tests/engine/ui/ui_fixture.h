#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "testing/test_world.h"

namespace engine::ui {

// A 1080x1920 screen with one canvas matched on width (scale 1) and a full-screen panel; its
// centre is (540, 960).
struct UiFixture : ::testing::Test {
  TestWorld world;
  Canvas* canvas = nullptr;
  Object* panel = nullptr;

  void SetUp() override {
    Screen::SetSize(1080, 1920);
    canvas = &MakeCanvas(nullptr, "Canvas");
    panel = MakeStretchedPanel(&canvas->GetObject(), "Panel");
  }
  Button& ButtonAt(Object* parent, const char* name, Vec2 pos, Vec2 size = {240, 80}) {
    Button& b = MakeButton(parent, name, name);
    RectOf(b.GetObject()).sizeDelta = size;
    RectOf(b.GetObject()).SetAnchoredPosition(pos);
    return b;
  }
  Image& ImageAt(Object* parent, const char* name, Vec2 pos, Vec2 size) {
    Image& image = MakeImage(parent, name);
    RectOf(image.GetObject()).sizeDelta = size;
    RectOf(image.GetObject()).SetAnchoredPosition(pos);
    return image;
  }
  // The name of the topmost object under the point, "(none)" when there is none.
  static std::string NameAt(Vec2 point) {
    Object* hit = EventSystem::Raycast(point);
    return hit ? hit->Name() : "(none)";
  }
};

}  // namespace engine::ui
