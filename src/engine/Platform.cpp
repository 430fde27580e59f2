/*
 * Plays a login service whose answers, delays and failures are set by the caller. Requests queue a
 * callback with a countdown; each pump() lowers the countdowns and hands one shared answer to
 * those that ran out.
 */
#include "engine/Platform.hpp"

namespace engine::platform {

void FakePlatform::setUser(std::string id, std::string displayName) {
  userId_ = std::move(id);
  displayName_ = std::move(displayName);
}

void FakePlatform::answerWithError(std::string text) {
  answerError_ = true;
  errorText_ = std::move(text);
}

bool FakePlatform::initialize() {
  ++initializeCalls_;
  if (failInitialize_) return false;
  initialized_ = true;
  return true;
}

bool FakePlatform::requestLoggedInUser(std::function<void(const UserAnswer&)> onAnswer) {
  ++requests_;
  if (failRequests_) return false;
  pending_.push_back({delayFrames_, std::move(onAnswer)});
  return true;
}

void FakePlatform::pump() {
  // Take the due answers out first: a callback may make a new request, which waits its own delay.
  std::vector<Pending> due;
  // Waiting entries slide down over the due ones, keeping their order. With `kept++ != i` an entry
  // already in place is not moved onto itself, which could lose its callback.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    if (--pending_[i].framesLeft <= 0)
      due.push_back(std::move(pending_[i]));
    else if (kept++ != i)
      pending_[kept - 1] = std::move(pending_[i]);
  }
  pending_.resize(kept);
  if (due.empty()) return;
  UserAnswer answer;
  answer.isError = answerError_;
  if (answerError_) {
    answer.errorText = errorText_;
  } else {
    answer.userId = userId_;
    answer.displayName = displayName_;
  }
  for (auto& p : due)
    if (p.onAnswer) p.onAnswer(answer);
}

}  // namespace engine::platform
