#include "engine/CollisionWorld.hpp"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/BulletShape.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Normals with |y| above this count as floor (below) or ceiling (above) for a character.
constexpr float kFloorNormalY = 0.5f;

bool finite(Vec3 v) noexcept { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) noexcept {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
int wrapLayer(int layer) noexcept { return ((layer % 32) + 32) % 32; }

using bullet::absScale;
using bullet::fromBt;
using bullet::toBt;
using bullet::makeShape;

constexpr std::uint32_t kNoRayItem = 0xffffffffu;

// The bodies' Bullet shapes, side by side in chunks, trigger volumes in an arena of their own:
// the trigger step's pair tests read the shapes of the volumes around each mover, and a large
// level's shapes spread over the heap would each be a cache miss.
class ShapeArena {
public:
  static constexpr std::size_t kSlotSize = 80, kChunk = 256;
  ShapeArena() = default;
  ShapeArena(const ShapeArena&) = delete;
  ShapeArena& operator=(const ShapeArena&) = delete;

  // A copy of `shape` (made for a body of this `kind` by makeShape) in a slot of its own.
  btConvexShape* copy(const btConvexShape& shape, ShapeKind kind) {
    if (free_.empty()) grow();
    void* at = free_.back();
    free_.pop_back();
    switch (kind) {
      case ShapeKind::Sphere:
        return new (at) btSphereShape(static_cast<const btSphereShape&>(shape));
      case ShapeKind::Capsule:
        return new (at) btCapsuleShape(static_cast<const btCapsuleShape&>(shape));
      case ShapeKind::Box:
      default:
        return new (at) btBoxShape(static_cast<const btBoxShape&>(shape));
    }
  }

  void release(btConvexShape* shape) noexcept {
    shape->~btConvexShape();
    free_.push_back(reinterpret_cast<Slot*>(shape));
  }

private:
  struct alignas(16) Slot {
    unsigned char bytes[kSlotSize];
  };
  static_assert(sizeof(btBoxShape) <= kSlotSize && sizeof(btSphereShape) <= kSlotSize &&
                sizeof(btCapsuleShape) <= kSlotSize && alignof(btBoxShape) <= alignof(Slot));

  void grow() {
    chunks_.push_back(std::make_unique<Slot[]>(kChunk));
    free_.reserve(chunks_.size() * kChunk);  // a release never allocates
    for (std::size_t i = kChunk; i-- > 0;) free_.push_back(&chunks_.back()[i]);  // handed out in order
  }

  std::vector<std::unique_ptr<Slot[]>> chunks_;
  std::vector<Slot*> free_;
};

// Gives a body's shape back to its arena.
struct ShapeRelease {
  ShapeArena* arena = nullptr;
  void operator()(btConvexShape* shape) const noexcept { arena->release(shape); }
};
using ArenaShape = std::unique_ptr<btConvexShape, ShapeRelease>;

struct alignas(64) Body {
  // What a move reads and writes lies first, in a few cache lines: the pose and shape, the
  // boxes, the grid entry. The collision object's transform (further on) follows a new pose only
  // when a sweep or contact test needs it.
  BodyDesc desc;
  // Its bounding box (grown by the contact threshold once it moved), and the looser box a box
  // query meets: it follows the box only when the box leaves it, then a margin wider.
  btVector3 boxLo{0, 0, 0}, boxHi{0, 0, 0};
  btVector3 looseLo{0, 0, 0}, looseHi{0, 0, 0};
  std::uint32_t rayItem = kNoRayItem;       // its entry in the ray tree of its kind
  bool rayTrigger = false;                  // which ray tree holds that entry
  bool inWorld = false;
  bool listedMover = false;                 // in the list of enabled movable bodies
  bool objectStale = false;                 // a pose was set since the object's transform
  // What the pose's rotation and scale make of the shape, kept from its last full placement: its
  // centre's offset from the pose position, and its bounding box's half size about that centre.
  // A move that keeps both places the body by its position alone.
  float offset[3] = {0, 0, 0};
  float extent[3] = {0, 0, 0};
  // The shape's size as the grids copy it (sphere: radius; capsule: radius, half height; box:
  // half extents with the margin), kept here so that a full placement need not read the shape.
  float dims[3] = {0, 0, 0};
  BodyId id;
  ArenaShape shape;
  btCollisionObject object;
  // The last character move that ended where it started (a character at rest): the same move
  // in an unchanged world gives the same result again.
  struct RestingMove {
    std::uint64_t revision = 0;
    std::array<std::uint32_t, 3> displacement{};  // bit patterns: -0 and 0 are different moves
    int maxSlides = 0;
    CharacterMove result;
    bool valid = false;
  } resting;
};

// A move's part of a body: from its start to its flags.
constexpr std::size_t kBodyHotBytes = 192;

// The rotated offset of the body's shape centre from its pose position.
btVector3 centreOffset(const Body& b, const btQuaternion& rot) {
  const Vec3 c = scale(b.desc.shape.center, b.desc.pose.scale);
  return quatRotate(rot, toBt(c));
}

// The world transform the body's pose gives (its shape's centre placed by the pose).
btTransform transformFromPose(const Body& b) {
  const btQuaternion rot = toBt(b.desc.pose.rotation);
  return btTransform(rot, toBt(b.desc.pose.position) + centreOffset(b, rot));
}

// The body's world transform: its collision object's, or the pose's when that is newer.
btTransform placementOf(const Body& b) {
  return b.objectStale ? transformFromPose(b) : b.object.getWorldTransform();
}

// The shape's bounding box at `xf`, by the same arithmetic as the shape's own (bit for bit), from
// the sizes the body keeps.
void shapeAabb(const Body& b, const btTransform& xf, btVector3& lo, btVector3& hi) {
  switch (b.desc.shape.kind) {
    case ShapeKind::Sphere: {
      const btVector3 extent(b.dims[0], b.dims[0], b.dims[0]);
      lo = xf.getOrigin() - extent;
      hi = xf.getOrigin() + extent;
      return;
    }
    case ShapeKind::Capsule:
      btTransformAabb(btVector3(b.dims[0], b.dims[0] + b.dims[1], b.dims[0]), 0, xf, lo, hi);
      return;
    case ShapeKind::Box:
    default:
      btTransformAabb(btVector3(b.dims[0], b.dims[1], b.dims[2]), 0, xf, lo, hi);
      return;
  }
}

// Fraction at which the segment from + delta * [0, 1] enters the box [lo, hi]; false when it
// misses. Axes the segment runs along only check that it lies between their bounds.
// `inverse` holds 1 / delta per axis, 0 where the segment runs along the axis.
inline __attribute__((always_inline)) bool segmentEntry(const btVector3& from, const btVector3& inverse,
                                                        const float* lo, const float* hi, btScalar& entry) noexcept {
  btScalar enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    if (inverse[i] == 0) {
      if (from[i] < lo[i] || from[i] > hi[i]) return false;
      continue;
    }
    const btScalar t0 = (lo[i] - from[i]) * inverse[i];
    const btScalar t1 = (hi[i] - from[i]) * inverse[i];
    enter = std::max(enter, std::min(t0, t1));
    leave = std::min(leave, std::max(t0, t1));
  }
  if (enter > leave) return false;
  entry = enter;
  return true;
}

// What a ray needs of a body's shape, copied out of it into one cache line: its placement, kind
// and dimensions (sphere: radius; capsule: radius, half height; box: half extents with the margin).
struct alignas(64) RayShape {
  float basis[9];  // rows
  float origin[3];
  float dims[3];
  ShapeKind kind;

  btTransform xf() const {
    return btTransform(btMatrix3x3(basis[0], basis[1], basis[2], basis[3], basis[4], basis[5], basis[6], basis[7],
                                   basis[8]),
                       btVector3(origin[0], origin[1], origin[2]));
  }
  btVector3 size() const { return btVector3(dims[0], dims[1], dims[2]); }
};

RayShape rayShapeOf(const Body& b, const btTransform& xf) {
  RayShape r{};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) r.basis[3 * row + col] = xf.getBasis()[row][col];
  for (int i = 0; i < 3; ++i) r.origin[i] = xf.getOrigin()[i];
  r.kind = b.desc.shape.kind;
  for (int i = 0; i < 3; ++i) r.dims[i] = b.dims[i];
  return r;
}

// The sizes a body keeps of its Bullet shape (see Body::dims).
void keepDims(Body& b) {
  btVector3 size(0, 0, 0);
  const btCollisionShape* shape = b.shape.get();
  switch (b.desc.shape.kind) {
    case ShapeKind::Sphere:
      size.setX(static_cast<const btSphereShape*>(shape)->getRadius());
      break;
    case ShapeKind::Capsule: {
      const auto* c = static_cast<const btCapsuleShape*>(shape);
      size.setValue(c->getRadius(), c->getHalfHeight(), 0);
      break;
    }
    case ShapeKind::Box:
    default:
      size = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      break;
  }
  for (int i = 0; i < 3; ++i) b.dims[i] = size[i];
}

