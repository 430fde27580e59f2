#pragma once
// Callbacks wired in data or code (button clicks, pointer events, timeline cues).
// Holds: CallbackList.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.hpp"
#include "engine/Reflection.hpp"

namespace engine {

class CallbackList {
public:
  struct Bound {
    Ref<Component> target;  // empty for a static method
    const MethodInfo* method = nullptr;
    std::vector<std::string> args;
    std::string description;  // "Object/Class.method" for error lines
  };

  void add(std::function<void()> callback) { entries_.push_back({std::move(callback), {}}); }
  void addBound(Bound bound) { entries_.push_back({nullptr, std::move(bound)}); }
  void setBound(std::size_t index, Bound bound) {
    if (index < entries_.size()) entries_[index].bound = std::move(bound);
  }
  // In order, over a copy, so a callback may change the list.
  void invoke() const;
  bool empty() const noexcept { return entries_.empty(); }
  std::size_t size() const noexcept { return entries_.size(); }
  void clear() noexcept { entries_.clear(); }
  void remap(const RefRemap& remap) {
    for (auto& e : entries_) remap.apply(e.bound.target);
  }

private:
  struct Entry {
    std::function<void()> fn;
    Bound bound;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
