#pragma once
// Hands out pooled impact effects; each returns itself after its lifetime.
#include <memory>

#include "audio/EffectsBase.hpp"
#include "audio/EffectsPool.hpp"
#include "core/AbsComponentHandler.hpp"
#include "core/IReuseManager.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

class EffectsManager : public AbsComponentHandler, public IReuseManager {
public:
  static inline engine::Ref<EffectsManager> s_Instance;
  static constexpr int EFFECTS_POOL_START_SIZE = 5;

  EffectsManager() = default;
  // A copy keeps the configuration, not the pool.
  EffectsManager(const EffectsManager& other);
  ~EffectsManager() override;

  // An effect, active with its timer at 0, for the caller to place; null without a manager
  // or template (logged).
  static EffectsBase* getEffectsBase();
  static void returnEffectToPool(EffectsBase* a_Effect);

  // Gives back every effect in use.
  void returnAllToPool() override;
  EffectsPool* EffectsPoolPtr() noexcept { return m_EffectsPool.get(); }

  void initialize() override;
  void destroy() override;

  // ---- scene configuration ----
  engine::Ref<EffectsBase> m_EffectPrefab;

  std::unique_ptr<EffectsPool> m_EffectsPool;
};

}  // namespace ns_Brindle
