/*
 * Forwards argument-free steps to the loading, fader and text panels, the player and the
 * objectives. No state is kept here, so the order of the steps rests with the caller.
 */
#include "levels/LevelController_Cinematic.hpp"

#include "objectives/ObjectiveManager.hpp"
#include "player/PlayerManager.hpp"
#include "ui/UI_CinematicTextPanel.hpp"
#include "ui/UI_LoadingPanel.hpp"
#include "ui/UI_ScreenFader.hpp"

namespace ns_Brindle {

void LevelController_Cinematic::showLoadingQuoteUI() { UI_LoadingPanel::Show(UI_LoadingPanel::LOADING_PANEL_QUOTE); }

void LevelController_Cinematic::showVeldrunLogo() { UI_LoadingPanel::Show(UI_LoadingPanel::LOADING_PANEL_VELDRUN_LOGO); }

void LevelController_Cinematic::showFadeToWhite() {
  UI_LoadingPanel::Hide();
  // The fader has one call for both directions; false asks for the opposite of showFadeToBlack.
  UI_ScreenFader::ShowFadeToBlack(false);
}

void LevelController_Cinematic::showFadeToBlack() { UI_ScreenFader::ShowFadeToBlack(true); }

void LevelController_Cinematic::inflictDamagebreakHelmet() {
  // The damage goes to the player as a whole; nothing here touches the helmet itself.
  PlayerManager::InflictDamage(HELMET_BREAK_DAMAGE, DAMAGE_INFLICTION_TYPE::DEFAULT);
}

void LevelController_Cinematic::showCinematicText() { UI_CinematicTextPanel::Show(); }

void LevelController_Cinematic::hideCinematicText() { UI_CinematicTextPanel::Hide(); }

void LevelController_Cinematic::endCinematic() { ObjectiveManager::TriggerObjective(OBJ_TRIGGER_END_CINEMATIC); }

}  // namespace ns_Brindle
