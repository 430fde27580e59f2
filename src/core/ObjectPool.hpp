#pragma once
// A pool of plain objects created by full type name through the type registry. The pool owns
// every object it created; objects are recycled, never freed while the pool lives.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "core/IReusable.hpp"
#include "core/PoolRegistry.hpp"
#include "engine/Reflection.hpp"

namespace ns_Brindle {

namespace pool_detail {
// The registry of the running world, or the global one.
engine::TypeRegistry& types();
// The registered full name of a type, or "" when it is not registered.
std::string registeredName(std::type_index type);
void reportError(std::string_view text);
}  // namespace pool_detail

template <class T>
class ObjectPool : public PoolStats {
public:
  ObjectPool(std::string a_strObjectType, int a_iStartSize) : m_strObjectType(std::move(a_strObjectType)) {
    m_lstActivePooledObjects.reserve(5);
    m_Type = pool_detail::types().find(m_strObjectType);
    if (a_iStartSize > 0) m_Pool.reserve(static_cast<std::size_t>(a_iStartSize));
    for (int i = 0; i < a_iStartSize; ++i) createObj();
  }
  virtual ~ObjectPool() = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // Makes one object and puts it on the free stack (through returnToPool).
  virtual void createObj() {
    if (!m_Type) return reportOnce("type '" + m_strObjectType + "' is not registered");
    std::unique_ptr<engine::Reflected> made = m_Type->create();
    if (!made) return reportOnce("type '" + m_strObjectType + "' cannot be created (abstract or no default constructor)");
    T* obj = dynamic_cast<T*>(made.get());
    if (!obj) {
      std::string expected = pool_detail::registeredName(std::type_index(typeid(T)));
      return reportOnce("type '" + m_strObjectType + "' is not a " +
                        (expected.empty() ? std::string("pooled element of this pool") : expected));
    }
    m_lstOwned.push_back(std::move(made));
    returnToPool(obj);
  }

  // Takes an object back. Objects this pool did not hand out are accepted; an object that is
  // already free is refused (it would otherwise be handed to two holders).
  virtual void returnToPool(T* a_Obj) {
    if (!checkReturn(a_Obj)) return;
    // Handles taken before read as none from here on, also while the hooks run.
    static_cast<IReusable*>(a_Obj)->advancePoolGeneration();
    a_Obj->onReturnedToPool();
    auto it = std::find(m_lstActivePooledObjects.begin(), m_lstActivePooledObjects.end(), a_Obj);
    if (it != m_lstActivePooledObjects.end()) m_lstActivePooledObjects.erase(it);
    m_Pool.push_back(a_Obj);
  }

  // Null when the pool cannot create objects (the error was logged).
  virtual T* getObject() {
    if (m_Pool.empty()) createObj();
    if (m_Pool.empty()) return nullptr;
    T* obj = m_Pool.back();
    m_Pool.pop_back();
    m_lstActivePooledObjects.push_back(obj);
    obj->onRetrievedFromPool();
    return obj;
  }

  // Last handed out first, so the first handed out ends on top of the stack.
  virtual void returnAll() {
    for (std::size_t i = m_lstActivePooledObjects.size(); i-- > 0;) {
      if (i >= m_lstActivePooledObjects.size()) continue;
      returnToPool(m_lstActivePooledObjects[i]);
    }
  }

  // The live list of handed-out objects, in hand-out order (not a copy).
  virtual const std::vector<T*>& getActiveList() { return m_lstActivePooledObjects; }

  // The free objects, top of the stack first (a new list).
  virtual std::vector<T*> getPooledList() { return std::vector<T*>(m_Pool.rbegin(), m_Pool.rend()); }

  const std::string& objectType() const noexcept { return m_strObjectType; }
  const engine::TypeInfo* type() const noexcept { return m_Type; }
  std::size_t freeCount() const noexcept { return m_Pool.size(); }
  std::size_t activeCount() const noexcept { return m_lstActivePooledObjects.size(); }
  // Objects this pool created and owns.
  std::size_t ownedCount() const noexcept { return m_lstOwned.size(); }
  std::string poolName() const override { return m_strObjectType; }
  std::size_t poolSize() const noexcept override { return m_Pool.size() + m_lstActivePooledObjects.size(); }
  bool isFree(const T* a_Obj) const noexcept { return std::find(m_Pool.begin(), m_Pool.end(), a_Obj) != m_Pool.end(); }

protected:
  bool checkReturn(T* a_Obj) {
    if (!a_Obj) {
      pool_detail::reportError("ObjectPool::returnToPool:: no object to return to the pool of '" + m_strObjectType + "'");
      return false;
    }
    if (isFree(a_Obj)) {
      pool_detail::reportError("ObjectPool::returnToPool:: object returned twice to the pool of '" + m_strObjectType + "'");
      return false;
    }
    return true;
  }
  void reportOnce(const std::string& problem) {
    if (m_bReported) return;
    m_bReported = true;
    pool_detail::reportError("ObjectPool::createObj:: " + problem + "; the pool hands out nothing");
  }

  std::vector<T*> m_Pool;  // free objects; the back is the top of the stack
  const engine::TypeInfo* m_Type = nullptr;
  std::vector<T*> m_lstActivePooledObjects;
  std::string m_strObjectType;
  std::vector<std::unique_ptr<engine::Reflected>> m_lstOwned;
  bool m_bReported = false;
};

}  // namespace ns_Brindle
