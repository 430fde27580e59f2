/*
 * Builds a small player scene inside a test world, drives it frame by frame and turns the events
 * it raises into text lines that tests can compare. The rig's constructor creates the objects and
 * sets the references between them, and initialize() then starts the managers on top of the event
 * bus. The recorder subscribes right after the bus is up, so events raised while the other
 * managers start are recorded too. Shutdown goes through the same steps in reverse order. The
 * world owns the objects and the rig keeps plain pointers to them, so the world must outlive the
 * rig.
 */
#include "PlayerTestRig.hpp"

#include "audio/AudioData.hpp"
#include "audio/PooledAudioSource.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/RegisteredGameObject.hpp"
#include "engine/Audio.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;

namespace player_testing {

namespace {
using K = GameEventTypeConst;
// An event that lacks the key still gives a line, with "?" in place of the name, so a missing
// value shows up in a comparison instead of ending the test.
template <class E>
std::string name(const EventHash& a, std::string_view key) {
  auto v = a.GetEnum<E>(key);
  return v ? std::string(engine::enumName(*v)) : std::string("?");
}
// A null object reads "none", so a controller change without an anchor still gives a complete
// line.
std::string objName(const EventHash& a, std::string_view key) {
  auto* o = a.GetObject<engine::SceneObject>(key);
  return o ? o->name() : std::string("none");
}
}  // namespace

// The callbacks are bound to this recorder, so it must stay alive and at the same address until
// unsubscribe() has run.
void EventRecorder::subscribe() {
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_PLAYER_STATE_CHANGED, EventCallback::Make<&EventRecorder::onStateChanged>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_PLAYER_HEALTH_UPDATED, EventCallback::Make<&EventRecorder::onHealth>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_DAMAGE_INFLICTED_ON_PLAYER, EventCallback::Make<&EventRecorder::onDamage>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_PLAYER_KILLED, EventCallback::Make<&EventRecorder::onKilled>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_CONTROLLER_CHANGED, EventCallback::Make<&EventRecorder::onController>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_TOUCHPAD_BTN_CHANGED, EventCallback::Make<&EventRecorder::onTouchpadBtn>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_TOUCHPAD_SWIPE, EventCallback::Make<&EventRecorder::onSwipe>(this));
}

// Each callback is made again from the same method and object as in subscribe(). An event added to
// one list needs its counterpart in the other.
void EventRecorder::unsubscribe() {
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_PLAYER_STATE_CHANGED, EventCallback::Make<&EventRecorder::onStateChanged>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_PLAYER_HEALTH_UPDATED, EventCallback::Make<&EventRecorder::onHealth>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_DAMAGE_INFLICTED_ON_PLAYER, EventCallback::Make<&EventRecorder::onDamage>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_PLAYER_KILLED, EventCallback::Make<&EventRecorder::onKilled>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_CONTROLLER_CHANGED, EventCallback::Make<&EventRecorder::onController>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_TOUCHPAD_BTN_CHANGED, EventCallback::Make<&EventRecorder::onTouchpadBtn>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_TOUCHPAD_SWIPE, EventCallback::Make<&EventRecorder::onSwipe>(this));
}

std::vector<std::string> EventRecorder::take() {
  std::vector<std::string> out;
  // Swapping with an empty vector hands over the lines without copying and leaves the recorder
  // empty for the next part of a test.
  out.swap(lines);
  return out;
}

// Searching backwards from position 0 can match only at the start of a line. The prefix
// "ON_PLAYER_" therefore counts state, health and killed lines together, and an empty prefix
// counts every line.
std::size_t EventRecorder::count(std::string_view prefix) const {
  std::size_t n = 0;
  for (const auto& l : lines)
    if (l.rfind(prefix, 0) == 0) ++n;
  return n;
}

void EventRecorder::onStateChanged(const EventHash& a) {
  lines.push_back("ON_PLAYER_STATE_CHANGED " + name<PLAYER_STATE>(a, K::ID_OLD_PLAYER_STATE) + "->" +
                  name<PLAYER_STATE>(a, K::ID_NEW_PLAYER_STATE));
}
void EventRecorder::onHealth(const EventHash& a) {
  // The value -999 stands for an event without a health entry, which keeps it apart from a health
  // of 0.
  lines.push_back("ON_PLAYER_HEALTH_UPDATED " + std::to_string(a.GetInt(K::ID_PLAYER_HEALTH).value_or(-999)));
}
void EventRecorder::onDamage(const EventHash& a) {
  lines.push_back("ON_DAMAGE_INFLICTED_ON_PLAYER " + std::to_string(a.GetInt(K::ID_DAMAGE_INFLICTED).value_or(-999)));
}
void EventRecorder::onKilled(const EventHash&) { lines.push_back("ON_PLAYER_KILLED"); }
void EventRecorder::onController(const EventHash& a) {
  // Each side is written as type(anchor), old before new, so one line shows both the change of
  // type and the change of anchor.
  lines.push_back("ON_CONTROLLER_CHANGED " + name<CONTROLLER_TYPE>(a, K::ID_OLD_CONTROLLER_TYPE) + "(" +
                  objName(a, K::ID_OLD_CONTROLLER_ANCHOR) + ")->" + name<CONTROLLER_TYPE>(a, K::ID_NEW_CONTROLLER_TYPE) +
                  "(" + objName(a, K::ID_NEW_CONTROLLER_ANCHOR) + ")");
}
void EventRecorder::onTouchpadBtn(const EventHash& a) {
  lines.push_back("ON_TOUCHPAD_BTN_CHANGED " + name<CONTROLLER_TOUCHPAD_BUTTON>(a, K::ID_OLD_TOUCHPAD_BTN_PRESSED) + "->" +
                  name<CONTROLLER_TOUCHPAD_BUTTON>(a, K::ID_NEW_TOUCHPAD_BTN_PRESSED));
}
void EventRecorder::onSwipe(const EventHash& a) {
  lines.push_back("ON_TOUCHPAD_SWIPE " + name<CONTROLLER_TOUCHPAD_SWIPE>(a, K::ID_TOUCHPAD_SWIPE));
}

