#pragma once
#include "core/MonoObjectPool.hpp"
#include "inventory/ItemDropBase.hpp"

namespace ns_Brindle {

// The drops of one item type, cloned from its template.
class ItemDropPool : public MonoObjectPool<ItemDropBase> {
public:
  ItemDropPool(ItemDropBase* a_Template, engine::SceneObject* a_goParent, int a_iStartSize)
      : MonoObjectPool<ItemDropBase>(a_Template, a_goParent, a_iStartSize) {}
};

}  // namespace ns_Brindle
