#pragma once

namespace ns_Brindle {

// Every pooled object. Hooks run as the object enters and leaves its pool.
class IReusable {
public:
  virtual ~IReusable() = default;
  virtual void onReturnedToPool() = 0;
  virtual void onRetrievedFromPool() = 0;
};

}  // namespace ns_Brindle
