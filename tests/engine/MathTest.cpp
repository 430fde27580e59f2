/*
 * Pins down the conventions and edge cases of the vector, quaternion, angle and colour functions.
 * Tables of inputs and expected results go through each function, and SCOPED_TRACE names the
 * failing row. Rotations are mostly judged by where they send a vector or by approxEqual, since
 * different Euler triples, and q and -q, can stand for the same rotation. Exact equality is kept
 * for results that must come out exactly, such as clamped ends and the fallbacks for zero input.
 */
#include "engine/Math.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

std::string str(Vec3 v) {
  std::string out = "(";
  out.append(std::to_string(v.x)).append(", ").append(std::to_string(v.y)).append(", ").append(std::to_string(v.z));
  return out.append(")");
}

// The preprocessor splits arguments at commas inside braces, so a literal such as Vec3{1, 2, 3}
// needs its own parentheses. On failure both arguments are evaluated again for the message, so
// they should have no side effects.
#define EXPECT_VEC3_NEAR(actual, expected, eps)                                              \
  EXPECT_TRUE(approxEqual((actual), (expected), (eps)))                                      \
      << "actual " << str(actual) << " expected " << str(expected)

constexpr float kTol = 1e-4f;

// --- Euler convention --------------------------------------------------------

struct EulerAxisCase {
  // Degrees, with pitch in x, yaw in y and roll in z.
  Vec3 euler;
  Vec3 local;
  Vec3 world;
};

