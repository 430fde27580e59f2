/*
 * Turns a running world into trace records seen from above: positions keep x and z, and height is
 * dropped except for the player's. The owner calls afterFrame once a frame. It writes the geometry
 * when the scene's name changes, then an event when the game state changes, then a sample if one
 * is due, so a reader meets a scene before the samples taken in it. The sample and the triangle
 * list are members reused from call to call, so each recording must overwrite what the last one
 * left.
 */
#include "app/TraceRecorder.hpp"

#include <cmath>

#include "engine/Navigation.hpp"
#include "engine/Physics.hpp"
#include "engine/Pointer.hpp"
#include "engine/UI.hpp"
#include "engine/World.hpp"

namespace app {

namespace {

constexpr float kRadToDeg = 57.2957795f;

float headingOf(engine::Vec3 forward) { return traceHeading(forward); }

// Gives the collider's outline on the ground plane, in world units. False means a kind with no
// outline here; `out` is then partly filled and must be dropped.
bool toShape(const engine::Collider& c, tools::Shape& out) {
  const engine::Transform& t = c.transform();
  const engine::Vec3 scale = t.lossyScale();
  // The collider's centre is in local space: it is scaled first, then rotated, then moved, or an
  // off-centre collider on a turned object would land in the wrong place.
  const engine::Vec3 centre = t.position() + t.rotation() * engine::Vec3{c.center().x * scale.x, c.center().y * scale.y,
                                                                          c.center().z * scale.z};
  out.name = c.object().name();
  out.centre = {centre.x, centre.z};
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
    out.kind = tools::Shape::Kind::Box;
    // A mirrored object has a negative scale, hence fabs: a size of 4 at scale -0.5 gives a half
    // width of 1.
    out.halfX = std::fabs(box->size().x * scale.x) / 2;
    out.halfZ = std::fabs(box->size().z * scale.z) / 2;
    out.yaw = headingOf(t.rotation() * engine::Vec3{0, 0, 1});
    return true;
  }
  out.kind = tools::Shape::Kind::Circle;
  // A circle has one radius, so the larger horizontal scale wins: radius 0.5 at scale (2, 1, 3)
  // becomes 1.5. A capsule is drawn by its radius alone, without regard to its height or axis.
  if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c))
    out.radius = sphere->radius() * std::max(std::fabs(scale.x), std::fabs(scale.z));
  else if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c))
    out.radius = capsule->radius() * std::max(std::fabs(scale.x), std::fabs(scale.z));
  else
    return false;
  return true;
}

}  // namespace

float traceHeading(engine::Vec3 forward) {
  if (std::fabs(forward.x) < 1e-6f && std::fabs(forward.z) < 1e-6f) return 0;
  // x comes first so that the angle is measured from +z: +x gives 90, -x gives -90 and -z gives
  // 180 degrees.
  return std::atan2(forward.x, forward.z) * kRadToDeg;
}

// `writer_` is bound to the writer that `file_` owns, which relies on `file_` being declared, and
// so built, before it.
TraceRecorder::TraceRecorder(engine::World& world, std::ostream& out, double every, TraceSources sources)
    : world_(world),
      file_(std::make_unique<tools::TraceWriter>(out)),
      writer_(*file_),
      every_(every),
      sources_(std::move(sources)) {}

TraceRecorder::TraceRecorder(engine::World& world, tools::TraceSink& sink, double every, TraceSources sources)
    : world_(world), writer_(sink), every_(every), sources_(std::move(sources)) {}

TraceRecorder::~TraceRecorder() = default;

void TraceRecorder::event(double loopTime, std::string kind, std::string text) {
  tools::Event e;
  e.time = loopTime;
  e.kind = std::move(kind);
  e.text = std::move(text);
  writer_.event(e);
}

void TraceRecorder::afterFrame(double loopTime) {
  if (world_.activeSceneName() != scene_) recordScene(loopTime);
  static const std::string kNoState;
  const std::string& state = sources_.stateName ? sources_.stateName() : kNoState;
  const bool changed = state != state_;
  if (changed) {
    // Leaving for an empty state writes no event, but it still counts as a change and forces a
    // sample.
    if (!state.empty()) event(loopTime, "state", state);
    state_ = state;
  }
  // A state change is always sampled, so a picture of it shows the new state.
  if (!changed && loopTime + 1e-9 < nextSample_) return;
  recordSample(loopTime);
  // Counted from this sample, not from a fixed grid. With 0.1 s between samples and 72 frames a
  // second, seven frames make 0.097 s and eight 0.111 s, so every eighth frame is sampled. A
  // sample forced by a state change restarts the interval too.
  nextSample_ = loopTime + every_;
}

