/*
 * Keeps one weapon per category and one current category, and drives showing, reloading, firing
 * and pick-ups from them. Setup files the configured weapons by type and category and has to come
 * first, since lookups find nothing before it. Later changes of weapon or category meet in
 * onWeaponOrCategoryChanged, which updates the current pair, swaps the shown objects and
 * dispatches an event. Each frame the trigger and the controller's tilt drive the current weapon's
 * animation and reload timer; the shot itself arrives separately through a static call. The active
 * flag decides whether a weapon is shown, the armed flag whether the frame update runs it.
 */
#include "weapons/WeaponManager.hpp"

#include <algorithm>
#include <climits>

#include "audio/EffectsManager.hpp"
#include "core/EventManager.hpp"
#include "core/GameConsts.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameLog.hpp"
#include "enemies/EnemyHitCollider.hpp"
#include "engine/Physics.hpp"
#include "engine/World.hpp"
#include "environment/IEnvironmentTrigger.hpp"
#include "environment/SmashableHitCollider.hpp"
#include "inventory/BulletDrop.hpp"
#include "inventory/GunWeaponDrop.hpp"
#include "inventory/ItemDropManager.hpp"
#include "inventory/WeaponDropBase.hpp"
#include "levels/WeaponInventoryStructure.hpp"
#include "player/ControllerManager.hpp"
#include "player/PlayerEnums.hpp"
#include "ui/UI_PlayerHelmet.hpp"
#include "weapons/GunWeaponBase.hpp"
#include "weapons/WeaponBase.hpp"

