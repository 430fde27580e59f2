#pragma once
#include <string_view>

#include "engine/Object.hpp"

namespace ns_Brindle {

// The opening cinematic's steps, called by the cinematic's timeline.
class LevelController_Cinematic : public engine::Component {
public:
  static constexpr std::string_view OBJ_TRIGGER_END_CINEMATIC = "TriggerEndCinematic";
  static constexpr int HELMET_BREAK_DAMAGE = 80;

  LevelController_Cinematic() = default;
  LevelController_Cinematic(const LevelController_Cinematic&) = default;

  void showLoadingQuoteUI();
  void showVeldrunLogo();
  void showFadeToWhite();
  void showFadeToBlack();
  void inflictDamagebreakHelmet();
  void showCinematicText();
  void hideCinematicText();
  // Completes the cinematic's objective, which moves the game on.
  void endCinematic();
};

}  // namespace ns_Brindle
