// Rectangles snapped to whole screen pixels, and the tween of a node's anchored depth.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

void ExpectNear(const Rect& a, const Rect& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.width, b.width, 1e-3f);
  EXPECT_NEAR(a.height, b.height, 1e-3f);
}

TEST_F(UiFixture, PixelAdjustedRectanglesSnapTheirCornersToWholeScreenPixels) {
  Image& image = ImageAt(panel, "Card", {10.3f, -4.6f}, {99.5f, 270.25f});
  // The centre sits at (550.3, 955.4): corners (500.55, 820.275) and (600.05, 1090.525) snap to
  // (501, 820) and (600, 1091).
  ExpectNear(PixelAdjustRect(image.Rect(), canvas), {-49.3f, -135.4f, 99, 271});
  // Twice the size on the screen: corners (450.8, 685.15) and (649.8, 1225.65), back at half.
  image.GetObject().GetTransform().localScale = {2, 2, 1};
  ExpectNear(PixelAdjustRect(image.Rect(), canvas), {-49.65f, -135.2f, 99.5f, 270.5f});
  canvas->renderMode = RenderMode::WorldSpace;  // off the screen's plane: as it is
  EXPECT_EQ(PixelAdjustRect(image.Rect(), canvas), image.Rect().GetRect());
  EXPECT_EQ(PixelAdjustRect(image.Rect(), nullptr), image.Rect().GetRect());
}

TEST_F(UiFixture, RectanglesOverlapOnlyWhenTheyShareAnArea) {
  const Rect a{0, 0, 10, 10};
  EXPECT_TRUE(a.Overlaps({5, 5, 10, 10}));
  EXPECT_TRUE(a.Overlaps({2, 2, 1, 1}));
  EXPECT_FALSE(a.Overlaps({10, 0, 5, 5}));  // edge to edge
  EXPECT_FALSE(a.Overlaps({0, -5, 10, 5}));
}

TEST_F(UiFixture, TheAnchoredDepthTweensWhileTheLayoutKeepsItsPlace) {
  Image& image = ImageAt(panel, "Card", {20, 30}, {100, 100});
  image.GetObject().GetTransform().localPosition.z = -4;
  auto tween = DoAnchorPos3DZ(&image.Rect(), 0, 0.2f);
  world.Advance(0.1f, 0.02f);
  const float z = image.GetObject().GetTransform().localPosition.z;
  EXPECT_GT(z, -4);
  EXPECT_LT(z, 0);
  EXPECT_EQ(image.Rect().AnchoredPosition(), (Vec2{20, 30}));
  bool done = false;
  tween->OnComplete([&] { done = true; });
  world.Advance(0.15f, 0.02f);
  EXPECT_TRUE(done);
  EXPECT_EQ(image.GetObject().GetTransform().localPosition.z, 0);
  EXPECT_EQ(image.Rect().AnchoredPosition(), (Vec2{20, 30}));
}

}  // namespace
}  // namespace engine::ui
