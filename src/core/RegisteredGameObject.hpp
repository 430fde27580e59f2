#pragma once
#include <string>

#include "engine/Object.hpp"

namespace ns_Brindle {

// Makes its scene object findable by a text identifier (GameObjectManager).
class RegisteredGameObject : public engine::Component {
public:
  // Registers its identifier with itself, then sets its object active per m_bIsActiveOnStart.
  void registerGameObject();
  void unregisterGameObject();

  void onCreated() override;
  void onDestroyed() override;

  std::string m_strRegisteredID;
  bool m_bIsActiveOnStart = true;
  // The owner calls register/unregister itself.
  bool m_bIsManagedExternally = false;
};

}  // namespace ns_Brindle
