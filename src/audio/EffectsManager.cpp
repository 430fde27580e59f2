/*
 * Keeps one registered manager whose pool clones effects from a template and lends them out. The
 * static functions look up s_Instance on each call, so initialize has to run before an effect can
 * be taken. An effect comes back through returnEffectToPool when its timer ends, or together with
 * the others through returnAllToPool.
 */
#include "audio/EffectsManager.hpp"

#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

EffectsManager::EffectsManager(const EffectsManager& other)
    : AbsComponentHandler(other), IReuseManager(other), m_EffectPrefab(other.m_EffectPrefab) {}

EffectsManager::~EffectsManager() = default;

void EffectsManager::initialize() {
  if (!claimInstance(s_Instance, this)) return;
  if (m_EffectsPool) return;  // kept from an earlier registration of this manager
  EffectsBase* prefab = m_EffectPrefab.get();
  if (!prefab) {
    logError("EffectsManager::initialize:: no effect template (m_EffectPrefab); no effects can be shown");
    return;
  }
  m_EffectsPool = std::make_unique<EffectsPool>(prefab, &object(), EFFECTS_POOL_START_SIZE);
}

// Only the instance slot is given up here. The pool stays with the object, so a later initialize
// finds it and does not build a second one.
void EffectsManager::destroy() {
  if (!holdsInstance(s_Instance, this)) return;
  releaseInstance(s_Instance, this);
}

EffectsBase* EffectsManager::getEffectsBase() {
  EffectsManager* self = s_Instance.get();
  if (!self) {
    logError("EffectsManager::getEffectsBase:: EffectsManager is null, no effect can be taken");
    return nullptr;
  }
  // A missing template was already reported by initialize, so a null pool is not logged again.
  return self->m_EffectsPool ? self->m_EffectsPool->getObject() : nullptr;
}

void EffectsManager::returnEffectToPool(EffectsBase* a_Effect) {
  if (!a_Effect) return;
  EffectsManager* self = s_Instance.get();
  if (!self || !self->m_EffectsPool) {
    // Without its pool an effect still ends: it goes inactive instead of running on.
    logError("EffectsManager::returnEffectToPool:: EffectsManager is null, the effect '" + a_Effect->object().name() +
             "' is deactivated instead");
    a_Effect->object().setActive(false);
    return;
  }
  self->m_EffectsPool->returnToPool(a_Effect);
}

void EffectsManager::returnAllToPool() {
  if (m_EffectsPool) m_EffectsPool->returnAll();
}

}  // namespace ns_Brindle
