/*
 * Checks that a fake clock returns exactly the date it was given, here a leap day, while the
 * system clock's changing value is only held to plausible ranges.
 */
#include "engine/Clock.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Clock, FakeShowsWhatWasSetAndSystemGivesAValidDate) {
  FakeClock fake;
  fake.set({2024, 2, 29, 23, 59, 30});
  EXPECT_EQ(fake.now(), (LocalDateTime{2024, 2, 29, 23, 59, 30}));

  LocalDateTime t = SystemClock().now();
  EXPECT_GE(t.year, 2020);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12);
  EXPECT_TRUE(t.day >= 1 && t.day <= 31);
  EXPECT_TRUE(t.hour >= 0 && t.hour <= 23);
  EXPECT_TRUE(t.minute >= 0 && t.minute <= 59);
  EXPECT_TRUE(t.second >= 0 && t.second <= 59);
}

}  // namespace
