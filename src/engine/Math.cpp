#include "engine/Math.hpp"

#include <algorithm>

namespace engine {

namespace {

// Rotation conversions run in double: float asin/atan2 near the poles lose whole
// hundredths of a degree, and authored rotations are read back and written again.
struct DQuat {
  double x, y, z, w;
};

DQuat toD(Quat q) noexcept { return {q.x, q.y, q.z, q.w}; }
Quat toF(DQuat q) noexcept {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
          static_cast<float>(q.w)};
}

DQuat mul(DQuat a, DQuat b) noexcept {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

DQuat normalizedD(DQuat q) noexcept {
  const double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (n < 1e-12) return {0, 0, 0, 1};
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// Wraps to [0, 360); rounding can land exactly on 360, and -0 should read as 0.
float wrapDegrees(double deg) noexcept {
  double r = std::fmod(deg, 360.0);
  if (r < 0) r += 360.0;
  float f = static_cast<float>(r);
  if (f >= 360.0f || f == 0.0f) f = 0.0f;
  return f;
}

// Some unit vector perpendicular to the unit vector v; horizontal when v is horizontal.
Vec3 anyPerpendicular(Vec3 v) noexcept {
  Vec3 p = cross(v, Vec3::up());
  if (sqrLength(p) < 1e-8f) p = cross(v, Vec3::right());
  return normalized(p);
}

}  // namespace

// --- vectors ---------------------------------------------------------------

Vec3 normalized(Vec3 v) noexcept {
  const float len = length(v);
  if (!(len > kEpsilon)) return Vec3::zero();
  return v / len;
}

Vec2 normalized(Vec2 v) noexcept {
  const float len = length(v);
  if (!(len > kEpsilon)) return Vec2::zero();
  return v / len;
}

Vec3 lerp(Vec3 a, Vec3 b, float t) noexcept {
  t = clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) noexcept {
  const Vec3 delta = target - current;
  const float dist = length(delta);
  if (dist <= maxDistanceDelta || dist <= kEpsilon) return target;
  return current + delta * (maxDistanceDelta / dist);
}

Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta) noexcept {
  const float curLen = length(current);
  const float tgtLen = length(target);
  // Without a direction on either side there is nothing to turn: move straight there,
  // so a standing start heads off in the target direction at once.
  if (curLen <= kEpsilon || tgtLen <= kEpsilon) return moveTowards(current, target, maxLengthDelta);

  const float newLen = std::max(0.0f, moveTowards(curLen, tgtLen, maxLengthDelta));
  const Vec3 a = current / curLen;
  const Vec3 b = target / tgtLen;
  const float angle = std::atan2(length(cross(a, b)), dot(a, b));
  const float step = std::max(0.0f, maxRadians);
  if (angle <= step) return b * newLen;

  Vec3 perp = normalized(b - a * dot(a, b));
  if (perp == Vec3::zero()) perp = anyPerpendicular(a);  // opposite directions
  const Vec3 dir = a * std::cos(step) + perp * std::sin(step);
  return normalized(dir) * newLen;
}

float angleDegrees(Vec3 a, Vec3 b) noexcept {
  if (sqrLength(a) <= kEpsilon * kEpsilon || sqrLength(b) <= kEpsilon * kEpsilon) return 0.0f;
  // atan2 keeps small and near-180 angles accurate where acos would not.
  return std::atan2(length(cross(a, b)), dot(a, b)) * kRad2Deg;
}

Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) noexcept {
  const float nn = sqrLength(planeNormal);
  if (nn <= kEpsilon * kEpsilon) return v;
  return v - planeNormal * (dot(v, planeNormal) / nn);
}

bool approxEqual(Vec3 a, Vec3 b, float eps) noexcept {
  return approxEqual(a.x, b.x, eps) && approxEqual(a.y, b.y, eps) && approxEqual(a.z, b.z, eps);
}

// --- rotations -------------------------------------------------------------

