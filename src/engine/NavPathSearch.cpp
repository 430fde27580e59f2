/*
 * Finds polygon paths with A* over a flat copy of a single-tile Detour mesh, following the
 * library's own search closely enough to keep its costs and tie order. `build` copies references,
 * filter results, area costs and edge midpoints into arrays; `findPath` then reads only those.
 * Nodes and heap are scratch memory reused between searches, so one object can run only one search
 * at a time. `findPath` needs a `build` that returned true.
 */
#include "engine/NavPathSearch.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Slightly below 1, so the estimate stays under the straight-line distance: 10 units count as
// 9.99.
constexpr float kHeuristicScale = 0.999f;  // the library's
constexpr std::uint8_t kOpen = 1, kClosed = 2;

float dist(const float* a, const float* b) noexcept {
  const float dx = b[0] - a[0];
  const float dy = b[1] - a[1];
  const float dz = b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool finite3(const float* v) noexcept {
  return v && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

}  // namespace

// Returns false for meshes this search does not handle: none or several tiles, off-mesh
// connections, or links that leave the tile. The filter's flags and costs are copied, so changing
// it later has no effect until the next build.
bool NavPathSearch::build(const dtNavMesh& nav, const dtQueryFilter& filter, int maxNodes) {
  const dtMeshTile* tile = nullptr;
  for (int t = 0; t < nav.getMaxTiles(); ++t) {
    const dtMeshTile* candidate = nav.getTile(t);
    if (!candidate || !candidate->header) continue;
    if (tile) return false;
    tile = candidate;
  }
  if (!tile || tile->header->offMeshConCount != 0) return false;
  const int n = tile->header->polyCount;
  // A polygon's index sits in the low bits of its reference, so base_ | i forms one and
  // subtracting base_ gives the index back.
  base_ = nav.getPolyRefBase(tile);
  refs_.resize(static_cast<std::size_t>(n));
  pass_.resize(static_cast<std::size_t>(n));
  areaCost_.resize(static_cast<std::size_t>(n));
  // The edges of polygon i are edges_[firstEdge_[i]] up to, but not including, edges_[firstEdge_[i
  // + 1]]. Polygons with 2, 0 and 3 edges give 0, 2, 2, 5, hence the extra entry.
  firstEdge_.assign(static_cast<std::size_t>(n) + 1, 0);
  edges_.clear();
  for (int i = 0; i < n; ++i) {
    const dtPoly& poly = tile->polys[i];
    if (poly.getType() != DT_POLYTYPE_GROUND) return false;
    const dtPolyRef ref = base_ | static_cast<dtPolyRef>(i);
    refs_[static_cast<std::size_t>(i)] = ref;
    // The default filter's test (it is not a virtual one).
    pass_[static_cast<std::size_t>(i)] =
        (poly.flags & filter.getIncludeFlags()) != 0 && (poly.flags & filter.getExcludeFlags()) == 0;
    areaCost_[static_cast<std::size_t>(i)] = filter.getAreaCost(poly.getArea());
  }
  for (int i = 0; i < n; ++i) {
    const dtPoly& poly = tile->polys[i];
    firstEdge_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(edges_.size());
    for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
      const dtLink& link = tile->links[l];
      if (!link.ref) continue;
      // Detour uses 0xff for links inside a tile; other values are tile borders.
      if (link.side != 0xff) return false;
      const dtPolyRef to = link.ref;
      // The lower bound is tested first because the references are unsigned and the subtraction
      // would wrap.
      if (to < base_ || to - base_ >= static_cast<dtPolyRef>(n) || refs_[to - base_] != to)
        return false;
      // The node is placed at the middle of the first edge linking the two polygons.
      const dtLink* first = &link;
      for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next)
        if (tile->links[k].ref == to) {
          first = &tile->links[k];
          break;
        }
      const int e = first->edge;
      const float* left = &tile->verts[poly.verts[e] * 3];
      // Edge e runs from vertex e to the next one and wraps at the end: in a polygon of 5
      // vertices, edge 4 joins vertices 4 and 0.
      const float* right = &tile->verts[poly.verts[e + 1 < static_cast<int>(poly.vertCount) ? e + 1 : 0] * 3];
      Edge edge;
      edge.to = static_cast<std::uint32_t>(to - base_);
      edge.mid[0] = (left[0] + right[0]) * 0.5f;
      edge.mid[1] = (left[1] + right[1]) * 0.5f;
      edge.mid[2] = (left[2] + right[2]) * 0.5f;
      edges_.push_back(edge);
    }
  }
  firstEdge_[static_cast<std::size_t>(n)] = static_cast<std::uint32_t>(edges_.size());
  nodes_.assign(static_cast<std::size_t>(n), Node{});
  // Each polygon is in the heap at most once.
  heap_.assign(static_cast<std::size_t>(std::clamp(maxNodes, 1, std::max(n, 1))) + 1, HeapEntry{0, 0});
  maxNodes_ = maxNodes;
  // findPath raises the stamp before using it, so 0 means a node no search has touched.
  stamp_ = 0;
  return true;
}

