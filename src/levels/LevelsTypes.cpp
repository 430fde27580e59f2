/*
 * Registers the level data, the level manager and the level controllers with the engine's type
 * registry, tying text names to C++ members. Plain data goes through registerRecord and components
 * through registerType, with one helper template for the weapon records that share the same
 * fields. The data runs from the inside out: weapon, helmet and item records make up the saved
 * state, which is part of a sub-level, which is part of a level, which the manager holds as its
 * catalogue.
 */
#include "levels/LevelsTypes.hpp"

#include <string>

#include "engine/Registration.hpp"
#include "levels/HelmetStructure.hpp"
#include "levels/ItemInventoryStructure.hpp"
#include "levels/LevelData.hpp"
#include "levels/LevelManager.hpp"
#include "levels/SubLevelData.hpp"
#include "levels/SubLevelSavedData.hpp"
#include "levels/WeaponInfo.hpp"
#include "levels/WeaponInventoryStructure.hpp"
#include "levels/LevelController_Cinematic.hpp"
#include "levels/LevelController_Credits.hpp"
#include "levels/LevelController_Home.hpp"
#include "levels/LevelController_Training.hpp"
#include "levels/LevelContentController.hpp"
#include "levels/LevelContentObjects.hpp"
#include "ui/HomeMonitorScreenFSM.hpp"

