#pragma once
#include "audio/EffectsBase.hpp"
#include "core/MonoObjectPool.hpp"

namespace ns_Brindle {

// Impact effects, cloned from the effects manager's template.
class EffectsPool : public MonoObjectPool<EffectsBase> {
public:
  EffectsPool(EffectsBase* a_Prefab, engine::SceneObject* a_goParent, int a_iStartSize)
      : MonoObjectPool<EffectsBase>(a_Prefab, a_goParent, a_iStartSize) {}
};

}  // namespace ns_Brindle
