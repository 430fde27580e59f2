#pragma once
// Lists kept one per data file and named by their m_strName (task lists, objective lists): start-up
// reads only each file's name, the list itself is read when first asked for.
#include <string>
#include <vector>

#include "engine/SceneLoader.hpp"

namespace ns_Brindle {

// Fills `lists` with one entry per file of `folder`, in file order. A named entry waits in
// `pendingFiles` (same index) for readPendingList; a file whose name needs the whole read is read now.
// `lists` is reserved to its final size: callers may keep pointers into it.
template <class List>
void readListNames(engine::World& world, std::string_view folder, std::vector<List>& lists,
                   std::vector<std::string>& pendingFiles) {
  const std::vector<engine::DataAssetFile> files = engine::listDataAssets(world, folder, "m_strName");
  lists.clear();
  lists.reserve(files.size());
  pendingFiles.clear();
  for (const engine::DataAssetFile& file : files) {
    if (file.name) {
      List& list = lists.emplace_back();
      list.m_strName = *file.name;
      list.m_strAssetFile = file.file.string();
      pendingFiles.push_back(list.m_strAssetFile);
      continue;
    }
    engine::visitDataAsset(world, file.file, [&](const engine::DataValue& document, engine::LoadContext& context) {
      lists.push_back(List::Load(document, context));
      lists.back().initialize();
      pendingFiles.emplace_back();
    });
  }
}

// The list read in full, the first time only; its problems are reported then.
template <class List>
const List* readPendingList(engine::World& world, const List& entry, std::vector<List>& lists,
                            std::vector<std::string>& pendingFiles) {
  const auto i = static_cast<std::size_t>(&entry - lists.data());
  if (i >= pendingFiles.size() || pendingFiles[i].empty()) return &entry;
  const std::string file = std::move(pendingFiles[i]);
  pendingFiles[i].clear();
  List& list = lists[i];
  engine::visitDataAsset(world, file, [&](const engine::DataValue& document, engine::LoadContext& context) {
    list = List::Load(document, context);
  });
  list.initialize();
  return &list;
}

}  // namespace ns_Brindle
