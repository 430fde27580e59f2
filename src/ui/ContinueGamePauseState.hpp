/*
 * A pause state whose selection calls GameManager::PauseGame(false, false) directly; the callback
 * it receives is left unnamed and is not called.
 */
#pragma once
#include "core/GameManager.hpp"
#include "ui/PauseManagedStateBase.hpp"

namespace ns_Brindle {

// "Return to the game": selecting resumes.
class ContinueGamePauseState : public PauseManagedStateBase {
public:
  ContinueGamePauseState() = default;
  ContinueGamePauseState(const ContinueGamePauseState&) = default;
  void onSelectPressed(std::function<void()>) override { GameManager::PauseGame(false, false); }
};

}  // namespace ns_Brindle