namespace ns_Brindle {

namespace {

// The ns_Brindle:: prefix is required: inside this file the plain name finds this function first,
// which hides the template it forwards to. Callers test the result for null.
WeaponManager* instanceFor(std::string_view a_strOperation) {
  return ns_Brindle::instanceFor<WeaponManager>("WeaponManager", a_strOperation);
}

// Accepts null, so results of findWeapon can be passed straight in, including that for an emptied
// category.
void setShown(WeaponBase* a_Weapon, bool a_bShown) {
  if (a_Weapon) a_Weapon->object().setActive(a_bShown);
}

// Weapon types from CHAINSAW on are real weapons that can be put down; NONE and the bare
// hands are not.
bool isRealWeapon(WEAPON_TYPE a_WeaponType) noexcept { return static_cast<int>(a_WeaponType) >= 2; }

}  // namespace

// ---- lifecycle -----------------------------------------------------------------------------

void WeaponManager::initialize() {
  // Claiming comes first: when it is refused, nothing has been subscribed and no weapon has been
  // touched.
  if (!claimInstance(s_Instance, this)) return;
  m_Subscriptions.subscribe<&WeaponManager::onControllerChanged>(GAME_EVENT_TYPE::ON_CONTROLLER_CHANGED, this);
  m_Subscriptions.subscribe<&WeaponManager::onPlayerStateChanged>(GAME_EVENT_TYPE::ON_PLAYER_STATE_CHANGED, this);
  m_Subscriptions.subscribe<&WeaponManager::onGamePausedToggled>(GAME_EVENT_TYPE::ON_GAME_PAUSED_TOGGLED, this);
  // emplace keeps an entry that already exists, so without clearing, a repeated setup would go on
  // using the old weapons and categories.
  m_dictWeaponCategories.clear();
  m_dictWeapons.clear();
  for (WEAPON_CATEGORY_TYPE c :
       {WEAPON_CATEGORY_TYPE::MELEE, WEAPON_CATEGORY_TYPE::SECONDARY, WEAPON_CATEGORY_TYPE::PRIMARY})
    m_dictWeaponCategories.emplace(c, WeaponCategory(c));

  // A bad entry is logged and skipped, so one mistake in the scene does not stop the remaining
  // weapons from being set up.
  for (std::size_t i = 0; i < m_lstWeapons.size(); ++i) {
    WeaponBase* weapon = m_lstWeapons[i].get();
    if (!weapon) {
      world().logError("WeaponManager::initialize:: m_lstWeapons[" + std::to_string(i) + "] is empty; skipped");
      continue;
    }
    const std::string typeName(engine::enumName(weapon->m_WeaponType));
    // Checked before anything is stored, so the duplicate is neither added to a category nor
    // initialized.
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

  // Must follow the loop: a category accepts just the types registered in it, so UNARMED is taken
  // only if an unarmed melee weapon was found above. Otherwise the melee category stays at NONE.
  setCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::MELEE, WEAPON_TYPE::UNARMED);
  // Hides whatever the selection above may have shown. The current weapon appears when
  // setIsWeaponActive turns the weapons on.
  for (auto& [type, weapon] : m_dictWeapons) setShown(weapon.get(), false);
  placeWeaponHolder();
}

void WeaponManager::destroy() {
  if (!releaseInstance(s_Instance, this)) return;
  // Events are cut off before the weapons are destroyed, so none raised during their shutdown
  // comes back to this manager.
  m_Subscriptions.unsubscribeAll();
  for (auto& weapon : m_lstWeapons)
    if (WeaponBase* w = weapon.get()) w->destroy();
}

// ---- lookups -----------------------------------------------------------------------------------

WeaponCategory* WeaponManager::findCategory(WEAPON_CATEGORY_TYPE a_CategoryType) {
  // Null for MAX_WEAPON_CATEGORIES, for a value outside the enum and before setup, because
  // initialize inserts just the three real categories.
  auto it = m_dictWeaponCategories.find(a_CategoryType);
  return it == m_dictWeaponCategories.end() ? nullptr : &it->second;
}

// Null both when the type was never registered and when its reference no longer yields an object.
// Callers have to handle null, as an emptied category leads here with NONE.
WeaponBase* WeaponManager::findWeapon(WEAPON_TYPE a_WeaponType) const {
  auto it = m_dictWeapons.find(a_WeaponType);
  return it == m_dictWeapons.end() ? nullptr : it->second.get();
}

WeaponBase* WeaponManager::findWeaponByItemType(ITEM_TYPE a_ItemType) const {
  for (const auto& [type, ref] : m_dictWeapons)
    if (WeaponBase* weapon = ref.get(); weapon && weapon->WeaponItemType() == a_ItemType) return weapon;
  return nullptr;
}

// ---- category changes ------------------------------------------------------------------------------

void WeaponManager::onWeaponOrCategoryChanged(WEAPON_CATEGORY_TYPE a_OldCategory, WEAPON_TYPE a_OldWeapon,
                                              WEAPON_CATEGORY_TYPE a_NewCategory, WEAPON_TYPE a_NewWeapon) {
  // Equal categories mean the weapon inside one category changes, so its record is updated:
  // (MELEE, UNARMED, MELEE, CHAINSAW) stores CHAINSAW. Different categories mean a switch, as in
  // (MELEE, UNARMED, PRIMARY, AK47), and each category keeps the weapon it already records.
  if (a_NewCategory == a_OldCategory)
    if (WeaponCategory* category = findCategory(a_NewCategory)) category->m_WeaponType = a_NewWeapon;
  // A change in a category that is not selected only records the weapon.
  if (a_OldCategory != m_CurrentWeaponCategoryType) return;

  // The current pair is set before any event goes out, so a listener that asks for the current
  // weapon gets the new one. rehangPointerRay below also looks the weapon up through it.
  m_CurrentWeaponCategoryType = a_NewCategory;
  m_CurrentWeaponType = a_NewWeapon;

  WeaponBase* oldWeapon = findWeapon(a_OldWeapon);
  WeaponBase* newWeapon = findWeapon(a_NewWeapon);
  // While weapons are inactive just the state changes; setIsWeaponActive later shows the current
  // weapon, without calling onWeaponSelected.
  if (m_bIsWeaponActive) {
    setShown(oldWeapon, false);
    // An emptied category has no object to show or select.
    if (newWeapon) {
      setShown(newWeapon, true);
      newWeapon->onWeaponSelected();
    }
  }
  // A reload does not carry over to another weapon. If one was running, listeners hear that it
  // stopped before they hear of the change.
  SetCurrentReloadWaitTime(0.0f);

  EventHash& args = EventManager::GetEventHashtable();
  args.AddEnum(GameEventTypeConst::ID_NEW_WEAPON_CATEGORY_TYPE, a_NewCategory);
  args.AddEnum(GameEventTypeConst::ID_NEW_WEAPON_TYPE, a_NewWeapon);
  // Null when the category was emptied, so listeners must check the object before using it; the
  // same goes for the old weapon below.
  args.AddObject(GameEventTypeConst::ID_NEW_WEAPON_BASE, newWeapon);
  args.AddEnum(GameEventTypeConst::ID_OLD_WEAPON_CATEGORY_TYPE, a_OldCategory);
  args.AddEnum(GameEventTypeConst::ID_OLD_WEAPON_TYPE, a_OldWeapon);
  args.AddObject(GameEventTypeConst::ID_OLD_WEAPON_BASE, oldWeapon);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_CURRENT_WEAPON_OR_CATEGORY_CHANGED, args);
  // After a change to NONE the ray stays on the parent it had.
  if (a_NewWeapon != WEAPON_TYPE::NONE) rehangPointerRay();
}

