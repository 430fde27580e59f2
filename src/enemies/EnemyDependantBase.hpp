#pragma once
#include <string>

#include "engine/Object.hpp"

namespace ns_Brindle {

// A level object bound to one enemy by id (the turret lever). It registers with the enemy
// manager when created and unregisters when destroyed.
class EnemyDependantBase : public engine::Component {
public:
  const std::string& EnemyID() const noexcept { return m_strEnemyID; }

  virtual void onActivate() {}
  virtual void onDeactivate() {}
  virtual void onInteract() {}

  void onCreated() override;
  void onDestroyed() override;

  std::string m_strEnemyID;

protected:
  EnemyDependantBase() = default;
  EnemyDependantBase(const EnemyDependantBase&) = default;
};

}  // namespace ns_Brindle
