#include "engine/scene/camera.h"

#include <gtest/gtest.h>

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
  hidden->GetObject().SetActive(false);
  auto* off = Object::Create("OffMain")->AddComponent<Camera>();
  off->isMain = true;
  off->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);

  auto* main = Object::Create("Main Camera")->AddComponent<Camera>();
  main->isMain = true;
  EXPECT_EQ(Camera::Main(), main);
  world.Destroy(&main->GetObject());
  EXPECT_EQ(Camera::Main(), nullptr);  // going at the end of the frame already
}

}  // namespace
