#pragma once
#include <string>

#include "core/HandlerSupport.hpp"
#include "engine/Ref.hpp"
#include "inventory/InventoryItem.hpp"
#include "ui/HelmetStrengthIndicator.hpp"

namespace ns_Brindle {

class EventHash;
class UI_PlayerHelmet;
class UI_HealthArmMonitor;
class UI_BulletsArmMonitor;

// The helmet: a strength of 0..40 that every damage to the player lowers (0 is cracked), the
// warning and cracked sounds, and which of the visor and hand displays are shown.
class InventoryHelmet : public InventoryItem {
public:
  static constexpr float MAX_HELMET_STRENGTH = 40.0f;
  // Percentages at or below this are the weak band (warning sound, weak indicator).
  static constexpr int WEAK_PERCENTAGE_MAX = 32;
  static constexpr int MODERATE_PERCENTAGE_LIMIT = 67;

  // Strength clamped to 0..40, as a truncated percentage (13 -> 32, 27 -> 67).
  static int GetPercentageFromHelmetCondition(int a_iStrength) noexcept;
  // Percentage clamped to 0..100, x 0.01 x 40 in double, truncated (32 -> 12, 50 -> 20).
  static int GetHelmetStrengthFromPercentage(int a_iPercentage) noexcept;
  static HelmetStrengthIndicator GetHelmetStrengthIndicatorFromPercentage(int a_iPercentage) noexcept;

  InventoryHelmet() { m_InventoryID = INVENTORY_ITEM_ID::INVENTORY_HELMET; }
  InventoryHelmet(const InventoryHelmet& other);

  void initialize() override;
  void destroy() override;
  void onItemAmountInInventoryChanged() override { refreshDisplays(); }

  int CurrentStrength() const noexcept { return m_iCurrentStrength; }
  // Clamps to 0..40; a carried helmet that falls to 0 cracks (sound, displays).
  void SetCurrentStrength(int a_iStrength);
  bool IsHelmetCracked() const noexcept { return m_iCurrentStrength == 0; }
  bool IsHelmetCarried() const noexcept { return IsItemInInventory(); }

  void refreshDisplays();

  // ---- scene configuration ----
  engine::Ref<UI_PlayerHelmet> m_UIPlayerHelmet;
  engine::Ref<UI_HealthArmMonitor> m_UIHealthArmMonitor;
  engine::Ref<UI_BulletsArmMonitor> m_UIBulletsArmMonitor;
  int m_iCurrentStrength = 40;
  std::string m_strHelmetCrackedAudID;
  std::string m_strAudClipOnLowHelmetStrength;

private:
  void playHelmetClip(const std::string& a_strClip);
  void attachHandDisplays(const EventHash& a_Args);
  void mirrorHandDisplays();
  void onRefreshEvent(const EventHash& a_Args);
  void onDamageInflicted(const EventHash& a_Args);
  void onControllerChanged(const EventHash& a_Args);
  void onItemPickedUp(const EventHash& a_Args);

  EventSubscriptions m_Subscriptions;
};

}  // namespace ns_Brindle
