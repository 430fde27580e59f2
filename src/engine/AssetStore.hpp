#pragma once
// AssetStore: named assets (clips, sprites, materials, animator controllers) by kind, made on
// first use by a loader of their kind.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// Named assets (clips, sprites, materials, animator controllers) referenced by data.
class AssetStore {
public:
  template <class T>
  void add(std::string name, std::shared_ptr<T> asset) {
    items_[std::type_index(typeid(T))][std::move(name)] =
        std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(std::move(asset)));
  }
  // A loader makes assets of one kind on first use (for example from a data folder).
  template <class T>
  void setLoader(std::function<std::shared_ptr<T>(std::string_view name)> loader) {
    loaders_[std::type_index(typeid(T))] = [loader = std::move(loader)](std::string_view n) {
      return std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(loader(n)));
    };
  }
  template <class T>
  std::shared_ptr<T> find(std::string_view name) {
    auto key = std::type_index(typeid(T));
    auto kind = items_.find(key);
    if (kind != items_.end()) {
      auto it = kind->second.find(name);
      if (it != kind->second.end()) return std::static_pointer_cast<T>(it->second);
    }
    auto loader = loaders_.find(key);
    if (loader == loaders_.end()) return nullptr;
    auto made = loader->second(name);
    if (!made) return nullptr;
    items_[key][std::string(name)] = made;
    return std::static_pointer_cast<T>(made);
  }
  template <class T>
  bool contains(std::string_view name) const {
    auto kind = items_.find(std::type_index(typeid(T)));
    return kind != items_.end() && kind->second.find(name) != kind->second.end();
  }
  template <class T>
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    auto kind = items_.find(std::type_index(typeid(T)));
    if (kind != items_.end())
      for (const auto& [n, _] : kind->second) out.push_back(n);
    return out;
  }

private:
  std::unordered_map<std::type_index, std::map<std::string, std::shared_ptr<void>, std::less<>>> items_;
  std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(std::string_view)>> loaders_;
};

}  // namespace engine
