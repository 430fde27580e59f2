#pragma once
// A field that names a template's component, {"template": name[, "component": class]}, read on
// first use rather than with the scene that lists it: a manager listing many templates does not
// read them all before the first frame. A reference to a scene object ({"ref": id}) or an object
// given in code is kept as a plain Ref.
// Holds: PendingTemplate, TemplateRef.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/DataValue.hpp"
#include "engine/Object.hpp"
#include "engine/Ref.hpp"

namespace engine {

class World;

// Where the reference was read: resolving it later reports against the same file and path.
struct PendingTemplate {
  World* world = nullptr;
  std::string file;
  std::string path;
  DataCopy value;

  // The template's component (the named class, else the first for which firstOfType answers);
  // null after the same error lines a load would have written.
  Component* resolve(const std::function<Component*(SceneObject&)>& firstOfType) const;
  void error(const std::string& message) const;
};

template <class T>
class TemplateRef {
public:
  TemplateRef() noexcept = default;
  TemplateRef(std::nullptr_t) noexcept {}
  TemplateRef(T* target) noexcept : ref_(target) {}
  TemplateRef(Ref<T> target) noexcept : ref_(std::move(target)) {}

  // Reads the template the first time (errors then, once); null when it does not resolve.
  [[nodiscard]] T* get() const {
    if (pending_) resolve();
    return ref_.get();
  }
  explicit operator bool() const { return get() != nullptr; }
  // Whether the template is still to be read.
  bool pending() const noexcept { return pending_ != nullptr; }

  // For the loader and the clone's remapping: the handle as it is, nothing read.
  Ref<T>& handle() noexcept { return ref_; }
  void setPending(std::shared_ptr<const PendingTemplate> pending) noexcept {
    ref_.reset();
    pending_ = std::move(pending);
  }

private:
  void resolve() const {
    const std::shared_ptr<const PendingTemplate> pending = std::move(pending_);
    pending_.reset();
    Component* c = pending->resolve([](SceneObject& so) -> Component* { return firstOf(so); });
    if (!c) return;
    T* typed = dynamic_cast<T*>(c);
    if (!typed) {
      pending->error("the referenced component is not of the field's type");
      return;
    }
    ref_ = typed;
  }
  static Component* firstOf(SceneObject& so) {
    for (std::size_t i = 0; i < so.componentCount(); ++i)
      if (dynamic_cast<T*>(&so.componentAt(i))) return &so.componentAt(i);
    return nullptr;
  }

  mutable Ref<T> ref_;
  mutable std::shared_ptr<const PendingTemplate> pending_;
};

// Whether any of `refs` is still to be read (a manager then builds its pools on first use).
template <class List>
bool anyPending(const List& refs) {
  return std::any_of(refs.begin(), refs.end(), [](const auto& r) { return r.pending(); });
}

}  // namespace engine