PlayerRig::PlayerRig(engine::World& w, RigOptions options) : world(w) {
  testing_support::registerAllTypes();
  bus = &world.createObject("Bus").addComponent<EventManager>();
  registry = &world.createObject("Registry").addComponent<GameObjectManager>();

  // Without sound the pointer stays null, which initialize() and shutdown() check before they use
  // it.
  if (options.withSound) {
    engine::SceneObject& voiceTemplate = world.createTemplate("Voice");
    voiceTemplate.addComponent<engine::AudioSource>();
    auto& voice = voiceTemplate.addComponent<PooledAudioSource>();
    engine::SceneObject& soundObject = world.createObject("Sound");
    sound = &soundObject.addComponent<SoundManager>();
    sound->m_ManagedAudioSrcPrefab = &voice;
    testing_support::addClips(*sound, {"Pain_A", "Pain_B", "AudClip_PlayerFootsteps"}, 0.25);
  }

  headAnchor = &world.createObject("HeadAnchor");
  leftAnchor = &world.createObject("LeftAnchor");
  rightAnchor = &world.createObject("RightAnchor");

  engine::SceneObject& pointerObject = world.createObject("Pointer");
  pointer = &pointerObject.addComponent<CustomPointer>();
  uiCursor = &pointerObject.addComponent<engine::MeshRenderer>();
  crosshair = &pointerObject.addComponent<engine::SpriteRenderer>();
  line = &pointerObject.addComponent<engine::LineRenderer>();
  cursor = &world.createObject("Cursor");
  pointer->m_HeadsetCursor = cursor;
  pointer->m_meshrendUICursor = uiCursor;
  pointer->m_spriterendCrosshair = crosshair;
  pointer->m_LineRenderer = line;

  engine::SceneObject& cmObject = world.createObject("Controllers");
  controllers = &cmObject.addComponent<ControllerManager>();
  controllers->m_CustomPointer = pointer;
  controllers->m_goHeadsetControllerAnchor = headAnchor;
  controllers->m_goLeftControllerAnchor = leftAnchor;
  controllers->m_goRightControllerAnchor = rightAnchor;

  engine::SceneObject& playerRoot = world.createObject("PlayerRoot");
  auto& parentReg = playerRoot.addComponent<RegisteredGameObject>();
  parentReg.m_strRegisteredID = "PlayerParent";
  parentReg.m_bIsManagedExternally = true;
  // The camera is a child of the player and the player a child of the root, so moving the player
  // carries the camera along.
  playerObject = &world.createObject("Player", &playerRoot);
  auto& playerReg = playerObject->addComponent<RegisteredGameObject>();
  playerReg.m_strRegisteredID = "Player";
  playerReg.m_bIsManagedExternally = true;
  controller = &playerObject->addComponent<PlayerController>();
  camera = &world.createObject("Camera", playerObject);
  controller->m_HeadsetPlayerCamera = camera;
  controller->m_CustomPointer = pointer;
  controller->m_RegisteredParentGameObj = &parentReg;
  controller->m_RegisteredGameObj = &playerReg;

  engine::SceneObject& pmObject = world.createObject("Players");
  players = &pmObject.addComponent<PlayerManager>();
  players->m_PlayerController = controller;
  players->m_PlayerState = options.startState;
  players->m_lstDamageTypeSounds = options.damageSounds;

  // A test that has to add components or set fields first passes initialize = false and calls
  // initialize() itself.
  if (options.initialize) initialize();
}

PlayerRig::~PlayerRig() { shutdown(); }

// Call this only while the rig is down, since a second call would subscribe the recorder again.
void PlayerRig::initialize() {
  bus->initialize();
  events.subscribe();
  registry->initialize();
  if (sound) sound->initialize();
  controllers->initialize();
  players->initialize();
  initialized_ = true;
}

// The flag makes a repeated call do nothing, so a test may shut down early and still leave the
// destructor to run. The recorder stays subscribed while the managers are destroyed and lets go
// before the bus does.
void PlayerRig::shutdown() {
  if (!initialized_) return;
  initialized_ = false;
  players->destroy();
  controllers->destroy();
  if (sound) sound->destroy();
  registry->destroy();
  events.unsubscribe();
  bus->destroy();
}

// Each frame has the same fixed length, so results depend on the number of frames and not on real
// time.
void PlayerRig::step(int frames) { world.stepFrames(frames, testing_support::kFrame); }

void PlayerRig::mountWithRightRemote() {
  input().mount();
  input().setConnected(engine::vr::Controller::RightRemote, true);
  input().setActiveController(engine::vr::Controller::RightRemote);
  // The new input takes effect in a frame, so one is run before the test goes on.
  step();
}

std::vector<std::string> PlayerRig::takePlays() {
  std::vector<std::string> out;
  auto* audio = world.findService<engine::AudioSystem>();
  if (!audio) return out;
  const auto plays = audio->plays();
  // The log of the audio system is left as it is and a mark is kept instead. With 3 plays already
  // seen and 5 in the log, entries 3 and 4 are returned and the mark moves to 5.
  for (std::size_t i = playsSeen_; i < plays.size(); ++i) out.push_back(plays[i].objectName + ":" + plays[i].clip);
  playsSeen_ = plays.size();
  return out;
}

}  // namespace player_testing