void WeaponManager::setCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE a_CategoryType, WEAPON_TYPE a_WeaponType) {
  WeaponCategory* category = findCategory(a_CategoryType);
  // Ignores an unknown category, a weapon already held there and a type not registered for the
  // category. NONE passes the last test because each category registers it on construction, which
  // is how a category gets emptied.
  if (!category || category->m_WeaponType == a_WeaponType || !category->isWeaponTypeInCategoryExist(a_WeaponType))
    return;
  onWeaponOrCategoryChanged(a_CategoryType, category->m_WeaponType, a_CategoryType, a_WeaponType);
}

bool WeaponManager::setCategoryAsCurrent(WEAPON_CATEGORY_TYPE a_CategoryType) {
  WeaponCategory* category = findCategory(a_CategoryType);
  if (!category) return false;
  // Tested before the empty check on purpose: the current category counts as a success even when
  // it holds nothing, and stepCategory relies on that to end its search.
  if (a_CategoryType == m_CurrentWeaponCategoryType) return true;
  if (category->m_WeaponType == WEAPON_TYPE::NONE) return false;
  onWeaponOrCategoryChanged(m_CurrentWeaponCategoryType, m_CurrentWeaponType, a_CategoryType, category->m_WeaponType);
  return true;
}

void WeaponManager::setIsWeaponActive(bool a_bIsActive) {
  if (a_bIsActive == m_bIsWeaponActive) return;
  m_bIsWeaponActive = a_bIsActive;
  // Turning on shows just the current weapon, while turning off hides the whole set. The ray is
  // moved afterwards in both cases, because its parent depends on the active flag.
  if (a_bIsActive)
    setShown(findWeapon(m_CurrentWeaponType), true);
  else
    for (auto& [type, weapon] : m_dictWeapons) setShown(weapon.get(), false);
  rehangPointerRay();
}

void WeaponManager::stepCategory(int a_iStep) {
  constexpr int count = static_cast<int>(WEAPON_CATEGORY_TYPE::MAX_WEAPON_CATEGORIES);
  int category = static_cast<int>(m_CurrentWeaponCategoryType);
  // The current category always answers true, so this ends within one round.
  for (int i = 0; i < count; ++i) {
    // Adding count before the second remainder keeps the index in range when stepping back, since
    // % can give a negative result in C++. From MELEE with step -1: (0 - 1) % 3 = -1, plus 3 is 2,
    // so PRIMARY is tried. If PRIMARY is empty the next turn tries 1, SECONDARY, and then 0, the
    // current category, which ends the search unchanged.
    category = ((category + a_iStep) % count + count) % count;
    if (setCategoryAsCurrent(static_cast<WEAPON_CATEGORY_TYPE>(category))) return;
  }
}

// ---- placement ----------------------------------------------------------------------------------------

void WeaponManager::rehangPointerRay() {
  // Prefers the current weapon's own anchor and falls back to the weapon holder when weapons are
  // inactive, no weapon is found or it has no anchor. With neither, the ray is left alone. The
  // local reset puts it exactly on the new parent.
  engine::Transform* ray = ControllerManager::RayTransform();
  if (!ray) return;
  engine::SceneObject* parent = nullptr;
  if (m_bIsWeaponActive)
    if (WeaponBase* weapon = findWeapon(m_CurrentWeaponType)) parent = weapon->GunRayTransformParent();
  if (!parent) parent = m_WeaponHolder.get();
  if (!parent) return;
  ray->setParent(&parent->transform(), false);
  ray->setLocalPosition(engine::Vec3::zero());
  ray->setLocalRotation(engine::Quat::identity());
}

