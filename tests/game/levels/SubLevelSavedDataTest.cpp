// The stored text of a sub-level's saved player state.
#include <gtest/gtest.h>

#include <string>

#include "levels/SubLevelSavedData.hpp"

using namespace ns_Brindle;

namespace {

// Pins down the text form of SubLevelSavedData from both sides. toJsonText writes the nested
// weapon, item and health fields without spaces in one set order, enums as numbers. fromJsonText
// turns such text back into a record, or yields an empty optional and can fill a caller's string
// with the reason. The tests compare whole texts and whole records, so renaming or reordering a
// stored field shows up here.
TEST(SubLevelSavedDataTest, DefaultRecordIsWrittenCompactInFieldOrder) {
  EXPECT_EQ(SubLevelSavedData{}.toJsonText(),
            R"({"m_WeaponInventory":{"m_MeleeWeaponInfo":{"m_WeaponType":0,"m_iTotalBulletsCount":0,"m_iBulletInFirstMag":0},)"
            R"("m_PrimaryWeaponInfo":{"m_WeaponType":0,"m_iTotalBulletsCount":0,"m_iBulletInFirstMag":0},)"
            R"("m_SecondaryWeaponInfo":{"m_WeaponType":0,"m_iTotalBulletsCount":0,"m_iBulletInFirstMag":0},)"
            R"("m_CurrentWeaponCateogoryType":0},"m_ItemInventory":{"m_HelmetStructure":{"m_iHelmetStrength":0,)"
            R"("m_bIsHelmetCarried":false},"m_iPowerNodeCount":0,"m_iC4Count":0,"m_iBloodBagCount":0},"m_iPlayerHealth":0})");
}

TEST(SubLevelSavedDataTest, RecordSurvivesTheRoundTrip) {
  SubLevelSavedData d;
  d.m_WeaponInventory.m_MeleeWeaponInfo.m_WeaponType = WEAPON_TYPE::CHAINSAW;
  d.m_WeaponInventory.m_PrimaryWeaponInfo = {};
  d.m_WeaponInventory.m_PrimaryWeaponInfo.m_WeaponType = WEAPON_TYPE::THOMPSON;
  // The largest 32-bit signed value; a trip through a float would come back as 2147483648 and fail
  // the comparison.
  d.m_WeaponInventory.m_PrimaryWeaponInfo.m_iTotalBulletsCount = 2147483647;
  d.m_WeaponInventory.m_SecondaryWeaponInfo.m_WeaponType = WEAPON_TYPE::REVOLVER;
  d.m_WeaponInventory.m_SecondaryWeaponInfo.m_iBulletInFirstMag = 6;
  d.m_WeaponInventory.m_CurrentWeaponCateogoryType = WEAPON_CATEGORY_TYPE::SECONDARY;
  d.m_ItemInventory.m_HelmetStructure = {13, true};
  d.m_ItemInventory.m_iPowerNodeCount = 1;
  d.m_ItemInventory.m_iC4Count = 4;
  d.m_ItemInventory.m_iBloodBagCount = 2;
  d.m_iPlayerHealth = 100;
  const std::string text = d.toJsonText();
  // No value in the record contains a space, so one found here could only be layout.
  EXPECT_EQ(text.find(' '), std::string::npos);
  std::optional<SubLevelSavedData> back = SubLevelSavedData::fromJsonText(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, d);
  EXPECT_EQ(back->toJsonText(), text);
  // The category is not stored per weapon; it is worked out from REVOLVER after reading.
  EXPECT_EQ(back->m_WeaponInventory.m_SecondaryWeaponInfo.getCategoryType(), WEAPON_CATEGORY_TYPE::SECONDARY);
}

TEST(SubLevelSavedDataTest, ReaderToleratesLayoutAndGivesAbsentFieldsTheirDefaults) {
  // Keys come in another order than the writer's, and the unknown "future" key holds nested values
  // that have to be skipped whole.
  std::optional<SubLevelSavedData> d = SubLevelSavedData::fromJsonText(
      "{ \"m_iPlayerHealth\": 40,\n  \"future\": {\"list\": [true, null, 1.5, \"x\"]},\n"
      "  \"m_WeaponInventory\": { \"m_CurrentWeaponCateogoryType\": 1, \"m_SecondaryWeaponInfo\": {\"m_WeaponType\": 3} } }");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->m_iPlayerHealth, 40);
  EXPECT_EQ(d->m_WeaponInventory.m_SecondaryWeaponInfo.m_WeaponType, WEAPON_TYPE::FN57);
  EXPECT_EQ(d->m_WeaponInventory.m_SecondaryWeaponInfo.m_iTotalBulletsCount, 0);
  EXPECT_EQ(d->m_WeaponInventory.m_CurrentWeaponCateogoryType, WEAPON_CATEGORY_TYPE::SECONDARY);
  // A missing inventory object equals a default-built one.
  EXPECT_EQ(d->m_ItemInventory, ItemInventoryStructure{});

  std::string why;
  // A complete object followed by more text fails as a whole; the health of 1 is not handed back.
  EXPECT_FALSE(SubLevelSavedData::fromJsonText("{\"m_iPlayerHealth\":1} trailing", &why));
  EXPECT_NE(why.find("not JSON"), std::string::npos) << why;
  // Valid JSON, but the top level has to be an object.
  EXPECT_FALSE(SubLevelSavedData::fromJsonText("\"text\"", &why));
}

}  // namespace
