#pragma once
#include "core/AbsComponentHandler.hpp"
#include "core/IReuseManager.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

// The pools of enemies.
class EnemyManager : public AbsComponentHandler, public IReuseManager {
public:
  static inline engine::Ref<EnemyManager> s_Instance;

  // Every active enemy of every type back to its pool.
  static void ReturnAllToPool();

  EnemyManager() = default;
  EnemyManager(const EnemyManager&) = default;

  int updatePriority() const noexcept override { return -60; }
  void initialize() override;
  void destroy() override;
  void returnAllToPool() override;
};

}  // namespace ns_Brindle
