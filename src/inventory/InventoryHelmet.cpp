/*
 * Tracks the wear of the player's helmet and keeps the visor and the two hand monitors in step
 * with it. Game events drive the work: initialize binds the handlers, damage lowers the strength,
 * and state changes end in refreshDisplays, which works out the whole picture anew from the player
 * state, the carried count and the strength. A weapon change also moves the monitors to the new
 * weapon, and a controller change mirrors them. The handlers are bound to this object, so destroy
 * must run before it goes away.
 */
#include "inventory/InventoryHelmet.hpp"

#include <algorithm>
#include <climits>

#include "audio/SoundConst.hpp"
#include "audio/SoundManager.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "inventory/InventoryManager.hpp"
#include "inventory/ItemDropEnums.hpp"
#include "player/ControllerManager.hpp"
#include "player/PlayerManager.hpp"
#include "ui/UI_BulletsArmMonitor.hpp"
#include "ui/UI_HealthArmMonitor.hpp"
#include "ui/UI_PlayerHelmet.hpp"
#include "weapons/WeaponBase.hpp"
#include "weapons/WeaponManager.hpp"

namespace ns_Brindle {

namespace {

// Gives 0 when there is no manager or no item of the kind, so the visor can be drawn without
// either.
int countOf(INVENTORY_ITEM_ID a_InventoryID) {
  const InventoryItem* item = InventoryManager::s_Instance ? InventoryManager::GetInventoryItem(a_InventoryID) : nullptr;
  return item ? item->ItemsInInventory() : 0;
}

// Clears position and rotation after the new parent is set, so the display sits exactly on its
// mount; the scale is left to mirrorHandDisplays.
void hangUnder(engine::Component* a_Display, engine::SceneObject* a_Parent) {
  if (!a_Display || !a_Parent) return;
  engine::Transform& t = a_Display->transform();
  t.setParent(&a_Parent->transform(), false);
  t.setLocalPosition(engine::Vec3::zero());
  t.setLocalRotation(engine::Quat::identity());
}

void setShown(engine::Component* a_Display, bool a_bShown) {
  if (a_Display) a_Display->object().setActive(a_bShown);
}

}  // namespace

// Works in float, since dividing the integers 20 by 40 would give 0 instead of 50 percent.
int InventoryHelmet::GetPercentageFromHelmetCondition(int a_iStrength) noexcept {
  const float strength = std::clamp(static_cast<float>(a_iStrength), 0.0f, MAX_HELMET_STRENGTH);
  return static_cast<int>(strength / MAX_HELMET_STRENGTH * 100.0f);
}

// Truncation in both directions can cost a point on a round trip: strength 13 gives 32 percent,
// and 32 percent gives back 12.
int InventoryHelmet::GetHelmetStrengthFromPercentage(int a_iPercentage) noexcept {
  const double percentage = std::clamp(a_iPercentage, 0, 100);
  return static_cast<int>(percentage * 0.01 * static_cast<double>(MAX_HELMET_STRENGTH));
}

// In terms of strength, 13 and below is weak, 14 to 26 is moderate, and 27 and above is strong.
HelmetStrengthIndicator InventoryHelmet::GetHelmetStrengthIndicatorFromPercentage(int a_iPercentage) noexcept {
  if (a_iPercentage <= WEAK_PERCENTAGE_MAX) return HelmetStrengthIndicator::HELMET_STRENGTH_WEAK;
  if (a_iPercentage < MODERATE_PERCENTAGE_LIMIT) return HelmetStrengthIndicator::HELMET_STRENGTH_MODERATE;
  return HelmetStrengthIndicator::HELMET_STRENGTH_STRONG;
}

// Copies everything except m_Subscriptions, whose handlers are bound to the other object; the copy
// hears no events until its own initialize runs.
InventoryHelmet::InventoryHelmet(const InventoryHelmet& other)
    : InventoryItem(other),
      m_UIPlayerHelmet(other.m_UIPlayerHelmet),
      m_UIHealthArmMonitor(other.m_UIHealthArmMonitor),
      m_UIBulletsArmMonitor(other.m_UIBulletsArmMonitor),
      m_iCurrentStrength(other.m_iCurrentStrength),
      m_strHelmetCrackedAudID(other.m_strHelmetCrackedAudID),
      m_strAudClipOnLowHelmetStrength(other.m_strAudClipOnLowHelmetStrength) {}

void InventoryHelmet::initialize() {
  // A second call must not bind the handlers twice, or one hit would be taken from the strength
  // twice.
  if (!m_Subscriptions.empty()) return;
  using T = GAME_EVENT_TYPE;
  // This event has two handlers: one hangs the monitors on the new weapon, the other redraws the
  // displays.
  m_Subscriptions.subscribe<&InventoryHelmet::attachHandDisplays>(T::ON_CURRENT_WEAPON_OR_CATEGORY_CHANGED, this);
  m_Subscriptions.subscribe<&InventoryHelmet::onRefreshEvent>(T::ON_CURRENT_WEAPON_OR_CATEGORY_CHANGED, this);
  m_Subscriptions.subscribe<&InventoryHelmet::onRefreshEvent>(T::ON_PLAYER_STATE_CHANGED, this);
  m_Subscriptions.subscribe<&InventoryHelmet::onRefreshEvent>(T::ON_RELOAD_TOGGLED, this);
  m_Subscriptions.subscribe<&InventoryHelmet::onRefreshEvent>(T::ON_PLAYER_HEALTH_UPDATED, this);
  m_Subscriptions.subscribe<&InventoryHelmet::onRefreshEvent>(T::ON_WEAPON_RELOADED, this);
  m_Subscriptions.subscribe<&InventoryHelmet::onRefreshEvent>(T::ON_WEAPON_FIRED, this);
  m_Subscriptions.subscribe<&InventoryHelmet::onRefreshEvent>(T::ON_BULLETS_ADDED, this);
  m_Subscriptions.subscribe<&InventoryHelmet::onDamageInflicted>(T::ON_DAMAGE_INFLICTED_ON_PLAYER, this);
  m_Subscriptions.subscribe<&InventoryHelmet::onControllerChanged>(T::ON_CONTROLLER_CHANGED, this);
  m_Subscriptions.subscribe<&InventoryHelmet::onItemPickedUp>(T::ON_ITEM_PICKED_UP_CONSUMED, this);
  m_Subscriptions.subscribe<&InventoryHelmet::onRefreshEvent>(T::ON_INVENTORY_ITEM_CONSUMED, this);
}

void InventoryHelmet::destroy() { m_Subscriptions.unsubscribeAll(); }

void InventoryHelmet::SetCurrentStrength(int a_iStrength) {
  const int old = m_iCurrentStrength;
  m_iCurrentStrength = std::clamp(a_iStrength, 0, static_cast<int>(MAX_HELMET_STRENGTH));
  // Only the step down to 0 cracks the helmet, so setting 0 again stays silent. Other changes
  // redraw nothing here; onDamageInflicted refreshes for itself.
  if (m_iCurrentStrength != old && m_iCurrentStrength == 0 && IsHelmetCarried()) {
    playHelmetClip(m_strHelmetCrackedAudID);
    refreshDisplays();
  }
}

void InventoryHelmet::playHelmetClip(const std::string& a_strClip) {
  if (a_strClip.empty()) return;  // not configured
  SoundManager::PlayAudio(SoundConst::AUD_SRC_PLAYER_HELMET, a_strClip, false, 1.0f, AUDIO_SRC_TYPES::AUD_SRC_SFX);
}

void InventoryHelmet::refreshDisplays() {
  UI_PlayerHelmet* visor = m_UIPlayerHelmet.get();
  UI_HealthArmMonitor* health = m_UIHealthArmMonitor.get();
  UI_BulletsArmMonitor* bullets = m_UIBulletsArmMonitor.get();
  // Without a player manager the state counts as NO_INTERACTION, so everything is hidden and the
  // HealthMeter call further down is not reached.
  const PLAYER_STATE state = PlayerManager::s_Instance ? PlayerManager::PlayerState() : PLAYER_STATE::NO_INTERACTION;
  if (state == PLAYER_STATE::NO_INTERACTION || state == PLAYER_STATE::MENU_SELECTION || !IsHelmetCarried()) {
    if (visor) visor->hide();
    setShown(health, false);
    setShown(bullets, false);
    return;
  }
  if (visor) visor->show({});
  // A cracked helmet keeps its visor, drawn with zero counts, but loses both hand monitors.
  if (IsHelmetCracked()) {
    setShown(health, false);
    setShown(bullets, false);
    if (visor) {
      visor->toggleReloadProgressBar(false);
      visor->toggleHelmetScreen(true, HelmetStrengthIndicator::HELMET_STRENGTH_WEAK, 0, 0, 0);
    }
    return;
  }
  setShown(health, true);
  setShown(bullets, true);
  if (health) health->updateInterface(PlayerManager::HealthMeter());
  if (bullets) bullets->updateInterface();
  if (visor) {
    // The bar follows the reload state on each refresh, which also restores it after a cracked
    // helmet switched it off.
    visor->toggleReloadProgressBar(WeaponManager::IsReloadInProgress());
    visor->toggleHelmetScreen(false,
                              GetHelmetStrengthIndicatorFromPercentage(GetPercentageFromHelmetCondition(m_iCurrentStrength)),
                              countOf(INVENTORY_ITEM_ID::INVENTORY_POWER_NODE),
                              countOf(INVENTORY_ITEM_ID::INVENTORY_BLOOD_BAGS), countOf(INVENTORY_ITEM_ID::INVENTORY_C4));
  }
}

void InventoryHelmet::attachHandDisplays(const EventHash& a_Args) {
  const std::optional<WEAPON_TYPE> type = a_Args.GetEnum<WEAPON_TYPE>(GameEventTypeConst::ID_NEW_WEAPON_TYPE);
  WeaponBase* weapon = a_Args.GetObject<WeaponBase>(GameEventTypeConst::ID_NEW_WEAPON_BASE);
  // An event without a real weapon leaves the monitors on their last mount.
  if (!type || *type == WEAPON_TYPE::NONE || !weapon) return;
  hangUnder(m_UIHealthArmMonitor.get(), weapon->ArmMonitorParent_Health());
  hangUnder(m_UIBulletsArmMonitor.get(), weapon->ArmMonitorParent_BulletCount());
  mirrorHandDisplays();
}

void InventoryHelmet::mirrorHandDisplays() {
  // The scale is assigned, not multiplied, so repeated calls do not flip a monitor back; another
  // controller, or no manager, gives the plain scale.
  const engine::Vec3 scale = ControllerManager::s_Instance && ControllerManager::GetActiveControllerType() ==
                                                                    CONTROLLER_TYPE::CONTROLLER_LEFT_REMOTE
                                 ? engine::Vec3{-1, 1, 1}
                                 : engine::Vec3::one();
  if (UI_HealthArmMonitor* health = m_UIHealthArmMonitor.get()) health->transform().setLocalScale(scale);
  if (UI_BulletsArmMonitor* bullets = m_UIBulletsArmMonitor.get()) bullets->transform().setLocalScale(scale);
}

void InventoryHelmet::onRefreshEvent(const EventHash&) { refreshDisplays(); }

void InventoryHelmet::onDamageInflicted(const EventHash& a_Args) {
  const int damage = a_Args.GetInt(GameEventTypeConst::ID_DAMAGE_INFLICTED).value_or(0);
  const int old = m_iCurrentStrength;
  // In 64 bits: a huge damage or heal must not overflow.
  SetCurrentStrength(static_cast<int>(std::clamp<long long>(static_cast<long long>(old) - damage, INT_MIN, INT_MAX)));
  // The warning needs both the old and the new strength in the weak band. With hits of 5, going
  // from 15 to 10 (37 to 25 percent) is silent, and going from 10 to 5 sounds it.
  if (m_iCurrentStrength != old && GetPercentageFromHelmetCondition(old) <= WEAK_PERCENTAGE_MAX &&
      GetPercentageFromHelmetCondition(m_iCurrentStrength) <= WEAK_PERCENTAGE_MAX)
    playHelmetClip(m_strAudClipOnLowHelmetStrength);
  // Needed after an ordinary hit, since SetCurrentStrength redraws only on a crack.
  refreshDisplays();
}

void InventoryHelmet::onControllerChanged(const EventHash&) { mirrorHandDisplays(); }

void InventoryHelmet::onItemPickedUp(const EventHash& a_Args) {
  const std::optional<ITEM_TYPE> type = a_Args.GetEnum<ITEM_TYPE>(GameEventTypeConst::ID_ITEM_DROP_TYPE);
  // Only the kinds drawn on the visor matter here; health and bullets arrive through their own
  // events.
  if (type && (*type == ITEM_TYPE::ITEM_HELMET || *type == ITEM_TYPE::ITEM_POWER_NODE || *type == ITEM_TYPE::ITEM_C4 ||
               *type == ITEM_TYPE::ITEM_BLOOD_BAGS))
    refreshDisplays();
}

}  // namespace ns_Brindle
