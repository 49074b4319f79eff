// The battle camera's shake presets, played through the battle's manager on the virtual clock.
#include "battle/flow/camera_shake.h"

#include <gtest/gtest.h>

#include "app/pool/object_pool_manager.h"
#include "battle/flow/battle_manager.h"
#include "net/network_manager.h"
#include "testing/test_world.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {
namespace {

// Plays shake presets on one camera at 60 frames a second and checks where it moves and when a
// running shake blocks another. SetUp fills the preset list and steps one frame, after which the
// shaker is registered with the battle manager. IsPlayCameraShake is the mark that turns requests
// away: the random and the curved shake set it until they end, and the plain move does not.
// TearDown resets the managers shared between tests.
constexpr float kFrame = 1.0f / 60;
// No coordinate is zero, so a camera wrongly put at the origin cannot pass for one that came back.
const engine::Vec3 kStart{1, 2, -10};

CameraShakeMode Preset(ShakeModeType mode, ShakeType type, float seconds, float strength) {
  CameraShakeMode preset;
  preset.ShakeModeType = mode;
  preset.ShakeType = type;
  preset.PlayTime = seconds;
  preset.Strength = strength;
  return preset;
}

struct CameraShakeTest : ::testing::Test {
  engine::TestWorld world;
  engine::Object* camera = nullptr;
  CameraShake* shaker = nullptr;

  void SetUp() override {
    camera = engine::Object::Create("BattleCamera");
    camera->AddComponent<engine::Camera>();
    camera->SetPosition(kStart);
    camera->GetTransform().localRotation = engine::Quat::Euler(0, 90, 0);  // looking along +x
    shaker = camera->AddComponent<CameraShake>();
    CameraShakeMode curved = Preset(ShakeModeType::AddSupport, ShakeType::LookAtMove, 0.4f, 3);
    curved.ShakeAnimationCurve = engine::anim::AnimationCurve::Linear(0, 0, 1, 1);
    shaker->CameraShakeList = {Preset(ShakeModeType::RoundDefeat, ShakeType::RandomShake, 0.5f, 2),
                               Preset(ShakeModeType::MyEnergyAttacked, ShakeType::AxisXMove, 0.3f, 5), curved,
                               // not the first of its mode: never used
                               Preset(ShakeModeType::AddSupport, ShakeType::AxisYMove, 1, 50)};
    world.Step(kFrame);
  }
  void TearDown() override {
    UIManager::Reset();
    ObjectPoolManager::Reset();
    NetworkManager::Reset();
  }
  bool At(engine::Vec3 p) const { return engine::Approximately(camera->Position(), p, 1e-3f); }
};

TEST_F(CameraShakeTest, ItRegistersWithTheBattleAndARequestDuringAMarkedShakeIsDropped) {
  BattleManager* bm = BattleManager::Instance();
  ASSERT_EQ(bm->CameraShaker.get(), shaker);
  bm->PlayCameraShake(ShakeModeType::RoundDefeat);
  EXPECT_TRUE(shaker->IsPlayCameraShake);
  // Kept to compare later: a second shake that had been let in would have replaced this tween.
  auto running = shaker->CurrentShakeTweener;
  float far = 0;
  // 12 frames are 0.2 s of the 0.5 s shake, so it is still running at the next request. The
  // largest distance is kept because a random shake may pass close to the start on any one frame.
  for (int i = 0; i < 12; ++i) {
    world.Step(kFrame);
    far = std::max(far, engine::Vec3::Distance(camera->Position(), kStart));
  }
  EXPECT_GT(far, 0.1f);
  bm->PlayCameraShake(ShakeModeType::MyEnergyAttacked);
  EXPECT_EQ(shaker->CurrentShakeTweener, running);
  world.Advance(0.5f, kFrame);
  EXPECT_FALSE(shaker->IsPlayCameraShake);
  EXPECT_TRUE(At(kStart));  // put back where it began
}

TEST_F(CameraShakeTest, AMoveWithoutACurveStaysWhereItWentAndLetsTheNextShakeStartAtOnce) {
  shaker->PlayCameraShake(ShakeModeType::MyEnergyAttacked);
  EXPECT_FALSE(shaker->IsPlayCameraShake);
  // 0.4 s outlasts the preset's 0.3 s. The strength 5 is a target and not an offset, which would
  // have given x = 6.
  world.Advance(0.4f, kFrame);
  EXPECT_TRUE(At({5, 2, -10}));  // x went to the strength itself
  // The curved move there and back along the view: marked, and back at its own start.
  shaker->PlayCameraShake(ShakeModeType::AddSupport);
  EXPECT_TRUE(shaker->IsPlayCameraShake);
  // The origin is taken when the shake is requested, so it is the moved place and not kStart.
  EXPECT_TRUE(engine::Approximately(shaker->OriginPosition, {5, 2, -10}, 1e-3f));
  world.Advance(0.4f, kFrame);
  // The view is along +x, so strength 3 leads from 5 to 8 at the end of the 0.4 s way out. One
  // frame covers 3 / 24 = 0.125, and the tolerance of 0.2 allows for being one frame off.
  EXPECT_NEAR(camera->Position().x, 8, 0.2f);
  EXPECT_NEAR(camera->Position().y, 2, 1e-3f);
  world.Advance(0.5f, kFrame);
  EXPECT_FALSE(shaker->IsPlayCameraShake);
  EXPECT_TRUE(At({5, 2, -10}));
}

TEST_F(CameraShakeTest, NoneAModeWithoutAPresetAndAMissingCameraDoNothing) {
  // This removes the RoundDefeat preset, which leaves that mode without one for the request below.
  shaker->CameraShakeList.erase(shaker->CameraShakeList.begin());
  shaker->PlayCameraShake(ShakeModeType::None);
  shaker->PlayCameraShake(ShakeModeType::RoundDefeat);
  EXPECT_FALSE(shaker->CurrentShakeTweener);
  shaker->MainCamera = {};
  // This mode still has its preset, so only the missing camera can stop the shake.
  shaker->PlayCameraShake(ShakeModeType::MyEnergyAttacked);
  EXPECT_FALSE(shaker->CurrentShakeTweener);
  world.Advance(0.5f, kFrame);
  EXPECT_TRUE(At(kStart));
}

}  // namespace
}  // namespace tavoril
