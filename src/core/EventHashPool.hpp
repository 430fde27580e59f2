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
  // Dispatches return their tables last-out first-in; that case skips the searches (a table
  // still handed out cannot be free). Tables go back empty, so a warm take costs no clearing.
  void returnToPool(EventHash* a_Table) override {
    if (a_Table && !m_lstActivePooledObjects.empty() && m_lstActivePooledObjects.back() == a_Table) {
      a_Table->advancePoolGeneration();
      a_Table->onReturnedToPool();
      a_Table->Clear();
      m_lstActivePooledObjects.pop_back();
      m_Pool.push_back(a_Table);
      return;
    }
    if (a_Table && !isFree(a_Table)) a_Table->Clear();
    ObjectPool<EventHash>::returnToPool(a_Table);
  }
};

}  // namespace ns_Brindle
