#include "weapons/WeaponManager.hpp"

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameLog.hpp"
#include "engine/World.hpp"
#include "player/PlayerEnums.hpp"
#include "levels/WeaponInventoryStructure.hpp"
#include "weapons/GunWeaponBase.hpp"
#include "weapons/WeaponBase.hpp"

namespace ns_Brindle {

namespace {

WeaponManager* instanceFor(std::string_view a_strOperation) {
  WeaponManager* wm = WeaponManager::s_Instance.get();
  if (!wm) logError("WeaponManager::" + std::string(a_strOperation) + ":: no WeaponManager is registered");
  return wm;
}

void setShown(WeaponBase* a_Weapon, bool a_bShown) {
  if (a_Weapon) a_Weapon->object().setActive(a_bShown);
}

}  // namespace

// ---- lifecycle -----------------------------------------------------------------------------

void WeaponManager::initialize() {
  if (s_Instance) return;
  s_Instance = this;
  m_dictWeaponCategories.clear();
  m_dictWeapons.clear();
  for (WEAPON_CATEGORY_TYPE c :
       {WEAPON_CATEGORY_TYPE::MELEE, WEAPON_CATEGORY_TYPE::SECONDARY, WEAPON_CATEGORY_TYPE::PRIMARY})
    m_dictWeaponCategories.emplace(c, WeaponCategory(c));

  for (std::size_t i = 0; i < m_lstWeapons.size(); ++i) {
    WeaponBase* weapon = m_lstWeapons[i].get();
    if (!weapon) {
      world().logError("WeaponManager::initialize:: m_lstWeapons[" + std::to_string(i) + "] is empty; skipped");
      continue;
    }
    const std::string typeName(engine::enumName(weapon->m_WeaponType));
    if (m_dictWeapons.count(weapon->m_WeaponType)) {
      world().logError("WeaponManager::initialize:: m_lstWeapons[" + std::to_string(i) + "]: a second weapon of type '" +
                       typeName + "'; the first is kept");
      continue;
    }
    WeaponCategory* category = findCategory(weapon->m_WeaponCategoryType);
    if (!category) {
      world().logError("WeaponManager::initialize:: m_lstWeapons[" + std::to_string(i) + "]: weapon '" + typeName +
                       "' has no valid category; skipped");
      continue;
    }
    m_dictWeapons.emplace(weapon->m_WeaponType, weapon);
    category->addWeaponTypeToCategory(weapon->m_WeaponType);
    weapon->initialize();
  }

  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_PLAYER_STATE_CHANGED,
                            EventCallback::Make<&WeaponManager::onPlayerStateChanged>(this));
  setCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::MELEE, WEAPON_TYPE::UNARMED);
  for (auto& [type, weapon] : m_dictWeapons) setShown(weapon.get(), false);
  // TODO(weapons): place the weapon holder as on a controller change, and follow the
  // controller and pause events.
}

void WeaponManager::destroy() {
  if (s_Instance.get() != this) return;
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_PLAYER_STATE_CHANGED,
                                EventCallback::Make<&WeaponManager::onPlayerStateChanged>(this));
  for (auto& weapon : m_lstWeapons)
    if (WeaponBase* w = weapon.get()) w->destroy();
  s_Instance.reset();
}

// ---- lookups -----------------------------------------------------------------------------------

WeaponCategory* WeaponManager::findCategory(WEAPON_CATEGORY_TYPE a_CategoryType) {
  auto it = m_dictWeaponCategories.find(a_CategoryType);
  return it == m_dictWeaponCategories.end() ? nullptr : &it->second;
}

WeaponBase* WeaponManager::findWeapon(WEAPON_TYPE a_WeaponType) const {
  auto it = m_dictWeapons.find(a_WeaponType);
  return it == m_dictWeapons.end() ? nullptr : it->second.get();
}

// ---- category changes ------------------------------------------------------------------------------