// When the end is not reached, the path leads to the polygon with the lowest estimate and the
// status carries DT_PARTIAL_RESULT. pathCount must not be null, as it is written before the
// arguments are checked.
dtStatus NavPathSearch::findPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                                 dtPolyRef* path, int* pathCount, int maxPath) {
  *pathCount = 0;
  const int start = indexOf(startRef), end = indexOf(endRef);
  if (start < 0 || end < 0 || !finite3(startPos) || !finite3(endPos) || !path || maxPath <= 0)
    return DT_FAILURE | DT_INVALID_PARAM;
  if (startRef == endRef) {
    path[0] = startRef;
    *pathCount = 1;
    return DT_SUCCESS;
  }
  // Raising the stamp makes old nodes stale without clearing them. When the counter wraps to 0 the
  // stamps are reset, or a very old node could pass for a current one.
  if (++stamp_ == 0) {
    for (Node& node : nodes_) node.stamp = 0;
    stamp_ = 1;
  }
  used_ = 0;
  size_ = 0;

  Node& s = fresh(start);
  std::copy(startPos, startPos + 3, s.pos);
  s.parent = -1;
  s.cost = 0;
  s.total = dist(startPos, endPos) * kHeuristicScale;
  s.heuristic = s.total;  // read if a later node leads back to the start
  s.flags = kOpen;
  push(start);

  int best = start;
  float bestHeuristic = s.total;
  bool outOfNodes = false;

  while (size_ > 0) {
    const int current = pop();
    Node& node = nodes_[static_cast<std::size_t>(current)];
    node.flags = static_cast<std::uint8_t>((node.flags & ~kOpen) | kClosed);
    // Sets best explicitly, because the strict comparison below misses the end if an earlier
    // estimate was already 0.
    if (current == end) {
      best = current;
      break;
    }
    const int parent = node.parent;
    const float areaCost = areaCost_[static_cast<std::size_t>(current)];
    for (std::uint32_t e = firstEdge_[static_cast<std::size_t>(current)]; e != firstEdge_[static_cast<std::size_t>(current) + 1];
         ++e) {
      const Edge& edge = edges_[e];
      const int next = static_cast<int>(edge.to);
      if (next == parent || !pass_[edge.to]) continue;
      Node* neighbour = &nodes_[edge.to];
      // A stale stamp means this search has not reached the polygon yet. Its position is fixed on
      // this first visit, whichever edge later gives a cheaper route.
      if (neighbour->stamp != stamp_) {
        // Skips just this polygon and goes on, so nodes already reached can still be improved and
        // expanded.
        if (used_ >= maxNodes_) {
          outOfNodes = true;
          continue;
        }
        neighbour = &fresh(next);
        std::copy(edge.mid, edge.mid + 3, neighbour->pos);
        neighbour->heuristic = dist(neighbour->pos, endPos) * kHeuristicScale;
      }
      float cost, heuristic;
      // The end polygon also pays for the leg from the edge midpoint to endPos, at its own area
      // cost. With 10 so far, a leg of 4 at cost 1 and a last leg of 3 at cost 2, the total is 20.
      if (next == end) {
        const float curCost = dist(node.pos, neighbour->pos) * areaCost;
        const float endCost = dist(neighbour->pos, endPos) * areaCost_[edge.to];
        cost = node.cost + curCost + endCost;
        heuristic = 0;
      } else {
        const float curCost = dist(node.pos, neighbour->pos) * areaCost;
        cost = node.cost + curCost;
        heuristic = neighbour->heuristic;
      }
      const float total = cost + heuristic;
      // Equal totals keep the earlier parent. A closed node that became cheaper passes both tests
      // and is pushed again below.
      if ((neighbour->flags & kOpen) && total >= neighbour->total) continue;
      if ((neighbour->flags & kClosed) && total >= neighbour->total) continue;
      neighbour->parent = current;
      neighbour->flags = static_cast<std::uint8_t>(neighbour->flags & ~kClosed);
      neighbour->cost = cost;
      neighbour->total = total;
      if (neighbour->flags & kOpen) {
        // Found as the library finds it: it is in the heap once.
        int at = 0;
        while (heap_[static_cast<std::size_t>(at)].node != next) ++at;
        // The total has only gone down, so moving the entry towards the root is enough. The scan
        // above ends because an open node is in the heap.
        bubbleUp(at, {total, next});
      } else {
        neighbour->flags |= kOpen;
        push(next);
      }
      if (heuristic < bestHeuristic) {
        bestHeuristic = heuristic;
        best = next;
      }
    }
  }

  // The polygons from the start to `best`; when they do not fit, the first maxPath of them.
  int length = 0;
  // The start has parent -1, which ends the walk.
  for (int at = best; at >= 0; at = nodes_[static_cast<std::size_t>(at)].parent) ++length;
  int at = best;
  int writeCount = length;
  // Parents lead backwards, so the surplus is dropped from the far end first. With length 5 and
  // maxPath 3 it steps back twice, then fills path[2], path[1] and path[0].
  for (; writeCount > maxPath; --writeCount) at = nodes_[static_cast<std::size_t>(at)].parent;
  for (int i = writeCount - 1; i >= 0; --i) {
    path[i] = refs_[static_cast<std::size_t>(at)];
    at = nodes_[static_cast<std::size_t>(at)].parent;
  }
  *pathCount = std::min(length, maxPath);
  dtStatus status = DT_SUCCESS;
  if (length > maxPath) status |= DT_BUFFER_TOO_SMALL;
  if (best != end) status |= DT_PARTIAL_RESULT;
  if (outOfNodes) status |= DT_OUT_OF_NODES;
  return status;
}

