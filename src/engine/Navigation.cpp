/*
 * Builds one navigation mesh per scene from collider shapes, answers path and nearest-point
 * queries on it, and walks the agents along their paths. Each rebuild raises a generation number,
 * which makes corridors kept from an older mesh unusable. Agents only record a destination; the
 * service plans and moves them in its navigation step, working directly on their path, corridor
 * and progress fields. A query that arrives before the first rebuild triggers it, while a failed
 * or empty build leaves the queries without a mesh until the next rebuild.
 */
#include "engine/Navigation.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Json.hpp"
#include "engine/NavMeshBuilder.hpp"
#include "engine/Physics.hpp"
#include "engine/Registration.hpp"

namespace engine {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A mirrored object has negative scale, while half extents have to stay positive.
Vec3 absolute(Vec3 v) noexcept { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The collider's shape as a box in the world: exact for boxes, the bounding box otherwise.
void addColliderGeometry(NavMeshBuilder& builder, const Collider& c) {
  const Transform& t = c.transform();
  const Vec3 s = absolute(t.lossyScale());
  const CollisionShape shape = c.shape();
  Vec3 half;
  switch (shape.kind) {
    case ShapeKind::Sphere: {
      // The largest axis scale is used on all three axes, so the box encloses the sphere: radius
      // 0.5 under scale (1, 2, 3) gives half extents of 1.5.
      const float r = std::fabs(shape.radius) * std::max({s.x, s.y, s.z});
      half = {r, r, r};
      break;
    }
    case ShapeKind::Capsule: {
      const float r = std::fabs(shape.radius) * std::max(s.x, s.z);
      // Half the height never drops below the radius: at scale 1, radius 0.8 and height 1 give 0.8
      // rather than 0.5.
      half = {r, std::max(r, 0.5f * std::fabs(shape.height) * s.y), r};
      break;
    }
    case ShapeKind::Box:
    default:
      half = scale(absolute(shape.halfExtents), s);
      break;
  }
  const Quat rotation = t.rotation();
  // The signed scale is needed here, unlike for the extents: mirroring moves an off-centre shape
  // to the other side of its object.
  const Vec3 center = t.position() + rotation * scale(shape.center, t.lossyScale());
  builder.addBox(center, half, rotation, c.navigationGeometry() == NavigationGeometry::Walkable);
}

// Applies {"agentRadius", "agentHeight", "maxClimb", "maxSlope", "cellSize", "cellHeight"}.
void readSettings(const Json& navigation, NavBuildSettings& out, World& world) {
  const std::string where = "scene \"" + world.activeSceneName() + "\": settings.navigation";
  if (!navigation.is_object()) {
    world.logError(where + ": expected an object");
    return;
  }
  // Pairs a settings key with the member it fills, so a new float setting needs just one more row
  // in the table.
  struct Key {
    const char* name;
    float NavBuildSettings::*field;
  };
  static const Key kKeys[] = {
      {"agentRadius", &NavBuildSettings::agentRadius}, {"agentHeight", &NavBuildSettings::agentHeight},
      {"maxClimb", &NavBuildSettings::agentMaxClimb},  {"maxSlope", &NavBuildSettings::agentMaxSlopeDegrees},
      {"cellSize", &NavBuildSettings::cellSize},       {"cellHeight", &NavBuildSettings::cellHeight},
  };
  // Each key stands alone: a bad one is logged and keeps the value `out` came with, and the
  // remaining keys still apply.
  for (auto it = navigation.begin(); it != navigation.end(); ++it) {
    const Key* key = nullptr;
    for (const Key& k : kKeys)
      if (it.key() == k.name) key = &k;
    if (!key) {
      world.logError(where + "." + it.key() + ": unknown field");
      continue;
    }
    if (!it.value().is_number()) {
      world.logError(where + "." + it.key() + ": expected a number, found " + jsonTypeName(it.value()));
      continue;
    }
    std::optional<float> f = jsonNumberToFloat(it.value());
    if (!f) {
      world.logError(where + "." + it.key() + ": the number is out of range");
      continue;
    }
    out.*(key->field) = *f;
  }
}

}  // namespace

// ---- world service -----------------------------------------------------------------------

NavigationWorld::NavigationWorld(World& world) : world_(world) {
  world_.addSceneBuiltHook([this](const std::string&) { rebuild(); });
}

NavigationWorld::~NavigationWorld() = default;

bool NavigationWorld::rebuild() {
  // Set before anything can fail, so that mesh() does not repeat an empty or failed build on every
  // query.
  built_ = true;
  // The first build makes this 1, which leaves 0 free to mark an empty corridor.
  ++generation_;
  nearestValid_ = false;
  // Dropped up front, so the early returns below leave no mesh from the previous scene behind.
  mesh_.reset();
  NavBuildSettings settings = defaults_;
  if (const Json* scene = &jsonOf(world_.activeSceneSettings()); scene->is_object() && scene->contains("navigation"))
    readSettings((*scene)["navigation"], settings, world_);
  used_ = settings;

  NavMeshBuilder builder;
  for (const Collider* c : world_.findAll<Collider>()) {
    if (c->navigationGeometry() == NavigationGeometry::None || !c->enabled()) continue;
    const SceneObject& o = c->object();
    // Scene-built hooks run before the scene's enabled callbacks, so activity is read directly.
    if (o.isTemplate() || !o.activeInHierarchy()) continue;
    addColliderGeometry(builder, *c);
  }
  if (builder.triangleCount() == 0) return false;
  NavBuildResult result = builder.build(settings);
  if (!result) {
    world_.logError("NavigationWorld::rebuild:: scene \"" + world_.activeSceneName() +
                    "\": no navigation mesh: " + result.error);
    return false;
  }
  mesh_ = std::move(result.mesh);
  return true;
}

const NavMesh* NavigationWorld::mesh() {
  if (!built_) rebuild();
  return mesh_.get();
}

void NavigationWorld::meshTriangles(std::vector<Vec3>& out) {
  out.clear();
  if (const NavMesh* m = mesh()) m->appendTriangles(out);
}

bool NavigationWorld::findPath(Vec3 from, Vec3 to, NavPath& out) {
  out.clear();
  const NavMesh* m = mesh();
  if (!m) return false;
  return m->findPath(from, to, out.result_) != NavPathStatus::Invalid;
}

std::optional<Vec3> NavigationWorld::nearestPoint(Vec3 point, Vec3 halfExtents) {
  const NavMesh* m = mesh();
  if (!m) return std::nullopt;
  // Every chasing enemy asks for the point under the player each frame: the same question on
  // the same mesh has the same answer.
  if (nearestValid_ && point == nearestPoint_ && halfExtents == nearestExtents_) return nearestResult_;
  // A missing answer is remembered too, which is why a separate flag and not the optional tells
  // whether the cache is filled.
  nearestResult_ = m->nearestPoint(point, halfExtents);
  nearestPoint_ = point;
  nearestExtents_ = halfExtents;
  nearestValid_ = true;
  return nearestResult_;
}

void NavigationWorld::add(NavAgent& agent) {
  // Binary search by creation sequence keeps the list sorted whatever order agents are enabled in:
  // 5 goes between 3 and 7. Adding an agent already listed changes nothing.
  auto at = std::lower_bound(agents_.begin(), agents_.end(), &agent, [](const NavAgent* a, const NavAgent* b) {
    return a->creationSequence() < b->creationSequence();
  });
  if (at == agents_.end() || *at != &agent) agents_.insert(at, &agent);
}

void NavigationWorld::remove(NavAgent& agent) noexcept {
  auto it = std::find(agents_.begin(), agents_.end(), &agent);
  if (it != agents_.end()) agents_.erase(it);
}

void NavigationWorld::step(Phase phase) {
  if (phase != Phase::Navigation) return;
  // Counted even without agents, because the age of a corridor is measured in these steps.
  ++steps_;
  if (agents_.empty()) return;
  const float delta = world_.time().deltaTime();
  // The loop runs over a copy, so agents_ may change meanwhile; the enabled check is made just
  // before each agent's turn.
  stepping_.assign(agents_.begin(), agents_.end());
  for (NavAgent* a : stepping_)
    if (a->isActiveAndEnabled()) advance(*a, delta);
}

// Plans if a destination is pending, then moves, turns and records the distance left. The planning
// must come first, since it replaces the corners and the corner index that the movement reads.
void NavigationWorld::advance(NavAgent& agent, float delta) {
  Transform& t = agent.transform();
  Vec3 position = t.position();
  NavPathResult& path = agent.path_.result_;
  if (agent.pending_) {
    // Cleared before the search, so a failed request is not searched again until a new destination
    // is set.
    agent.pending_ = false;
    agent.remainingValid_ = false;
    path.clear();
    if (const NavMesh* m = mesh()) {
      NavCorridor& corridor = agent.corridor_;
      // The generation is compared first because the polygons mean something only to the mesh that
      // gave them. A corridor searched at step 100 can be followed up to step 171; step 172
      // searches again.
      const bool kept = corridor.generation == generation_ && steps_ - corridor.searchedAt < kSearchEvery &&
                        m->followCorridor(position, agent.destination_, corridor, path);
      if (!kept) {
        m->findPath(position, agent.destination_, path, corridor);
        // An empty corridor gets 0, which never equals the current generation, so the next request
        // searches.
        corridor.generation = corridor.polygons.empty() ? 0 : generation_;
        corridor.searchedAt = steps_;
      }
    }
    // The first corner is the start itself.
    agent.nextCorner_ = std::min<std::size_t>(1, path.corners.size());
    if (path.status == NavPathStatus::Invalid) {
      agent.remaining_ = kInfinity;
      return;
    }
  }
  // Without corners remaining_ keeps its value: 0 after a reset, infinity after a failed request.
  if (path.corners.empty()) return;
  // Where the last step left the agent, the distance it computed there still holds.
  float remaining = agent.remainingValid_ && sameBits(position, agent.remainingFrom_)
                        ? agent.remaining_
                        : remainingDistance(path.corners, agent.nextCorner_, position);
  if (!agent.stopped_ && delta > 0 && remaining > agent.stoppingDistance_) {
    // Stops exactly at the stopping distance: speed 3.5 over 0.02 s allows 0.07, but with 1.04
    // left and a stopping distance of 1 the agent moves 0.04.
    const float along = std::min(agent.speed_ * delta, remaining - agent.stoppingDistance_);
    const PathProgress p = advanceAlong(path.corners, agent.nextCorner_, position, along);
    const Vec3 moved = p.position - position;
    agent.nextCorner_ = p.nextCorner;
    if (!(p.position == position)) {
      t.setPosition(p.position);
      if (agent.updateRotation_) {
        const Vec3 flat{moved.x, 0, moved.z};
        // A purely vertical move has no heading, so the agent keeps its rotation.
        if (sqrLength(flat) > kEpsilon * kEpsilon) {
          // The rotation depends on the unit direction only: along a straight stretch it often
          // comes out the same to the bit, and the quaternion need not be built again.
          const Vec3 facing = normalized(flat);
          const bool same = agent.facingValid_ && sameBits(facing, agent.facing_);
          if (!same) {
            agent.facing_ = facing;
            agent.facingRotation_ = lookRotation(flat);
            agent.facingValid_ = true;
          }
          // Set again only when it would change something: the position was just set, so the
          // collider is queued already, and a root object that still holds the rotation this
          // agent gave it would store the same bits.
          if (!(same && !t.parent() && sameBits(t.localRotation(), agent.facingApplied_))) {
            t.setRotation(agent.facingRotation_);
            // Read back because setRotation normalizes and converts to local space, and the check
            // above compares the stored bits.
            agent.facingApplied_ = t.localRotation();
          }
        }
      }
    }
    position = p.position;
    // Measured anew instead of subtracting `along`, so rounding does not add up over the steps.
    remaining = remainingDistance(path.corners, agent.nextCorner_, position);
  }
  agent.remaining_ = remaining;
  // Under a parent the transform may read back slightly different bits; the next step then just
  // measures again.
  agent.remainingFrom_ = position;
  agent.remainingValid_ = true;
}

// ---- agent -------------------------------------------------------------------------------

bool NavAgent::setDestination(Vec3 target) {
  if (!isActiveAndEnabled() || !std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
    return false;
  if (!world().service<NavigationWorld>().mesh()) return false;
  // The old corners stay readable until the navigation step, and of several calls before it only
  // the last destination is planned. A stopped agent stays stopped.
  pending_ = true;
  destination_ = target;
  remaining_ = kInfinity;
  return true;
}

void NavAgent::resetPath() noexcept {
  pending_ = false;
  remainingValid_ = false;
  path_.clear();
  // Without its corridor the next destination gets a full search.
  corridor_.clear();
  nextCorner_ = 0;
  remaining_ = 0;
}

bool NavAgent::warp(Vec3 position) {
  const NavMesh* m = world().service<NavigationWorld>().mesh();
  if (!m) return false;
  const float h = m->horizontalTolerance(), v = m->verticalTolerance();
  const std::optional<Vec3> on = m->nearestPoint(position, {h, v, h});
  if (!on) return false;
  transform().setPosition(*on);
  // The old corners start from the former place, and the next step would walk the agent back
  // towards them.
  resetPath();
  return true;
}

bool NavAgent::isOnNavMesh() const {
  if (!isActiveAndEnabled()) return false;
  const NavMesh* m = world().service<NavigationWorld>().mesh();
  return m && m->isOnMesh(transform().position());
}

bool NavAgent::calculatePath(Vec3 target, NavPath& out) const {
  // Uses neither the agent's corridor nor its current path, so asking does not disturb a walk in
  // progress.
  return world().service<NavigationWorld>().findPath(transform().position(), target, out);
}

void NavAgent::onEnabled() {
  world().service<NavigationWorld>().add(*this);
  if (auto* physics = world().findService<PhysicsWorld>()) physics->moversChanged();
}

void NavAgent::onDisabled() {
  // An agent enabled again stands still until it is given a new destination.
  resetPath();
  if (auto* nav = world().findService<NavigationWorld>()) nav->remove(*this);
  if (auto* physics = world().findService<PhysicsWorld>()) physics->moversChanged();
}

}  // namespace engine
