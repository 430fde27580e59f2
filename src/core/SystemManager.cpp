/*
 * Registers one persistent root and runs scene loads and unloads as routines on it. The static
 * calls look that root up; without one, loading and unloading log an error and do nothing, while
 * quitting falls back to the current world. A load waits frame by frame, dispatches the
 * scene-change event and then calls the caller's action; an unload ends with the action alone.
 */
#include "core/SystemManager.hpp"

#include <string>

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Text.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

void SystemManager::onCreated() { initialize(); }

void SystemManager::onDestroyed() { destroy(); }

void SystemManager::initialize() {
  if (!claimInstance(s_Instance, this)) return;  // a second root stays inert
  world().keepAcrossLoads(object());
  AbsGroupComponentHandler::initialize();
}

void SystemManager::destroy() {
  // A root that does not hold the instance leaves here, so destroying a second root does not shut
  // down the group or clear the registered one.
  if (!holdsInstance(s_Instance, this)) return;
  AbsGroupComponentHandler::destroy();
  // Released last, so s_Instance still refers to this root while the group is being destroyed.
  releaseInstance(s_Instance, this);
}

void SystemManager::LoadScene(std::string_view a_strSceneName, std::function<void()> actionOnSceneLoaded) {
  SystemManager* root = s_Instance.get();
  if (!root) {
    logError("SystemManager::LoadScene:: no SystemManager is registered; cannot load '" + std::string(a_strSceneName) +
             "'");
    return;
  }
  // The name is copied into a string because the routine can outlive the caller's view of it.
  root->world().routines().start(*root, root->loadSceneAsync(std::string(a_strSceneName), std::move(actionOnSceneLoaded)));
}

void SystemManager::UnloadScene(std::string_view a_strSceneName, std::function<void()> a_actionOnSceneUnloaded) {
  SystemManager* root = s_Instance.get();
  if (!root) {
    logError("SystemManager::UnloadScene:: no SystemManager is registered; cannot unload '" +
             std::string(a_strSceneName) + "'");
    return;
  }
  root->world().routines().start(*root,
                                 root->unloadSceneAsync(std::string(a_strSceneName), std::move(a_actionOnSceneUnloaded)));
}

void SystemManager::ExitApplication() {
  if (SystemManager* root = s_Instance.get())
    root->world().quit();
  else if (engine::World* world = engine::World::current())
    world->quit();
}

engine::Routine SystemManager::loadSceneAsync(std::string a_strSceneName, std::function<void()> a_actionOnSceneLoaded) {
  // Read before the load starts, as the active scene changes with it and the event needs the old
  // name.
  const std::string oldScene = world().activeSceneName();
  // The scene is already active: the action runs at once, and no load or scene-change event
  // follows.
  if (engine::equalsIgnoreCase(oldScene, a_strSceneName)) {
    if (a_actionOnSceneLoaded) a_actionOnSceneLoaded();
    co_return;
  }
  world().logInfo("<color=BLUE>SystemManager::loadSceneAsync::</color> Loading scene with name : '" + a_strSceneName +
                  "'");
  std::shared_ptr<const engine::AsyncOperation> load = world().loadSceneAsync(a_strSceneName);
  // An unknown scene never loads (the engine logged it); nothing more to wait for.
  if (load->failed()) co_return;
  while (!load->isDone()) co_await engine::NextFrame{};

  EventHash& args = EventManager::GetEventHashtable();
  args.AddText(GameEventTypeConst::ID_OLD_SCENE_NAME, oldScene);
  args.AddText(GameEventTypeConst::ID_NEW_SCENE_NAME, a_strSceneName);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_SCENE_CHANGED, args);
  if (a_actionOnSceneLoaded) a_actionOnSceneLoaded();
}

engine::Routine SystemManager::unloadSceneAsync(std::string a_strSceneName,
                                                std::function<void()> a_actionOnSceneUnloaded) {
  std::shared_ptr<const engine::AsyncOperation> unload = world().unloadSceneAsync(a_strSceneName);
  // A failed unload ends without calling the action, so callers cannot count on it to run.
  if (unload->failed()) co_return;
  while (!unload->isDone()) co_await engine::NextFrame{};
  if (a_actionOnSceneUnloaded) a_actionOnSceneUnloaded();
}

}  // namespace ns_Brindle
