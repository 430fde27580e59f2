/*
 * Clones one template component and recycles the clones. getObject takes from the free stack of
 * the base class, which calls createObj only when that stack is empty; returnToPool deactivates
 * the object, hangs it under the parent and stacks it again. The base lists hold raw pointers, so
 * m_lstClones keeps a Ref beside them, and the calls that hand out or list objects first drop the
 * clones that were destroyed.
 */
#pragma once
// A pool of scene components cloned from a template object. Clones hang under the pool's
// parent object, free or handed out, and are deactivated while free.
#include <string>
#include <typeindex>
#include <vector>

#include "core/ObjectPool.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

template <class T>
class MonoObjectPool : public ObjectPool<T> {
  static_assert(std::is_base_of_v<engine::Component, T>, "MonoObjectPool holds scene components");

public:
  // The base gets a start size of 0 because a virtual call from its constructor would not reach
  // this class's createObj. The filling loop runs here instead, once the template, parent and
  // index are set.
  MonoObjectPool(T* a_goPrefab, engine::SceneObject* a_goParent, int a_iStartSize)
      : ObjectPool<T>(pool_detail::registeredName(std::type_index(typeid(T))), 0),
        m_goPrefab(a_goPrefab),
        m_goParent(a_goParent),
        m_bHasParent(a_goParent != nullptr) {
    if (a_goPrefab) {
      // Copied while the template exists, so later error texts can still name it.
      m_strTemplateName = a_goPrefab->object().name();
      // A template object may carry several T. With components A, T1, T2 and T2 as the template
      // the index is 1, and nthT then picks the second T of each clone.
      m_iPrefabIndex = indexAmongT(a_goPrefab->object(), a_goPrefab);
    }
    if (a_iStartSize > 0) this->m_Pool.reserve(static_cast<std::size_t>(a_iStartSize));
    for (int i = 0; i < a_iStartSize; ++i) createObj();
  }

  // Clones the template's object under the parent and returns the clone to the pool.
  void createObj() override {
    T* prefab = m_goPrefab.get();
    if (!prefab) {
      if (!m_bReportedTemplate)
        pool_detail::reportError("MonoObjectPool::createObj:: the template '" + m_strTemplateName +
                                 "' no longer exists; the pool hands out nothing");
      m_bReportedTemplate = true;
      return;
    }
    engine::SceneObject* parent = m_goParent.get();
    // A pool built without a parent clones without one; a pool whose parent has since been
    // destroyed refuses to clone.
    if (m_bHasParent && !parent) {
      pool_detail::reportError("MonoObjectPool::createObj:: the parent object of the pool of '" + m_strTemplateName +
                               "' no longer exists");
      return;
    }
    engine::SceneObject& clone = prefab->object().world().instantiate(prefab->object(), parent, false);
    T* made = nthT(clone, m_iPrefabIndex);
    if (!made) {
      pool_detail::reportError("MonoObjectPool::createObj:: the clone of '" + m_strTemplateName +
                               "' has no component of the pool's type");
      return;
    }
    // Recorded before the return, so isClone finds it there and does not list it twice.
    m_lstClones.emplace_back(made);
    returnToPool(made);
  }

  // Handed out still deactivated; the object or its owner activates and places it.
  T* getObject() override {
    // Without this the base could pop a pointer to a destroyed clone and call its hook.
    forgetDestroyed();
    return ObjectPool<T>::getObject();
  }

  void returnToPool(T* a_Obj) override {
    // Checked before the object is used below. The base repeats the check, which still passes
    // because the object joins the free stack only there.
    if (!this->checkReturn(a_Obj)) return;
    a_Obj->object().setActive(false);
    if (engine::SceneObject* parent = m_goParent.get())
      a_Obj->transform().setParent(&parent->transform(), true);
    // Objects accepted from outside the pool are tracked too, so forgetDestroyed can remove them
    // as well.
    if (!isClone(a_Obj)) m_lstClones.emplace_back(a_Obj);
    ObjectPool<T>::returnToPool(a_Obj);
  }

  void returnAll() override {
    forgetDestroyed();
    ObjectPool<T>::returnAll();
  }
  const std::vector<T*>& getActiveList() override {
    forgetDestroyed();
    return ObjectPool<T>::getActiveList();
  }
  std::vector<T*> getPooledList() override {
    forgetDestroyed();
    return ObjectPool<T>::getPooledList();
  }

  // Each handed-out clone that still exists, in hand-out order; reads only (a trace, a report).
  template <class F>
  void forEachLiveActive(F&& a_Visit) const {
    for (T* obj : this->m_lstActivePooledObjects)
      for (const auto& c : m_lstClones)
        if (c.rawUnchecked() == obj) {
          // The raw comparison also matches a destroyed clone; this test skips it without touching
          // the object.
          if (c) a_Visit(*obj);
          break;
        }
  }

  std::string poolName() const override { return this->m_strObjectType + " (" + m_strTemplateName + ")"; }

  engine::Ref<T> m_goPrefab;
  engine::Ref<engine::SceneObject> m_goParent;

private:
  static int indexAmongT(const engine::SceneObject& object, const T* component) {
    int k = 0;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      auto* t = dynamic_cast<T*>(&object.componentAt(i));
      if (!t) continue;
      if (t == component) return k;
      ++k;
    }
    return 0;
  }
  // Falls back to the first T when the object has n or fewer of them; null only when it has none.
  static T* nthT(const engine::SceneObject& object, int n) {
    T* first = nullptr;
    int k = 0;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      auto* t = dynamic_cast<T*>(&object.componentAt(i));
      if (!t) continue;
      if (!first) first = t;
      if (k++ == n) return t;
    }
    return first;
  }
  bool isClone(const T* a_Obj) const {
    for (const auto& c : m_lstClones)
      if (c.rawUnchecked() == a_Obj) return true;
    return false;
  }
  // Clones destroyed with a scene leave the pool's lists instead of dangling in them.
  void forgetDestroyed() {
    // The index moves on only past a kept entry, since an erase shifts the next one into the same
    // place.
    for (std::size_t i = 0; i < m_lstClones.size();) {
      if (m_lstClones[i]) {
        ++i;
        continue;
      }
      // The stale pointer serves only as a value to compare with; it is not dereferenced.
      T* raw = m_lstClones[i].rawUnchecked();
      std::erase(this->m_Pool, raw);
      std::erase(this->m_lstActivePooledObjects, raw);
      m_lstClones.erase(m_lstClones.begin() + static_cast<std::ptrdiff_t>(i));
      // Each destroyed clone is removed, but only the first loss in a pool is logged.
      if (!m_bReportedLoss)
        pool_detail::reportError("MonoObjectPool:: a pooled clone of '" + m_strTemplateName +
                                 "' was destroyed outside its pool");
      m_bReportedLoss = true;
    }
  }

  std::vector<engine::Ref<T>> m_lstClones;
  std::string m_strTemplateName;
  int m_iPrefabIndex = 0;
  bool m_bHasParent = false;
  bool m_bReportedTemplate = false;
  bool m_bReportedLoss = false;
};

}  // namespace ns_Brindle
