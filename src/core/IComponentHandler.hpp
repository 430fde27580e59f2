#pragma once

namespace ns_Brindle {

// A manager whose set-up and tear-down are driven by the group that owns it,
// not by the engine's creation order.
class IComponentHandler {
public:
  virtual ~IComponentHandler() = default;
  virtual void initialize() = 0;
  virtual void destroy() = 0;
};

}  // namespace ns_Brindle
