// The inventory manager's part of the saved player state.
#include <gtest/gtest.h>

#include "engine/World.hpp"
#include "inventory/InventoryBloodBags.hpp"
#include "inventory/InventoryC4.hpp"
#include "inventory/InventoryHelmet.hpp"
#include "inventory/InventoryManager.hpp"
#include "levels/ItemInventoryStructure.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;
using CARRY = InventoryItem::ITEM_CARRY_TYPE;

namespace {

class InventoryManagerTest : public ::testing::Test {
protected:
  // The items have to be in the manager's list before initialize(), because lookups by id and the
  // restore work on the items it knows. No power node is created, which gives the test a kind
  // without an item.
  void SetUp() override {
    testing_support::registerAllTypes();
    engine::SceneObject& o = world.createObject("Inventory");
    manager = &o.addComponent<InventoryManager>();
    helmet = &world.createObject("Helmet", &o).addComponent<InventoryHelmet>();
    c4 = &world.createObject("C4", &o).addComponent<InventoryC4>();
    c4->m_ItemCarryType = CARRY::CAN_CARRY_MULTIPLE;
    bags = &world.createObject("Bags", &o).addComponent<InventoryBloodBags>();  // carry one
    manager->m_lstPreDefinedInventoryItems = {helmet, c4, bags};
    manager->initialize();
  }
  // Runs while the world member still exists, since the manager is one of its components.
  void TearDown() override { manager->destroy(); }

  engine::World world;
  InventoryManager* manager = nullptr;
  InventoryHelmet* helmet = nullptr;
  InventoryC4* c4 = nullptr;
  InventoryBloodBags* bags = nullptr;
};

TEST_F(InventoryManagerTest, RestoreAppliesTheCarryRulesAndClampsTheHelmet) {
  ItemInventoryStructure saved;
  // 55 is above the helmet's maximum of 40, so the restore yields 40 and not the saved figure.
  saved.m_HelmetStructure = {55, true};
  saved.m_iC4Count = 2;
  saved.m_iBloodBagCount = 3;  // more than one of a carry-one kind: the count stays
  saved.m_iPowerNodeCount = 1;  // no power node item: nothing to restore
  InventoryManager::SetInventoryDataAsCurrent(saved);
  EXPECT_EQ(helmet->CurrentStrength(), 40);
  EXPECT_EQ(helmet->ItemsInInventory(), 1);
  EXPECT_EQ(c4->ItemsInInventory(), 2);
  // The bag count was 0 before the restore. The saved 3 is refused outright and not cut down to 1.
  EXPECT_EQ(bags->ItemsInInventory(), 0);
  EXPECT_EQ(InventoryManager::GetInventoryItem(INVENTORY_ITEM_ID::INVENTORY_POWER_NODE), nullptr);

  ItemInventoryStructure written;
  // A value that the inventory could not have produced, so finding it again proves that the field
  // was not written.
  written.m_iPowerNodeCount = 9;
  InventoryManager::SetInventoryInfo(written);
  // Saving reports the clamped strength, so the 55 does not survive a restore followed by a save.
  EXPECT_EQ(written.m_HelmetStructure, (HelmetStructure{40, true}));
  EXPECT_EQ(written.m_iC4Count, 2);
  EXPECT_EQ(written.m_iBloodBagCount, 0);
  EXPECT_EQ(written.m_iPowerNodeCount, 9);  // kinds without an item are left alone

  // Strength and possession are restored separately: the helmet is both cracked and no longer
  // carried.
  saved.m_HelmetStructure = {0, false};
  InventoryManager::SetInventoryDataAsCurrent(saved);
  EXPECT_EQ(helmet->ItemsInInventory(), 0);
  EXPECT_TRUE(helmet->IsHelmetCracked());
}

}  // namespace
