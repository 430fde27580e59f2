/*
 * Drives the helmet visor. The static calls find the registered instance and log an error when
 * there is none, while the toggle methods act on an instance the caller already holds.
 * toggleHelmetScreen picks sprites and icon visibility from the values it is given, and
 * appendTextView reads the same images and objects back to describe the visor, so no separate copy
 * of that state is kept.
 */
#include "ui/UI_PlayerHelmet.hpp"

#include <utility>

#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"

namespace ns_Brindle {

namespace {
// An unset reference is skipped, so a visor may lack some of its objects.
void setObjectActive(const engine::Ref<engine::SceneObject>& a_Object, bool a_bActive) {
  if (engine::SceneObject* o = a_Object.get()) o->setActive(a_bActive);
}
}  // namespace

void UI_PlayerHelmet::initialize() {
  if (!claimInstance(s_Instance, this)) return;
}

void UI_PlayerHelmet::destroy() {
  releaseInstance(s_Instance, this);
}

void UI_PlayerHelmet::Show() {
  UI_PlayerHelmet* helmet = s_Instance.get();
  if (!helmet) {
    logError("UI_PlayerHelmet::Show:: no helmet panel is registered");
    return;
  }
  helmet->show({});
}

void UI_PlayerHelmet::Hide() {
  UI_PlayerHelmet* helmet = s_Instance.get();
  if (!helmet) {
    logError("UI_PlayerHelmet::Hide:: no helmet panel is registered");
    return;
  }
  helmet->hide();
}

void UI_PlayerHelmet::UpdateReloadProgressBar(float a_fReloadTimeElapsed, float a_fCurrentWeaponReloadTime) {
  UI_PlayerHelmet* helmet = s_Instance.get();
  if (!helmet) {
    logError("UI_PlayerHelmet::UpdateReloadProgressBar:: no helmet panel is registered");
    return;
  }
  // Half a second into a two-second reload sets the slider to 0.25.
  engine::UISlider* slider = helmet->m_UIReloadSlider.get();
  if (!slider) return;
  // A reload that takes no time is complete.
  slider->setValue(a_fCurrentWeaponReloadTime > 0.0f ? a_fReloadTimeElapsed / a_fCurrentWeaponReloadTime : 1.0f);
}

void UI_PlayerHelmet::toggleReloadProgressBar(bool a_bIsReloadInProgress) {
  setObjectActive(m_goReloadProgressPanel, a_bIsReloadInProgress);
}

void UI_PlayerHelmet::toggleHelmetScreen(bool a_bIsCracked, HelmetStrengthIndicator a_HelmetStrength,
                                         int a_iPowerNodeCount, int a_iBloodBagCount, int a_iC4Count) {
  engine::UIImage* screen = m_imgHelmetScreen.get();
  if (a_bIsCracked) {
    // The icon parent goes off as a whole and the method returns early, so the strength sprite and
    // the item icons keep their last settings until a call for an intact screen refreshes them.
    setObjectActive(m_goIconIndicatorParent, false);
    if (screen) screen->setSprite(m_sprHelmetScreenCracked);
    return;
  }
  setObjectActive(m_goIconIndicatorParent, true);
  if (screen) screen->setSprite(m_sprHelmetScreenUncracked);
  if (engine::UIImage* strength = m_imgHelmetStrength.get()) {
    switch (a_HelmetStrength) {
      case HelmetStrengthIndicator::HELMET_STRENGTH_WEAK:
        strength->setSprite(m_sprWeakHelmetStrength);
        break;
      case HelmetStrengthIndicator::HELMET_STRENGTH_MODERATE:
        strength->setSprite(m_sprModerateHelmetStrength);
        break;
      // Every value other than weak and moderate shows the strong sprite.
      default:
        strength->setSprite(m_sprStrongHelmetStrength);
        break;
    }
  }
  // The counts only decide visibility: 2 power nodes, 0 blood bags and 1 C4 show the first and the
  // last of these icons.
  setObjectActive(m_goImgPowerNodeIcon, a_iPowerNodeCount > 0);
  setObjectActive(m_goImgC4Icon, a_iC4Count > 0);
  setObjectActive(m_goImgBloodBagsIcon, a_iBloodBagCount > 0);
}

void UI_PlayerHelmet::appendTextView(std::string& a_strOut) const {
  a_strOut += "Helmet";
  const engine::UIImage* screen = m_imgHelmetScreen.get();
  // The null test on the sprite keeps an image without a sprite from matching an unset cracked
  // sprite.
  if (screen && screen->sprite() && screen->sprite() == m_sprHelmetScreenCracked) {
    a_strOut += " cracked";
  } else if (const engine::UIImage* strength = m_imgHelmetStrength.get();
             strength && strength->sprite() && strength->object().activeInHierarchy()) {
    const engine::SpritePtr& shown = strength->sprite();
    if (shown == m_sprStrongHelmetStrength) a_strOut += " strong";
    else if (shown == m_sprModerateHelmetStrength) a_strOut += " moderate";
    else if (shown == m_sprWeakHelmetStrength) a_strOut += " weak";
  }
  // The item icons the visor shows, in the order they sit on it.
  const std::pair<const engine::Ref<engine::SceneObject>*, const char*> icons[] = {
      {&m_goImgPowerNodeIcon, " power node"}, {&m_goImgBloodBagsIcon, " blood bags"}, {&m_goImgC4Icon, " C4"}};
  bool first = true;
  for (const auto& [icon, name] : icons)
    if (const engine::SceneObject* o = icon->get(); o && o->activeInHierarchy()) {
      // The first icon follows a comma and later ones a plus, as in "Helmet strong, power node +
      // C4".
      if (first) a_strOut += ",";
      else a_strOut += " +";
      a_strOut += name;
      first = false;
    }
  // activeSelf reads the bar's own switch, so a reload is reported even while a parent object is
  // inactive.
  if (const engine::SceneObject* bar = m_goReloadProgressPanel.get(); bar && bar->activeSelf())
    a_strOut += ", reloading";
}

}  // namespace ns_Brindle