// The rays' own search structure: a uniform grid of columns over the ground plane, sized to
// the number of bodies, each column listing the bodies whose boxes reach into it. Each body's box,
// layer and flags sit side by side in one array and its placement and dimensions in a second one,
// so a ray walks a few columns along its path, nearest first, reads contiguous memory and reaches
// a body only for a box it enters. Moved bodies change columns only when their box leaves its
// columns; bodies that join rebuild the grid (at the next ray), leaving ones are marked off.
struct RayTree {
  static constexpr std::uint32_t kLayerBits = 31u, kMovable = 1u << 5, kOff = 1u << 6;
  struct Item {
    float lo[3];
    std::uint32_t body;  // id
    float hi[3];
    std::uint16_t bits;  // layer | kMovable | kOff
    std::uint16_t mark;  // the last look-up that met it (beside the box: one memory read)
  };
  struct Span {  // the columns an item is listed in, inclusive
    std::int32_t x0, z0, x1, z1;
    bool operator==(const Span&) const = default;
  };
  std::vector<Item> items;
  std::vector<RayShape> shapes;  // per item, in the same order
  std::vector<void*> owners;     // per item: the body's, for a hit
  std::vector<const btConvexShape*> convex;  // per item: the body's shape, for pair tests
  std::vector<Span> spans;       // per item (large items: none)
  // Column x + z * nx lists `size` of the items in slots from `start`, with room for `room`:
  // moves shift items between columns without allocating; a full column rebuilds. `layers` has
  // a bit for each layer listed there (perhaps more), so a ray skips columns of other layers.
  struct Cell {
    std::uint32_t start, size, room, layers;
  };
  std::vector<Cell> cells;
  std::vector<std::uint32_t> slots;
  float x0 = 0, z0 = 0, cell = 1, inverseCell = 1;
  std::int32_t nx = 0, nz = 0;
  std::uint16_t rayStamp = 0;
  bool dirty = true;
  std::uint64_t generation = 0;  // counts rebuilds: item indices change
  std::size_t off = 0;
  bool triggers = false;  // holds the trigger volumes, or else the solids
  // Items [0, large) are the few whose footprint covers a good part of the whole (floors, long
  // walls): every ray tests them first, and they do not fill every column.
  std::uint32_t large = 0;
  static constexpr std::uint32_t kMaxLarge = 16;
  // A column that lists more than kCrowded items (a crowd piled in one spot) gets a finer grid of
  // kSub x kSub of its own, made when a ray first walks it. Its sub-columns have room like the
  // columns, so the crowd's moves keep it up to date: a pile that moves every frame is not
  // listed afresh for every frame's first ray. It is dropped when the column stops being crowded
  // or a sub-column runs out of room.
  static constexpr std::uint32_t kCrowded = 24, kSub = 8, kNoColumn = 0xffffffffu;
  static constexpr std::size_t kMaxSubGrids = 16, kSubGridRoom = 8192;
  // A finer grid's slot holds the item's layer above its index: a ray skips the crowd's items
  // of other layers without reading them.
  static constexpr std::uint32_t kSlotLayerShift = 27, kSlotItem = (1u << kSlotLayerShift) - 1;
  struct SubGrid {
    std::uint32_t column = kNoColumn;  // the one it was last made for
    std::array<Cell, kSub * kSub> cells{};  // sub-column x + z * kSub, as the columns' cells
    std::vector<std::uint32_t> slots;  // item | layer << kSlotLayerShift
  };
  std::vector<SubGrid> subGrids;  // a few, made together with room enough, then reused
  // The column each finer grid is kept up to date for (kNoColumn: none), side by side: a crowd's
  // moves look them up without reading the grids.
  std::array<std::uint32_t, kMaxSubGrids> keptColumns = noColumns();
  static constexpr std::array<std::uint32_t, kMaxSubGrids> noColumns() {
    std::array<std::uint32_t, kMaxSubGrids> a{};
    a.fill(kNoColumn);
    return a;
  }
  std::size_t nextSubGrid = 0;
  bool subGridsInUse = false;  // one was made since the last rebuild: changes must keep theirs
  // An item's box as the columns see it: x and z of its low and high corners.
  using Footprint = std::array<float, 4>;
  static Footprint footprintOf(const Item& item) noexcept { return {item.lo[0], item.lo[2], item.hi[0], item.hi[2]}; }

