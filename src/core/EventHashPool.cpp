#include "core/EventHashPool.hpp"

#include <string>

#include "core/SystemConsts.hpp"

namespace ns_Brindle {

EventHashPool::EventHashPool(int a_iStartSize)
    : ObjectPool<EventHash>(std::string(SystemConsts::NAMESPACE_BRINDLE) + "EventHash", a_iStartSize) {}

}  // namespace ns_Brindle
