#pragma once
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "audio/PooledAudioSource.hpp"
#include "core/MonoObjectPool.hpp"

namespace ns_Brindle {

// The sound manager's voices, cloned from the voice template.
class ManagedAudioSrcPool : public MonoObjectPool<PooledAudioSource> {
public:
  ManagedAudioSrcPool(PooledAudioSource* a_Prefab, engine::SceneObject* a_goParent, int a_iStartSize)
      : MonoObjectPool<PooledAudioSource>(a_Prefab, a_goParent, a_iStartSize) {}

  // A free voice: preferably one that last played under this name, else the one free the
  // longest. Frequent voices then keep their objects and names, and reusing them allocates
  // nothing (renaming an object may).
  PooledAudioSource* getObjectForVoice(std::string_view a_strAudioSrcId) {
    getActiveList();  // drops clones destroyed outside the pool before the free list is read
    auto& free = this->m_Pool;
    if (!free.empty()) {
      std::size_t pick = 0;  // the bottom of the stack: free the longest
      for (std::size_t i = free.size(); i-- > 0;)
        if (free[i]->m_strAudioSrcID == a_strAudioSrcId) {
          pick = i;
          break;
        }
      const auto at = free.begin() + static_cast<std::ptrdiff_t>(pick);
      std::rotate(at, at + 1, free.end());  // to the top, the others keep their order
    }
    return getObject();
  }
};

}  // namespace ns_Brindle
