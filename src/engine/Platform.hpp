#pragma once
// The platform service: who is logged in.
// Holds: UserAnswer, Service, FakePlatform.
#include <functional>
#include <string>
#include <vector>

namespace engine::platform {

struct UserAnswer {
  bool isError = false;
  std::string errorText;
  std::string userId;
  std::string displayName;
};

class Service {
public:
  virtual ~Service() = default;
  virtual bool initialize() = 0;
  // false: the request cannot be made and `onAnswer` is never called. Otherwise the answer
  // comes later, on the main thread.
  virtual bool requestLoggedInUser(std::function<void(const UserAnswer&)> onAnswer) = 0;
  // Delivers what is due; the world calls it at the start of every input phase.
  virtual void pump() {}
};

// Answers in the input phase of a later frame (pump(), called by the world). The answer is
// built when it is delivered, from the settings in force then.
class FakePlatform final : public Service {
public:
  void setUser(std::string id, std::string displayName = {});
  void failRequests(bool value) noexcept { failRequests_ = value; }     // requests return false
  void failInitialize(bool value) noexcept { failInitialize_ = value; }  // initialize returns false
  void answerWithError(std::string text);  // later answers report this error
  void answerNormally() noexcept { answerError_ = false; }
  // A request made in frame F is answered in the input phase of frame F + frames (at least 1).
  void setAnswerDelayFrames(int frames) noexcept { delayFrames_ = frames < 1 ? 1 : frames; }

  int requestCount() const noexcept { return requests_; }  // every call, failed ones too
  int initializeCount() const noexcept { return initializeCalls_; }
  bool isInitialized() const noexcept { return initialized_; }
  std::size_t pendingAnswers() const noexcept { return pending_.size(); }

  bool initialize() override;
  bool requestLoggedInUser(std::function<void(const UserAnswer&)> onAnswer) override;
  void pump() override;

private:
  struct Pending {
    int framesLeft;
    std::function<void(const UserAnswer&)> onAnswer;
  };
  std::string userId_, displayName_, errorText_;
  bool failRequests_ = false, failInitialize_ = false, answerError_ = false, initialized_ = false;
  int delayFrames_ = 1;
  int requests_ = 0, initializeCalls_ = 0;
  std::vector<Pending> pending_;
};

}  // namespace engine::platform
