#pragma once
#include "core/MonoObjectPool.hpp"
#include "enemies/EnemyBase.hpp"

namespace ns_Brindle {

// Clones of one enemy template, under the enemy manager's object.
class EnemyPool : public MonoObjectPool<EnemyBase> {
public:
  EnemyPool(EnemyBase* a_Prefab, engine::SceneObject* a_goParent, int a_iStartSize)
      : MonoObjectPool<EnemyBase>(a_Prefab, a_goParent, a_iStartSize) {}

  bool isHandedOut(const EnemyBase* a_Enemy) const noexcept {
    for (const EnemyBase* e : m_lstActivePooledObjects)
      if (e == a_Enemy) return true;
    return false;
  }
};

}  // namespace ns_Brindle