  static std::uint16_t bitsOf(const BodyDesc& d) noexcept {
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(d.layer) & kLayerBits) | (d.movable ? kMovable : 0u));
  }

  static void setBox(Item& item, const btVector3& lo, const btVector3& hi) noexcept {
    for (int i = 0; i < 3; ++i) {
      item.lo[i] = lo[i];
      item.hi[i] = hi[i];
    }
  }

  // Columns reached by the box, widened by a sliver so that a ray's walk, rounded at a column
  // edge, still meets the box in a column it visits. False when it leaves the grid.
  bool spanOf(const Item& item, Span& out) const noexcept {
    const float margin = cell * 1e-3f;
    const float ax = (item.lo[0] - margin - x0) * inverseCell, bx = (item.hi[0] + margin - x0) * inverseCell;
    const float az = (item.lo[2] - margin - z0) * inverseCell, bz = (item.hi[2] + margin - z0) * inverseCell;
    if (!(ax >= 0 && az >= 0 && bx < static_cast<float>(nx) && bz < static_cast<float>(nz))) return false;
    out = {static_cast<std::int32_t>(ax), static_cast<std::int32_t>(az), static_cast<std::int32_t>(bx),
           static_cast<std::int32_t>(bz)};
    return true;
  }

  void list(std::uint32_t item, const Span& span) {
    for (std::int32_t z = span.z0; z <= span.z1; ++z)
      for (std::int32_t x = span.x0; x <= span.x1; ++x) {
        Cell& c = cells[static_cast<std::size_t>(x + z * nx)];
        if (c.size == c.room) {
          dirty = true;  // a new grid with more room
          return;
        }
        slots[c.start + c.size++] = item;
        c.layers |= 1u << (items[item].bits & kLayerBits);
        if (c.size > kCrowded)
          if (SubGrid* g = validSubGrid(static_cast<std::uint32_t>(x + z * nx))) subList(*g, item, footprintOf(items[item]));
      }
  }

  // The kept finer grid of a crowded column, or null.
  SubGrid* validSubGrid(std::uint32_t column) noexcept {
    if (!subGridsInUse) return nullptr;
    for (std::size_t k = 0; k < keptColumns.size(); ++k)
      if (keptColumns[k] == column) return &subGrids[k];
    return nullptr;
  }

  void dropSubGrid(const SubGrid& g) noexcept { keptColumns[static_cast<std::size_t>(&g - subGrids.data())] = kNoColumn; }

  // The sub-columns of a column's finer grid that a footprint reaches, widened by the same
  // sliver as the columns (clamped to the column: a box reaching past it is listed at its edge).
  struct SubSpan {
    std::int32_t x0, z0, x1, z1;
    bool operator==(const SubSpan& o) const noexcept { return x0 == o.x0 && z0 == o.z0 && x1 == o.x1 && z1 == o.z1; }
  };
  SubSpan subSpanOf(std::uint32_t column, const Footprint& box) const noexcept {
    const float cx0 = x0 + cell * static_cast<float>(column % static_cast<std::uint32_t>(nx));
    const float cz0 = z0 + cell * static_cast<float>(column / static_cast<std::uint32_t>(nx));
    const float inverseSub = inverseCell * static_cast<float>(kSub);
    const float margin = cell * 1e-3f;
    // Clamped first, so a cut towards zero is the floor (and a NaN lands on the first).
    auto at = [](float v) {
      constexpr float kLast = static_cast<float>(kSub - 1);
      return static_cast<std::int32_t>(v > 0 ? std::min(v, kLast) : 0.0f);
    };
    return {at((box[0] - margin - cx0) * inverseSub), at((box[1] - margin - cz0) * inverseSub),
            at((box[2] + margin - cx0) * inverseSub), at((box[3] + margin - cz0) * inverseSub)};
  }

  // Lists the item in the sub-columns its footprint reaches; a full one drops the finer grid.
  void subList(SubGrid& g, std::uint32_t item, const Footprint& box) noexcept { subList(g, item, subSpanOf(g.column, box)); }
  void subList(SubGrid& g, std::uint32_t item, const SubSpan& sp) noexcept {
    for (std::int32_t z = sp.z0; z <= sp.z1; ++z)
      for (std::int32_t x = sp.x0; x <= sp.x1; ++x) {
        Cell& c = g.cells[static_cast<std::size_t>(x + z * static_cast<std::int32_t>(kSub))];
        if (c.size == c.room) {
          dropSubGrid(g);  // made again, with more room, when a ray next walks the column
          return;
        }
        const std::uint32_t layer = items[item].bits & kLayerBits;
        g.slots[c.start + c.size++] = item | layer << kSlotLayerShift;
        c.layers |= 1u << layer;
      }
  }

  // Takes the item out of the sub-columns `box` (its footprint when it was listed) reaches.
  void subUnlist(SubGrid& g, std::uint32_t item, const Footprint& box) noexcept { subUnlist(g, item, subSpanOf(g.column, box)); }
  void subUnlist(SubGrid& g, std::uint32_t item, const SubSpan& sp) noexcept {
    for (std::int32_t z = sp.z0; z <= sp.z1; ++z)
      for (std::int32_t x = sp.x0; x <= sp.x1; ++x) {
        Cell& c = g.cells[static_cast<std::size_t>(x + z * static_cast<std::int32_t>(kSub))];
        std::uint32_t* first = g.slots.data() + c.start;
        std::uint32_t* last = first + c.size;
        std::uint32_t* it = std::find_if(first, last, [item](std::uint32_t slot) { return (slot & kSlotItem) == item; });
        if (it == last) continue;
        const std::uint32_t layer = *it >> kSlotLayerShift;
        std::copy(it + 1, last, it);
        --c.size;
        // Its layer's bit stays while another item of that layer is listed (the bits may hold
        // more layers than listed, never fewer).
        if (std::none_of(first, last - 1, [layer](std::uint32_t slot) { return slot >> kSlotLayerShift == layer; }))
          c.layers &= ~(1u << layer);
      }
  }

  // The item's footprint changed from `was` within the same columns (or its layer did, or it is
  // back on): the finer grids of the crowded ones follow.
  void moveInCrowded(std::uint32_t item, const Span& span, const Footprint& was, bool relayered) noexcept {
    if (!subGridsInUse) return;
    const Footprint now = footprintOf(items[item]);
    for (std::int32_t z = span.z0; z <= span.z1; ++z)
      for (std::int32_t x = span.x0; x <= span.x1; ++x) {
        const auto column = static_cast<std::uint32_t>(x + z * nx);
        if (cells[column].size <= kCrowded) continue;
        SubGrid* g = validSubGrid(column);
        if (!g) continue;
        const SubSpan a = subSpanOf(column, was), b = subSpanOf(column, now);
        if (!(a == b)) {
          subUnlist(*g, item, a);
          subList(*g, item, b);
        } else if (relayered) {
          const std::uint32_t layer = items[item].bits & kLayerBits;
          for (std::int32_t sz = b.z0; sz <= b.z1; ++sz)
            for (std::int32_t sx = b.x0; sx <= b.x1; ++sx) {
              Cell& c = g->cells[static_cast<std::size_t>(sx + sz * static_cast<std::int32_t>(kSub))];
              c.layers |= 1u << layer;
              for (std::uint32_t k = c.start; k != c.start + c.size; ++k)
                if ((g->slots[k] & kSlotItem) == item) g->slots[k] = item | layer << kSlotLayerShift;
            }
        }
      }
  }

  // The finer grid of a crowded column, made now if it is missing or out of date; null when the
  // column lists too many items for one (the column is walked whole then).
  const SubGrid* subGridOf(std::uint32_t column) {
    if (const SubGrid* kept = validSubGrid(column)) return kept;
    if (subGrids.empty() || items.size() > kSlotItem) return nullptr;
    SubGrid* g = nullptr;
    for (SubGrid& s : subGrids)
      if (s.column == column) g = &s;
    if (!g) {
      g = &subGrids[nextSubGrid];
      nextSubGrid = (nextSubGrid + 1) % kMaxSubGrids;
    }
    const auto slot = static_cast<std::size_t>(g - subGrids.data());
    g->column = column;
    keptColumns[slot] = kNoColumn;  // until it is made
    subGridsInUse = true;
    const Cell& c = cells[column];
    for (Cell& s : g->cells) s = Cell{0, 0, 0, 0};
    const std::uint32_t* first = slots.data() + c.start;
    for (const std::uint32_t* it = first; it != first + c.size; ++it) {
      const SubSpan sp = subSpanOf(column, footprintOf(items[*it]));
      for (std::int32_t z = sp.z0; z <= sp.z1; ++z)
        for (std::int32_t x = sp.x0; x <= sp.x1; ++x) ++g->cells[static_cast<std::size_t>(x + z * static_cast<std::int32_t>(kSub))].size;
    }
    std::size_t listed = 0;
    for (const Cell& s : g->cells) listed += s.size;
    if (listed > kSubGridRoom) {
      g->column = kNoColumn;
      return nullptr;
    }
    keptColumns[slot] = column;
    // Room for movers to come in, as in the columns, when it fits; else none to spare.
    const bool roomy = 2 * listed + 4 * g->cells.size() <= kSubGridRoom;
    std::uint32_t total = 0;
    for (Cell& s : g->cells) {
      s.start = total;
      s.room = roomy ? 2 * s.size + 4 : s.size;
      total += s.room;
      s.size = 0;
    }
    g->slots.resize(total);
    for (const std::uint32_t* it = first; it != first + c.size; ++it) subList(*g, *it, footprintOf(items[*it]));
    return g;
  }

  void markLayer(std::uint32_t item, const Span& span) {
    for (std::int32_t z = span.z0; z <= span.z1; ++z)
      for (std::int32_t x = span.x0; x <= span.x1; ++x)
        cells[static_cast<std::size_t>(x + z * nx)].layers |= 1u << (items[item].bits & kLayerBits);
  }

  // Takes the item out of the columns of `span`; `was` is its footprint when it was listed.
  void unlist(std::uint32_t item, const Span& span, const Footprint& was) {
    for (std::int32_t z = span.z0; z <= span.z1; ++z)
      for (std::int32_t x = span.x0; x <= span.x1; ++x) {
        Cell& c = cells[static_cast<std::size_t>(x + z * nx)];
        std::uint32_t* first = slots.data() + c.start;
        std::uint32_t* last = first + c.size;
        std::uint32_t* it = std::find(first, last, item);
        if (it == last) continue;
        std::copy(it + 1, last, it);  // keeps the column's order
        if (c.size > kCrowded)
          if (SubGrid* g = validSubGrid(static_cast<std::uint32_t>(x + z * nx))) {
            if (c.size - 1 > kCrowded)
              subUnlist(*g, item, was);
            else
              dropSubGrid(*g);  // no longer crowded
          }
        --c.size;
        std::uint32_t layers = 0;
        for (std::uint32_t* k = first; k != last - 1; ++k) layers |= 1u << (items[*k].bits & kLayerBits);
        c.layers = layers;
      }
  }

  // Moves the large items to the front; returns how many there are.
  std::uint32_t splitLarge() {
    if (items.size() <= 4) return 0;
    float lo[3], hi[3];
    std::copy(items[0].lo, items[0].lo + 3, lo);
    std::copy(items[0].hi, items[0].hi + 3, hi);
    for (const Item& i : items)
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], i.lo[a]);
        hi[a] = std::max(hi[a], i.hi[a]);
      }
    auto footprint = [](const float* l, const float* h) { return (h[0] - l[0]) * (h[2] - l[2]); };
    const float limit = footprint(lo, hi) / 64;
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < items.size() && count < kMaxLarge; ++i)
      if (limit > 0 && footprint(items[i].lo, items[i].hi) >= limit) std::swap(items[i], items[count++]);
    return count;
  }

  template <class Bodies>
  void rebuild(Bodies& bodies) {
    items.clear();
    for (auto& b : bodies) {
      if (!b || b->desc.trigger != triggers) continue;
      b->rayItem = kNoRayItem;
      if (!b->inWorld) continue;
      Item item{};
      setBox(item, b->boxLo, b->boxHi);
      item.body = b->id.value;
      item.bits = bitsOf(b->desc);
      items.push_back(item);
    }
    large = splitLarge();
    // The grid covers the other items with room to move (a quarter of the extent each way), in
    // about one column per item.
    const auto n = static_cast<std::uint32_t>(items.size());
    float lo[2] = {0, 0}, hi[2] = {0, 0};
    for (std::uint32_t i = large; i < n; ++i) {
      const float l[2] = {items[i].lo[0], items[i].lo[2]}, h[2] = {items[i].hi[0], items[i].hi[2]};
      for (int a = 0; a < 2; ++a) {
        lo[a] = i == large ? l[a] : std::min(lo[a], l[a]);
        hi[a] = i == large ? h[a] : std::max(hi[a], h[a]);
      }
    }
    float w = std::max(hi[0] - lo[0], 1.0f), d = std::max(hi[1] - lo[1], 1.0f);
    lo[0] -= w / 4;
    lo[1] -= d / 4;
    w *= 1.5f;
    d *= 1.5f;
    const float count = static_cast<float>(std::max<std::uint32_t>(n - large, 1));
    cell = std::max(std::sqrt(w * d / count) * 0.7f, 1e-2f);
    x0 = lo[0];
    z0 = lo[1];
    nx = std::clamp(static_cast<std::int32_t>(std::ceil(w / cell)), 1, 4096);
    nz = std::clamp(static_cast<std::int32_t>(std::ceil(d / cell)), 1, 4096);
    cell = std::max(w / static_cast<float>(nx), d / static_cast<float>(nz));
    inverseCell = 1 / cell;
    // Items in column order: neighbours in space are neighbours in memory.
    std::sort(items.begin() + large, items.end(), [this](const Item& a, const Item& b) {
      const auto key = [this](const Item& i) {
        const auto cx = static_cast<std::int64_t>((i.lo[0] - x0) * inverseCell);
        const auto cz = static_cast<std::int64_t>((i.lo[2] - z0) * inverseCell);
        return cz * 8192 + cx;
      };
      const std::int64_t ka = key(a), kb = key(b);
      return ka < kb || (ka == kb && a.body < b.body);
    });
    const std::size_t columns = static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz);
    spans.assign(n, Span{0, 0, -1, -1});
    cells.assign(columns, Cell{0, 0, 0, 0});
    for (std::uint32_t i = large; i < n; ++i) {
      spanOf(items[i], spans[i]);  // inside: the grid was made around them
      const Span& sp = spans[i];
      for (std::int32_t z = sp.z0; z <= sp.z1; ++z)
        for (std::int32_t x = sp.x0; x <= sp.x1; ++x) ++cells[static_cast<std::size_t>(x + z * nx)].size;
    }
    std::size_t total = 0;
    for (std::size_t c = 0; c < columns; ++c) {
      cells[c].start = static_cast<std::uint32_t>(total);
      cells[c].room = 2 * cells[c].size + 4;  // room for movers to come in
      total += cells[c].room;
      cells[c].size = 0;
    }
    slots.resize(total);
    rayStamp = 0;
    shapes.clear();
    owners.clear();
    convex.clear();
    dirty = false;
    ++generation;
    for (SubGrid& g : subGrids) g.column = kNoColumn;
    keptColumns = noColumns();
    subGridsInUse = false;
    if (subGrids.empty() && n - large > kCrowded) {  // made here: none when a crowd forms later
      subGrids.resize(kMaxSubGrids);
      for (SubGrid& g : subGrids) g.slots.reserve(kSubGridRoom);
    }
    for (std::uint32_t i = 0; i < n; ++i) {
      bodies[items[i].body]->rayItem = i;
      bodies[items[i].body]->rayTrigger = triggers;
      shapes.push_back(rayShapeOf(*bodies[items[i].body], placementOf(*bodies[items[i].body])));
      owners.push_back(bodies[items[i].body]->desc.owner);
      convex.push_back(bodies[items[i].body]->shape.get());
      if (i >= large) list(i, spans[i]);
    }
    off = 0;
  }

  template <class Bodies>
  void update(Bodies& bodies) {
    if (dirty) rebuild(bodies);
  }

  // A new mark for the items: nothing looks met under it yet.
  std::uint16_t nextStamp() {
    if (++rayStamp == 0) {
      for (Item& i : items) i.mark = 0;
      rayStamp = 1;
    }
    return rayStamp;
  }

  void noteOwner(const Body& b) {
    if (!dirty && b.rayItem != kNoRayItem) owners[b.rayItem] = b.desc.owner;
  }

  // Calls f(item index) once for each item that is on and may meet the box [lo, hi]: the large
  // ones and those listed in the columns under the box.
  template <class F>
  void forEachNear(const btVector3& lo, const btVector3& hi, F&& f) {
    const std::uint16_t stamp = nextStamp();
    for (std::uint32_t i = 0; i < large; ++i)
      if (!(items[i].bits & kOff)) f(i);
    if (nx == 0) return;
    const float ax = (lo[0] - x0) * inverseCell, bx = (hi[0] - x0) * inverseCell;
    const float az = (lo[2] - z0) * inverseCell, bz = (hi[2] - z0) * inverseCell;
    // Every item lies inside the grid, so the box's part outside it meets none.
    if (!(bx >= 0 && bz >= 0 && ax < static_cast<float>(nx) && az < static_cast<float>(nz))) return;
    const std::int32_t cx0 = std::max(0, static_cast<std::int32_t>(ax)), cz0 = std::max(0, static_cast<std::int32_t>(az));
    const std::int32_t cx1 = std::min(nx - 1, static_cast<std::int32_t>(bx)), cz1 = std::min(nz - 1, static_cast<std::int32_t>(bz));
    for (std::int32_t z = cz0; z <= cz1; ++z)
      for (std::int32_t x = cx0; x <= cx1; ++x) {
        const auto column = static_cast<std::size_t>(x + z * nx);
        const std::uint32_t* first = slots.data() + cells[column].start;
        for (const std::uint32_t* it = first; it != first + cells[column].size; ++it) {
          const std::uint32_t i = *it;
          if (items[i].mark == stamp || (items[i].bits & kOff)) continue;
          items[i].mark = stamp;
          f(i);
        }
      }
  }

  // The body's entry is of no use any more (it changed kind): it reads as off.
  void drop(Body& b) {
    if (!dirty) {
      Item& item = items[b.rayItem];
      if (!(item.bits & kOff)) ++off;
      item.bits = static_cast<std::uint16_t>(item.bits | kOff);
    }
    b.rayItem = kNoRayItem;
  }

  // A body of this grid's kind joined, left, moved or changed layer; `xf` is its placement.
  // Its shape is re-read only when `reshaped`.
  void noteBody(const Body& b, const btTransform& xf, bool reshaped) {
    note(b, [&](std::uint32_t index) {
      shapes[index] = rayShapeOf(b, xf);
      if (reshaped) convex[index] = b.shape.get();
    });
  }

  // A body of this grid's kind moved to the transform origin `origin` under the rotation of its
  // entry's placement.
  void noteMoved(const Body& b, const btVector3& origin) {
    note(b, [&](std::uint32_t index) {
      for (int i = 0; i < 3; ++i) shapes[index].origin[i] = origin[i];
    });
  }

  // The entry of `b` follows its state; `place(index)` writes its placement.
  template <class Place>
  void note(const Body& b, Place&& place) {
    if (dirty) return;
    if (b.rayItem == kNoRayItem) {
      if (b.inWorld) dirty = true;
      return;
    }
    const std::uint32_t index = b.rayItem;
    Item& item = items[index];
    const bool wasOff = (item.bits & kOff) != 0;
    const bool relayered = (item.bits & kLayerBits) != (bitsOf(b.desc) & kLayerBits);
    item.bits = static_cast<std::uint16_t>(bitsOf(b.desc) | (b.inWorld ? 0u : kOff));
    if (!b.inWorld) {
      if (!wasOff && ++off * 2 > items.size()) dirty = true;
      return;
    }
    if (wasOff) --off;
    // The columns it is listed in are those of its old box (spans[index] holds the same; it is
    // read only when they change, which a small step seldom does).
    Span was{0, 0, -1, -1};
    if (index >= large) spanOf(item, was);
    const Footprint wasFootprint = footprintOf(item);
    setBox(item, b.boxLo, b.boxHi);
    place(index);
    if (index < large) return;
    Span span;
    if (!spanOf(item, span)) {
      dirty = true;  // left the grid: a new one around everything
      return;
    }
    if (span == was) {
      if (relayered || wasOff) markLayer(index, span);
      moveInCrowded(index, span, wasFootprint, relayered || wasOff);
      return;
    }
    unlist(index, was, wasFootprint);
    spans[index] = span;
    list(index, span);
  }
};

