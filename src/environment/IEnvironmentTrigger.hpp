#pragma once
#include "player/IPointerOver.hpp"

namespace ns_Brindle {

// Something in the level that a shot can set off as well as the pointer: the weapon manager
// calls onObjectHit for a shot on the layer "ENVIRONMENT_TASK_OBJECT".
class IEnvironmentTrigger : public IPointerOver {
public:
  virtual void onObjectHit() = 0;
};

}  // namespace ns_Brindle
