#pragma once
#include <string>

#include "core/ManagedState.hpp"
#include "engine/Routine.hpp"

namespace engine::platform {
struct UserAnswer;
}

namespace ns_Brindle {

// Start-up: the company loading page, the logged-in user, player data, saved levels, home.
class InitGameState : public ManagedState {
public:
  InitGameState() = default;
  InitGameState(const InitGameState&) = default;

  void onStateEnter(const std::string& a_strOldState) override;
  void onStateExit(const std::string& a_strNewState) override { (void)a_strNewState; }

  void initializeGame();

  float m_fLoadingTimeOnStart = 3.0f;

private:
  engine::Routine loadingRoutine();
  void onRetrievedLoggedInUser(const engine::platform::UserAnswer& a_Answer);
};

}  // namespace ns_Brindle