struct LayerMatrix {
  std::array<std::uint32_t, 32> mask;
  LayerMatrix() { mask.fill(0xffffffffu); }
  bool collides(int a, int b) const noexcept { return (mask[a & 31] >> (b & 31)) & 1u; }
};

const Body* bodyOf(const btCollisionObject* object) noexcept {
  return static_cast<const Body*>(object->getUserPointer());
}

}  // namespace

struct CollisionWorld::Impl {
  // Queries only: a contact test holds one algorithm (and at most one manifold) at a time, so
  // small pools do (the default ones take megabytes to fill at start-up).
  static btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 32;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 32;
    return info;
  }
  btDefaultCollisionConfiguration configuration{smallPools()};
  btCollisionDispatcher dispatcher{&configuration};
  // Holds no bodies: the grids find what is near, the world's pair tests and sweeps do the rest.
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  ShapeArena shapeArenas[2];  // solids, trigger volumes (before the bodies: they outlive them)
  std::vector<std::unique_ptr<Body>> bodies;  // index = id; removed bodies leave a null
  std::size_t live = 0;
  std::vector<Body*> movers;
  bool moversDirty = false;
  std::uint64_t moversVersion = 0;  // counts new mover lists
  // A mover's entry in the grid of its kind, and its Bullet shape (here: the grid's pointer to it
  // would be one more cache line a mover).
  struct MoverEntry {
    std::uint32_t id, item;
    bool trigger;
    const btConvexShape* convex;
  };
  std::vector<MoverEntry> moverEntries;
  std::uint64_t moverEntriesFor = ~std::uint64_t{0}, moverGeneration = 0, moverReshapes = 0;
  std::uint64_t reshapes = 0;  // counts new Bullet shapes
  std::vector<std::uint32_t> near;  // scratch of box queries and character moves
  // Bounds of every box a body has had (they only grow): rays end past them.
  btVector3 boundsLo{0, 0, 0}, boundsHi{0, 0, 0};
  bool boundsSet = false;
  // How far any loose box reaches past its body's box (it only grows).
  btScalar looseReach = 0;
  RayTree rayTrees[2];  // solids, trigger volumes (rays that skip triggers never walk theirs)
  LayerMatrix layers;
  float skin = 0.01f;
  // Counts changes that can alter a character move: bodies placed, added, removed, switched or
  // reshaped, layer rules and the skin width.
  std::uint64_t revision = 0;
  // The last trigger pairs and the revision they were found at: a step in which nothing changed
  // finds the same pairs.
  std::vector<TriggerPair> lastPairs;
  std::uint64_t pairsRevision = 0;
  bool pairsValid = false;
  std::vector<std::uint64_t> pairKeys, pairScratch;  // the pairs' sort

  // Sorts pairs by (trigger, other). Long lists by their ids' bits, a byte at a time: a crowd's
  // hundreds of pairs cost a few passes instead of a comparison sort's log n.
  void sortPairs(std::vector<TriggerPair>& pairs) {
    const std::size_t n = pairs.size();
    if (n < 256) {
      std::sort(pairs.begin(), pairs.end());
      return;
    }
    const auto idBits = static_cast<unsigned>(std::bit_width(bodies.size()));  // every id is below
    pairKeys.resize(n);
    pairScratch.resize(n);
    for (std::size_t i = 0; i < n; ++i)
      pairKeys[i] = (std::uint64_t{pairs[i].trigger.value} << idBits) | pairs[i].other.value;
    for (unsigned shift = 0; shift < 2 * idBits; shift += 8) {
      std::array<std::uint32_t, 257> start{};
      for (const std::uint64_t k : pairKeys) ++start[((k >> shift) & 255u) + 1];
      // A byte all keys share (the high bits of a few hundred nearby ids) leaves the order as is.
      if (start[((pairKeys[0] >> shift) & 255u) + 1] == n) continue;
      for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
      for (const std::uint64_t k : pairKeys) pairScratch[start[(k >> shift) & 255u]++] = k;
      pairKeys.swap(pairScratch);
    }
    const std::uint64_t low = (std::uint64_t{1} << idBits) - 1;
    for (std::size_t i = 0; i < n; ++i)
      pairs[i] = {BodyId{static_cast<std::uint32_t>(pairKeys[i] >> idBits)}, BodyId{static_cast<std::uint32_t>(pairKeys[i] & low)}};
  }

  Impl() { rayTrees[1].triggers = true; }

  Body* find(BodyId id) const noexcept {
    return id.value < bodies.size() ? bodies[id.value].get() : nullptr;
  }

  // Poses set since the last query, applied together before anything reads the bodies: a
  // large level's moved bodies are out of cache, and a batch can ask for each body's lines a
  // few bodies ahead instead of waiting for them one after another.
  struct Posed {
    Body* body;
    BodyPose pose;
  };
  std::vector<Posed> posed;

  void applyPoses() {
    if (!posed.empty()) applyWaitingPoses();
  }

  __attribute__((noinline)) void applyWaitingPoses() {
    const std::size_t n = posed.size();
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < n; ++k) {
      if (k + kAhead < n) {
        const char* at = reinterpret_cast<const char*>(posed[k + kAhead].body);
        for (std::size_t line = 0; line < kBodyHotBytes; line += 64) __builtin_prefetch(at + line, 1);
      }
      if (k + kAhead / 2 < n) {
        const Body& next = *posed[k + kAhead / 2].body;
        const RayTree& grid = rayTrees[next.rayTrigger ? 1 : 0];
        if (next.rayItem < grid.items.size() && next.rayItem < grid.shapes.size()) {
          __builtin_prefetch(grid.items.data() + next.rayItem, 1);
          __builtin_prefetch(grid.shapes.data() + next.rayItem, 1);
        }
      }
      applyPose(*posed[k].body, posed[k].pose);
    }
    posed.clear();
  }

  void applyPose(Body& b, const BodyPose& pose) {
    const BodyPose& now = b.desc.pose;
    if (pose.position == now.position && pose.rotation == now.rotation && pose.scale == now.scale) return;
    if (sameBits(pose.rotation, now.rotation) && sameBits(pose.scale, now.scale)) {
      b.desc.pose.position = pose.position;
      shiftObject(b);
      return;
    }
    const bool rescaled = !(absScale(pose.scale) == absScale(now.scale));
    b.desc.pose = pose;
    if (rescaled) setShapeOf(b, makeShape(b.desc.shape, pose.scale));
    placeObject(b, rescaled);
  }

  // A new pose or shape: the box and the grids follow now, the collision object when used.
  void placeObject(Body& b, bool reshaped) {
    b.objectStale = true;
    ++revision;
    const btQuaternion rot = toBt(b.desc.pose.rotation);
    const btVector3 offset = centreOffset(b, rot);
    const btTransform xf(rot, toBt(b.desc.pose.position) + offset);  // as transformFromPose
    btVector3 lo, hi;
    shapeAabb(b, btTransform(xf.getBasis(), btVector3(0, 0, 0)), lo, hi);
    for (int i = 0; i < 3; ++i) {
      b.offset[i] = offset[i];
      b.extent[i] = hi[i];  // 0 + extent: the extent itself
    }
    if (!b.inWorld) return;
    // The box shapeAabb gives at xf: its origin less and plus the same extent.
    settleBox(b, xf.getOrigin() - hi, xf.getOrigin() + hi);
    noteRay(b, xf, reshaped);
  }

  // A new position under the rotation, scale and shape of the last full placement: the same
  // transform origin and box as placeObject makes, from the kept offset and extent, and the
  // grid entry's placement keeps its rotation.
  void shiftObject(Body& b) {
    b.objectStale = true;
    ++revision;
    if (!b.inWorld) return;
    const btVector3 origin = toBt(b.desc.pose.position) + btVector3(b.offset[0], b.offset[1], b.offset[2]);
    const btVector3 extent(b.extent[0], b.extent[1], b.extent[2]);
    settleBox(b, origin - extent, origin + extent);
    if (b.rayItem != kNoRayItem && b.rayTrigger == b.desc.trigger)
      rayTrees[b.rayTrigger ? 1 : 0].noteMoved(b, origin);
    else
      noteRay(b, transformFromPose(b), false);
  }

  // The collision object at the body's pose, for Bullet's sweeps and contact tests.
  static void freshObject(Body& b) {
    if (!b.objectStale) return;
    b.object.setWorldTransform(transformFromPose(b));
    b.objectStale = false;
  }

  // A new shape for the body (its pose stays), kept in the arena of its kind.
  void setShapeOf(Body& b, std::unique_ptr<btConvexShape> made) {
    ShapeArena& arena = shapeArenas[b.desc.trigger ? 1 : 0];
    ArenaShape shape(arena.copy(*made, b.desc.shape.kind), ShapeRelease{&arena});
    ++reshapes;
    b.object.setCollisionShape(shape.get());
    b.shape = std::move(shape);
    keepDims(b);
  }

  void grow(const btVector3& lo, const btVector3& hi) noexcept {
    if (!boundsSet) {
      boundsLo = lo;
      boundsHi = hi;
      boundsSet = true;
    }
    boundsLo.setMin(lo);
    boundsHi.setMax(hi);
  }

  // A body placed at `xf`, reshaped or moved: its box grows by the contact threshold, and its
  // loose box follows by the broadphase's rule (kept only when it still holds the box, replaced
  // by the box alone when they are apart, and by the box a margin wider otherwise).
  void updateAabb(Body& b, const btTransform& xf, bool reshaped) {
    if (!b.inWorld) return;
    btVector3 lo, hi;
    shapeAabb(b, xf, lo, hi);
    settleBox(b, lo, hi);
    noteRay(b, xf, reshaped);
  }

  // The shape's bounding box [lo, hi] at a new placement.
  void settleBox(Body& b, btVector3 lo, btVector3 hi) {
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    b.boxLo = lo;
    b.boxHi = hi;
    grow(lo, hi);
    // The broadphase's tests, axis by axis: its Intersect (no axis where one box ends before the
    // other begins) and Contain.
    bool meets = true, holds = true;
    for (int i = 0; i < 3; ++i) {
      meets &= !(hi[i] < b.looseLo[i]) & !(b.looseHi[i] < lo[i]);
      holds &= (b.looseLo[i] <= lo[i]) & (b.looseHi[i] >= hi[i]);
    }
    if (!meets) {
      b.looseLo = lo;
      b.looseHi = hi;
    } else if (!holds) {
      const btVector3 margin(gDbvtMargin, gDbvtMargin, gDbvtMargin);
      b.looseLo = lo - margin;
      b.looseHi = hi + margin;
    }
    for (int i = 0; i < 3; ++i) looseReach = std::max({looseReach, b.looseHi[i] - hi[i], lo[i] - b.looseLo[i]});
  }

  void noteRay(Body& b, const btTransform& xf, bool reshaped = true) {
    if (b.rayItem != kNoRayItem && b.rayTrigger != b.desc.trigger) {
      rayTrees[b.rayTrigger ? 1 : 0].drop(b);
      rayTrees[b.desc.trigger ? 1 : 0].dirty = true;
      return;
    }
    rayTrees[b.desc.trigger ? 1 : 0].noteBody(b, xf, reshaped);
  }
  void noteRay(Body& b) { noteRay(b, placementOf(b)); }

  void noteMover(const Body& b) noexcept {
    if ((b.inWorld && b.desc.movable) != b.listedMover) moversDirty = true;
  }

  // Flags or layer changed (or the body joined): the grids and the mover list follow.
  void syncFlags(Body& b) {
    ++revision;
    noteRay(b);
    noteMover(b);
  }

  void setInWorld(Body& b, bool in) {
    if (in == b.inWorld) return;
    ++revision;
    if (in) {
      // A body joins with its shape's box as it is, and its loose box is that box.
      shapeAabb(b, placementOf(b), b.boxLo, b.boxHi);
      b.looseLo = b.boxLo;
      b.looseHi = b.boxHi;
      grow(b.boxLo, b.boxHi);
      b.inWorld = true;
      syncFlags(b);
    } else {
      b.inWorld = false;
      noteRay(b);
      noteMover(b);
    }
  }

  const std::vector<Body*>& currentMovers() {
    if (moversDirty) {
      movers.clear();
      for (auto& b : bodies) {
        if (!b) continue;
        b->listedMover = b->inWorld && b->desc.movable;
        if (b->listedMover) movers.push_back(b.get());
      }
      moversDirty = false;
      ++moversVersion;
    }
    return movers;
  }

  // Pose position of a body whose collision object sits at `center`.
  Vec3 poseFromCenter(const Body& b, const btVector3& center) const {
    const BodyPose& p = b.desc.pose;
    const Vec3 c = scale(b.desc.shape.center, p.scale);
    return fromBt(center - quatRotate(toBt(p.rotation), toBt(c)));
  }

  // Never above reachLimit for any origin: the farthest corner is at least half the widest side
  // away (0.49 leaves room for rounding).
  float reachFloor() const noexcept {
    const btVector3 side = boundsHi - boundsLo;
    return 1.0f + 0.49f * std::max({side[0], side[1], side[2]});
  }

  // The farthest a ray from `origin` can travel and still meet a body.
  float reachLimit(const btVector3& origin) const {
    btVector3 far(0, 0, 0);
    for (int i = 0; i < 3; ++i) far[i] = std::max(std::fabs(origin[i] - boundsLo[i]), std::fabs(origin[i] - boundsHi[i]));
    return far.length() + 1.0f;
  }

  // Ids of the enabled solids listed near the box [lo, hi] (a superset of those whose boxes meet
  // it), in id order, in `near`.
  void solidsNear(const btVector3& lo, const btVector3& hi) {
    near.clear();
    RayTree& solids = rayTrees[0];
    solids.update(bodies);
    solids.forEachNear(lo, hi, [&](std::uint32_t i) { near.push_back(solids.items[i].body); });
    std::sort(near.begin(), near.end());
  }
};

