#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace {

using engine::Quat;
using engine::Vec3;

TEST(Math, EulerAnglesRoundTripAndComposeInZxyOrder) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{30, 0, 0}, Vec3{0, 45, 0}, Vec3{0, 0, 60}, Vec3{10, 20, 30}, Vec3{350, 270, 5}}) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    Quat q = Quat::Euler(e);
    Quat back = Quat::Euler(q.EulerAngles());
    EXPECT_LT(Quat::Angle(q, back), 0.05f);
  }
  // A yaw of 90 degrees turns forward into right.
  EXPECT_TRUE(engine::Approximately(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right()));
  EXPECT_TRUE(engine::Approximately(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up()));
}

TEST(Math, LookRotationFacesItsDirectionAndSurvivesDegenerateInput) {
  for (Vec3 dir : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{1, 1, 1}, Vec3{0, 1, 0}, Vec3{0, -1, 0}}) {
    Quat q = Quat::LookRotation(dir);
    EXPECT_TRUE(engine::Approximately(q * Vec3::Forward(), dir.Normalized(), 1e-3f));
  }
  EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
}

TEST(Math, InterpolationClampsAndSmoothStepEases) {
  EXPECT_FLOAT_EQ(engine::mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(engine::mathf::LerpUnclamped(0, 10, 1.5f), 15);
  EXPECT_FLOAT_EQ(engine::mathf::InverseLerp(2, 2, 5), 0);
  EXPECT_FLOAT_EQ(engine::mathf::SmoothStep(0, 1, 0.5f), 0.5f);
  EXPECT_LT(engine::mathf::SmoothStep(0, 1, 0.25f), 0.25f);
  EXPECT_EQ(engine::Color::Lerp(engine::Color::Black(), engine::Color::White(), 2), engine::Color::White());
  EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), (Vec3{3, 0, 0}));
}

}  // namespace
