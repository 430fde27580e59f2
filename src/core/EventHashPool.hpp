#pragma once
#include "core/EventHash.hpp"
#include "core/ObjectPool.hpp"

namespace ns_Brindle {

// The tables of the event bus, created by the full name of EventHash.
// Most dispatches are not nested, so one table at a time is out: that table is lent without
// leaving the free stack (its top), and only a flag says it is out. Taking and giving it back then
// writes no vector (moving a table between the two lists each dispatch made every dispatch wait
// on the last one's stores). Any other operation first settles the lent table into the lists.
class EventHashPool final : public ObjectPool<EventHash> {
public:
  explicit EventHashPool(int a_iStartSize);

  // The bus's take: the top free table, or null when it is lent already or none is free (then
  // getObject hands out the next one).
  [[gnu::always_inline]] EventHash* takeFree() {
    if (m_pLent || m_Pool.empty()) [[unlikely]]
      return nullptr;
    EventHash* table = m_Pool.back();
    m_pLent = table;
    table->onRetrievedFromPool();
    table->m_pOwnerPool = this;
    return table;
  }
  // Dispatches return their tables last-out first-in. Tables go back empty, so a warm take costs
  // no clearing.
  [[gnu::always_inline]] void giveBack(EventHash* a_Table) {
    if (a_Table == m_pLent) [[likely]]
      giveBackLent(a_Table);
    else
      returnToPool(a_Table);
  }

  // Marks each table with the pool that handed it out.
  EventHash* getObject() override {
    settle();
    EventHash* table = ObjectPool<EventHash>::getObject();
    if (table) table->m_pOwnerPool = this;
    return table;
  }
  // Out of line: the common give-back above stays small enough to inline.
  [[gnu::noinline]] void returnToPool(EventHash* a_Table) override {
    if (a_Table && a_Table == m_pLent) return giveBackLent(a_Table);
    settle();
    if (a_Table && isTop(a_Table)) return putBackTop(a_Table);
    if (a_Table && !ObjectPool<EventHash>::isFree(a_Table)) a_Table->Clear();
    ObjectPool<EventHash>::returnToPool(a_Table);
  }
  void createObj() override {
    settle();
    ObjectPool<EventHash>::createObj();
  }
  void returnAll() override {
    settle();
    ObjectPool<EventHash>::returnAll();
  }
  const std::vector<EventHash*>& getActiveList() override {
    settle();
    return ObjectPool<EventHash>::getActiveList();
  }
  std::vector<EventHash*> getPooledList() override {
    settle();
    return ObjectPool<EventHash>::getPooledList();
  }

  // The counts with the lent table counted as handed out.
  std::size_t freeCount() const noexcept { return m_Pool.size() - (m_pLent ? 1 : 0); }
  std::size_t activeCount() const noexcept { return m_lstActivePooledObjects.size() + (m_pLent ? 1 : 0); }
  bool isFree(const EventHash* a_Table) const noexcept {
    return a_Table != m_pLent && ObjectPool<EventHash>::isFree(a_Table);
  }

private:
  // A table going back: handles to it read as none, and it waits empty.
  [[gnu::always_inline]] static void emptyForReuse(EventHash* a_Table) {
    a_Table->advancePoolGeneration();
    a_Table->onReturnedToPool();
    a_Table->Clear();
  }
  [[gnu::always_inline]] void giveBackLent(EventHash* a_Table) {
    emptyForReuse(a_Table);
    m_pLent = nullptr;
  }
  // The lent table becomes an ordinary handed-out one: off the free stack, last in the active list.
  void settle() {
    if (!m_pLent) return;
    m_Pool.pop_back();
    m_lstActivePooledObjects.push_back(m_pLent);
    m_pLent = nullptr;
  }
  bool isTop(const EventHash* a_Table) const noexcept {
    return !m_lstActivePooledObjects.empty() && m_lstActivePooledObjects.back() == a_Table;
  }
  void putBackTop(EventHash* a_Table) {
    emptyForReuse(a_Table);
    m_lstActivePooledObjects.pop_back();
    m_Pool.push_back(a_Table);
  }

  // The table handed out while still on top of the free stack (null: none).
  EventHash* m_pLent = nullptr;
};

}  // namespace ns_Brindle
