/*
 * Value types whose operations return new results, nearly all without shared state or failure
 * reports: degenerate input falls back to a zero vector, the identity or an end value. Angles go
 * in and out in degrees and become radians only around the trigonometric calls. Quat builds on
 * Vec3 for its axes and products, and its products, inverse and angle expect unit quaternions.
 * Equality operators compare exactly; Approximately is the tolerant test.
 */
#pragma once
// Small vector, rotation and colour math for the engine and the game.
#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  // z may be left out, so {3, 4} is a vector in the xy plane.
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  constexpr bool operator==(const Vec3&) const = default;
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  float SqrMagnitude() const { return Dot(*this, *this); }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Anything of length 1e-5 or less becomes exactly zero instead of being divided by a tiny
  // number. FromToRotation and LookRotation rely on that when they test for a squared length of 0.
  Vec3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
  static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  // Steps by at most maxDelta and lands exactly on the target: from x = 0 to x = 10 with 3 gives
  // 3, and from 8 it gives 10. A negative maxDelta moves away from the target.
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float m = d.Magnitude();
    // The m == 0 test matters for a negative maxDelta, where the first test fails and the division
    // below would be by zero.
    if (m <= maxDelta || m == 0) return target;
    return current + d / m * maxDelta;
  }
};

// The tolerance is absolute and inclusive, so it does not grow with large values. A NaN on either
// side gives false.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
inline bool Approximately(Vec3 a, Vec3 b, float eps = 1e-4f) {
  return Approximately(a.x, b.x, eps) && Approximately(a.y, b.y, eps) && Approximately(a.z, b.z, eps);
}

struct Quat {
  // The default is the identity, so a default-constructed Transform is unrotated.
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  constexpr bool operator==(const Quat&) const = default;

