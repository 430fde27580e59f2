#pragma once
#include "engine/Ref.hpp"
#include "engine/UI.hpp"
#include "ui/AbsUISingleton.hpp"

namespace ns_Brindle {

// The ammunition display on the player's arm, driven by the helmet item.
class UI_BulletsArmMonitor : public AbsUISingleton {
public:
  // "magazine/total" for a gun, empty for a melee weapon, unchanged without a weapon.
  void updateInterface();

  void initialize() override {}
  void destroy() override {}
  void appendTextView(std::string& a_strOut) const override;

  engine::Ref<engine::UIText> m_txtBulletCount;
};

}  // namespace ns_Brindle
