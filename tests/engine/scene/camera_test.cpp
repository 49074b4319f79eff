/*
 * Checks the choice of the main camera, the mapping between world and screen points, and how UI
 * rectangles use that mapping. The mapping tests share a fixture with a fixed screen and camera,
 * so expected pixels can be worked out by hand. A screen point's z is the depth in front of the
 * camera, and the way back to the world needs it. Canvases in world space go through the camera,
 * while screen canvases take pixels as they are.
 */
#include "engine/scene/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

#include "testing/test_world.h"

namespace {

using engine::Camera;
using engine::Object;

TEST(Camera, MainIsTheActiveEnabledCameraMarkedMain) {
  engine::TestWorld world;
  EXPECT_EQ(Camera::Main(), nullptr);
  Object::Create("UICamera")->AddComponent<Camera>();
  auto* hidden = Object::Create("HiddenMain")->AddComponent<Camera>();
  hidden->isMain = true;
  // Each of these two fails by one condition alone: this one is marked and enabled but its object
  // is inactive, the next is on an active object but disabled.
  hidden->GetObject().SetActive(false);
  auto* off = Object::Create("OffMain")->AddComponent<Camera>();
  off->isMain = true;
  off->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);

  auto* main = Object::Create("Main Camera")->AddComponent<Camera>();
  main->isMain = true;
  EXPECT_EQ(Camera::Main(), main);
  // Destruction is still pending here, as no step has run, yet the lookup passes the camera by.
  world.Destroy(&main->GetObject());
  EXPECT_EQ(Camera::Main(), nullptr);  // going at the end of the frame already
}

}  // namespace

