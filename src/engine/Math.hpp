#pragma once
// Vector, rotation and colour math. Axes: y up, x right, z forward (left-handed).
// Euler angles are degrees, applied roll (z), then pitch (x), then yaw (y).
// Holds: Vec2, Vec3, Quat, Color, Ray.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float kEpsilon = 1e-6f;

struct Vec2 {
  float x = 0, y = 0;
  static constexpr Vec2 zero() noexcept { return {0, 0}; }
  constexpr Vec2 operator+(Vec2 o) const noexcept { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const noexcept { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const noexcept { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const noexcept { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) noexcept { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) noexcept { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const noexcept = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  static constexpr Vec3 zero() noexcept { return {0, 0, 0}; }
  static constexpr Vec3 one() noexcept { return {1, 1, 1}; }
  static constexpr Vec3 up() noexcept { return {0, 1, 0}; }
  static constexpr Vec3 down() noexcept { return {0, -1, 0}; }
  static constexpr Vec3 forward() noexcept { return {0, 0, 1}; }
  static constexpr Vec3 back() noexcept { return {0, 0, -1}; }
  static constexpr Vec3 right() noexcept { return {1, 0, 0}; }
  static constexpr Vec3 left() noexcept { return {-1, 0, 0}; }
  constexpr Vec3 operator+(Vec3 o) const noexcept { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const noexcept { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const noexcept { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const noexcept { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const noexcept { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) noexcept { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) noexcept { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vec3& operator*=(float s) noexcept { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const noexcept = default;
};
constexpr Vec3 operator*(float s, Vec3 v) noexcept { return v * s; }
constexpr Vec2 operator*(float s, Vec2 v) noexcept { return v * s; }

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quat identity() noexcept { return {0, 0, 0, 1}; }
  constexpr bool operator==(const Quat&) const noexcept = default;
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  static constexpr Color white() noexcept { return {1, 1, 1, 1}; }
  static constexpr Color black() noexcept { return {0, 0, 0, 1}; }
  static constexpr Color clear() noexcept { return {0, 0, 0, 0}; }
  constexpr bool operator==(const Color&) const noexcept = default;
};

struct Ray {
  Vec3 origin;
  Vec3 direction;
  constexpr Vec3 at(float distance) const noexcept { return origin + direction * distance; }
};

// --- vectors ---------------------------------------------------------------
constexpr float dot(Vec3 a, Vec3 b) noexcept { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr float dot(Vec2 a, Vec2 b) noexcept { return a.x * b.x + a.y * b.y; }
constexpr Vec3 cross(Vec3 a, Vec3 b) noexcept {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) noexcept { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float length(Vec3 v) noexcept { return std::sqrt(dot(v, v)); }
inline float length(Vec2 v) noexcept { return std::sqrt(dot(v, v)); }
constexpr float sqrLength(Vec3 v) noexcept { return dot(v, v); }
inline float distance(Vec3 a, Vec3 b) noexcept { return length(a - b); }
inline float distance(Vec2 a, Vec2 b) noexcept { return length(a - b); }
constexpr float sqrDistance(Vec3 a, Vec3 b) noexcept { return sqrLength(a - b); }
constexpr float sqrDistance(Vec2 a, Vec2 b) noexcept { return dot(a - b, a - b); }
Vec3 normalized(Vec3 v) noexcept;  // near-zero -> zero
Vec2 normalized(Vec2 v) noexcept;
Vec3 lerp(Vec3 a, Vec3 b, float t) noexcept;  // t clamped to [0, 1]
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) noexcept;
// Rotates `current` towards `target` by at most maxRadians, and changes its length by at most maxLengthDelta.
// If either is zero it moves straight towards target by at most maxLengthDelta.
Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta) noexcept;
float angleDegrees(Vec3 a, Vec3 b) noexcept;  // unsigned, 0..180; 0 if either is zero
Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) noexcept;

// --- rotations -------------------------------------------------------------
Quat operator*(Quat a, Quat b) noexcept;  // (a * b) applies b first, then a
Vec3 operator*(Quat q, Vec3 v) noexcept;  // rotates v
Quat normalized(Quat q) noexcept;  // zero -> identity
Quat inverse(Quat q) noexcept;     // zero -> identity
float dot(Quat a, Quat b) noexcept;
Quat fromEulerDegrees(Vec3 degrees) noexcept;  // x = pitch, y = yaw, z = roll
Vec3 toEulerDegrees(Quat q) noexcept;          // each angle in [0, 360)
Quat angleAxis(float degrees, Vec3 axis) noexcept;  // zero axis -> identity
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
// Zero forward -> identity; forward parallel to up -> the rotation that turns +z onto forward
// by the shortest arc.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up()) noexcept;
Quat fromToRotation(Vec3 from, Vec3 to) noexcept;
Quat rotateTowards(Quat from, Quat to, float maxDegrees) noexcept;  // negative step counts as 0
Quat slerp(Quat a, Quat b, float t) noexcept;  // t clamped; shortest path
float angleDegrees(Quat a, Quat b) noexcept;
bool approxEqual(Quat a, Quat b, float degrees = 1e-3f) noexcept;  // same rotation (q and -q alike)

// --- scalars and colours ---------------------------------------------------
constexpr float clamp(float v, float lo, float hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float clamp01(float v) noexcept { return clamp(v, 0.0f, 1.0f); }
constexpr int clampInt(int v, int lo, int hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float lerp(float a, float b, float t) noexcept { return a + (b - a) * clamp01(t); }
constexpr float lerpUnclamped(float a, float b, float t) noexcept { return a + (b - a) * t; }
float inverseLerp(float a, float b, float v) noexcept;  // clamped to [0, 1]; 0 when a == b
float deltaAngleDegrees(float current, float target) noexcept;  // shortest signed difference, (-180, 180]
float lerpAngleDegrees(float a, float b, float t) noexcept;     // shorter arc, t clamped
float moveTowards(float current, float target, float maxDelta) noexcept;
float repeat(float t, float length) noexcept;                   // t modulo length, in [0, length)
Color lerp(Color a, Color b, float t) noexcept;                 // t clamped
inline bool approxEqual(float a, float b, float eps = 1e-5f) noexcept { return std::fabs(a - b) <= eps; }
bool approxEqual(Vec3 a, Vec3 b, float eps = 1e-4f) noexcept;
// Bit for bit (a signed zero or a NaN counts as different): whether a result computed from these
// inputs can be reused.
// (Compared word by word: the library's memcmp is an out-of-line call for 16 bytes.)
inline bool sameBits(Vec3 a, Vec3 b) noexcept {
  const auto x = std::bit_cast<std::array<std::uint32_t, 3>>(a), y = std::bit_cast<std::array<std::uint32_t, 3>>(b);
  return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2])) == 0;
}
inline bool sameBits(Quat a, Quat b) noexcept {
  const auto x = std::bit_cast<std::array<std::uint32_t, 4>>(a), y = std::bit_cast<std::array<std::uint32_t, 4>>(b);
  return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) == 0;
}

}  // namespace engine