  // The product applies `q` first and then this rotation; the order matters.
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Rotates without building a matrix, and holds only for a unit quaternion. For 90 degrees about
  // y, u = (0, 0.707, 0) and w = 0.707; v = (0, 0, 1) gives t = (1.414, 0, 0), and the sum is (1,
  // 0, 0), so forward turns to right.
  constexpr Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  // Negating the axis part inverts a unit quaternion; any other length would need a division by
  // the squared length.
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }

  // The axis need not be unit length. A quaternion stores the half angle: 90 degrees about y gives
  // (0, 0.707, 0, 0.707).
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Rotation about z, then x, then y, in degrees.
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts first, which yields the z, x, y order. EulerAngles undoes exactly
    // this order, so the two must change together.
    return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
  }
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  // Angles in degrees, each in [0, 360), such that Euler(EulerAngles()) gives this rotation.
  Vec3 EulerAngles() const {
    float sinX = 2 * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // With x near 90 or -90 degrees, y and z turn about the same line and only their combination
    // is defined. Here z becomes 0 and y takes the whole turn: Euler(90, 30, 10) comes back as
    // about (90, 20, 0).
    if (std::fabs(sinX) > 0.9999f) {
      ex = std::copysign(90.0f, sinX);
      ey = std::atan2(2 * (w * y - x * z), 1 - 2 * (y * y + z * z)) * kRad2Deg;
      ez = 0;
    } else {
      ex = std::asin(sinX) * kRad2Deg;
      ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * kRad2Deg;
      ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * kRad2Deg;
    }
    // atan2 and asin give negative angles too; -30 becomes 330.
    auto wrap = [](float a) {
      a = std::fmod(a, 360.0f);
      return a < 0 ? a + 360.0f : (a >= 360.0f ? a - 360.0f : a);
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
  }
  // The rotation whose forward (+z) looks along `forward` with `up` kept as near as possible.
  // The shortest turn that takes the direction `from` onto `to`; a half turn about an axis
  // across `from` when they are opposite; none when either is zero.
  static Quat FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = from.Normalized(), b = to.Normalized();
    if (a.SqrMagnitude() == 0 || b.SqrMagnitude() == 0) return Identity();
    const float d = Vec3::Dot(a, b);
    // For opposite directions the cross product and 1 + d both vanish, so the general formula has
    // no axis left. Any axis across `a` will do; Right is tried first, and Up replaces it when `a`
    // itself lies along x.
    if (d < -0.999999f) {
      Vec3 axis = Vec3::Cross(Vec3::Right(), a);
      if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
      return AngleAxis(180, axis);
    }
    const Vec3 c = Vec3::Cross(a, b);
    // Cross product and 1 + cosine point along the half-angle quaternion, so normalising is enough
    // and no trigonometry is needed. From +x to +y: c = (0, 0, 1), d = 0, giving (0, 0, 0.707,
    // 0.707), a 90 degree turn about z.
    const Quat q{c.x, c.y, c.z, 1 + d};
    const float m = std::sqrt(Dot(q, q));
    return {q.x / m, q.y / m, q.z / m, q.w / m};
  }
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up()) {
    Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) return Identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    // `up` parallel to the view direction leaves no right vector. World forward stands in for it,
    // and if that is parallel too, the next line takes Right.
    if (r.SqrMagnitude() == 0) r = Vec3::Cross(Vec3::Forward(), f).Normalized();
    if (r.SqrMagnitude() == 0) r = Vec3::Right();
    Vec3 u = Vec3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float trace = r.x + u.y + f.z;
    Quat q;
    // Each branch solves for a component large enough to divide by: s is four times that
    // component. Looking along +x gives r = (0, 0, -1), u = (0, 1, 0), trace 1 and s = 2.83, so q
    // = (0, 0.707, 0, 0.707).
    if (trace > 0) {
      float s = std::sqrt(trace + 1.0f) * 2;
      q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
      float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
      q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
      float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
      q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
      float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
      q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q;
  }
  static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Spherical interpolation along the shorter arc, t clamped to [0, 1]; the ends give `a` and
  // `b` exactly, so a turn that reaches t = 1 compares equal to its goal.
  static Quat Slerp(Quat a, Quat b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    float d = Dot(a, b);
    Quat to = b;
    if (d < 0) {  // q and -q are the same rotation: take the nearer one
      to = {-b.x, -b.y, -b.z, -b.w};
      d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {  // nearly the same: the arc is too short for the sine ratio
      wa = 1 - t;
      wb = t;
    } else {
      float theta = std::acos(d);
      float s = std::sin(theta);
      wa = std::sin((1 - t) * theta) / s;
      wb = std::sin(t * theta) / s;
    }
    Quat q{a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb};
    // The linear weights cut across the arc and give a slightly short quaternion, so the length is
    // restored.
    float m = std::sqrt(Dot(q, q));
    return {q.x / m, q.y / m, q.z / m, q.w / m};
  }
  // The absolute value makes q and -q count as one rotation, so the result lies in 0 to 180. The
  // dot product is the cosine of half the angle: 0.707 gives 45, doubled to 90. Rounding past 1
  // would make acos NaN, hence the test.
  static float Angle(Quat a, Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
  }
};

// The cubic Bezier curve through p0 and p3 with control points p1 and p2, at t (not clamped):
// (1-t)^3 p0 + 3(1-t)^2 t p1 + 3(1-t) t^2 p2 + t^3 p3.
inline constexpr Vec3 CubicBezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float u = 1 - t;
  // The weights sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Blends all four channels independently, without premultiplying alpha: White to Clear at 0.5 is
  // (0.5, 0.5, 0.5, 0.5), darker as well as fainter.
  static constexpr Color Lerp(Color x, Color y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

namespace mathf {
inline constexpr float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline constexpr float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Hermite interpolation between from and to as t goes 0..1.
inline constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The slope is zero at both ends; t = 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
inline float MoveTowards(float current, float target, float maxDelta) {
  return std::fabs(target - current) <= maxDelta ? target : current + std::copysign(maxDelta, target - current);
}
// floor makes negative t wrap upwards: Repeat(-1, 3) is 2. The clamp catches rounding, and length
// must be positive.
inline float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Folds a sawtooth of twice the length: with length 3, t = 4 gives 2 and t = 5 gives 1.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
}  // namespace mathf

}  // namespace engine
