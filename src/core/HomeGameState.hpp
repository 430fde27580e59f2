#pragma once
#include <string>

#include "core/ManagedState.hpp"

namespace ns_Brindle {

// Home: entering only logs. A machine that registers it for "Home_000" sends no
// ON_GAME_STATE_STARTED for home, so the shipped data does not register it.
class HomeGameState : public ManagedState {
public:
  HomeGameState() = default;
  HomeGameState(const HomeGameState&) = default;

  void onSceneLoadComplete() override {}
  void onStateExit(const std::string& a_strNewState) override { (void)a_strNewState; }
};

}  // namespace ns_Brindle