namespace {

// Whether `point` lies inside or on the body's shape: a ray starting there never reports it
// (sight and blast rays start inside their own body's volumes).
// `p` is in the body's frame.
bool containsPoint(const RayShape& b, const btVector3& p) {
  constexpr btScalar kSlack = 1e-4f;
  switch (b.kind) {
    case ShapeKind::Sphere: {
      const btScalar r = b.dims[0] + kSlack;
      return p.length2() <= r * r;
    }
    case ShapeKind::Capsule: {
      const btScalar half = b.dims[1];
      const btVector3 axis(0, std::clamp(p.y(), -half, half), 0);
      const btScalar r = b.dims[0] + kSlack;
      return (p - axis).length2() <= r * r;
    }
    case ShapeKind::Box:
    default: {
      const btVector3 h = b.size();
      return std::fabs(p.x()) <= h.x() + kSlack && std::fabs(p.y()) <= h.y() + kSlack &&
             std::fabs(p.z()) <= h.z() + kSlack;
    }
  }
}

// First entry of a ray (origin outside) into a sphere at `c`: distance along the unit direction.
bool raySphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, btScalar& t) {
  const btVector3 m = o - c;
  const btScalar b = m.dot(d);
  const btScalar q = m.dot(m) - r * r;
  const btScalar disc = b * b - q;
  if (disc < 0) return false;
  const btScalar hit = -b - std::sqrt(disc);
  if (hit < 0) return false;
  t = hit;
  return true;
}

// Exact first entry of a ray into a body's shape, in its local frame (rotation only: scale is
// in the shape's dimensions, so distances stay world distances), with the normal in that frame.
// A ray that starts inside or on the shape does not enter it.
bool rayShape(const RayShape& b, const btVector3& worldOrigin, const btVector3& worldDir, btScalar& t,
              btVector3& n) {
  {
    // A line that passes clearly outside the shape's bounding sphere misses it (the slack is far
    // above rounding, so this only spares tests that would miss).
    const float m[3] = {b.origin[0] - worldOrigin[0], b.origin[1] - worldOrigin[1], b.origin[2] - worldOrigin[2]};
    const float along = m[0] * worldDir[0] + m[1] * worldDir[1] + m[2] * worldDir[2];
    const float mm = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
    float r2 = b.dims[0] * b.dims[0];
    if (b.kind == ShapeKind::Capsule) r2 = (b.dims[0] + b.dims[1]) * (b.dims[0] + b.dims[1]);
    if (b.kind == ShapeKind::Box) r2 += b.dims[1] * b.dims[1] + b.dims[2] * b.dims[2];
    if (mm - along * along > r2 + 1e-4f * (mm + r2) + 1e-6f) return false;
  }
  const btTransform xf = b.xf();
  const btVector3 o = xf.invXform(worldOrigin);
  if (containsPoint(b, o)) return false;
  const btVector3 d = xf.getBasis().transpose() * worldDir;
  switch (b.kind) {
    case ShapeKind::Sphere: {
      const btScalar r = b.dims[0];
      if (!raySphere(o, d, btVector3(0, 0, 0), r, t)) return false;
      n = (o + d * t) / r;
      break;
    }
    case ShapeKind::Capsule: {
      // Union of a cylinder and two end spheres: the first entry is the earliest of theirs.
      const btScalar r = b.dims[0], half = b.dims[1];
      bool found = false;
      const btScalar a = d.x() * d.x() + d.z() * d.z();
      if (a > 1e-12f) {
        const btScalar bb = o.x() * d.x() + o.z() * d.z();
        const btScalar cc = o.x() * o.x() + o.z() * o.z() - r * r;
        const btScalar disc = bb * bb - a * cc;
        if (disc >= 0) {
          const btScalar hit = (-bb - std::sqrt(disc)) / a;
          const btScalar y = o.y() + d.y() * hit;
          if (hit >= 0 && std::fabs(y) <= half) {
            t = hit;
            n = btVector3(o.x() + d.x() * hit, 0, o.z() + d.z() * hit) / r;
            found = true;
          }
        }
      }
      for (const btScalar cy : {-half, half}) {
        btScalar hit;
        const btVector3 centre(0, cy, 0);
        if (raySphere(o, d, centre, r, hit) && (!found || hit < t)) {
          t = hit;
          n = (o + d * hit - centre) / r;
          found = true;
        }
      }
      if (!found) return false;
      break;
    }
    case ShapeKind::Box:
    default: {
      const btVector3 h = b.size();
      btScalar enter = 0, leave = std::numeric_limits<btScalar>::infinity();
      int axis = -1;
      for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
          if (std::fabs(o[i]) > h[i]) return false;
          continue;
        }
        btScalar t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
          enter = t0;
          axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
      }
      if (axis < 0) return false;  // origin inside
      t = enter;
      n = btVector3(0, 0, 0);
      n[axis] = d[axis] > 0 ? -1 : 1;
      break;
    }
  }
  return true;
}

// Nearest blocking hit of a swept shape.
struct NearestSweep final : btCollisionWorld::ConvexResultCallback {
  btVector3 direction{0, 0, 0};
  const Body* best = nullptr;
  btScalar bestFraction = 1;
  btVector3 normal{0, 0, 0};

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const Body* b = bodyOf(r.m_hitCollisionObject);
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : b->object.getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() < 1e-12f) return m_closestHitFraction;
    n.normalize();
    // Surfaces the motion leaves or grazes do not block it.
    if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
    if (!best || r.m_hitFraction < bestFraction || (r.m_hitFraction == bestFraction && b->id < best->id)) {
      best = b;
      bestFraction = r.m_hitFraction;
      normal = n;
    }
    m_closestHitFraction = std::nextafter(bestFraction, btScalar(2));
    return m_closestHitFraction;
  }
};

// How far a shape reaches from its centre along the unit axis `u` (a box by its corners).
float reachAlong(const RayShape& s, const float* u) noexcept {
  auto along = [&](int column) {
    return std::fabs(u[0] * s.basis[column] + u[1] * s.basis[3 + column] + u[2] * s.basis[6 + column]);
  };
  switch (s.kind) {
    case ShapeKind::Sphere:
      return s.dims[0];
    case ShapeKind::Capsule:
      return along(1) * s.dims[1] + s.dims[0];
    case ShapeKind::Box:
    default:
      return along(0) * s.dims[0] + along(1) * s.dims[1] + along(2) * s.dims[2];
  }
}

