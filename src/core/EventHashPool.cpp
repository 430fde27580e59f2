/*
 * Builds the pool by handing its base the full name of EventHash and the starting size.
 */
#include "core/EventHashPool.hpp"

#include <string>

#include "core/SystemConsts.hpp"
#include "core/TypeNames.hpp"

namespace ns_Brindle {

EventHashPool::EventHashPool(int a_iStartSize)
    : ObjectPool<EventHash>(FullTypeName("EventHash"), a_iStartSize) {}

}  // namespace ns_Brindle
