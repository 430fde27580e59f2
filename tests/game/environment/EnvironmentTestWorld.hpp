/*
 * Builds the state shared by the environment object tests on top of the scripting fixture.
 * startEnvironment() creates each manager under the base fixture's root, fills its fields, then
 * initializes the ones that need it, and publishes the game and player managers through their
 * static instances. The tests then drive environment objects that reach those managers, and read
 * the results back through the stored pointers and heard(). TearDown() undoes this before the base
 * fixture tears down its own part.
 */
#pragma once
// A scripting world (bus, task and objective managers) plus what the environment objects reach:
// a gameplay manager with four distinct highlight colours, a sound manager whose catalogue has
// the door and keypad clips, an inventory and a player manager.
#include <string>

#include "audio/SoundManager.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "core/GameManager.hpp"
#include "engine/Audio.hpp"
#include "game/scripting/ScriptingTestWorld.hpp"
#include "inventory/InventoryC4.hpp"
#include "inventory/InventoryManager.hpp"
#include "player/PlayerManager.hpp"

namespace environment_test {

// The values differ pairwise, so comparing the last recorded outline colour is enough to tell
// which highlight state was applied.
inline constexpr engine::Color kNormal{0, 1, 0, 1};
inline constexpr engine::Color kSelected{0, 0, 1, 1};
inline constexpr engine::Color kDeactivated{0.5f, 0.5f, 0.5f, 1};
inline constexpr engine::Color kRestricted{1, 0, 0, 1};

class EnvironmentTest : public scripting_test::ScriptingTest {
protected:
  // Each static instance is cleared only if it still points at this fixture's object, so an
  // instance installed by other code is left alone. The pointers stay null if startEnvironment()
  // never ran, which is why the two destroy() calls are guarded. The base teardown comes last
  // because everything above it still uses components that live in its world.
  void TearDown() override {
    if (ns_Brindle::GameManager::s_Instance.get() == game) ns_Brindle::GameManager::s_Instance.reset();
    if (ns_Brindle::PlayerManager::s_Instance.get() == player) ns_Brindle::PlayerManager::s_Instance.reset();
    if (inventory) inventory->destroy();
    if (sound) sound->destroy();
    ScriptingTest::TearDown();
  }

  // Has to be called by the derived fixture, after it has written any task lists. The base start()
  // goes first, and the rest builds on world and root.
  void startEnvironment() {
    start();
    game = &world->createObject("Game", root).addComponent<ns_Brindle::GameManager>();
    game->m_colOutlineHighlighterNormal = kNormal;
    game->m_colOutlineHighlighterSelected = kSelected;
    game->m_colOutlineHighlighterDeactivated = kDeactivated;
    game->m_colOutlineHighlighterRestricted = kRestricted;
    ns_Brindle::GameManager::s_Instance = game;

    // The prefab needs both components, and it is a template rather than a scene object because
    // the sound manager uses it as the pattern for its voices.
    engine::SceneObject& voice = world->createTemplate("voice");
    voice.addComponent<engine::AudioSource>();
    voice.addComponent<ns_Brindle::PooledAudioSource>();
    sound = &world->createObject("Sound", root).addComponent<ns_Brindle::SoundManager>();
    testing_support::addClips(*sound,
                              {"AudClip_DoorOpen", "AudClip_DoorClose", "AudClip_DrawerOpen", "AudClip_KeypadClick",
                               "AudClip_KeypadCorrectCode", "AudClip_KeypadWrongCode", "AudClip_Break", "AudClip_Place"},
                              1.0);
    // Clips and prefab are both in place before initialize() is called.
    sound->m_ManagedAudioSrcPrefab = voice.getComponent<ns_Brindle::PooledAudioSource>();
    sound->initialize();

    engine::SceneObject& inv = world->createObject("Inventory", root);
    inventory = &inv.addComponent<ns_Brindle::InventoryManager>();
    c4 = &world->createObject("C4", &inv).addComponent<ns_Brindle::InventoryC4>();
    // Lets a test carry two charges at once and see that a placement takes just one.
    c4->m_ItemCarryType = ns_Brindle::InventoryItem::ITEM_CARRY_TYPE::CAN_CARRY_MULTIPLE;
    inventory->m_lstPreDefinedInventoryItems = {c4};
    inventory->initialize();

    player = &world->createObject("Player", root).addComponent<ns_Brindle::PlayerManager>();
    ns_Brindle::PlayerManager::s_Instance = player;
  }

  // A scene object with an audio source the environment object plays on.
  ns_Brindle::UnpooledAudioSource& audioSource(const std::string& name) {
    engine::SceneObject& o = world->createObject(name);
    o.addComponent<engine::AudioSource>();
    return o.addComponent<ns_Brindle::UnpooledAudioSource>();
  }
  // The clip the source started since the last call ("" for none); stops it.
  static std::string heard(ns_Brindle::UnpooledAudioSource& a_Src) {
    // A source that is missing, idle or without a clip gives an empty string. Because a playing
    // source is stopped here, asking twice in a row tells a replayed sound from one that was still
    // running.
    engine::AudioSource* s = a_Src.AudSrc();
    if (!s || !s->isPlaying() || !s->clip()) return "";
    s->stop();
    return s->clip()->name;
  }

  // Non-owning pointers, null until startEnvironment() has run.
  ns_Brindle::GameManager* game = nullptr;
  ns_Brindle::SoundManager* sound = nullptr;
  ns_Brindle::InventoryManager* inventory = nullptr;
  ns_Brindle::InventoryC4* c4 = nullptr;
  ns_Brindle::PlayerManager* player = nullptr;
};

}  // namespace environment_test