// Whether a separating axis shows two shapes a clear gap apart (each box's faces and the line
// between the centres are tried). It only spares the exact test pairs it would find apart too:
// that test's distance never falls below the true one, and the gap here never exceeds it.
bool clearlyApart(const RayShape& a, const RayShape& b) noexcept {
  constexpr float kGap = 1e-3f;
  const float d[3] = {b.origin[0] - a.origin[0], b.origin[1] - a.origin[1], b.origin[2] - a.origin[2]};
  auto apart = [&](const float* u) {
    return std::fabs(d[0] * u[0] + d[1] * u[1] + d[2] * u[2]) - reachAlong(a, u) - reachAlong(b, u) > kGap;
  };
  const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (length > 1e-6f) {
    const float u[3] = {d[0] / length, d[1] / length, d[2] / length};
    if (apart(u)) return true;
  }
  for (const RayShape* s : {&a, &b}) {
    if (s->kind != ShapeKind::Box) continue;
    for (int column = 0; column < 3; ++column) {
      const float u[3] = {s->basis[column], s->basis[3 + column], s->basis[6 + column]};
      if (apart(u)) return true;
    }
  }
  return false;
}

// Whether a point lies clearly inside the shape's core (a box less the largest margin, a sphere's
// or capsule's inside less a sliver): any shape around the point then overlaps this one.
bool coreHolds(const RayShape& s, const float* point) noexcept {
  constexpr float kInside = 1e-3f;
  const float v[3] = {point[0] - s.origin[0], point[1] - s.origin[1], point[2] - s.origin[2]};
  float p[3];
  for (int c = 0; c < 3; ++c) p[c] = s.basis[c] * v[0] + s.basis[3 + c] * v[1] + s.basis[6 + c] * v[2];
  switch (s.kind) {
    case ShapeKind::Sphere:
    case ShapeKind::Capsule: {
      const float r = s.dims[0] - kInside;
      const float half = s.kind == ShapeKind::Capsule ? s.dims[1] : 0.0f;
      const float y = p[1] - std::clamp(p[1], -half, half);
      return r > 0 && p[0] * p[0] + y * y + p[2] * p[2] < r * r;
    }
    case ShapeKind::Box:
    default:
      for (int i = 0; i < 3; ++i)
        if (!(std::fabs(p[i]) < s.dims[i] - bullet::kDefaultMargin - kInside)) return false;
      return true;
  }
}

// Whether two shapes overlap. Either centre clearly inside the other's core settles it; else GJK
// on the shapes' cores (a sphere's centre, a capsule's segment, a box less its margin) with the
// margins added back: no penetration depth is needed. The Bullet shapes (`convexA`, `convexB`: where
// the grids keep them) are read only for GJK.
bool overlaps(const RayShape& a, const btConvexShape* const& convexA, const RayShape& b,
              const btConvexShape* const& convexB) {
  if (coreHolds(a, b.origin) || coreHolds(b, a.origin)) return true;
  const btConvexShape* shapeA = convexA;
  const btConvexShape* shapeB = convexB;
  const btTransform ta = a.xf(), tb = b.xf();
  btVector3 guess = tb.getOrigin() - ta.getOrigin();
  if (guess.length2() < 1e-12f) guess.setValue(1, 0, 0);
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Distance(shapeA, ta, shapeB, tb, guess, r))
    return r.status == btGjkEpaSolver2::sResults::Penetrating;
  return r.distance < shapeA->getMargin() + shapeB->getMargin();
}

// Deepest contact (closer than the threshold) between the character and blocking bodies.
struct DeepestContact final : btCollisionWorld::ContactResultCallback {
  const Body* self = nullptr;
  bool found = false;
  btScalar distance = 0;
  btVector3 pushDirection{0, 0, 0};

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const btScalar d = cp.getDistance();
    if (found && d >= distance) return 0;
    // The normal on B points from B towards A.
    btVector3 n = a->getCollisionObject() == &self->object ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    if (n.length2() < 1e-12f) return 0;
    found = true;
    distance = d;
    pushDirection = n.normalized();
    return 0;
  }
};

bool sameBits(const btVector3& a, const btVector3& b) noexcept {
  for (int i = 0; i < 3; ++i)
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  return true;
}

std::uint8_t classify(const btVector3& normal) noexcept {
  if (normal.y() > kFloorNormalY) return kCollidedBelow;
  if (normal.y() < -kFloorNormalY) return kCollidedAbove;
  return kCollidedSides;
}

}  // namespace

CollisionWorld::CollisionWorld() : impl_(std::make_unique<Impl>()) {}
CollisionWorld::~CollisionWorld() = default;

BodyId CollisionWorld::add(const BodyDesc& desc) {
  impl_->applyPoses();
  auto b = std::make_unique<Body>();
  b->id = BodyId{static_cast<std::uint32_t>(impl_->bodies.size())};
  b->desc = desc;
  b->desc.layer = wrapLayer(desc.layer);
  if (!finite(b->desc.pose.position) || !finite(b->desc.pose.rotation) || !finite(b->desc.pose.scale))
    b->desc.pose = BodyPose{};
  impl_->setShapeOf(*b, makeShape(b->desc.shape, b->desc.pose.scale));
  b->object.setUserPointer(b.get());
  b->object.setUserIndex(static_cast<int>(b->id.value));
  impl_->placeObject(*b, true);
  impl_->setInWorld(*b, b->desc.enabled);
  const BodyId id = b->id;
  impl_->bodies.push_back(std::move(b));
  ++impl_->live;
  return id;
}

void CollisionWorld::remove(BodyId id) {
  impl_->applyPoses();
  Body* b = impl_->find(id);
  if (!b) return;
  impl_->setInWorld(*b, false);
  impl_->moversDirty = true;
  impl_->bodies[id.value].reset();
  --impl_->live;
}

bool CollisionWorld::contains(BodyId id) const noexcept { return impl_->find(id) != nullptr; }

const BodyDesc* CollisionWorld::body(BodyId id) const noexcept {
  impl_->applyPoses();
  const Body* b = impl_->find(id);
  return b ? &b->desc : nullptr;
}

std::size_t CollisionWorld::bodyCount() const noexcept { return impl_->live; }

bool CollisionWorld::setPose(BodyId id, const BodyPose& pose) {
  Body* b = impl_->find(id);
  if (!b || !finite(pose.position) || !finite(pose.rotation) || !finite(pose.scale)) return false;
  impl_->posed.push_back({b, pose});
  return true;
}

bool CollisionWorld::setShape(BodyId id, const CollisionShape& shape) {
  impl_->applyPoses();
  Body* b = impl_->find(id);
  if (!b) return false;
  b->desc.shape = shape;
  impl_->setShapeOf(*b, makeShape(shape, b->desc.pose.scale));
  impl_->placeObject(*b, true);
  return true;
}

bool CollisionWorld::setEnabled(BodyId id, bool enabled) {
  impl_->applyPoses();
  Body* b = impl_->find(id);
  if (!b) return false;
  b->desc.enabled = enabled;
  impl_->setInWorld(*b, enabled);
  return true;
}

bool CollisionWorld::setTrigger(BodyId id, bool trigger) {
  impl_->applyPoses();
  Body* b = impl_->find(id);
  if (!b) return false;
  if (b->desc.trigger != trigger) {
    b->desc.trigger = trigger;
    impl_->syncFlags(*b);
  }
  return true;
}

bool CollisionWorld::setLayer(BodyId id, int layer) {
  impl_->applyPoses();
  Body* b = impl_->find(id);
  if (!b) return false;
  layer = wrapLayer(layer);
  if (b->desc.layer != layer) {
    b->desc.layer = layer;
    impl_->syncFlags(*b);
  }
  return true;
}

bool CollisionWorld::setMovable(BodyId id, bool movable) {
  impl_->applyPoses();
  Body* b = impl_->find(id);
  if (!b) return false;
  if (b->desc.movable != movable) {
    b->desc.movable = movable;
    impl_->syncFlags(*b);
  }
  return true;
}

bool CollisionWorld::setOwner(BodyId id, void* owner) {
  impl_->applyPoses();
  Body* b = impl_->find(id);
  if (!b) return false;
  b->desc.owner = owner;
  if (b->rayItem != kNoRayItem) impl_->rayTrees[b->rayTrigger ? 1 : 0].noteOwner(*b);
  return true;
}

void CollisionWorld::setLayersCollide(int layerA, int layerB, bool collide) {
  impl_->applyPoses();
  const int a = wrapLayer(layerA), b = wrapLayer(layerB);
  if (layersCollide(a, b) == collide) return;
  ++impl_->revision;
  if (collide) {
    impl_->layers.mask[a] |= 1u << b;
    impl_->layers.mask[b] |= 1u << a;
  } else {
    impl_->layers.mask[a] &= ~(1u << b);
    impl_->layers.mask[b] &= ~(1u << a);
  }
  for (auto& body : impl_->bodies)
    if (body) impl_->syncFlags(*body);
}

bool CollisionWorld::layersCollide(int layerA, int layerB) const noexcept {
  return impl_->layers.collides(wrapLayer(layerA), wrapLayer(layerB));
}

