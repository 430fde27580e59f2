#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/AbsGroupComponentHandler.hpp"
#include "engine/Routine.hpp"

namespace ns_Brindle {

// The persistent root: lives in the start-up scene, starts itself, survives every scene
// load and drives the persistent managers of its list.
class SystemManager : public AbsGroupComponentHandler {
public:
  // The registered root, or none.
  static inline engine::Ref<SystemManager> s_Instance;

  // Replaces every loaded scene with the named one, then calls the action (may be empty).
  // The first step runs inside the call; the rest runs as a routine of the root.
  static void LoadScene(std::string_view a_strSceneName, std::function<void()> actionOnSceneLoaded = {});
  static void UnloadScene(std::string_view a_strSceneName, std::function<void()> a_actionOnSceneUnloaded = {});
  static void ExitApplication();

  void initialize() override;
  void destroy() override;

  void onCreated() override;
  void onDestroyed() override;

private:
  engine::Routine loadSceneAsync(std::string a_strSceneName, std::function<void()> a_actionOnSceneLoaded);
  engine::Routine unloadSceneAsync(std::string a_strSceneName, std::function<void()> a_actionOnSceneUnloaded);
};

}  // namespace ns_Brindle
