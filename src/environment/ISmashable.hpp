#pragma once

namespace ns_Brindle {

// Something that breaks into pieces: from level scripts, from its group, at zero health.
class ISmashable {
public:
  virtual ~ISmashable() = default;
  virtual void smash() = 0;
};

}  // namespace ns_Brindle