std::optional<RayHit> CollisionWorld::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                              bool includeTriggers) const {
  impl_->applyPoses();
  if (!finite(ray.origin) || !finite(ray.direction) || !(maxDistance > 0) || layerMask == 0) return std::nullopt;
  const float len = length(ray.direction);
  if (!(len > kEpsilon) || !std::isfinite(len)) return std::nullopt;
  const Vec3 dir = ray.direction / len;
  const btVector3 from = toBt(ray.origin);
  // The column under the origin is read first: fetch it while the ray is set up.
  if (const RayTree& solids = impl_->rayTrees[0]; !solids.dirty) {
    const float fx = (from[0] - solids.x0) * solids.inverseCell, fz = (from[2] - solids.z0) * solids.inverseCell;
    if (fx >= 0 && fz >= 0 && fx < static_cast<float>(solids.nx) && fz < static_cast<float>(solids.nz))
      __builtin_prefetch(&solids.cells[static_cast<std::size_t>(static_cast<std::int32_t>(fx) +
                                                                static_cast<std::int32_t>(fz) * solids.nx)]);
  }
  // Unlimited rays end just past the farthest body, which keeps the hit fraction precise.
  // A ray no longer than about half the bounds' widest side ends where it was asked to, from any
  // origin: the limit's square root is needed only for longer ones.
  const float reach =
      maxDistance <= impl_->reachFloor() ? maxDistance : std::min(maxDistance, impl_->reachLimit(from));
  const btVector3 to = toBt(ray.origin + dir * reach);

  // Nearest first through the ray grids; a box that starts beyond the best hit so far is skipped.
  // Equal distances go to the lower id.
  Impl& m = *impl_;
  const btVector3 delta = to - from;
  btVector3 inverse(0, 0, 0);
  for (int i = 0; i < 3; ++i)
    if (std::fabs(delta[i]) >= 1e-12f) inverse[i] = 1 / delta[i];
  const btVector3 d = toBt(dir);
  // Boxes are skipped only when they start clearly beyond the best hit, so that a body at the
  // same distance is still tested whatever order the search meets it in (ties go to the lower id).
  const btScalar slack = 1e-5f * reach;
  // The best hit so far: its grid, item and distance, and the normal in the body's frame.
  const RayTree* bestGrid = nullptr;
  std::uint32_t bestItem = 0, bestId = 0;
  btScalar bestDistance = 0;
  btVector3 bestNormal(0, 0, 0);
  // Boxes the ray enters in the column at hand (with the large ones, in the first column tested),
  // nearest entry first: once the next one starts beyond the best hit, so do the rest, and their
  // shapes are never read.
  struct Entered {
    btScalar entry;
    std::uint32_t item;
  };
  std::array<Entered, 32> entered;
  std::size_t enteredCount = 0;
  for (RayTree& grid : m.rayTrees) {
    if (grid.triggers && !includeTriggers) continue;
    grid.update(m.bodies);
    if (grid.items.empty()) continue;
    auto exact = [&](std::uint32_t i) {
      btScalar t = 0;
      btVector3 n;
      if (!rayShape(grid.shapes[i], from, d, t, n) || t > reach) return;
      const std::uint32_t id = grid.items[i].body;
      if (!bestGrid || t < bestDistance || (t == bestDistance && id < bestId)) {
        bestGrid = &grid;
        bestItem = i;
        bestId = id;
        bestDistance = t;
        bestNormal = n;
      }
    };
    auto testEntered = [&]() __attribute__((always_inline)) {
      for (std::size_t k = 0; k < enteredCount; ++k) {
        if (bestGrid && entered[k].entry * reach > bestDistance + slack) break;
        exact(entered[k].item);
      }
      enteredCount = 0;
    };
    const std::uint16_t stamp = grid.nextStamp();
    auto note = [&](std::uint32_t i) __attribute__((always_inline)) {
      RayTree::Item& item = grid.items[i];
      if (item.mark == stamp) return;  // met in an earlier column
      item.mark = stamp;
      if ((item.bits & RayTree::kOff) || !((layerMask >> (item.bits & RayTree::kLayerBits)) & 1u)) return;
      btScalar entry;
      if (!segmentEntry(from, inverse, item.lo, item.hi, entry)) return;
      if (bestGrid && entry * reach > bestDistance + slack) return;
      __builtin_prefetch(&grid.shapes[i]);  // read by its exact test, after this column's boxes
      if (enteredCount == entered.size()) testEntered();  // a crowded column
      std::size_t k = enteredCount++;
      for (; k > 0 && entered[k - 1].entry > entry; --k) entered[k] = entered[k - 1];
      entered[k] = {entry, i};
    };
    // The large boxes wait in the list for the first column's: a nearer hit there spares them.
    for (std::uint32_t i = 0; i < grid.large; ++i) note(i);
    // The part of the segment over the grid, as fractions [enter, leave].
    const float gx1 = grid.x0 + grid.cell * static_cast<float>(grid.nx);
    const float gz1 = grid.z0 + grid.cell * static_cast<float>(grid.nz);
    btScalar enter = 0, leave = 1;
    bool over = true;
    for (int a : {0, 2}) {
      const float lo = a == 0 ? grid.x0 : grid.z0, hi = a == 0 ? gx1 : gz1;
      if (inverse[a] == 0) {
        if (from[a] < lo || from[a] > hi) over = false;
        continue;
      }
      const btScalar t0 = (lo - from[a]) * inverse[a], t1 = (hi - from[a]) * inverse[a];
      enter = std::max(enter, std::min(t0, t1));
      leave = std::min(leave, std::max(t0, t1));
    }
    if (!over || enter > leave) {
      testEntered();
      continue;
    }
    // Column by column along the segment, nearest first. A column that starts clearly beyond
    // the best hit ends the walk: what it and the later ones list but the earlier ones did not
    // starts there or later (twice the boxes' margin, so nothing a box test would keep is left).
    const float px = from[0] + delta[0] * enter, pz = from[2] + delta[2] * enter;
    std::int32_t cx = std::clamp(static_cast<std::int32_t>((px - grid.x0) * grid.inverseCell), 0, grid.nx - 1);
    std::int32_t cz = std::clamp(static_cast<std::int32_t>((pz - grid.z0) * grid.inverseCell), 0, grid.nz - 1);
    const std::int32_t sx = delta[0] > 0 ? 1 : -1, sz = delta[2] > 0 ? 1 : -1;
    const btScalar inf = std::numeric_limits<btScalar>::infinity();
    auto boundary = [&](int a, std::int32_t c, std::int32_t s) __attribute__((always_inline)) {
      if (inverse[a] == 0) return inf;
      const float origin = a == 0 ? grid.x0 : grid.z0;
      const float edge = origin + grid.cell * static_cast<float>(s > 0 ? c + 1 : c);
      return (edge - from[a]) * inverse[a];
    };
    // The same walk through a crowded column's finer grid, over the segment's part in the column
    // (true: the best hit is nearer than the rest). Kept out of line: most columns are not crowded.
    auto walkCrowded = [&](const RayTree::SubGrid* sub, std::int32_t cx, std::int32_t cz, btScalar cellEnter,
                           btScalar exit) __attribute__((noinline)) {
      const float sub0[2] = {grid.x0 + grid.cell * static_cast<float>(cx), grid.z0 + grid.cell * static_cast<float>(cz)};
      const float side = grid.cell / static_cast<float>(RayTree::kSub);
      const float inverseSide = grid.inverseCell * static_cast<float>(RayTree::kSub);
      const auto last = static_cast<std::int32_t>(RayTree::kSub) - 1;
      const std::uint32_t mask = layerMask;
      const float qx = from[0] + delta[0] * cellEnter, qz = from[2] + delta[2] * cellEnter;
      std::int32_t ux = std::clamp(static_cast<std::int32_t>(std::floor((qx - sub0[0]) * inverseSide)), 0, last);
      std::int32_t uz = std::clamp(static_cast<std::int32_t>(std::floor((qz - sub0[1]) * inverseSide)), 0, last);
      auto subBoundary = [&](int a, std::int32_t c, std::int32_t s) {
        if (inverse[a] == 0) return inf;
        const float edge = sub0[a == 0 ? 0 : 1] + side * static_cast<float>(s > 0 ? c + 1 : c);
        return (edge - from[a]) * inverse[a];
      };
      btScalar subX = subBoundary(0, ux, sx), subZ = subBoundary(2, uz, sz);
      btScalar subEnter = cellEnter;
      bool done = false;
      while (true) {
        if (bestGrid && subEnter * reach > bestDistance + 2 * slack) {
          done = true;
          break;
        }
        const auto k = static_cast<std::size_t>(ux + uz * static_cast<std::int32_t>(RayTree::kSub));
        if (const RayTree::Cell& subCell = sub->cells[k]; subCell.layers & layerMask) {
          for (std::uint32_t j = subCell.start; j != subCell.start + subCell.size; ++j) {
            const std::uint32_t slot = sub->slots[j];
            if ((mask >> (slot >> RayTree::kSlotLayerShift)) & 1u) note(slot & RayTree::kSlotItem);
          }
          testEntered();
        }
        const btScalar subExit = std::min(subX, subZ);
        if (subExit >= exit || subExit >= leave) break;
        subEnter = subExit;
        if (subX <= subZ) {
          ux += sx;
          subX = subBoundary(0, ux, sx);
        } else {
          uz += sz;
          subZ = subBoundary(2, uz, sz);
        }
        if (ux < 0 || uz < 0 || ux > last || uz > last) break;
      }
      return done;
    };
    btScalar nextX = boundary(0, cx, sx), nextZ = boundary(2, cz, sz);
    btScalar cellEnter = enter;
    while (true) {
      if (bestGrid && cellEnter * reach > bestDistance + 2 * slack) break;
      const auto column = static_cast<std::uint32_t>(cx + cz * grid.nx);
      const RayTree::Cell& cell = grid.cells[column];
      const btScalar exit = std::min(nextX, nextZ);
      const RayTree::SubGrid* sub =
          (cell.layers & layerMask) && cell.size > RayTree::kCrowded ? grid.subGridOf(column) : nullptr;
      if (sub) {
        if (walkCrowded(sub, cx, cz, cellEnter, exit)) break;
      } else if (cell.layers & layerMask) {
        const std::uint32_t* first = grid.slots.data() + cell.start;
        for (const std::uint32_t* it = first; it != first + cell.size; ++it) note(*it);
        testEntered();
      }
      if (exit >= leave) break;
      cellEnter = exit;
      if (nextX <= nextZ) {
        cx += sx;
        nextX = boundary(0, cx, sx);
      } else {
        cz += sz;
        nextZ = boundary(2, cz, sz);
      }
      if (cx < 0 || cz < 0 || cx >= grid.nx || cz >= grid.nz) break;
    }
    testEntered();  // large boxes no column tested
  }
  if (!bestGrid) return std::nullopt;

  const btVector3 normal = bestGrid->shapes[bestItem].xf().getBasis() * bestNormal;
  RayHit hit;
  hit.body = BodyId{bestId};
  hit.distance = bestDistance;
  hit.point = ray.origin + dir * bestDistance;
  hit.normal = normal.length2() > 1e-12f ? fromBt(normal.normalized()) : -dir;
  hit.owner = bestGrid->owners[bestItem];
  return hit;
}