void WeaponManager::placeWeaponHolder() {
  // Without a controller manager the holder keeps its parent but still gets the headset offset.
  // The offset is set after the parent because it is local to the anchor.
  engine::SceneObject* holder = m_WeaponHolder.get();
  if (!holder) return;
  // The weapons follow the controller in use: the remote, or the headset without one.
  if (ControllerManager::s_Instance)
    if (engine::SceneObject* anchor = ControllerManager::CurrentControllerAnchor())
      holder->transform().setParent(&anchor->transform(), false);
  holder->transform().setLocalPosition(ControllerManager::s_Instance && ControllerManager::IsRemoteAttached()
                                           ? engine::Vec3::zero()
                                           : m_v3HeadsetWeaponHolderOffset);
  holder->transform().setLocalRotation(engine::Quat::identity());
}

// ---- events ----------------------------------------------------------------------------------------------

void WeaponManager::onPlayerStateChanged(const EventHash& a_Args) {
  // Any change of player state cancels a running reload, even when the event carries no state and
  // the flags below are left as they are.
  SetCurrentReloadWaitTime(0.0f);
  const std::optional<PLAYER_STATE> state = a_Args.GetEnum<PLAYER_STATE>(GameEventTypeConst::ID_NEW_PLAYER_STATE);
  if (!state) return;
  // A paused game keeps the weapon visible but not armed: IN_GAME_PAUSED gives active true and
  // armed false, so onUpdate returns before it reads the trigger.
  setIsWeaponActive(*state == PLAYER_STATE::IN_GAME_MOVEMENT || *state == PLAYER_STATE::IN_GAME_HALTED ||
                    *state == PLAYER_STATE::IN_GAME_PAUSED);
  m_bIsWeaponArmed = *state == PLAYER_STATE::IN_GAME_MOVEMENT || *state == PLAYER_STATE::IN_GAME_HALTED;
}

void WeaponManager::onControllerChanged(const EventHash&) {
  placeWeaponHolder();
  // The pointer was moved to the new controller: hang it from the weapons again.
  rehangPointerRay();
}

void WeaponManager::onGamePausedToggled(const EventHash& a_Args) {
  // An event without the flag counts as not paused. Just the current weapon is told, so one
  // selected during a pause does not hear of it here.
  const bool paused = a_Args.GetBool(GameEventTypeConst::ID_GAME_PAUSED).value_or(false);
  if (WeaponBase* weapon = findWeapon(m_CurrentWeaponType)) weapon->onGamePauseToggled(paused);
}

// ---- per frame -------------------------------------------------------------------------------------------

void WeaponManager::SetCurrentReloadWaitTime(float a_fTime) {
  // Dispatches on the edges only. Going 0 to 0.02 announces the start, 0.02 to 0.04 returns
  // silently, and 0.04 to 0 announces the end. The exact comparison with zero works because
  // callers cancel with a literal 0.0f; a tiny remainder would leave the reload marked as running.
  const float old = m_fCurrentReloadWaitTime;
  m_fCurrentReloadWaitTime = a_fTime;
  if (a_fTime > 0.0f && old == 0.0f) {
    m_bIsReloadInProgress = true;
  } else if (a_fTime == 0.0f && old > 0.0f) {
    m_bIsReloadInProgress = false;
  } else {
    return;
  }
  EventHash& args = EventManager::GetEventHashtable();
  args.AddBool(GameEventTypeConst::ID_RELOAD_TOGGLED_ON, m_bIsReloadInProgress);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_RELOAD_TOGGLED, args);
}

