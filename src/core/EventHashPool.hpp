#pragma once
#include "core/EventHash.hpp"
#include "core/ObjectPool.hpp"

namespace ns_Brindle {

// The tables of the event bus, created by the full name of EventHash.
class EventHashPool final : public ObjectPool<EventHash> {
public:
  explicit EventHashPool(int a_iStartSize);
  // Marks each table with the pool that handed it out.
  EventHash* getObject() override {
    EventHash* table = ObjectPool<EventHash>::getObject();
    if (table) table->m_pOwnerPool = this;
    return table;
  }
};

}  // namespace ns_Brindle
