/*
 * Writes the current weapon's ammunition to the arm display and repeats it in the text view. Every
 * update asks WeaponManager for the weapon again, so no weapon is remembered between calls.
 */
#include "ui/UI_BulletsArmMonitor.hpp"

#include <string>

#include "core/GameLog.hpp"
#include "engine/Text.hpp"
#include "weapons/GunWeaponBase.hpp"
#include "weapons/WeaponManager.hpp"

namespace ns_Brindle {

void UI_BulletsArmMonitor::updateInterface() {
  WeaponBase* weapon = WeaponManager::GetCurrentWeaponBase();
  if (!weapon) return;
  engine::UIText* text = m_txtBulletCount.get();
  if (!text) return;
  if (weapon->m_WeaponCategoryType == WEAPON_CATEGORY_TYPE::MELEE) {
    text->setText({});
    return;
  }
  // The counts below are read through GunWeaponBase; the cast gives null for a weapon of another
  // type, which is logged by name.
  auto* gun = dynamic_cast<GunWeaponBase*>(weapon);
  if (!gun) {
    logError("UI_BulletsArmMonitor::updateInterface:: the current weapon '" + weapon->object().name() +
             "' is not melee and not a gun; the count is left unchanged");
    return;
  }
  // With 8 bullets in the first magazine and 32 in total, the text becomes "8/32".
  std::string count;
  engine::appendInt(count, gun->BulletCountInFirstMag());
  count += '/';
  engine::appendInt(count, gun->TotalBullets());
  text->setText(std::move(count));
}

void UI_BulletsArmMonitor::appendTextView(std::string& a_strOut) const {
  a_strOut += "Ammo ";
  // A melee weapon leaves the count blank.
  const engine::UIText* text = m_txtBulletCount.get();
  a_strOut += text && !text->text().empty() ? std::string_view(text->text()) : std::string_view("-");
}

}  // namespace ns_Brindle