void WeaponManager::onUpdate() {
  // Skipping the frame also freezes the reload timer at its value; onPlayerStateChanged is what
  // clears it.
  if (!m_bIsWeaponActive || !m_bIsWeaponArmed) return;
  WeaponBase* weapon = findWeapon(m_CurrentWeaponType);
  if (!weapon) return;  // an emptied category: nothing attacks or reloads
  // The trigger animates the weapon here but does no damage; hits come through fireProjectile.
  // stopShootingAnim runs on each frame without a shot, and onGunUnableToFire on each frame the
  // trigger is held with an unfireable weapon, so overrides must stand being called repeatedly.
  const bool canFire = weapon->canCurrentWeaponBeFired();
  const bool triggerHeld = ControllerManager::IsPrimaryTriggerBtnDown();
  if (triggerHeld && canFire && !m_bIsReloadInProgress)
    weapon->startShootingAnim();
  else
    weapon->stopShootingAnim();
  if (triggerHeld && !canFire) weapon->onGunUnableToFire();
  updateReloadGesture(*weapon);
}

void WeaponManager::updateReloadGesture(WeaponBase& a_Weapon) {
  // For a unit direction this is 1 pointing straight down, 0 when level and -1 straight up, so a
  // reload needs the controller lowered past the threshold.
  const float down = engine::dot(ControllerManager::GetPrimaryControllerDirection(), engine::Vec3{0, -1, 0});
  if (a_Weapon.isReloadPossible() && down > RELOAD_GESTURE_MIN_DOT) {
    // Must precede the timer update, which raises the in-progress flag; the other way round the
    // weapon would not be told that its reload began.
    if (!m_bIsReloadInProgress) a_Weapon.onGunReloadBegin();
    SetCurrentReloadWaitTime(m_fCurrentReloadWaitTime + world().time().deltaTime());
    const float reloadTime = a_Weapon.getReloadWaitTime();
    if (UI_PlayerHelmet::s_Instance) UI_PlayerHelmet::UpdateReloadProgressBar(m_fCurrentReloadWaitTime, reloadTime);
    // Strictly greater: with a reload time of 1.0 and frames of 0.25, the timer stands at 1.0
    // after four frames and the reload completes on the fifth. The timer is cleared first, so
    // listeners get the end of the reload before the reloaded event, and the interruption call
    // below is not made for a finished reload.
    if (m_fCurrentReloadWaitTime > reloadTime) {
      SetCurrentReloadWaitTime(0.0f);
      reloadCurrentWeapon(a_Weapon);
    }
    return;
  }
  // A nonzero timer here means the controller was raised, or reloading became impossible, before
  // the time was up. The progress is lost and the next attempt starts from zero.
  if (m_fCurrentReloadWaitTime != 0.0f) a_Weapon.onGunReloadInterrupted();
  SetCurrentReloadWaitTime(0.0f);
}

void WeaponManager::reloadCurrentWeapon(WeaponBase& a_Weapon) {
  a_Weapon.reload();
  // Melee weapons have no magazine to report, so they send no event. For others the counts are
  // read after reload(), so listeners get the refilled values.
  if (a_Weapon.m_WeaponCategoryType == WEAPON_CATEGORY_TYPE::MELEE) return;
  auto* gun = dynamic_cast<GunWeaponBase*>(&a_Weapon);
  EventHash& args = EventManager::GetEventHashtable();
  args.AddEnum(GameEventTypeConst::ID_WEAPON_TYPE, a_Weapon.m_WeaponType);
  args.AddInt(GameEventTypeConst::ID_FIRST_MAG_COUNT, gun ? gun->BulletCountInFirstMag() : 0);
  args.AddInt(GameEventTypeConst::ID_TOTAL_BULLETS, gun ? gun->TotalBullets() : 0);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_WEAPON_RELOADED, args);
}

// ---- gunshot and hits ---------------------------------------------------------------------------------

