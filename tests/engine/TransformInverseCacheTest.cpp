// The last point taken into a transform's space is kept: every change of the transform or of an
// ancestor must drop it, so a cached answer always equals one computed from the chain.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/World.hpp"

using namespace engine;

namespace {

// The chain walked afresh from the locals, as on every read before the cache.
Vec3 fromTheChain(const Transform& t, Vec3 world) {
  const Vec3 p = t.parent() ? fromTheChain(*t.parent(), world) : world;
  const Vec3 v = inverse(t.localRotation()) * (p - t.localPosition());
  const Vec3 s = t.localScale();
  auto d = [](float a, float b) { return std::fabs(b) < kEpsilon ? 0.0f : a / b; };
  return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}


TEST(TransformInverseCacheTest, EveryChangeOfTheChainReachesTheKeptPoint) {
  World world;
  auto& root = world.createObject("root");
  auto& mid = world.createObject("mid", &root);
  auto& leaf = world.createObject("leaf", &mid);
  auto& other = world.createObject("other");
  root.transform().setLocalPosition({1, 2, 3});
  mid.transform().setLocalEulerAngles({10, 20, 30});
  leaf.transform().setLocalScale({2, 2, 2});
  other.transform().setLocalPosition({-4, 0, 1});
  const Vec3 point{0.5f, -1.25f, 7};

  struct Step {
    std::string what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"nothing", [] {}},
      {"the root moves", [&] { root.transform().setLocalPosition({1, 2, 3.5f}); }},
      {"the middle turns", [&] { mid.transform().setLocalEulerAngles({10, 25, 30}); }},
      {"the middle is scaled", [&] { mid.transform().setLocalScale({1, 3, 1}); }},
      {"the leaf itself moves", [&] { leaf.transform().setLocalPosition({0, 1, 0}); }},
      {"the middle gets another parent", [&] { mid.transform().setParent(&other.transform(), false); }},
      {"the new parent moves", [&] { other.transform().setLocalPosition({-4, 0, 2}); }},
      {"the middle becomes a root", [&] { mid.transform().setParent(nullptr, false); }},
  };
  for (const Step& step : steps) {
    // Valid placements along the chain, so each level keeps what it is asked.
    leaf.transform().position();
    mid.transform().position();
    root.transform().position();
    other.transform().position();
    leaf.transform().inverseTransformPoint(point);
    step.change();
    leaf.transform().position();
    const Vec3 expected = fromTheChain(leaf.transform(), point);
    EXPECT_TRUE(sameBits(leaf.transform().inverseTransformPoint(point), expected)) << step.what;
    EXPECT_TRUE(sameBits(leaf.transform().inverseTransformPoint(point), expected)) << step.what << " (asked again)";
    const Vec3 elsewhere{3, 3, 3};
    EXPECT_TRUE(sameBits(leaf.transform().inverseTransformPoint(elsewhere), fromTheChain(leaf.transform(), elsewhere)))
        << step.what << ": another point is not answered from the kept one";
  }
}

}  // namespace
