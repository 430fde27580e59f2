#pragma once

namespace ns_Brindle {

// A manager that owns scene-object pools and can take back everything it handed out.
class IReuseManager {
public:
  virtual ~IReuseManager() = default;
  virtual void returnAllToPool() = 0;
};

}  // namespace ns_Brindle