void WeaponManager::fireProjectile() {
  WeaponBase* current = findWeapon(m_CurrentWeaponType);
  // Melee weapons do not fire along the ray; they and an emptied category end here without an
  // event.
  if (!current || current->m_WeaponCategoryType == WEAPON_CATEGORY_TYPE::MELEE) return;
  // Held as a reference rather than a plain pointer so that it can be asked again after the hit
  // whether the weapon still exists.
  const engine::Ref<WeaponBase> weapon = current;
  if (engine::Transform* ray = ControllerManager::RayTransform()) {
    m_WeaponFireRay.origin = ray->position();
    m_WeaponFireRay.direction = ray->forward();
    // A miss, or a missing pointer ray, still counts as a shot: the bullet is spent and the event
    // is sent below.
    const auto hit = world().service<engine::PhysicsWorld>().raycast(m_WeaponFireRay, m_fWeaponRaycastFireMaxDistance,
                                                                     m_GunHitInteractionLayer);
    if (hit) OnWeaponHitItem(hit->collider, current, hit->point, hit->normal, true);
  }
  // The hit may have ended the level and destroyed the rig.
  WeaponBase* gun = weapon.get();
  if (!gun) return;
  // Runs before the counts are read, so the event reports what is left after this shot.
  gun->shootBullet();
  auto* counts = dynamic_cast<GunWeaponBase*>(gun);
  EventHash& args = EventManager::GetEventHashtable();
  args.AddEnum(GameEventTypeConst::ID_WEAPON_TYPE, gun->m_WeaponType);
  args.AddInt(GameEventTypeConst::ID_FIRST_MAG_COUNT, counts ? counts->BulletCountInFirstMag() : 0);
  args.AddInt(GameEventTypeConst::ID_TOTAL_BULLETS, counts ? counts->TotalBullets() : 0);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_WEAPON_FIRED, args);
}

void WeaponManager::OnWeaponHitItem(engine::Collider* a_Collider, WeaponBase* a_Weapon, engine::Vec3 a_v3HitPoint,
                                    engine::Vec3 a_v3HitNormal, bool a_bIsNormalValid) {
  if (!a_Collider) return;
  WeaponManager* wm = instanceFor("OnWeaponHitItem");
  if (!wm) return;
  // A hit without a weapon does no damage but still triggers environment objects, and it uses the
  // gun sound.
  const int damage = a_Weapon ? a_Weapon->getWeaponDamagePerInstance() : 0;
  const bool melee = a_Weapon && a_Weapon->m_WeaponCategoryType == WEAPON_CATEGORY_TYPE::MELEE;
  const std::string& layer = wm->world().layerName(a_Collider->object().layer());

  // The layer picks the kind of target and the component does the work. An object on one of these
  // layers without the matching component takes no damage, yet the effect is still placed at the
  // hit point.
  if (layer == GameConsts::LAYER_ENEMY_HIT_COLLIDER) {
    if (auto* enemy = a_Collider->object().getComponent<EnemyHitCollider>()) enemy->inflictDamage(damage, a_v3HitPoint);
  } else if (layer == GameConsts::LAYER_SMASHABLE) {
    if (auto* smashable = a_Collider->object().getComponent<SmashableHitCollider>()) smashable->inflictDamage(damage);
  } else if (layer == GameConsts::LAYER_ENVIRONMENT_TASK_OBJECT) {
    if (auto* trigger = a_Collider->object().getComponent<IEnvironmentTrigger>()) trigger->onObjectHit();
  }

  EffectsBase* effect = EffectsManager::getEffectsBase();
  if (!effect) return;
  const std::string& clip = melee ? wm->m_strMeleeWeaponHitAudID : wm->m_strGunWeaponHitAudID;
  if (!clip.empty()) effect->playAudioID(clip, 1.0f, false);
  engine::Transform& t = effect->transform();
  t.setPosition(a_v3HitPoint);
  if (a_bIsNormalValid) t.setRotation(engine::lookRotation(a_v3HitNormal));
}

// ---- pick-ups ---------------------------------------------------------------------------------------------

