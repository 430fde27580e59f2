/*
 * Pins down the two random sources the engine offers: a seeded one whose sequence must be
 * repeatable, and a scripted one that serves queued values before it falls back on the seeded
 * sequence. Integer ranges exclude their upper bound, while float ranges may reach it. Most checks
 * run two generators with one seed side by side, so a draw too many or too few in either shows up
 * as a mismatch.
 */
#include "engine/Random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using namespace engine;

namespace {

TEST(SeededRandom, RangesAndDeterminism) {
  SeededRandom a(42), b(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = a.rangeInt(1, 11);
    EXPECT_EQ(v, b.rangeInt(1, 11));
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 11);
    seen.insert(v);
    float f = a.rangeFloat(2.0f, 3.0f);
    EXPECT_EQ(f, b.rangeFloat(2.0f, 3.0f));
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
    float r = a.rangeFloat(5.0f, -5.0f);  // bounds in either order
    // The result is dropped; the call keeps `b` as many draws along as `a`, or the comparisons in
    // the next round would fail.
    b.rangeFloat(5.0f, -5.0f);
    ASSERT_GE(r, -5.0f);
    ASSERT_LE(r, 5.0f);
    int wide = a.rangeInt(INT_MIN, INT_MAX);
    b.rangeInt(INT_MIN, INT_MAX);
    // The widest range spans more values than an int can count, so an overflow in the width would
    // show here; the bound stays exclusive.
    ASSERT_LT(wide, INT_MAX);
  }
  // rangeInt(1, 11) can give 1 to 10, and 2000 draws are ample to meet all ten.
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(a.rangeFloat(7.5f, 7.5f), 7.5f);
}

TEST(SeededRandom, AnEmptyRangeGivesMinAndDrawsNothing) {
  SeededRandom a(9), b(9);
  EXPECT_EQ(a.rangeInt(0, 0), 0);
  EXPECT_EQ(a.rangeInt(5, 2), 5);
  // `b` has drawn nothing yet, so equal outputs prove that the two empty ranges did not advance
  // `a`.
  EXPECT_EQ(a.next64(), b.next64());
}

TEST(SeededRandom, UsesTheStandardGenerator) {
  // The standard fixes the 10000th output of a default-seeded mt19937_64.
  SeededRandom r(5489u);
  std::uint64_t v = 0;
  for (int i = 0; i < 10000; ++i) v = r.next64();
  EXPECT_EQ(v, 9981545732273789042ull);
}

TEST(ScriptedRandom, QueuedValuesFirstThenTheSeededSequence) {
  ScriptedRandom scripted(7);
  SeededRandom plain(7);
  scripted.queueInt(9);
  scripted.queueInt(50);   // beyond the range: clamped
  scripted.queueInt(-3);
  scripted.queueFloat(0.25f);
  scripted.queueFloat(2.0f);

  EXPECT_EQ(scripted.rangeInt(0, 0), 0);  // empty range: queue untouched
  EXPECT_EQ(scripted.queuedInts(), 3u);
  // The queue is served in order: 9 fits [1, 11), 50 is cut to 10, the last value allowed, and -3
  // is raised to 0 in [0, 4).
  EXPECT_EQ(scripted.rangeInt(1, 11), 9);
  EXPECT_EQ(scripted.rangeInt(1, 11), 10);
  EXPECT_EQ(scripted.rangeInt(0, 4), 0);
  EXPECT_EQ(scripted.rangeFloat(0.0f, 1.0f), 0.25f);
  // Takes the queued 2.0, cut to 1.0.
  EXPECT_EQ(scripted.value01(), 1.0f);
  // Queues empty: the same numbers as the generator with that seed.
  for (int i = 0; i < 20; ++i) {
    // Equality from the first draw on also shows that the queued values did not advance the seeded
    // sequence.
    EXPECT_EQ(scripted.rangeInt(0, 100), plain.rangeInt(0, 100));
    EXPECT_EQ(scripted.rangeFloat(-1.0f, 1.0f), plain.rangeFloat(-1.0f, 1.0f));
  }
}

}  // namespace
