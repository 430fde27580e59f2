#pragma once
#include "core/AbsComponentHandler.hpp"
#include "core/IReuseManager.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

// The pools of item drops lying in the world.
class ItemDropManager : public AbsComponentHandler, public IReuseManager {
public:
  static inline engine::Ref<ItemDropManager> s_Instance;

  // Every active drop of every pool back to its pool.
  static void ReturnAllToPool();

  ItemDropManager() = default;
  ItemDropManager(const ItemDropManager&) = default;

  void initialize() override;
  void destroy() override;
  void returnAllToPool() override;
};

}  // namespace ns_Brindle