bool WeaponManager::pickupWeapon(WeaponDropBase& a_Drop) {
  // Returns true only if something was taken from the drop. Both refusals come before any change,
  // so a refused drop leaves weapons and ammunition as they were.
  WeaponBase* picked = findWeaponByItemType(a_Drop.getItemType());
  if (!picked) {
    logError("WeaponManager::PickupWeapon:: no weapon object stands for the item type '" +
             std::string(engine::enumName(a_Drop.getItemType())) + "'; the drop is refused");
    return false;
  }
  const WEAPON_TYPE w = picked->m_WeaponType;
  const WEAPON_CATEGORY_TYPE c = picked->m_WeaponCategoryType;
  auto* gunDrop = dynamic_cast<GunWeaponDrop*>(&a_Drop);
  const int bullets = gunDrop ? gunDrop->BulletCount() : 0;
  // Remembered before the switch below overwrites the category's record; it is needed to carry
  // over the reserve and to put the old weapon down.
  const WEAPON_TYPE h = GetWeaponInCategory(c);
  auto* pickedGun = dynamic_cast<GunWeaponBase*>(picked);
  if (c != WEAPON_CATEGORY_TYPE::MELEE && !pickedGun) {
    logError("WeaponManager::PickupWeapon:: the weapon '" + picked->object().name() +
             "' is not melee and not a gun; the drop is refused");
    return false;
  }

  // Refused when there is nothing to gain: a melee weapon already held, an empty drop or a gun
  // that can take no more bullets.
  if (w == h) {
    // The same weapon again: only its ammunition is taken.
    if (c == WEAPON_CATEGORY_TYPE::MELEE || bullets <= 0 || !pickedGun->canAddBullets()) return false;
    pickedGun->addBullets(bullets);
    setCategoryAsCurrent(c);
    return true;
  }

  WeaponBase* held = findWeapon(h);
  auto* heldGun = dynamic_cast<GunWeaponBase*>(held);
  setCurrentWeaponInCategory(c, w);
  if (pickedGun) {
    // The reserve stays with the player; the magazine of the old gun goes down with it.
    const int reserve = isRealWeapon(h) && heldGun ? heldGun->getBulletsNotInFirstMag() : 0;
    // The first value is the total including the magazine, the second the magazine alone. A drop
    // with 12 bullets and a reserve of 30 gives 42 and 12. The sum is made in long long and capped
    // at INT_MAX, so it cannot overflow int.
    pickedGun->initBulletCount(static_cast<int>(std::min<long long>(static_cast<long long>(bullets) + reserve, INT_MAX)),
                               bullets);
  }
  // Makes the picked weapon current even if another category was selected. The count is set before
  // this, so it is in place when such a switch is announced.
  setCategoryAsCurrent(c);

  if (isRealWeapon(h) && held) {
    // The old weapon takes the place of the drop just picked up, under the same parent and at the
    // same position and rotation. Without a drop object for it nothing is put down, and the
    // pick-up still succeeds. NONE and the bare hands are never put down.
    ItemDropBase* putDown = ItemDropManager::GetItemDrop(held->WeaponItemType());
    if (putDown) {
      engine::Transform& from = a_Drop.transform();
      engine::Transform& to = putDown->transform();
      to.setParent(from.parent(), false);
      to.setPositionAndRotation(from.position(), from.rotation());
      // Gets just the magazine, since the reserve has already gone to the new gun. With 8 in the
      // magazine and 30 in reserve, the drop lies there with 8.
      if (auto* putDownGun = dynamic_cast<GunWeaponDrop*>(putDown))
        putDownGun->SetBulletCount(heldGun ? heldGun->BulletCountInFirstMag() : 0);
    }
  }
  return true;
}

bool WeaponManager::pickupBullets(BulletDrop& a_Drop) {
  GunWeaponBase* gun = nullptr;
  bool found = false;
  for (WEAPON_CATEGORY_TYPE c :
       {WEAPON_CATEGORY_TYPE::MELEE, WEAPON_CATEGORY_TYPE::SECONDARY, WEAPON_CATEGORY_TYPE::PRIMARY}) {
    // The search goes by what each category holds, selected or not, and stops at the first match
    // in the order melee, secondary, primary. If two held guns share a bullet type, the earlier
    // one gets everything, and a full one refuses the drop without trying the other.
    WeaponBase* weapon = findWeapon(GetWeaponInCategory(c));
    if (weapon && weapon->BulletItemType() == a_Drop.getItemType()) {
      gun = dynamic_cast<GunWeaponBase*>(weapon);
      found = true;
      break;
    }
  }
  if (!found || !gun || !gun->canAddBullets()) return false;  // ammunition for a gun not held is refused
  gun->addBullets(a_Drop.BulletCount());
  return true;
}

// ---- static operations --------------------------------------------------------------------------------

WEAPON_CATEGORY_TYPE WeaponManager::CurrentWeaponCategoryType() noexcept {
  // The plain getters read the instance directly and give a harmless default without one, so they
  // can be called before setup. The operations go through instanceFor and pass their name along.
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
  // Holds until the next player state event, which sets the flag again from the new state.
  if (WeaponManager* wm = s_Instance.get()) wm->m_bIsWeaponArmed = a_bIsArmed;
}

