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
  // The bus's take: the top free table, or null when none is free (then getObject makes one).
  [[gnu::always_inline]] EventHash* takeFree() {
    if (m_Pool.empty()) [[unlikely]]
      return nullptr;
    EventHash* table = m_Pool.back();
    m_Pool.pop_back();
    m_lstActivePooledObjects.emplace_back(table);
    table->onRetrievedFromPool();
    table->m_pOwnerPool = this;
    return table;
  }
  // Dispatches return their tables last-out first-in; that case skips the searches (a table
  // still handed out cannot be free). Tables go back empty, so a warm take costs no clearing.
  [[gnu::always_inline]] void giveBack(EventHash* a_Table) {
    if (isTop(a_Table)) [[likely]]
      putBackTop(a_Table);
    else
      returnToPool(a_Table);
  }
  // Out of line: the common give-back above stays small enough to inline.
  [[gnu::noinline]] void returnToPool(EventHash* a_Table) override {
    if (a_Table && isTop(a_Table)) return putBackTop(a_Table);
    if (a_Table && !isFree(a_Table)) a_Table->Clear();
    ObjectPool<EventHash>::returnToPool(a_Table);
  }

private:
  bool isTop(const EventHash* a_Table) const noexcept {
    return !m_lstActivePooledObjects.empty() && m_lstActivePooledObjects.back() == a_Table;
  }
  [[gnu::always_inline, gnu::flatten]] void putBackTop(EventHash* a_Table) {
    a_Table->advancePoolGeneration();
    a_Table->onReturnedToPool();
    a_Table->Clear();
    m_lstActivePooledObjects.pop_back();
    m_Pool.push_back(a_Table);
  }
};

}  // namespace ns_Brindle
