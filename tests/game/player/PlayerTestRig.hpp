#pragma once
// A small player set-up for tests: event bus, object registry, sound manager with a voice pool,
// controller anchors, the pointer, the player manager and its player controller, and a recorder
// that writes every player and controller event as one text line.
#include <string>
#include <vector>

#include "audio/SoundManager.hpp"
#include "core/EventManager.hpp"
#include "core/GameObjectManager.hpp"
#include "engine/Render.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"
#include "player/ControllerManager.hpp"
#include "player/CustomPointer.hpp"
#include "player/IPointerOver.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerManager.hpp"
#include "support/TestWorld.hpp"

namespace player_testing {

// Event lines such as "ON_PLAYER_STATE_CHANGED NO_INTERACTION->IN_GAME_MOVEMENT".
class EventRecorder {
public:
  void subscribe();
  void unsubscribe();
  std::vector<std::string> lines;
  std::vector<std::string> take();  // the lines so far; clears them
  std::size_t count(std::string_view prefix) const;

private:
  void onStateChanged(const ns_Brindle::EventHash& a);
  void onHealth(const ns_Brindle::EventHash& a);
  void onDamage(const ns_Brindle::EventHash& a);
  void onKilled(const ns_Brindle::EventHash& a);
  void onController(const ns_Brindle::EventHash& a);
  void onTouchpadBtn(const ns_Brindle::EventHash& a);
  void onSwipe(const ns_Brindle::EventHash& a);
};

// Something the pointer can be on; counts its calls.
class PointerTarget : public engine::Component, public ns_Brindle::IPointerOver {
public:
  void onPointerEnter() override { ++enters; }
  void onPointerExit() override { ++exits; }
  void onPointerInteract() override { ++interacts; }
  int enters = 0, exits = 0, interacts = 0;
};

struct RigOptions {
  bool withSound = true;
  ns_Brindle::PLAYER_STATE startState = ns_Brindle::PLAYER_STATE::NO_INTERACTION;
  std::vector<ns_Brindle::DAMAGE_TYPE_SOUND> damageSounds;
  bool initialize = true;
};

class PlayerRig {
public:
  explicit PlayerRig(engine::World& world, RigOptions options = {});
  ~PlayerRig();
  PlayerRig(const PlayerRig&) = delete;
  PlayerRig& operator=(const PlayerRig&) = delete;

  void initialize();
  void shutdown();
  engine::vr::FakeVrInput& input() { return testing_support::fakeVrInput(world); }
  void step(int frames = 1);
  // Mounts the headset and connects the right remote, then steps once.
  void mountWithRightRemote();
  // Voice names of the plays since the last call, "voice:clip".
  std::vector<std::string> takePlays();

  engine::World& world;
  EventRecorder events;
  ns_Brindle::EventManager* bus = nullptr;
  ns_Brindle::GameObjectManager* registry = nullptr;
  ns_Brindle::SoundManager* sound = nullptr;
  ns_Brindle::ControllerManager* controllers = nullptr;
  ns_Brindle::CustomPointer* pointer = nullptr;
  ns_Brindle::PlayerManager* players = nullptr;
  ns_Brindle::PlayerController* controller = nullptr;
  engine::SceneObject* headAnchor = nullptr;
  engine::SceneObject* leftAnchor = nullptr;
  engine::SceneObject* rightAnchor = nullptr;
  engine::SceneObject* cursor = nullptr;
  engine::SceneObject* camera = nullptr;
  engine::SceneObject* playerObject = nullptr;
  engine::MeshRenderer* uiCursor = nullptr;
  engine::SpriteRenderer* crosshair = nullptr;
  engine::LineRenderer* line = nullptr;

private:
  bool initialized_ = false;
  std::size_t playsSeen_ = 0;
};

}  // namespace player_testing