bool WeaponManager::IsReloadInProgress() noexcept {
  WeaponManager* wm = s_Instance.get();
  return wm && wm->m_bIsReloadInProgress;
}

std::uint32_t WeaponManager::GunHitInteractionLayer() noexcept {
  WeaponManager* wm = s_Instance.get();
  return wm ? wm->m_GunHitInteractionLayer : 0u;
}

void WeaponManager::SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE a_CategoryType, WEAPON_TYPE a_WeaponType) {
  if (WeaponManager* wm = instanceFor("SetCurrentWeaponInCategory")) wm->setCurrentWeaponInCategory(a_CategoryType, a_WeaponType);
}

bool WeaponManager::SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE a_CategoryType) {
  WeaponManager* wm = instanceFor("SetCategoryAsCurrent");
  return wm && wm->setCategoryAsCurrent(a_CategoryType);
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
  // An unregistered type also answers MELEE, so the result alone does not prove that the weapon
  // exists.
  return weapon ? weapon->m_WeaponCategoryType : WEAPON_CATEGORY_TYPE::MELEE;
}

WEAPON_TYPE WeaponManager::GetWeaponInCategory(WEAPON_CATEGORY_TYPE a_CategoryType) {
  WeaponManager* wm = instanceFor("GetWeaponInCategory");
  WeaponCategory* category = wm ? wm->findCategory(a_CategoryType) : nullptr;
  // NONE means an emptied category, an unknown one or no manager.
  return category ? category->m_WeaponType : WEAPON_TYPE::NONE;
}

bool WeaponManager::PickupWeapon(WeaponDropBase* a_WeaponDrop) {
  WeaponManager* wm = instanceFor("PickupWeapon");
  return wm && a_WeaponDrop && wm->pickupWeapon(*a_WeaponDrop);
}

bool WeaponManager::PickupBullets(BulletDrop* a_BulletDrop) {
  WeaponManager* wm = instanceFor("PickupBullets");
  return wm && a_BulletDrop && wm->pickupBullets(*a_BulletDrop);
}

void WeaponManager::SetBulletCountInWeapon(WEAPON_TYPE a_WeaponType, int a_iTotal, int a_iFirstMag) {
  WeaponManager* wm = instanceFor("SetBulletCountInWeapon");
  if (!wm || a_WeaponType == WEAPON_TYPE::NONE) return;
  // Melee weapons and unregistered types fail the cast and are ignored.
  if (auto* gun = dynamic_cast<GunWeaponBase*>(wm->findWeapon(a_WeaponType))) gun->initBulletCount(a_iTotal, a_iFirstMag);
}

void WeaponManager::FireProjectileWithCurrentGun() {
  if (WeaponManager* wm = instanceFor("FireProjectileWithCurrentGun")) wm->fireProjectile();
}

WeaponBase* WeaponManager::GetCurrentWeaponBase() noexcept {
  WeaponManager* wm = s_Instance.get();
  return wm ? wm->findWeapon(wm->m_CurrentWeaponType) : nullptr;
}

void WeaponManager::SetCurrentWeaponInventory(const WeaponInventoryStructure& a_WeaponInventory) {
  WeaponManager* wm = instanceFor("SetCurrentWeaponInventory");
  if (!wm) return;
  // All three categories are filled before one is selected, because setCategoryAsCurrent refuses
  // an empty category. If the stored choice is empty, the current category stays selected.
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
  // For melee just the type is written. The bullet fields also keep their old values when the
  // category holds no gun, so the caller should set them beforehand.
  a_WeaponInfo.m_WeaponType = category->m_WeaponType;
  if (categoryType == WEAPON_CATEGORY_TYPE::MELEE) return;
  if (auto* gun = dynamic_cast<GunWeaponBase*>(wm->findWeapon(category->m_WeaponType))) {
    a_WeaponInfo.m_iBulletInFirstMag = gun->BulletCountInFirstMag();
    a_WeaponInfo.m_iTotalBulletsCount = gun->TotalBullets();
  }
}

}  // namespace ns_Brindle