namespace {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// A tall phone screen; the camera ten units back looking along +z.
struct CameraFixture : ::testing::Test {
  engine::TestWorld world;
  Camera* camera = nullptr;
  void SetUp() override {
    // The screen size is static and outlives a test, so it is set before each one.
    engine::ui::Screen::SetSize(1080, 2400);
    camera = Object::Create("Main Camera")->AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->GetObject().SetPosition({0, 0, -10});
  }
  // Half of the 60 degree vertical field of view is 30 degrees, so at depth 10 the view reaches 10
  // * tan 30 = 5.77 units above the centre.
  float HalfHeightAt(float depth) const { return depth * std::tan(30 * engine::kDeg2Rad); }
};

TEST_F(CameraFixture, WorldAndScreenPointsMapBothWaysAcrossTheView) {
  const float half = HalfHeightAt(10), aspect = 1080.0f / 2400;
  struct Case { Vec3 world; Vec3 screen; };
  // At depth 10 the top edge of the view maps to y 2400. At depth 20 the view is twice as high, so
  // the same height covers only half the way up: 1200 + 600 = 1800.
  for (auto [w, s] : std::initializer_list<Case>{
           {{0, 0, 0}, {540, 1200, 10}},
           {{0, half, 0}, {540, 2400, 10}},
           {{-half * aspect, -half, 0}, {0, 0, 10}},
           {{0, half, 10}, {540, 1800, 20}}}) {  // farther away, nearer the centre
    SCOPED_TRACE(testing::Message() << w.x << "," << w.y << "," << w.z);
    EXPECT_TRUE(engine::Approximately(camera->WorldToScreenPoint(w), s, 1e-2f));
    EXPECT_TRUE(engine::Approximately(camera->ScreenToWorldPoint(s), w, 1e-3f));
  }
}

TEST_F(CameraFixture, TheCamerasTurnAndPlaceCarryIntoTheMapping) {
  camera->GetObject().SetRotation(Quat::Euler(0, 90, 0));  // now looking along +x
  camera->GetObject().SetPosition({0, 0, 0});
  EXPECT_TRUE(engine::Approximately(camera->WorldToScreenPoint({5, 0, 0}), {540, 1200, 5}, 1e-3f));
  // +z lies to the camera's left once it looks along +x.
  EXPECT_LT(camera->WorldToScreenPoint({5, 0, 1}).x, 540);
  // A point behind the camera still maps, and its negative depth is the only sign of it; callers
  // must look at z before using x and y.
  EXPECT_LT(camera->WorldToScreenPoint({-5, 0, 0}).z, 0);  // behind
}

TEST_F(CameraFixture, ARayLeavesTheNearPlaneThroughTheScreenPoint) {
  auto centre = camera->ScreenPointToRay({540, 1200});
  EXPECT_TRUE(engine::Approximately(centre.origin, {0, 0, -10 + camera->nearClipPlane}));
  EXPECT_TRUE(engine::Approximately(centre.direction, {0, 0, 1}));
  auto top = camera->ScreenPointToRay({540, 2400});
  EXPECT_TRUE(engine::Approximately(top.GetPoint(0), camera->ScreenToWorldPoint({540, 2400, camera->nearClipPlane})));
  EXPECT_NEAR(top.direction.Magnitude(), 1, 1e-5f);
  // Ten units deep the ray is at the top edge of the view.
  Vec3 deep = top.GetPoint((10 - camera->nearClipPlane) / top.direction.z);
  // Dividing the remaining depth by direction.z gave the length along the slanted ray; the plain
  // depth would stop short of the plane at z = 0.
  EXPECT_NEAR(deep.y, HalfHeightAt(10), 1e-3f);
}

TEST_F(CameraFixture, AWorldSpaceCanvasMeetsScreenPointsOnItsPlane) {
  auto* canvasObject = Object::Create("BattleFieldCanvas");
  auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
  canvas->renderMode = engine::ui::RenderMode::WorldSpace;
  auto& rect = engine::ui::RectOf(*canvasObject);
  rect.sizeDelta = Vec2{400, 400};
  canvasObject->GetTransform().localScale = {0.01f, 0.01f, 0.01f};  // 4 x 4 world units at z = 0
  // The canvas now spans x from -1 to 3.
  canvasObject->SetPosition({1, 0, 0});

  // This point lies 0.5 right of and 0.5 above the canvas's centre, and 0.5 / 0.01 gives the 50
  // local units expected below.
  Vec2 screen = engine::ui::WorldToScreenPoint(camera, {1.5f, 0.5f, 0});
  Vec2 local;
  ASSERT_TRUE(engine::ui::ScreenPointToLocalPointInRectangle(rect, screen, camera, local));
  EXPECT_NEAR(local.x, 50, 1e-2f);
  EXPECT_NEAR(local.y, 50, 1e-2f);
  EXPECT_TRUE(engine::ui::RectangleContainsScreenPoint(rect, screen, camera));
  // 3.5 lies beyond the right edge at 3.
  EXPECT_FALSE(engine::ui::RectangleContainsScreenPoint(rect, engine::ui::WorldToScreenPoint(camera, {3.5f, 0, 0}), camera));

  canvasObject->SetRotation(Quat::Euler(0, 90, 0));  // edge-on to the ray through the centre
  // The ray runs within the canvas's plane and has no single meeting point, so the call reports
  // failure.
  EXPECT_FALSE(engine::ui::ScreenPointToLocalPointInRectangle(rect, {540, 1200}, camera, local));
  canvasObject->SetRotation(Quat::Identity());
  canvasObject->SetPosition({0, 0, -20});  // behind the camera
  EXPECT_FALSE(engine::ui::ScreenPointToLocalPointInRectangle(rect, screen, camera, local));
}

TEST_F(CameraFixture, ScreenCanvasesAreTheScreensPlaneWhateverTheCamera) {
  for (auto mode : {engine::ui::RenderMode::ScreenSpaceOverlay, engine::ui::RenderMode::ScreenSpaceCamera}) {
    auto* canvasObject = Object::Create("UICanvas");
    auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    canvas->renderMode = mode;
    canvas->worldCamera = camera->GetHandle<Camera>();
    // No step runs in this test, so the root is brought up to date by hand before a child is
    // measured against it.
    canvas->UpdateRoot();
    auto& child = engine::ui::RectOf(*Object::Create("Panel", canvasObject));
    Vec2 withCamera, without;
    ASSERT_TRUE(engine::ui::ScreenPointToLocalPointInRectangle(child, {640, 1300}, camera, withCamera));
    engine::ui::ScreenPointToLocalPointInRectangle(child, {640, 1300}, without);
    EXPECT_EQ(withCamera, without);
    // The panel sits at the screen's centre, (540, 1200), so the tap at (640, 1300) is 100 to its
    // right.
    EXPECT_NEAR(withCamera.x, 100, 1e-3f);
    Vec3 world;
    ASSERT_TRUE(engine::ui::ScreenPointToWorldPointInRectangle(child, {640, 1300}, camera, world));
    // For a screen canvas, world units are pixels on the plane z = 0, even when a camera is
    // assigned.
    EXPECT_EQ(world, (Vec3{640, 1300, 0}));
  }
  // Without a camera, x and y pass through and the depth is dropped.
  EXPECT_EQ(engine::ui::WorldToScreenPoint(nullptr, {7, 8, 9}), (Vec2{7, 8}));
}

}  // namespace
