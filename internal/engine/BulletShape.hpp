#pragma once
// Internal to the engine's physics sources: collision shapes as Bullet shapes. Include only
// from .cpp files (it pulls in Bullet).
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/CollisionWorld.hpp"

namespace engine::bullet {

inline constexpr float kMinDimension = 1e-4f;
inline constexpr float kDefaultMargin = 0.04f;

inline btVector3 toBt(Vec3 v) noexcept { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) noexcept { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) noexcept {
  btQuaternion r(q.x, q.y, q.z, q.w);
  const btScalar len2 = r.length2();
  if (!(len2 > 1e-12f)) return btQuaternion::getIdentity();
  return r / std::sqrt(len2);
}
inline Quat fromBt(const btQuaternion& q) noexcept { return {q.x(), q.y(), q.z(), q.w()}; }
inline Vec3 absScale(Vec3 s) noexcept { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
inline float clampDim(float v) noexcept { return std::isfinite(v) && v > kMinDimension ? v : kMinDimension; }

// Bullet shape for a local shape stretched by the body's scale (the centre offset is the caller's).
inline std::unique_ptr<btConvexShape> makeShape(const CollisionShape& shape, Vec3 scale) {
  const Vec3 s = absScale(scale);
  switch (shape.kind) {
    case ShapeKind::Sphere: {
      const float r = clampDim(std::fabs(shape.radius) * std::max({s.x, s.y, s.z}));
      return std::make_unique<btSphereShape>(r);
    }
    case ShapeKind::Capsule: {
      const float r = clampDim(std::fabs(shape.radius) * std::max(s.x, s.z));
      const float total = std::fabs(shape.height) * s.y;
      const float cylinder = std::isfinite(total) ? std::max(0.0f, total - 2.0f * r) : 0.0f;
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ShapeKind::Box:
    default: {
      const btVector3 half(clampDim(std::fabs(shape.halfExtents.x) * s.x),
                           clampDim(std::fabs(shape.halfExtents.y) * s.y),
                           clampDim(std::fabs(shape.halfExtents.z) * s.z));
      // The box's margin lies inside its extents; thin boxes need a thinner one.
      auto box = std::make_unique<btBoxShape>(half);
      const float margin = std::min(kDefaultMargin, 0.5f * half[half.minAxis()]);
      box->setMargin(margin);
      box->setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
      return box;
    }
  }
}

}  // namespace engine::bullet
