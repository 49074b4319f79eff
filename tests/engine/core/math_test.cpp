#include <gtest/gtest.h>

#include <cmath>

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

namespace {

// The yaw a rotation gives the forward direction, in degrees in (-180, 180].
float Yaw(Quat q) {
  Vec3 f = q * Vec3::Forward();
  return std::atan2(f.x, f.z) * engine::kRad2Deg;
}

TEST(Math, SlerpGivesItsEndsExactlyAndTurnsEvenlyAlongTheShorterArc) {
  Quat from = Quat::Euler(0, 10, 0);
  Quat to = Quat::Euler(0, 100, 0);
  EXPECT_EQ(Quat::Slerp(from, to, 0), from);
  EXPECT_EQ(Quat::Slerp(from, to, 1), to);
  EXPECT_EQ(Quat::Slerp(from, to, 1.5f), to);  // clamped
  EXPECT_EQ(Quat::Slerp(from, to, -1), from);
  EXPECT_NEAR(Yaw(Quat::Slerp(from, to, 0.5f)), 55, 1e-3);
  EXPECT_NEAR(Yaw(Quat::Slerp(from, to, 0.25f)), 32.5f, 1e-3);  // even in angle, not in chord

  // 350 degrees is 10 degrees the other way; the same rotation written negated turns the same.
  Quat west = Quat::Euler(0, 350, 0);
  Quat negated{-west.x, -west.y, -west.z, -west.w};
  for (Quat goal : {west, negated}) {
    Quat mid = Quat::Slerp(Quat::Identity(), goal, 0.5f);
    EXPECT_NEAR(Yaw(mid), -5, 1e-3);
    EXPECT_NEAR(Quat::Dot(mid, mid), 1, 1e-5);
    EXPECT_EQ(Quat::Slerp(Quat::Identity(), goal, 1), goal);  // the goal as given, for equality
  }
  // Nearly equal rotations interpolate without dividing by a vanishing sine.
  Quat close = Quat::Euler(0, 0.01f, 0);
  EXPECT_NEAR(Yaw(Quat::Slerp(Quat::Identity(), close, 0.5f)), 0.005f, 1e-4);
}

TEST(Math, CubicBezierPassesThroughItsEndsAndWeighsTheControlPoints) {
  Vec3 p0{0, 0, 0}, p1{0, 1, 0}, p2{3, 1, 0}, p3{3, 0, 0};
  EXPECT_EQ(engine::CubicBezier(p0, p1, p2, p3, 0), p0);
  EXPECT_EQ(engine::CubicBezier(p0, p1, p2, p3, 1), p3);
  // (p0 + 3 p1 + 3 p2 + p3) / 8: over the middle, three quarters of the control height.
  EXPECT_TRUE(engine::Approximately(engine::CubicBezier(p0, p1, p2, p3, 0.5f), Vec3{1.5f, 0.75f, 0}, 1e-6f));
  EXPECT_TRUE(engine::Approximately(engine::CubicBezier(p0, p1, p2, p3, 0.25f),
                                    Vec3{0.421875f + 0.046875f, 0.5625f, 0}, 1e-6f));
}

}  // namespace