Quat operator*(Quat a, Quat b) noexcept {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) noexcept {
  // v' = v + 2w (u x v) + 2 u x (u x v), u the vector part.
  const Vec3 u{q.x, q.y, q.z};
  const Vec3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

Quat normalized(Quat q) noexcept { return toF(normalizedD(toD(q))); }

Quat inverse(Quat q) noexcept {
  const float n = dot(q, q);
  if (!(n > 1e-12f)) return Quat::identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float dot(Quat a, Quat b) noexcept { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat fromEulerDegrees(Vec3 degrees) noexcept {
  constexpr double kHalfDeg2Rad = 3.14159265358979323846 / 360.0;
  const double hp = degrees.x * kHalfDeg2Rad;
  const double hy = degrees.y * kHalfDeg2Rad;
  const double hr = degrees.z * kHalfDeg2Rad;
  const DQuat qx{std::sin(hp), 0, 0, std::cos(hp)};
  const DQuat qy{0, std::sin(hy), 0, std::cos(hy)};
  const DQuat qz{0, 0, std::sin(hr), std::cos(hr)};
  return toF(mul(mul(qy, qx), qz));
}

Vec3 toEulerDegrees(Quat qf) noexcept {
  const DQuat q = normalizedD(toD(qf));
  // Matrix entries of R = Ry(yaw) * Rx(pitch) * Rz(roll) that the angles are read from.
  const double m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  const double m02 = 2 * (q.x * q.z + q.w * q.y);
  const double m10 = 2 * (q.x * q.y + q.w * q.z);
  const double m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  const double m12 = 2 * (q.y * q.z - q.w * q.x);
  const double m20 = 2 * (q.x * q.z - q.w * q.y);
  const double m22 = 1 - 2 * (q.x * q.x + q.y * q.y);

  constexpr double kR2D = 180.0 / 3.14159265358979323846;
  const double pitch = std::atan2(-m12, std::hypot(m10, m11));
  // Near straight up or down the yaw read from the matrix is noisy, and yaw and roll turn
  // about nearly the same axis; roll is taken from what yaw and pitch leave over, so the
  // three angles always rebuild the rotation.
  const double yaw = (std::hypot(m02, m22) > 2e-6) ? std::atan2(m02, m22) : std::atan2(-m20, m00);
  const DQuat qyInv{0, -std::sin(yaw / 2), 0, std::cos(yaw / 2)};
  const DQuat qxInv{-std::sin(pitch / 2), 0, 0, std::cos(pitch / 2)};
  const DQuat qz = mul(qxInv, mul(qyInv, q));
  const double roll = 2 * std::atan2(qz.z, qz.w);
  return {wrapDegrees(pitch * kR2D), wrapDegrees(yaw * kR2D), wrapDegrees(roll * kR2D)};
}

Quat angleAxis(float degrees, Vec3 axis) noexcept {
  const Vec3 n = normalized(axis);
  if (n == Vec3::zero()) return Quat::identity();
  const double h = static_cast<double>(degrees) * (3.14159265358979323846 / 360.0);
  const double s = std::sin(h);
  return toF({n.x * s, n.y * s, n.z * s, std::cos(h)});
}

Quat fromToRotation(Vec3 from, Vec3 to) noexcept {
  const Vec3 a = normalized(from);
  const Vec3 b = normalized(to);
  if (a == Vec3::zero() || b == Vec3::zero()) return Quat::identity();
  const double d = dot(a, b);
  if (d < -1.0 + 1e-6) {
    // Opposite: any half turn works; about a perpendicular that stays horizontal when possible.
    const Vec3 axis = anyPerpendicular(a);
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  const Vec3 c = cross(a, b);
  return toF(normalizedD({c.x, c.y, c.z, 1.0 + d}));
}

Quat lookRotation(Vec3 forward, Vec3 up) noexcept {
  const Vec3 f = normalized(forward);
  if (f == Vec3::zero()) return Quat::identity();
  const Vec3 u = normalized(up);
  Vec3 r = cross(u, f);
  if (sqrLength(r) < 1e-10f) return fromToRotation(Vec3::forward(), f);
  r = normalized(r);
  const Vec3 u2 = cross(f, r);

  // Columns r, u2, f form the rotation matrix; convert it (largest-diagonal branch).
  const double m00 = r.x, m01 = u2.x, m02 = f.x;
  const double m10 = r.y, m11 = u2.y, m12 = f.y;
  const double m20 = r.z, m21 = u2.z, m22 = f.z;
  const double trace = m00 + m11 + m22;
  DQuat q;
  if (trace > 0) {
    const double s = std::sqrt(trace + 1.0) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2;
    q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
  }
  return toF(normalizedD(q));
}

float angleDegrees(Quat a, Quat b) noexcept {
  const DQuat na = normalizedD(toD(a));
  const DQuat nb = normalizedD(toD(b));
  const DQuat d = mul({-na.x, -na.y, -na.z, na.w}, nb);
  const double v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return static_cast<float>(2.0 * std::atan2(v, std::fabs(d.w)) * (180.0 / 3.14159265358979323846));
}

Quat slerp(Quat a, Quat b, float t) noexcept {
  const double tt = clamp01(t);
  const DQuat qa = normalizedD(toD(a));
  DQuat qb = normalizedD(toD(b));
  double c = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
  if (c < 0) {  // q and -q are the same rotation; take the shorter way round
    qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    c = -c;
  }
  double wa, wb;
  if (c > 0.9999995) {
    wa = 1 - tt;
    wb = tt;
  } else {
    const double theta = std::acos(std::min(c, 1.0));
    const double s = std::sin(theta);
    wa = std::sin((1 - tt) * theta) / s;
    wb = std::sin(tt * theta) / s;
  }
  return toF(normalizedD({qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb,
                          qa.w * wa + qb.w * wb}));
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) noexcept {
  const float angle = angleDegrees(from, to);
  if (angle <= 0.0f || maxDegrees >= angle) return normalized(to);
  return slerp(from, to, std::max(0.0f, maxDegrees) / angle);
}

bool approxEqual(Quat a, Quat b, float degrees) noexcept { return angleDegrees(a, b) <= degrees; }

// --- scalars and colours ---------------------------------------------------

float inverseLerp(float a, float b, float v) noexcept {
  if (a == b) return 0.0f;
  return clamp01((v - a) / (b - a));
}

float repeat(float t, float length) noexcept {
  if (!(length > 0.0f)) return 0.0f;
  float r = t - std::floor(t / length) * length;
  if (r >= length || r < 0.0f) r = 0.0f;  // rounding at the boundaries
  return r;
}

float deltaAngleDegrees(float current, float target) noexcept {
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float lerpAngleDegrees(float a, float b, float t) noexcept {
  return a + deltaAngleDegrees(a, b) * clamp01(t);
}

float moveTowards(float current, float target, float maxDelta) noexcept {
  const float d = target - current;
  if (std::fabs(d) <= maxDelta) return target;
  return current + (d > 0 ? maxDelta : -maxDelta);
}

Color lerp(Color a, Color b, float t) noexcept {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace engine
