/*
 * Drives the fake platform's login request: a request is accepted or refused at once, and an
 * accepted one is answered later, from pump(), which the tests treat as one frame. The cases cover
 * the delay, refusals, error answers and a request made from inside a callback. They use local
 * platforms, so no state carries over between tests.
 */
#include "engine/Platform.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace engine::platform;

namespace {

TEST(FakePlatform, AnswersAfterTheDelayInThePump) {
  for (int delay : {1, 3}) {
    SCOPED_TRACE(delay);
    FakePlatform platform;
    EXPECT_TRUE(platform.initialize());
    platform.setUser("user-1", "Ann");
    // Delay 1 is left unset on purpose of the check: that round pins the default delay at one
    // pump.
    if (delay != 1) platform.setAnswerDelayFrames(delay);
    std::vector<UserAnswer> answers;
    ASSERT_TRUE(platform.requestLoggedInUser([&](const UserAnswer& a) { answers.push_back(a); }));
    EXPECT_TRUE(answers.empty()) << "never inside the request";
    for (int frame = 1; frame < delay; ++frame) {
      platform.pump();
      EXPECT_TRUE(answers.empty()) << "frame " << frame;
    }
    platform.pump();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].isError);
    EXPECT_EQ(answers[0].userId, "user-1");
    EXPECT_EQ(answers[0].displayName, "Ann");
    platform.pump();
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(platform.requestCount(), 1);
  }
}

TEST(FakePlatform, FailureModes) {
  FakePlatform platform;
  platform.setUser("user-1");
  int calls = 0;
  UserAnswer last;
  auto onAnswer = [&](const UserAnswer& a) {
    ++calls;
    last = a;
  };

  platform.failRequests(true);
  EXPECT_FALSE(platform.requestLoggedInUser(onAnswer));
  // Two pumps are more than the default delay, so a refused request that was queued anyway would
  // be answered here.
  platform.pump();
  platform.pump();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(platform.pendingAnswers(), 0u);

  platform.failRequests(false);
  EXPECT_TRUE(platform.requestLoggedInUser(onAnswer));
  // Settings at delivery count, not those at the request.
  platform.answerWithError("not entitled");
  platform.pump();
  ASSERT_EQ(calls, 1);
  EXPECT_TRUE(last.isError);
  EXPECT_EQ(last.errorText, "not entitled");
  EXPECT_EQ(last.userId, "");

  platform.answerNormally();
  platform.requestLoggedInUser(onAnswer);
  platform.pump();
  EXPECT_FALSE(last.isError);
  EXPECT_EQ(last.userId, "user-1");
  // The refused request counts too: one refused and two accepted make 3.
  EXPECT_EQ(platform.requestCount(), 3);

  platform.failInitialize(true);
  EXPECT_FALSE(platform.initialize());
  EXPECT_FALSE(platform.isInitialized());
}

TEST(FakePlatform, ARequestMadeInsideAnAnswerWaitsItsOwnDelay) {
  FakePlatform platform;
  int answers = 0;
  std::function<void(const UserAnswer&)> again = [&](const UserAnswer&) {
    if (++answers == 1) platform.requestLoggedInUser(again);
  };
  platform.requestLoggedInUser(again);
  platform.requestLoggedInUser([&](const UserAnswer&) { ++answers; });
  // Both first requests fall due here, giving 2, while the one made inside the first answer stays
  // pending until the next pump.
  platform.pump();
  EXPECT_EQ(answers, 2);
  EXPECT_EQ(platform.pendingAnswers(), 1u);
  platform.pump();
  EXPECT_EQ(answers, 3);
}

}  // namespace