void CollisionWorld::computeTriggerOverlaps(std::vector<TriggerPair>& out) {
  impl_->applyPoses();
  out.clear();
  Impl& m = *impl_;
  if (m.pairsValid && m.pairsRevision == m.revision) {
    out.assign(m.lastPairs.begin(), m.lastPairs.end());
    return;
  }
  // Looked up in the rays' grids: a mover's columns hold the few bodies near it, whatever the
  // size of the level.
  RayTree& solids = m.rayTrees[0];
  RayTree& triggers = m.rayTrees[1];
  const std::vector<Body*>& movers = m.currentMovers();
  if (!movers.empty()) {
    solids.update(m.bodies);
    triggers.update(m.bodies);
  }
  // Each mover by its entry in the grid of its kind (box, layer and shape side by side), listed
  // again only when the movers or the grids change.
  const std::uint64_t generation = solids.generation + triggers.generation;
  if (m.moverEntriesFor != m.moversVersion || m.moverGeneration != generation || m.moverReshapes != m.reshapes) {
    m.moverEntries.clear();
    for (const Body* a : movers) m.moverEntries.push_back({a->id.value, a->rayItem, a->desc.trigger, a->shape.get()});
    // In grid order: movers near each other in space look up the same columns one after another.
    std::sort(m.moverEntries.begin(), m.moverEntries.end(), [](const Impl::MoverEntry& x, const Impl::MoverEntry& y) {
      return x.trigger != y.trigger ? y.trigger : x.item < y.item;
    });
    m.moverEntriesFor = m.moversVersion;
    m.moverGeneration = generation;
    m.moverReshapes = m.reshapes;
  }
  const std::size_t moverCount = m.moverEntries.size();
  for (std::size_t k = 0; k < moverCount; ++k) {
    // The next movers' grid entries are asked for now: a large level's are out of cache.
    if (k + 4 < moverCount) {
      const Impl::MoverEntry& next = m.moverEntries[k + 4];
      const RayTree& grid = m.rayTrees[next.trigger ? 1 : 0];
      __builtin_prefetch(grid.items.data() + next.item);
      __builtin_prefetch(grid.shapes.data() + next.item);
    }
    const Impl::MoverEntry& mover = m.moverEntries[k];
    const RayTree& own = m.rayTrees[mover.trigger ? 1 : 0];
    const RayTree::Item& entry = own.items[mover.item];
    const btVector3 lo(entry.lo[0], entry.lo[1], entry.lo[2]), hi(entry.hi[0], entry.hi[1], entry.hi[2]);
    const std::uint32_t self = mover.id;
    const BodyId id{self};
    const bool trigger = mover.trigger;
    const std::uint32_t collides = m.layers.mask[entry.bits & RayTree::kLayerBits];
    const RayShape& shapeA = own.shapes[mover.item];
    const btConvexShape* const& convexA = mover.convex;
    // The boxes, layers and flags in the grid decide most candidates without reading the body.
    auto near = [&](const RayTree& grid, const RayTree::Item& p, std::uint32_t i) {
      if (!TestAabbAgainstAabb2(lo, hi, btVector3(p.lo[0], p.lo[1], p.lo[2]), btVector3(p.hi[0], p.hi[1], p.hi[2])))
        return false;
      return !clearlyApart(shapeA, grid.shapes[i]) && overlaps(shapeA, convexA, grid.shapes[i], grid.convex[i]);
    };
    // Triggers around the mover (both ways when the mover is a trigger too).
    triggers.forEachNear(lo, hi, [&](std::uint32_t i) {
      const RayTree::Item& p = triggers.items[i];
      if (p.body == self || !((collides >> (p.bits & RayTree::kLayerBits)) & 1u)) return;
      // Two moving triggers: the lower id's own look-up reports the pair.
      if (trigger && (p.bits & RayTree::kMovable) && p.body < self) return;
      if (!near(triggers, p, i)) return;
      out.push_back({BodyId{p.body}, id});
      if (trigger) out.push_back({id, BodyId{p.body}});
    });
    if (!trigger) continue;
    // A moving trigger against the static solids around it.
    solids.forEachNear(lo, hi, [&](std::uint32_t i) {
      const RayTree::Item& p = solids.items[i];
      if (p.body == self || (p.bits & RayTree::kMovable) || !((collides >> (p.bits & RayTree::kLayerBits)) & 1u)) return;
      if (!near(solids, p, i)) return;
      out.push_back({id, BodyId{p.body}});
    });
  }
  m.sortPairs(out);
  m.lastPairs.assign(out.begin(), out.end());
  m.pairsRevision = m.revision;
  m.pairsValid = true;
}

void CollisionWorld::solidsInBox(Vec3 lo, Vec3 hi, std::vector<BodyId>& out) const {
  impl_->applyPoses();
  out.clear();
  Impl& m = *impl_;
  const btVector3 l = toBt(lo), h = toBt(hi);
  const btVector3 pad(m.looseReach, m.looseReach, m.looseReach);
  m.solidsNear(l - pad, h + pad);
  const btDbvtVolume box = btDbvtVolume::FromMM(l, h);
  for (const std::uint32_t id : m.near) {
    const Body& b = *m.bodies[id];
    if (Intersect(btDbvtVolume::FromMM(b.looseLo, b.looseHi), box)) out.push_back(b.id);
  }
}

CharacterMove CollisionWorld::moveCharacter(BodyId id, Vec3 displacement, int maxSlides) {
  impl_->applyPoses();
  Body* self = impl_->find(id);
  if (!self) return {};
  CharacterMove result{self->desc.pose.position, 0};
  if (!self->inWorld || !finite(displacement)) return result;

  Body::RestingMove& resting = self->resting;
  const std::array<std::uint32_t, 3> bits{std::bit_cast<std::uint32_t>(displacement.x),
                                          std::bit_cast<std::uint32_t>(displacement.y),
                                          std::bit_cast<std::uint32_t>(displacement.z)};
  if (resting.valid && resting.revision == impl_->revision && resting.displacement == bits &&
      resting.maxSlides == maxSlides)
    return resting.result;

  Impl& m = *impl_;
  const float skin = m.skin;
  // Solids near the shape (the grids' boxes are grown by the contact threshold once moved, and
  // a little more for safety), in id order, that may block it.
  const btScalar margin = skin + 2 * gContactBreakingThreshold;
  const btVector3 pad(margin, margin, margin);
  auto blocks = [&](const Body& b) { return &b != self && m.layers.collides(self->desc.layer, b.desc.layer); };
  Impl::freshObject(*self);
  const btTransform start = self->object.getWorldTransform();
  const Vec3 startPosition = self->desc.pose.position;
  btTransform xf = start;

  // Push out of anything the shape starts in, back to the skin gap.
  for (int i = 0; i < 4; ++i) {
    // No distance of our own: the pair test then reports what its shapes' contact distance
    // allows, as the world contact test used before did (pushes stay as they were).
    DeepestContact contact;
    contact.self = self;
    contact.m_closestDistanceThreshold = 0;
    btVector3 lo, hi;
    self->shape->getAabb(xf, lo, hi);
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    m.solidsNear(lo - pad, hi + pad);
    for (const std::uint32_t other : m.near)
      if (Body* b = m.bodies[other].get(); blocks(*b) && Intersect(btDbvtVolume::FromMM(b->looseLo, b->looseHi), box)) {
        Impl::freshObject(*b);
        m.world.contactPairTest(&self->object, &b->object, contact);
      }
    if (!contact.found || contact.distance >= 0.5f * skin) break;
    xf.setOrigin(xf.getOrigin() + contact.pushDirection * (skin - contact.distance));
    self->object.setWorldTransform(xf);
    impl_->updateAabb(*self, xf, false);
    result.collisions |= classify(contact.pushDirection);
  }

  btVector3 remaining = toBt(displacement);
  btVector3 lastNormal(0, 0, 0);
  const int sweeps = std::max(0, maxSlides) + 1;
  for (int i = 0; i < sweeps; ++i) {
    const btScalar len = remaining.length();
    if (len < 1e-6f) break;
    const btVector3 dir = remaining / len;
    btTransform target = xf;
    target.setOrigin(xf.getOrigin() + remaining);

    NearestSweep sweep;
    sweep.direction = dir;
    // The shape's box about its centre, and the ray its centre travels: a solid is tried when its
    // loose box, grown by the shape's, meets that ray.
    btVector3 linear, angular, castLo, castHi;
    btTransformUtil::calculateVelocity(xf, target, 1, linear, angular);
    btTransform turn;
    turn.setIdentity();
    turn.setRotation(xf.getRotation());
    self->shape->calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1, castLo, castHi);
    const btVector3 travel = target.getOrigin() - xf.getOrigin();
    const btVector3 rayDir = travel.normalized();
    btVector3 inverseDir;
    unsigned signs[3];
    for (int k = 0; k < 3; ++k) {
      inverseDir[k] = rayDir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / rayDir[k];
      signs[k] = inverseDir[k] < 0;
    }
    const btScalar lambdaMax = rayDir.dot(travel);
    btVector3 lo = xf.getOrigin(), hi = xf.getOrigin();
    lo.setMin(target.getOrigin());
    hi.setMax(target.getOrigin());
    const btVector3 reach(m.looseReach, m.looseReach, m.looseReach);
    m.solidsNear(lo + castLo - reach - pad, hi + castHi + reach + pad);
    for (const std::uint32_t other : m.near) {
      if (sweep.m_closestHitFraction == 0) break;
      Body* b = m.bodies[other].get();
      const btVector3 bounds[2] = {b->looseLo - castHi, b->looseHi - castLo};
      btScalar entry = 1;
      if (blocks(*b) && btRayAabb2(xf.getOrigin(), inverseDir, signs, bounds, entry, 0, lambdaMax)) {
        Impl::freshObject(*b);
        btCollisionWorld::objectQuerySingle(self->shape.get(), xf, target, &b->object, b->object.getCollisionShape(),
                                            b->object.getWorldTransform(), sweep, 0);
      }
    }
    if (!sweep.best) {
      xf = target;
      break;
    }
    const btVector3 n = sweep.normal;
    const btScalar approach = -n.dot(dir);  // > 0
    const btScalar hitDistance = sweep.bestFraction * len;
    // Stop a skin width away from the surface, measured along its normal.
    const btScalar advance = std::max(btScalar(0), hitDistance - skin / approach);
    xf.setOrigin(xf.getOrigin() + dir * advance);
    result.collisions |= classify(n);

    btVector3 rest = remaining - dir * advance;
    rest -= n * rest.dot(n);
    if (rest.dot(lastNormal) < 0) {
      // Wedged between two surfaces: keep to their crease.
      const btVector3 crease = lastNormal.cross(n);
      rest = crease.length2() > 1e-12f ? crease.normalized() * rest.dot(crease.normalized()) : btVector3(0, 0, 0);
    }
    lastNormal = n;
    remaining = rest;
  }

  self->object.setWorldTransform(xf);
  impl_->updateAabb(*self, xf, false);
  self->desc.pose.position = impl_->poseFromCenter(*self, xf.getOrigin());
  result.position = self->desc.pose.position;
  const bool still = sameBits(xf.getOrigin(), start.getOrigin()) && xf.getBasis() == start.getBasis() &&
                     sameBits(toBt(result.position), toBt(startPosition));
  if (!still) ++impl_->revision;  // other characters' moves see this one where it is now
  resting = {impl_->revision, bits, maxSlides, result, still};
  return result;
}

void CollisionWorld::setSkinWidth(float width) {
  impl_->applyPoses();
  if (!(std::isfinite(width) && width > 0) || width == impl_->skin) return;
  impl_->skin = width;
  ++impl_->revision;
}

float CollisionWorld::skinWidth() const noexcept { return impl_->skin; }

}  // namespace engine