// Gives -1 for a reference outside the built tile, including those below base_, where the
// subtraction would wrap.
int NavPathSearch::indexOf(dtPolyRef ref) const noexcept {
  if (ref < base_ || ref - base_ >= static_cast<dtPolyRef>(refs_.size())) return -1;
  const auto i = static_cast<std::size_t>(ref - base_);
  return refs_[i] == ref ? static_cast<int>(i) : -1;
}

// Counts against the node limit, so it is called once per node and search. Position and heuristic
// keep old values until the caller sets them.
NavPathSearch::Node& NavPathSearch::fresh(int i) noexcept {
  Node& node = nodes_[static_cast<std::size_t>(i)];
  node.stamp = stamp_;
  node.flags = 0;
  node.parent = -1;
  node.cost = 0;
  node.total = 0;
  ++used_;
  return node;
}

// The library's binary heap on totals, move for move (ties land where its moves put them). Each
// entry carries its node's total, so that sifting reads the heap alone.
void NavPathSearch::bubbleUp(int i, HeapEntry entry) noexcept {
  int parent = (i - 1) / 2;
  // The strict comparison leaves an entry below a parent with the same total, which is part of the
  // tie order.
  while (i > 0 && heap_[static_cast<std::size_t>(parent)].total > entry.total) {
    heap_[static_cast<std::size_t>(i)] = heap_[static_cast<std::size_t>(parent)];
    i = parent;
    parent = (i - 1) / 2;
  }
  heap_[static_cast<std::size_t>(i)] = entry;
}

void NavPathSearch::trickleDown(int i, HeapEntry entry) noexcept {
  int child = i * 2 + 1;
  while (child < size_) {
    // Takes the smaller child, and the left one on a tie. The gap sinks to a leaf without
    // comparing against `entry`, which bubbleUp then lifts to its place.
    if (child + 1 < size_ && heap_[static_cast<std::size_t>(child)].total > heap_[static_cast<std::size_t>(child) + 1].total)
      ++child;
    heap_[static_cast<std::size_t>(i)] = heap_[static_cast<std::size_t>(child)];
    i = child;
    child = i * 2 + 1;
  }
  bubbleUp(i, entry);
}

// The node's total must be set before the call, since it is copied into the heap entry.
void NavPathSearch::push(int node) noexcept {
  ++size_;
  bubbleUp(size_ - 1, {nodes_[static_cast<std::size_t>(node)].total, node});
}

// Needs a non-empty heap. The last entry is taken out and sifted in again from the root; it is
// passed by value, so overwriting its slot does no harm.
int NavPathSearch::pop() noexcept {
  const int result = heap_[0].node;
  --size_;
  trickleDown(0, heap_[static_cast<std::size_t>(size_)]);
  return result;
}

}  // namespace engine