void TraceRecorder::recordScene(double loopTime) {
  // Remembered first, as afterFrame compares against it; the geometry is thus written once per
  // change of name.
  scene_ = world_.activeSceneName();
  tools::SceneGeometry g;
  g.time = loopTime;
  g.name = scene_;
  for (engine::Collider* c : world_.findAll<engine::Collider>()) {
    // A character controller is itself a collider, but it moves, so it is left out like the bodies
    // and agents below.
    if (!c->isInWorld() || dynamic_cast<engine::CharacterController*>(c)) continue;
    // Things that move are drawn from the samples, not as geometry.
    if (c->object().getComponent<engine::RigidBody>() || c->object().getComponent<engine::NavAgent>()) continue;
    tools::Shape shape;
    if (!toShape(*c, shape)) continue;
    // Tested before walkability, so a walkable trigger is listed as a trigger and not as a floor.
    if (c->isTrigger())
      g.triggers.push_back(std::move(shape));
    else if (c->navigationGeometry() == engine::NavigationGeometry::Walkable)
      g.floors.push_back(std::move(shape));
    else
      g.solids.push_back(std::move(shape));
  }
  if (auto* nav = world_.findService<engine::NavigationWorld>()) {
    nav->meshTriangles(tris_);
    // The points keep their order, which is what ties them together into triangles.
    for (const engine::Vec3& p : tris_) g.navTriangles.push_back({p.x, p.z});
  }
  writer_.scene(g);
}

void TraceRecorder::recordSample(double loopTime) {
  tools::Sample& s = sample_;
  s.time = loopTime;
  s.frame = static_cast<long>(world_.time().frameCount());
  s.gameState = state_;
  const engine::Vec3 p = sources_.playerPosition ? sources_.playerPosition() : engine::Vec3{};
  s.player = {p.x, p.z};
  s.playerY = p.y;
  s.health = sources_.health ? sources_.health() : -1;
  // Defaults for a world without a rig or pointer; without them the reused sample would repeat the
  // previous values.
  s.heading = 0;
  s.pointerOn = false;
  s.pointerHit.clear();
  // Looked up again at each sample until the service exists, then kept.
  if (!pointers_) pointers_ = world_.findService<engine::PointerSystem>();
  if (engine::PointerSystem* pointers = pointers_) {
    if (!pointers->rigs().empty()) {
      const engine::TrackedRig* rig = pointers->rigs().front();
      engine::SceneObject* head = rig->head().get();
      // Without a head object, the heading comes from the rig itself.
      s.heading = headingOf((head ? head->transform() : rig->transform()).forward());
    }
    if (!pointers->modules().empty()) {
      const engine::PointerModule* m = pointers->modules().front();
      const engine::Transform& ray = m->rayTransform();
      const engine::Vec3 from = ray.position();
      // A ray that hits nothing is drawn to its full reach. Seen from above, a tilted ray looks
      // shorter than it is.
      const engine::Vec3 to = m->hasHit() ? m->hitPoint() : from + ray.forward() * m->maxDistance();
      s.pointerOn = true;
      s.pointerFrom = {from.x, from.z};
      s.pointerTo = {to.x, to.z};
      if (m->hasHit()) {
        // The collider's name comes first; the button is asked only when the hit has no collider.
        if (engine::Collider* c = m->hitCollider())
          s.pointerHit = c->object().name();
        else if (m->hitButton())
          s.pointerHit = m->hitButton()->object().name();
      }
    }
  }
  // A source updates the list in place; without one the list is emptied.
  auto actors = [](const std::function<void(std::vector<tools::Actor>&)>& source, std::vector<tools::Actor>& out) {
    if (source)
      source(out);
    else
      out.clear();
  };
  actors(sources_.enemies, s.enemies);
  actors(sources_.drops, s.drops);
  actors(sources_.interactables, s.interactables);
  if (sources_.panels) sources_.panels(s.panels);
  writer_.sample(s);
}

}  // namespace app