void WeaponManager::onWeaponOrCategoryChanged(WEAPON_CATEGORY_TYPE a_OldCategory, WEAPON_TYPE a_OldWeapon,
                                              WEAPON_CATEGORY_TYPE a_NewCategory, WEAPON_TYPE a_NewWeapon) {
  if (a_NewCategory == a_OldCategory)
    if (WeaponCategory* category = findCategory(a_NewCategory)) category->m_WeaponType = a_NewWeapon;
  // A change in a category that is not selected only records the weapon.
  if (a_OldCategory != m_CurrentWeaponCategoryType) return;

  m_CurrentWeaponCategoryType = a_NewCategory;
  m_CurrentWeaponType = a_NewWeapon;

  WeaponBase* oldWeapon = findWeapon(a_OldWeapon);
  WeaponBase* newWeapon = findWeapon(a_NewWeapon);
  if (m_bIsWeaponActive) {
    setShown(oldWeapon, false);
    if (newWeapon) {
      setShown(newWeapon, true);
      newWeapon->onWeaponSelected();
    }
  }
  // TODO(weapons): end a reload in progress (reload wait time to 0) and re-hang the pointer ray.

  EventHash& args = EventManager::GetEventHashtable();
  args.AddEnum(GameEventTypeConst::ID_NEW_WEAPON_CATEGORY_TYPE, a_NewCategory);
  args.AddEnum(GameEventTypeConst::ID_NEW_WEAPON_TYPE, a_NewWeapon);
  args.AddObject(GameEventTypeConst::ID_NEW_WEAPON_BASE, newWeapon);
  args.AddEnum(GameEventTypeConst::ID_OLD_WEAPON_CATEGORY_TYPE, a_OldCategory);
  args.AddEnum(GameEventTypeConst::ID_OLD_WEAPON_TYPE, a_OldWeapon);
  args.AddObject(GameEventTypeConst::ID_OLD_WEAPON_BASE, oldWeapon);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_CURRENT_WEAPON_OR_CATEGORY_CHANGED, args);
}

void WeaponManager::setCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE a_CategoryType, WEAPON_TYPE a_WeaponType) {
  WeaponCategory* category = findCategory(a_CategoryType);
  if (!category || category->m_WeaponType == a_WeaponType || !category->isWeaponTypeInCategoryExist(a_WeaponType))
    return;
  onWeaponOrCategoryChanged(a_CategoryType, category->m_WeaponType, a_CategoryType, a_WeaponType);
}

bool WeaponManager::setCategoryAsCurrent(WEAPON_CATEGORY_TYPE a_CategoryType) {
  WeaponCategory* category = findCategory(a_CategoryType);
  if (!category) return false;
  if (a_CategoryType == m_CurrentWeaponCategoryType) return true;
  if (category->m_WeaponType == WEAPON_TYPE::NONE) return false;
  onWeaponOrCategoryChanged(m_CurrentWeaponCategoryType, m_CurrentWeaponType, a_CategoryType, category->m_WeaponType);
  return true;
}

void WeaponManager::setIsWeaponActive(bool a_bIsActive) {
  if (a_bIsActive == m_bIsWeaponActive) return;
  m_bIsWeaponActive = a_bIsActive;
  if (a_bIsActive)
    setShown(findWeapon(m_CurrentWeaponType), true);
  else
    for (auto& [type, weapon] : m_dictWeapons) setShown(weapon.get(), false);
  // TODO(weapons): re-hang the pointer ray.
}

void WeaponManager::onPlayerStateChanged(const EventHash& a_Args) {
  // TODO(weapons): end a reload in progress first.
  const std::optional<PLAYER_STATE> state = a_Args.GetEnum<PLAYER_STATE>(GameEventTypeConst::ID_NEW_PLAYER_STATE);
  if (!state) return;
  setIsWeaponActive(*state == PLAYER_STATE::IN_GAME_MOVEMENT || *state == PLAYER_STATE::IN_GAME_HALTED ||
                    *state == PLAYER_STATE::IN_GAME_PAUSED);
  m_bIsWeaponArmed = *state == PLAYER_STATE::IN_GAME_MOVEMENT || *state == PLAYER_STATE::IN_GAME_HALTED;
}

// ---- static operations --------------------------------------------------------------------------------

WEAPON_CATEGORY_TYPE WeaponManager::CurrentWeaponCategoryType() noexcept {
  WeaponManager* wm = s_Instance.get();
  return wm ? wm->m_CurrentWeaponCategoryType : WEAPON_CATEGORY_TYPE::MELEE;
}

WEAPON_TYPE WeaponManager::CurrentWeaponType() noexcept {
  WeaponManager* wm = s_Instance.get();
  return wm ? wm->m_CurrentWeaponType : WEAPON_TYPE::NONE;
}

bool WeaponManager::IsWeaponActive() noexcept {
  WeaponManager* wm = s_Instance.get();
  return wm && wm->m_bIsWeaponActive;
}

void WeaponManager::SetIsWeaponActive(bool a_bIsActive) {
  if (WeaponManager* wm = instanceFor("IsWeaponActive")) wm->setIsWeaponActive(a_bIsActive);
}

bool WeaponManager::IsWeaponArmed() noexcept {
  WeaponManager* wm = s_Instance.get();
  return wm && wm->m_bIsWeaponArmed;
}

void WeaponManager::SetIsWeaponArmed(bool a_bIsArmed) noexcept {
  if (WeaponManager* wm = s_Instance.get()) wm->m_bIsWeaponArmed = a_bIsArmed;
}

