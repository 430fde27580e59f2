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

namespace ns_Brindle {

namespace {

template <class T>
void registerWeaponInfo(engine::TypeRegistry& registry, std::string a_strName) {
  engine::registerRecord<T>(registry, std::move(a_strName))
      .field("m_WeaponType", &T::m_WeaponType)
      .field("m_iTotalBulletsCount", &T::m_iTotalBulletsCount)
      .field("m_iBulletInFirstMag", &T::m_iBulletInFirstMag);
}

}  // namespace

void registerLevelsTypes(engine::TypeRegistry& registry) {
  using engine::registerRecord;

  registerWeaponInfo<WeaponInfo>(registry, "ns_Brindle.WeaponInfo");
  registerWeaponInfo<MeleeWeaponInfo>(registry, "ns_Brindle.MeleeWeaponInfo");
  registerWeaponInfo<PrimaryWeaponInfo>(registry, "ns_Brindle.PrimaryWeaponInfo");
  registerWeaponInfo<SecondaryWeaponInfo>(registry, "ns_Brindle.SecondaryWeaponInfo");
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
  registerRecord<SubLevelSavedData>(registry, "ns_Brindle.SubLevelSavedData")
      .field("m_WeaponInventory", &SubLevelSavedData::m_WeaponInventory)
      .field("m_ItemInventory", &SubLevelSavedData::m_ItemInventory)
      .field("m_iPlayerHealth", &SubLevelSavedData::m_iPlayerHealth);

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
  registerRecord<LevelData>(registry, "ns_Brindle.LevelData")
      .field("m_strLevelName", &LevelData::m_strLevelName)
      .field("m_strSceneName", &LevelData::m_strSceneName)
      .field("m_lstSubLevels", &LevelData::m_lstSubLevels)
      .field("m_strLoadNextLevelOnComplete", &LevelData::m_strLoadNextLevelOnComplete);

  engine::registerType<LevelManager>(registry, "ns_Brindle.LevelManager")
      .base<AbsComponentHandler>()
      .field("m_lstLevelData", &LevelManager::m_lstLevelData)
      .staticMethod("GoToLevel", +[](std::string a_strGameLevelName) { LevelManager::GoToLevel(a_strGameLevelName); })
      .staticMethod("LoadLevelDataFromPlayerPrefs", &LevelManager::LoadLevelDataFromPlayerPrefs);
}

}  // namespace ns_Brindle