namespace ns_Brindle {

namespace {

// Shares one field list between the weapon record types. T only has to offer the three members
// under these names, its own or inherited; a type lacking one fails to compile where the template
// is used. A field that only one weapon type has does not fit here and needs its own registration.
template <class T>
void registerWeaponInfo(engine::TypeRegistry& registry, std::string a_strName) {
  // The name is moved into the call, so a_strName must not be used after this statement.
  engine::registerRecord<T>(registry, std::move(a_strName))
      .field("m_WeaponType", &T::m_WeaponType)
      .field("m_iTotalBulletsCount", &T::m_iTotalBulletsCount)
      .field("m_iBulletInFirstMag", &T::m_iBulletInFirstMag);
}

}  // namespace

// Keeps no state of its own; everything goes into the registry passed in. The compiler checks the
// member pointers but not the strings, so a renamed member leaves its old text name behind, and a
// new member stays unknown to the registry until it gets a line here.
void registerLevelsTypes(engine::TypeRegistry& registry) {
  using engine::registerRecord;

  // Each type is registered under a name of its own, although the field lists are identical,
  // because the inventory below holds melee, primary and secondary weapons as separate members.
  registerWeaponInfo<WeaponInfo>(registry, "ns_Brindle.WeaponInfo");
  registerWeaponInfo<MeleeWeaponInfo>(registry, "ns_Brindle.MeleeWeaponInfo");
  registerWeaponInfo<PrimaryWeaponInfo>(registry, "ns_Brindle.PrimaryWeaponInfo");
  registerWeaponInfo<SecondaryWeaponInfo>(registry, "ns_Brindle.SecondaryWeaponInfo");
  // Holds one record per weapon slot plus the category in hand, the four values
  // LevelManager::fillSavedDataFromGame refreshes. Anything asking for a field by name has to use
  // the exact spelling given here, including that of m_CurrentWeaponCateogoryType.
  registerRecord<WeaponInventoryStructure>(registry, "ns_Brindle.WeaponInventoryStructure")
      .field("m_MeleeWeaponInfo", &WeaponInventoryStructure::m_MeleeWeaponInfo)
      .field("m_PrimaryWeaponInfo", &WeaponInventoryStructure::m_PrimaryWeaponInfo)
      .field("m_SecondaryWeaponInfo", &WeaponInventoryStructure::m_SecondaryWeaponInfo)
      .field("m_CurrentWeaponCateogoryType", &WeaponInventoryStructure::m_CurrentWeaponCateogoryType);
  registerRecord<HelmetStructure>(registry, "ns_Brindle.HelmetStructure")
      .field("m_iHelmetStrength", &HelmetStructure::m_iHelmetStrength)
      .field("m_bIsHelmetCarried", &HelmetStructure::m_bIsHelmetCarried);
  registerRecord<ItemInventoryStructure>(registry, "ns_Brindle.ItemInventoryStructure")
      .field("m_HelmetStructure", &ItemInventoryStructure::m_HelmetStructure)
      .field("m_iPowerNodeCount", &ItemInventoryStructure::m_iPowerNodeCount)
      .field("m_iC4Count", &ItemInventoryStructure::m_iC4Count)
      .field("m_iBloodBagCount", &ItemInventoryStructure::m_iBloodBagCount);
  // The three parts match what LevelManager applies on entering a state and captures on leaving
  // one. A new part needs a line here as well as in applySavedData and fillSavedDataFromGame.
  registerRecord<SubLevelSavedData>(registry, "ns_Brindle.SubLevelSavedData")
      .field("m_WeaponInventory", &SubLevelSavedData::m_WeaponInventory)
      .field("m_ItemInventory", &SubLevelSavedData::m_ItemInventory)
      .field("m_iPlayerHealth", &SubLevelSavedData::m_iPlayerHealth);

  // The sub-level's index is left out on purpose of position: LevelManager::initialize derives it
  // from the place in the list, so reordering the list renumbers the sub-levels and changes the
  // order of play.
  registerRecord<SubLevelData>(registry, "ns_Brindle.SubLevelData")
      .field("m_strSubLevelName", &SubLevelData::m_strSubLevelName)
      .field("m_bIsCheckpointLevel", &SubLevelData::m_bIsCheckpointLevel)
      .field("m_SubLevelSaveEntryType", &SubLevelData::m_SubLevelSaveEntryType)
      .field("m_LoadDataType", &SubLevelData::m_LoadDataType)
      .field("m_bUsePlayerPosition", &SubLevelData::m_bUsePlayerPosition)
      .field("m_v3PlayerPosition", &SubLevelData::m_v3PlayerPosition)
      .field("m_PlayerStateOnStart", &SubLevelData::m_PlayerStateOnStart)
      .field("m_SavedData", &SubLevelData::m_SavedData)
      .field("m_strLvlSpecificAmbientAudioClipID", &SubLevelData::m_strLvlSpecificAmbientAudioClipID)
      .field("m_AmbientAudPlayCriteria", &SubLevelData::m_AmbientAudPlayCriteria);
  // m_iLevelDataIndex is not registered either, as initialize sets it. The names differ in form:
  // m_strLevelName is a single part without an underscore, such as "A", while
  // m_strLoadNextLevelOnComplete is a full state name, such as "B_C".
  registerRecord<LevelData>(registry, "ns_Brindle.LevelData")
      .field("m_strLevelName", &LevelData::m_strLevelName)
      .field("m_strSceneName", &LevelData::m_strSceneName)
      .field("m_lstSubLevels", &LevelData::m_lstSubLevels)
      .field("m_strLoadNextLevelOnComplete", &LevelData::m_strLoadNextLevelOnComplete);

  // Of the manager's data only the catalogue is registered; the current names and the checkpoint
  // are set while the game runs. GoToLevel is wrapped in a lambda that takes an owned string and
  // drops the bool, so a caller coming through the registry is not told when a name is refused.
  // The unary plus turns the lambda into a plain function pointer.
  engine::registerType<LevelManager>(registry, "ns_Brindle.LevelManager")
      .base<AbsComponentHandler>()
      .field("m_lstLevelData", &LevelManager::m_lstLevelData)
      .staticMethod("GoToLevel", +[](std::string a_strGameLevelName) { LevelManager::GoToLevel(a_strGameLevelName); })
      .staticMethod("LoadLevelDataFromPlayerPrefs", &LevelManager::LoadLevelDataFromPlayerPrefs);
  // Registers the references to scene objects and the public operations. The refresh helpers, the
  // monitor screen switch and the shown minute are private and stay out, so they can be renamed
  // without touching any text name.
  engine::registerType<LevelController_Home>(registry, "ns_Brindle.LevelController_Home")
      .field("m_txtDigitalWallClock", &LevelController_Home::m_txtDigitalWallClock)
      .field("m_MonitorFSM", &LevelController_Home::m_MonitorFSM)
      .field("m_txtCurrentSFX", &LevelController_Home::m_txtCurrentSFX)
      .field("m_txtCurrentMusic", &LevelController_Home::m_txtCurrentMusic)
      .field("m_SFXWalkieAnimator", &LevelController_Home::m_SFXWalkieAnimator)
      .field("m_MusicRadioAnimator", &LevelController_Home::m_MusicRadioAnimator)
      .field("m_ContinueCollider", &LevelController_Home::m_ContinueCollider)
      .method("onSFXInteract", &LevelController_Home::onSFXInteract)
      .method("onMusicInteract", &LevelController_Home::onMusicInteract)
      .method("onNewGameInteract", &LevelController_Home::onNewGameInteract)
      .method("startNewGameLevel", &LevelController_Home::startNewGameLevel)
      .method("onContinueInteract", &LevelController_Home::onContinueInteract)
      .method("startContinueLastSavedState", &LevelController_Home::startContinueLastSavedState)
      .method("startTrainingLevel", &LevelController_Home::startTrainingLevel)
      .method("exitGame", &LevelController_Home::exitGame)
      .method("playClickSound", &LevelController_Home::playClickSound);
  // Only the three trigger strings are listed. The event handlers need no entry, because onCreated
  // subscribes them by member pointer instead of by name.
  engine::registerType<LevelController_Training>(registry, "ns_Brindle.LevelController_Training")
      .field("m_strObjTriggerOnReload_Primary", &LevelController_Training::m_strObjTriggerOnReload_Primary)
      .field("m_strObjTriggerOnReload_Secondary", &LevelController_Training::m_strObjTriggerOnReload_Secondary)
      .field("m_strObjTriggerWeaponCategoryChanged", &LevelController_Training::m_strObjTriggerWeaponCategoryChanged);
  // Registered with methods alone: its steps can be called by name, but no field is offered.
  // Renaming one of these strings breaks whatever calls the step by its old name.
  engine::registerType<LevelController_Cinematic>(registry, "ns_Brindle.LevelController_Cinematic")
      .method("showLoadingQuoteUI", &LevelController_Cinematic::showLoadingQuoteUI)
      .method("showVeldrunLogo", &LevelController_Cinematic::showVeldrunLogo)
      .method("showFadeToWhite", &LevelController_Cinematic::showFadeToWhite)
      .method("showFadeToBlack", &LevelController_Cinematic::showFadeToBlack)
      .method("inflictDamagebreakHelmet", &LevelController_Cinematic::inflictDamagebreakHelmet)
      .method("showCinematicText", &LevelController_Cinematic::showCinematicText)
      .method("hideCinematicText", &LevelController_Cinematic::hideCinematicText)
      .method("endCinematic", &LevelController_Cinematic::endCinematic);
  // The reverse case: two fields and no methods, so nothing here can be called by name.
  engine::registerType<LevelController_Credits>(registry, "ns_Brindle.LevelController_Credits")
      .field("m_CreditsScrollbar", &LevelController_Credits::m_CreditsScrollbar)
      .field("m_fScrollSpeed", &LevelController_Credits::m_fScrollSpeed);
  registerRecord<LevelSpecificGameObjects>(registry, "ns_Brindle.LevelSpecificGameObjects")
      .field("m_strLevelID", &LevelSpecificGameObjects::m_strLevelID)
      .field("m_lstActiveGameObjects", &LevelSpecificGameObjects::m_lstActiveGameObjects);
  // The two lists are separate fields whose names are spelled differently, m_lstLevelSpefic and
  // m_lstLevelSpecificParents; each has to be addressed exactly as written.
  engine::registerType<LevelSpecificController>(registry, "ns_Brindle.LevelSpecificController")
      .field("m_lstLevelSpefic", &LevelSpecificController::m_lstLevelSpefic)
      .field("m_lstLevelSpecificParents", &LevelSpecificController::m_lstLevelSpecificParents);
}

}  // namespace ns_Brindle
