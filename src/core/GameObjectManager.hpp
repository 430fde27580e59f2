#pragma once
#include <map>
#include <string>
#include <string_view>

#include "core/AbsComponentHandler.hpp"
#include "core/RegisteredGameObject.hpp"

namespace ns_Brindle {

// Registry of scene objects by text identifier (exact comparison).
class GameObjectManager : public AbsComponentHandler {
public:
  static inline engine::Ref<GameObjectManager> s_Instace;

  // None when no registry exists, the identifier is unknown, or its component is gone.
  static engine::SceneObject* GetGameObjectById(std::string_view a_strGameObjectID);
  static void registerGameObj(std::string_view a_strID, RegisteredGameObject& a_Object);
  static void unregisterGameObj(std::string_view a_strID);

  void initialize() override;
  void destroy() override;

  std::map<std::string, engine::Ref<RegisteredGameObject>, std::less<>> m_dictGameObjectIDs;
};

}  // namespace ns_Brindle