// The last row can be followed by hand: pitch 30 tips forward (0, 0, 1) down to (0, -0.5, 0.866),
// and yaw 90 then carries its z part over to x, giving (0.866, -0.5, 0).
TEST(MathEuler, AxesLandWhereTheConventionSays) {
  // The combined rows only hold for roll first, then pitch, then yaw.
  const EulerAxisCase cases[] = {
      {{0, 0, 0}, Vec3::forward(), Vec3::forward()},
      {{0, 90, 0}, Vec3::forward(), Vec3::right()},    // yaw 90 faces +x
      {{0, -90, 0}, Vec3::forward(), Vec3::left()},
      {{90, 0, 0}, Vec3::forward(), Vec3::down()},     // pitch +90 looks down
      {{-90, 0, 0}, Vec3::forward(), Vec3::up()},
      {{0, 180, 0}, Vec3::forward(), Vec3::back()},
      {{0, 0, 90}, Vec3::forward(), Vec3::forward()},  // roll keeps the view direction
      {{0, 0, 90}, Vec3::up(), Vec3::left()},
      {{90, 90, 0}, Vec3::forward(), Vec3::down()},
      {{90, 90, 0}, Vec3::right(), Vec3::back()},
      {{0, 90, 90}, Vec3::up(), Vec3::forward()},
      {{90, 0, 90}, Vec3::up(), Vec3::left()},
      {{30, 90, 0}, Vec3::forward(), Vec3{0.8660254f, -0.5f, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("euler " + str(c.euler) + " local " + str(c.local));
    EXPECT_VEC3_NEAR(fromEulerDegrees(c.euler) * c.local, c.world, kTol);
  }
}

TEST(MathEuler, ComposesYawPitchRollInThatOrder) {
  const Vec3 e{30, 45, 60};
  // The rightmost factor acts first, so this product rolls, then pitches, then yaws.
  const Quat expected = angleAxis(45, Vec3::up()) * angleAxis(30, Vec3::right()) * angleAxis(60, Vec3::forward());
  EXPECT_TRUE(approxEqual(fromEulerDegrees(e), expected));
  // (a * b) applies b first.
  const Quat ab = angleAxis(90, Vec3::up()) * angleAxis(90, Vec3::right());
  // The pitch turns forward to down, and the yaw about the vertical leaves it there. In the
  // reverse product below, the yaw turns forward to right, which the pitch about that same axis
  // cannot move.
  EXPECT_VEC3_NEAR(ab * Vec3::forward(), Vec3::down(), kTol);
  EXPECT_VEC3_NEAR((angleAxis(90, Vec3::right()) * angleAxis(90, Vec3::up())) * Vec3::forward(), Vec3::right(), kTol);
}

struct EulerReadCase {
  Vec3 in;
  Vec3 out;
};

// At pitch 90 only yaw minus roll matters, so yaw 30 with roll 20 reads back as yaw 10 and roll 0.
// At pitch -90 it is the sum, which gives yaw 50.
TEST(MathEuler, ReadsBackWrappedIntoZeroTo360) {
  const EulerReadCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-30, 200, -45}, {330, 200, 315}},
      {{45, -90, 0}, {45, 270, 0}},
      {{0, 720 + 15, 0}, {0, 15, 0}},
      {{89, 10, 5}, {89, 10, 5}},
      {{-89, 350, 355}, {271, 350, 355}},
      // Straight up or down: yaw and roll share an axis; all of it reads back as yaw.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("in " + str(c.in));
    const Vec3 out = toEulerDegrees(fromEulerDegrees(c.in));
    // The range is tested on the raw numbers, because deltaAngleDegrees below wraps and would
    // accept 360 or a negative angle.
    for (float a : {out.x, out.y, out.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    // 0 and 359.99... are the same angle.
    EXPECT_NEAR(deltaAngleDegrees(out.x, c.out.x), 0, 1e-3f) << str(out);
    EXPECT_NEAR(deltaAngleDegrees(out.y, c.out.y), 0, 1e-3f) << str(out);
    EXPECT_NEAR(deltaAngleDegrees(out.z, c.out.z), 0, 1e-3f) << str(out);
  }
}

TEST(MathEuler, RoundTripRebuildsTheSameRotation) {
  // The pitches include exactly 90 and -90 and values just short of them, where yaw and roll merge
  // or nearly do.
  for (float pitch : {-89.999f, -60.f, -1.f, 0.f, 0.5f, 45.f, 89.99f, 90.f, -90.f}) {
    // Both steps are exact in float, so the loops do not drift. Yaw takes 15 values and roll 11,
    // each from -180 to 345.
    for (float yaw = -180; yaw <= 360; yaw += 37.5f) {
      for (float roll = -180; roll <= 360; roll += 52.5f) {
        const Quat q = fromEulerDegrees({pitch, yaw, roll});
        const Vec3 e = toEulerDegrees(q);
        // Compares the rotations and not the angles, since near the poles other angles can rebuild
        // the same rotation. ASSERT stops at the first failure instead of reporting hundreds.
        ASSERT_TRUE(approxEqual(fromEulerDegrees(e), q, 2e-3f))
            << "in " << pitch << "," << yaw << "," << roll << " out " << str(e)
            << " off by " << angleDegrees(fromEulerDegrees(e), q);
        ASSERT_TRUE(e.x >= 0 && e.x < 360 && e.y >= 0 && e.y < 360 && e.z >= 0 && e.z < 360) << str(e);
      }
    }
  }
}

// --- rotations ---------------------------------------------------------------

TEST(MathQuat, InverseUndoesAndZeroIsSafe) {
  const Quat q = fromEulerDegrees({20, 130, -70});
  EXPECT_TRUE(approxEqual(q * inverse(q), Quat::identity()));
  EXPECT_VEC3_NEAR(inverse(q) * (q * Vec3{1, 2, 3}), (Vec3{1, 2, 3}), kTol);
  // A zero quaternion has no direction to normalise and a zero axis no line to turn about.
  // Identity is expected in place of a division by zero.
  EXPECT_EQ(inverse(Quat{0, 0, 0, 0}), Quat::identity());
  EXPECT_EQ(normalized(Quat{0, 0, 0, 0}), Quat::identity());
  EXPECT_EQ(angleAxis(40, Vec3::zero()), Quat::identity());
  // q and -q are the same rotation.
  EXPECT_TRUE(approxEqual(q, Quat{-q.x, -q.y, -q.z, -q.w}));
  // The angle between rotations has no sign, so a turn of -100 measures 100.
  EXPECT_NEAR(angleDegrees(Quat::identity(), angleAxis(-100, Vec3::up())), 100, 1e-3f);
}

// forward and up need not have unit length or be perpendicular. The expected vectors say where
// local +z and +y end up.
struct LookCase {
  const char* name;
  Vec3 forward;
  Vec3 up;
  Vec3 expectForward;
  Vec3 expectUp;
};

TEST(MathQuat, LookRotation) {
  const float h = 0.70710678f;
  // In the "up not perpendicular" row forward wins and up gives way: taking the part along (h, h,
  // 0) out of (0, 1, 0) leaves (-0.5, 0.5, 0), which normalises to (-h, h, 0).
  const LookCase cases[] = {
      {"ahead", {0, 0, 1}, Vec3::up(), Vec3::forward(), Vec3::up()},
      {"right", {2, 0, 0}, Vec3::up(), Vec3::right(), Vec3::up()},
      {"behind", {0, 0, -1}, Vec3::up(), Vec3::back(), Vec3::up()},
      {"up tilted", {0, 0, 1}, {1, 1, 0}, Vec3::forward(), {h, h, 0}},
      {"up not perpendicular", {1, 1, 0}, Vec3::up(), {h, h, 0}, {-h, h, 0}},
      // Parallel to up: shortest arc from +z, so pitch +-90 with yaw 0.
      {"straight down", {0, -3, 0}, Vec3::up(), Vec3::down(), Vec3::forward()},
      {"straight up", {0, 1, 0}, Vec3::up(), Vec3::up(), Vec3::back()},
      {"along up +z", {0, 0, 1}, Vec3::forward(), Vec3::forward(), Vec3::up()},
      {"zero up", {1, 0, 0}, Vec3::zero(), Vec3::right(), Vec3::up()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat q = lookRotation(c.forward, c.up);
    EXPECT_VEC3_NEAR(q * Vec3::forward(), c.expectForward, kTol);
    EXPECT_VEC3_NEAR(q * Vec3::up(), c.expectUp, kTol);
  }
  EXPECT_EQ(lookRotation(Vec3::zero()), Quat::identity());
  EXPECT_TRUE(approxEqual(lookRotation(Vec3::down()), fromEulerDegrees({90, 0, 0})));
  EXPECT_TRUE(approxEqual(lookRotation(Vec3::right()), fromEulerDegrees({0, 90, 0})));
  const Vec3 e = toEulerDegrees(lookRotation(Vec3::down()));
  // Compares plain numbers without wrapping, so a yaw or roll that reads back just under 360 would
  // fail here.
  EXPECT_VEC3_NEAR(e, (Vec3{90, 0, 0}), 1e-3f);
  // Parallel and opposite to up: a half turn that still ends on forward.
  EXPECT_VEC3_NEAR(lookRotation(Vec3::back(), Vec3::forward()) * Vec3::forward(), Vec3::back(), kTol);
}

// Opposite vectors have a zero cross product and so name no axis. Only the end direction is
// checked, which leaves the choice of half turn open.
TEST(MathQuat, FromToRotationOppositeAndZero) {
  EXPECT_VEC3_NEAR(fromToRotation(Vec3::forward(), Vec3::back()) * Vec3::forward(), Vec3::back(), kTol);
  EXPECT_VEC3_NEAR(fromToRotation(Vec3::up(), Vec3::down()) * Vec3::up(), Vec3::down(), kTol);
  // Lengths do not count: (0, 3, 3) gives the same turn as its unit vector.
  EXPECT_VEC3_NEAR(fromToRotation({0, 0, 2}, {0, 3, 3}) * Vec3::forward(), (Vec3{0, 0.70710678f, 0.70710678f}), kTol);
  EXPECT_EQ(fromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
}

TEST(MathQuat, SlerpClampsAndTakesTheShortWay) {
  const Quat a = fromEulerDegrees({0, 10, 0});
  const Quat b = fromEulerDegrees({0, 100, 0});
  EXPECT_TRUE(approxEqual(slerp(a, b, -1.0f), a));
  EXPECT_TRUE(approxEqual(slerp(a, b, 2.0f), b));
  EXPECT_TRUE(approxEqual(slerp(a, b, 0.5f), fromEulerDegrees({0, 55, 0})));
  // 350 -> 10 goes through 0, not through 180.
  EXPECT_TRUE(approxEqual(slerp(fromEulerDegrees({0, 350, 0}), a, 0.5f), Quat::identity()));
  // Same rotation written as -q must not send it the long way round.
  const Quat negB{-b.x, -b.y, -b.z, -b.w};
  // negB can have the opposite sign to a although the turn between them is only 90 degrees.
  // Halfway must still be yaw 55.
  EXPECT_TRUE(approxEqual(slerp(a, negB, 0.5f), fromEulerDegrees({0, 55, 0})));
  // With equal ends the angle is zero, and a plain slerp formula would divide by its sine.
  EXPECT_TRUE(approxEqual(slerp(a, a, 0.3f), a));
}

TEST(MathQuat, RotateTowardsStepsAtMostMaxDegrees) {
  const Quat from = Quat::identity();
  const Quat to = fromEulerDegrees({0, 90, 0});
  struct Case {
    float maxDegrees;
    float expectYaw;
  };
  // A step of 500 stops at the target's 90, and a negative step counts as none instead of turning
  // away.
  for (const Case c : {Case{30, 30}, Case{90, 90}, Case{500, 90}, Case{0, 0}, Case{-20, 0}}) {
    SCOPED_TRACE(c.maxDegrees);
    EXPECT_TRUE(approxEqual(rotateTowards(from, to, c.maxDegrees), fromEulerDegrees({0, c.expectYaw, 0})));
  }
}

struct VecTurnCase {
  const char* name;
  Vec3 current;
  Vec3 target;
  // Radians, while the quaternion rotateTowards above takes degrees.
  float maxRadians;
  // The largest change of length in one call, not a cap on the length itself: with 1, a vector of
  // length 1 heading for length 4 becomes 2.
  float maxLength;
  Vec3 expected;
};

TEST(MathVec, RotateTowardsLimitsAngleAndLength) {
  const float h = 0.70710678f;
  // In "both limits" the direction makes 45 of its 90 degrees and the length goes from 1 to 1.5 on
  // its way to 2, hence 1.5 * h on x and z.
  const VecTurnCase cases[] = {
      {"both limits", {0, 0, 1}, {2, 0, 0}, kPi / 4, 0.5f, {1.5f * h, 0, 1.5f * h}},
      {"reaches target", {0, 0, 1}, {2, 0, 0}, kPi, 5.0f, {2, 0, 0}},
      {"length only", {0, 0, 1}, {0, 0, 4}, 0.1f, 1.0f, {0, 0, 2}},
      {"shrinks", {0, 0, 3}, {0, 0, 1}, 0.1f, 0.5f, {0, 0, 2.5f}},
      // From rest it starts at once in the target direction.
      {"from zero", {0, 0, 0}, {0, 0, 5}, 0.1f, 1.0f, {0, 0, 1}},
      {"to zero", {0, 0, 2}, {0, 0, 0}, 0.1f, 0.5f, {0, 0, 1.5f}},
      // Opposite directions still turn (sideways, staying horizontal).
      {"opposite", {0, 0, 1}, {0, 0, -1}, kPi / 2, 0.0f, {-1, 0, 0}},
      {"no turn", {0, 0, 1}, {1, 0, 0}, 0.0f, 0.0f, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_VEC3_NEAR(rotateTowards(c.current, c.target, c.maxRadians, c.maxLength), c.expected, kTol);
  }
}

TEST(MathVec, DegenerateVectors) {
  EXPECT_EQ(normalized(Vec3::zero()), Vec3::zero());
  // A vector this short is treated as zero, so rounding noise is not blown up to unit length.
  EXPECT_EQ(normalized(Vec3{1e-8f, 0, -1e-8f}), Vec3::zero());
  EXPECT_EQ(normalized(Vec2{0, 0}), Vec2::zero());
  EXPECT_VEC3_NEAR(normalized(Vec3{0, 3, 4}), (Vec3{0, 0.6f, 0.8f}), 1e-6f);
  EXPECT_EQ(angleDegrees(Vec3::zero(), Vec3::up()), 0.0f);
  EXPECT_NEAR(angleDegrees(Vec3::up(), Vec3::down()), 180, 1e-4f);
  // A zero normal describes no plane, so the vector comes back unchanged.
  EXPECT_EQ(projectOnPlane({1, 2, 3}, Vec3::zero()), (Vec3{1, 2, 3}));
  EXPECT_VEC3_NEAR(projectOnPlane({1, 2, 3}, {0, 5, 0}), (Vec3{1, 0, 3}), 1e-6f);
  EXPECT_EQ(moveTowards(Vec3{0, 0, 0}, Vec3{0, 0, 5}, 2), (Vec3{0, 0, 2}));
  // A step longer than the distance lands exactly on the target, which is why plain equality
  // holds.
  EXPECT_EQ(moveTowards(Vec3{0, 0, 0}, Vec3{0, 0, 5}, 9), (Vec3{0, 0, 5}));
}

// --- scalars and colours -----------------------------------------------------

TEST(MathScalar, LerpsClampT) {
  EXPECT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_EQ(lerp(2.0f, 4.0f, 3.0f), 4.0f);
  EXPECT_EQ(lerp(Vec3{0, 0, 0}, Vec3{2, 4, 6}, 7.0f), (Vec3{2, 4, 6}));
  EXPECT_EQ(lerp(Color::black(), Color::white(), 1.5f), Color::white());
  EXPECT_EQ(lerp(Color::clear(), Color::white(), -2.0f), Color::clear());
  EXPECT_EQ(lerp(Color::clear(), Color{1, 0.5f, 0, 1}, 0.5f), (Color{0.5f, 0.25f, 0, 0.5f}));
  // An empty range would divide by zero, and 0 is expected even though the value lies beyond it.
  EXPECT_EQ(inverseLerp(3, 3, 10), 0.0f);
  EXPECT_EQ(inverseLerp(0, 10, 2.5f), 0.25f);
  EXPECT_EQ(inverseLerp(0, 10, 20), 1.0f);
}

TEST(MathScalar, AnglesWrap) {
  struct Case {
    float current, target, delta;
  };
  // Results lie above -180 and up to 180, so a half turn either way is reported as +180. For -725
  // to 5 the difference is 730, and two full turns off leave 10.
  for (const Case c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{0, -180, 180},
                       Case{0, 540, 180}, Case{720, 30, 30}, Case{-725, 5, 10}, Case{90, 90, 0}}) {
    SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
    EXPECT_NEAR(deltaAngleDegrees(c.current, c.target), c.delta, 1e-4f);
  }
  // The result is not wrapped: 350 plus half of the 20 degree difference is 360, not 0.
  EXPECT_NEAR(lerpAngleDegrees(350, 10, 0.5f), 360, 1e-4f);  // through 0, not 180
  EXPECT_NEAR(lerpAngleDegrees(-60, 60, 2.0f), 60, 1e-4f);
  EXPECT_NEAR(lerpAngleDegrees(-60, 60, -1.0f), -60, 1e-4f);
  EXPECT_NEAR(repeat(-1, 360), 359, 1e-4f);
  // In float, 360 - 1e-8 rounds to 360 itself, so a simple wrap would return a value outside the
  // half-open range.
  const float tiny = repeat(-1e-8f, 360);
  EXPECT_TRUE(tiny >= 0 && tiny < 360) << tiny;
  // A period of zero must give 0, not the NaN of a remainder by zero.
  EXPECT_EQ(repeat(5, 0), 0.0f);
  EXPECT_EQ(moveTowards(1.0f, 5.0f, 1.5f), 2.5f);
  EXPECT_EQ(moveTowards(1.0f, -5.0f, 100.0f), -5.0f);
}

}  // namespace