void WeaponManager::SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE a_CategoryType, WEAPON_TYPE a_WeaponType) {
  if (WeaponManager* wm = instanceFor("SetCurrentWeaponInCategory")) wm->setCurrentWeaponInCategory(a_CategoryType, a_WeaponType);
}

bool WeaponManager::SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE a_CategoryType) {
  WeaponManager* wm = instanceFor("SetCategoryAsCurrent");
  return wm && wm->setCategoryAsCurrent(a_CategoryType);
}

void WeaponManager::stepCategory(int a_iStep) {
  constexpr int count = static_cast<int>(WEAPON_CATEGORY_TYPE::MAX_WEAPON_CATEGORIES);
  int category = static_cast<int>(m_CurrentWeaponCategoryType);
  // The current category always answers true, so this ends within one round.
  for (int i = 0; i < count; ++i) {
    category = ((category + a_iStep) % count + count) % count;
    if (setCategoryAsCurrent(static_cast<WEAPON_CATEGORY_TYPE>(category))) return;
  }
}

void WeaponManager::SetNextCategory() {
  if (WeaponManager* wm = instanceFor("SetNextCategory")) wm->stepCategory(1);
}

void WeaponManager::SetPreviousCategory() {
  if (WeaponManager* wm = instanceFor("SetPreviousCategory")) wm->stepCategory(-1);
}

WEAPON_CATEGORY_TYPE WeaponManager::GetCategory(WEAPON_TYPE a_WeaponType) {
  WeaponManager* wm = instanceFor("GetCategory");
  WeaponBase* weapon = wm ? wm->findWeapon(a_WeaponType) : nullptr;
  return weapon ? weapon->m_WeaponCategoryType : WEAPON_CATEGORY_TYPE::MELEE;
}

WEAPON_TYPE WeaponManager::GetWeaponInCategory(WEAPON_CATEGORY_TYPE a_CategoryType) {
  WeaponManager* wm = instanceFor("GetWeaponInCategory");
  WeaponCategory* category = wm ? wm->findCategory(a_CategoryType) : nullptr;
  return category ? category->m_WeaponType : WEAPON_TYPE::NONE;
}

void WeaponManager::SetBulletCountInWeapon(WEAPON_TYPE a_WeaponType, int a_iTotal, int a_iFirstMag) {
  WeaponManager* wm = instanceFor("SetBulletCountInWeapon");
  if (!wm || a_WeaponType == WEAPON_TYPE::NONE) return;
  if (auto* gun = dynamic_cast<GunWeaponBase*>(wm->findWeapon(a_WeaponType))) gun->initBulletCount(a_iTotal, a_iFirstMag);
}

WeaponBase* WeaponManager::GetCurrentWeaponBase() noexcept {
  WeaponManager* wm = s_Instance.get();
  return wm ? wm->findWeapon(wm->m_CurrentWeaponType) : nullptr;
}

void WeaponManager::SetCurrentWeaponInventory(const WeaponInventoryStructure& a_WeaponInventory) {
  WeaponManager* wm = instanceFor("SetCurrentWeaponInventory");
  if (!wm) return;
  wm->setCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::MELEE, a_WeaponInventory.m_MeleeWeaponInfo.m_WeaponType);
  const WeaponInfo& primary = a_WeaponInventory.m_PrimaryWeaponInfo;
  wm->setCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::PRIMARY, primary.m_WeaponType);
  SetBulletCountInWeapon(primary.m_WeaponType, primary.m_iTotalBulletsCount, primary.m_iBulletInFirstMag);
  const WeaponInfo& secondary = a_WeaponInventory.m_SecondaryWeaponInfo;
  wm->setCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::SECONDARY, secondary.m_WeaponType);
  SetBulletCountInWeapon(secondary.m_WeaponType, secondary.m_iTotalBulletsCount, secondary.m_iBulletInFirstMag);
  wm->setCategoryAsCurrent(a_WeaponInventory.m_CurrentWeaponCateogoryType);
}

void WeaponManager::RetrieveWeaponInfo(WeaponInfo& a_WeaponInfo) {
  WeaponManager* wm = instanceFor("RetrieveWeaponInfo");
  if (!wm) return;
  const WEAPON_CATEGORY_TYPE categoryType = a_WeaponInfo.getCategoryType();
  WeaponCategory* category = wm->findCategory(categoryType);
  if (!category) return;
  a_WeaponInfo.m_WeaponType = category->m_WeaponType;
  if (categoryType == WEAPON_CATEGORY_TYPE::MELEE) return;
  if (auto* gun = dynamic_cast<GunWeaponBase*>(wm->findWeapon(category->m_WeaponType))) {
    a_WeaponInfo.m_iBulletInFirstMag = gun->BulletCountInFirstMag();
    a_WeaponInfo.m_iTotalBulletsCount = gun->TotalBullets();
  }
}

}  // namespace ns_Brindle
