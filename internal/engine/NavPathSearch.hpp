#pragma once
// The navigation library's shortest-path search, step for step, on a flat copy of a one-tile
// mesh: the same visiting order, the same float operations in the same order, the same heap moves
// and node budget, so the same polygons and status come out. What it saves is the library's
// per-neighbour work: decoding polygon references, the node pool's hash lookups, finding the
// portal edge again to place a node. Meshes of another shape (several tiles, off-mesh links,
// links across a tile border) are left to the library (build() says so).
// Holds: NavPathSearch.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include <cstdint>
#include <vector>

namespace engine {

class NavPathSearch {
public:
  // False when the mesh is not of the shape this search copies. The mesh must not change after.
  bool build(const dtNavMesh& nav, const dtQueryFilter& filter, int maxNodes);
  // As dtNavMeshQuery::findPath with the filter and node budget given to build().
  dtStatus findPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos, dtPolyRef* path,
                    int* pathCount, int maxPath);

private:
  struct Edge {
    std::uint32_t to = 0;
    float mid[3] = {0, 0, 0};  // where a node entered over this edge is placed
  };
  struct Node {
    float pos[3] = {0, 0, 0};
    float cost = 0;
    float total = 0;
    float heuristic = 0;  // from pos to the end, fixed once pos is
    int parent = -1;
    std::uint32_t stamp = 0;  // the search that last used this node
    std::uint8_t flags = 0;
  };
  struct HeapEntry {
    float total;
    int node;
  };

  int indexOf(dtPolyRef ref) const noexcept;
  Node& fresh(int i) noexcept;
  void bubbleUp(int i, HeapEntry entry) noexcept;
  void trickleDown(int i, HeapEntry entry) noexcept;
  void push(int node) noexcept;
  int pop() noexcept;

  dtPolyRef base_ = 0;
  std::vector<dtPolyRef> refs_;
  std::vector<std::uint8_t> pass_;
  std::vector<float> areaCost_;
  std::vector<std::uint32_t> firstEdge_;
  std::vector<Edge> edges_;
  std::vector<Node> nodes_;
  std::vector<HeapEntry> heap_;
  int maxNodes_ = 0;
  int used_ = 0;
  int size_ = 0;
  std::uint32_t stamp_ = 0;
};

}  // namespace engine
