// The game's side of the autopilot: reads the managers and the level's objects.
#include "app/AutopilotSight.hpp"

#include <limits>

#include "core/EventHash.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventType.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/HandlerSupport.hpp"
#include "enemies/EnemyHitCollider.hpp"
#include "engine/Navigation.hpp"
#include "engine/Physics.hpp"
#include "engine/Text.hpp"
#include "engine/World.hpp"
#include "environment/EnvironmentTriggers.hpp"
#include "environment/InteractiveDoor.hpp"
#include "environment/InteractiveLockedDoor.hpp"
#include "environment/InteractiveSelectiveLocation.hpp"
#include "environment/SmashableBase.hpp"
#include "inventory/ItemDropBase.hpp"
#include "levels/LevelManager.hpp"
#include "objectives/LoacationObjectiveTrigger.hpp"
#include "objectives/ObjectiveKillEnemy.hpp"
#include "objectives/ObjectiveManager.hpp"
#include "objectives/ObjectiveTrigger.hpp"
#include "objectives/OrderedObjectiveGroup.hpp"
#include "player/PlayerManager.hpp"
#include "weapons/GunWeaponBase.hpp"
#include "weapons/WeaponManager.hpp"

namespace app {

using namespace ns_Brindle;
using engine::Vec3;

namespace {

// Measured in three dimensions from the viewer to the collider's centre, and exclusive: an enemy
// exactly 25 away is ignored.
constexpr float kSightRange = 25.0f;
// Compared with the horizontal distance to the door object's own origin, not to its handle.
constexpr float kDoorNear = 1.8f;
// Largest horizontal gap that may remain between the end of a partial path and the goal for the
// path still to count.
constexpr float kMeshSeam = 2.0f;

// The null test comes first, so a failed lookup can be passed straight in. Both the component's
// own state and that of its parent objects must be active.
bool live(const engine::Component* c) { return c && c->isActiveAndEnabled() && c->object().activeInHierarchy(); }

// A collider's centre is stored in its object's local space, so it has to go through the transform
// before it can be compared with world positions.
Vec3 centerOf(const engine::Collider& c) { return c.object().transform().transformPoint(c.center()); }

// Objects without a collider fall back to their origin, so a target still has a point to walk to
// or aim at.
Vec3 pointOf(const engine::Component& c, const engine::Collider* collider) {
  return collider ? centerOf(*collider) : c.object().transform().position();
}

bool isHealth(ITEM_TYPE t) {
  return t == ITEM_TYPE::ITEM_HEALTH_SMALL || t == ITEM_TYPE::ITEM_HEALTH_MEDIUM || t == ITEM_TYPE::ITEM_HEALTH_LARGE;
}

// Answers the autopilot's questions by reading the world and the managers anew on each call. Only
// the death, shot and damage counts are kept between calls; they grow through event handlers, so
// they stand still until attach() has subscribed.
class GameSight final : public PilotSight {
public:
  explicit GameSight(engine::World& world) : world_(world) {}

  // May be called repeatedly: with no event manager yet it does nothing and a later call can
  // succeed, and with subscriptions already held it returns early, so no event is counted twice.
  void attach() override {
    if (!EventManager::s_Instance || !subscriptions_.empty()) return;
    using T = GAME_EVENT_TYPE;
    subscriptions_.subscribe<&GameSight::onFired>(T::ON_WEAPON_FIRED, this);
    subscriptions_.subscribe<&GameSight::onKilled>(T::ON_PLAYER_KILLED, this);
    subscriptions_.subscribe<&GameSight::onDamage>(T::ON_DAMAGE_INFLICTED_ON_PLAYER, this);
  }
  void detach() override { subscriptions_.unsubscribeAll(); }

  void resetCounts() override { deaths_ = shots_ = damage_ = 0; }
  int deaths() const override { return deaths_; }
  int shots() const override { return shots_; }
  int damageTaken() const override { return damage_; }
  int health() const override { return PlayerManager::s_Instance ? PlayerManager::HealthMeter() : 0; }

  // Both ends are first snapped to the mesh, because the player and the target rarely stand
  // exactly on it. Use the contents of out only when the result is true, since a rejected partial
  // path may already have been written there.
  bool findPath(Vec3 from, Vec3 to, engine::NavPath& out) override {
    // The service builds its mesh on first use when no agent has asked for it yet.
    auto* nav = &world_.service<engine::NavigationWorld>();
    if (!nav->mesh()) return false;
    const auto start = nav->nearestPoint(from, {1.0f, 2.0f, 1.0f});
    // The goal gets a wider search than the start, as it may be the centre of a collider hanging
    // above the floor or set beside the walkable area.
    const auto end = nav->nearestPoint(to, {2.0f, 3.0f, 2.0f});
    if (!start || !end) return false;
    if (!nav->findPath(*start, *end, out) || out.corners().empty()) return false;
    if (out.status() == engine::NavPathStatus::Complete) return true;
    // A path that stops short of the goal is no way there, unless the rest is a step across a
    // seam of the mesh (a doorway narrower than the mesh's cells): the walk finishes it straight.
    return flatDistance(out.corners().back(), to) <= kMeshSeam;
  }

  // Supplies come before objectives: health when low, then ammunition, then the current group. If
  // no matching drop exists the search falls through to the next need instead of giving up.
  std::optional<PilotTarget> needs(Vec3 at, bool lowHealth) override {
    if (lowHealth)
      if (auto t = nearestDrop(at, [](const ItemDropBase& d) { return isHealth(d.getItemType()); }, "health")) return t;
    if (outOfAmmunition())
      if (auto t = nearestDrop(at, [](const ItemDropBase& d) { return d.getItemCategoryType() == ITEM_CATEGORY::BULLET; },
                               "ammunition"))
        return t;
    ObjectiveGroupBase* group = ObjectiveManager::CurrentObjectiveGroup();
    if (!group) return std::nullopt;
    const bool ordered = dynamic_cast<OrderedObjectiveGroup*>(group) != nullptr;
    std::optional<PilotTarget> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (ObjectiveBase* o : group->m_lstObjectives) {
      if (!o || o->isComplete()) continue;
      if (auto t = targetFor(*o, at)) {
        // Straight horizontal distance, not walking distance, so the target chosen may lie behind
        // a wall. It is read before the move below empties t.
        const float d = flatDistance(at, t->point);
        if (d < bestDistance) best = std::move(t), bestDistance = d;
      }
      // The break also applies when that first open objective has no target, so an ordered group
      // then yields nothing instead of skipping ahead.
      if (ordered) break;  // only the first open objective counts
    }
    return best;
  }

  // Returns an empty string when there is no current group or each of its objectives is complete.
  // Supply drops are labelled with this ID too.
  std::string firstOpenObjective() const override {
    if (const ObjectiveGroupBase* group = ObjectiveManager::CurrentObjectiveGroup())
      for (const ObjectiveBase* o : group->m_lstObjectives)
        if (o && !o->isComplete()) return o->ID();
    return {};
  }

  std::optional<Enemy> enemyInSight(Vec3 from) override {
    std::optional<Enemy> best;
    // Starting at the range limit lets one variable serve as both cut-off and nearest so far. With
    // enemies at 30, 12 and 18, the first is out of range, and once the one at 12 is seen the one
    // at 18 is dropped.
    float bestDistance = kSightRange;
    for (EnemyHitCollider* e : world_.findAll<EnemyHitCollider>()) {
      if (!live(e)) continue;
      const engine::Collider* c = e->object().getComponent<engine::Collider>();
      if (!c || !c->isInWorld()) continue;
      const Vec3 point = centerOf(*c);
      const float d = engine::distance(from, point);
      // The distance test stands first so that a ray is cast only for an enemy that would beat the
      // current best.
      if (d >= bestDistance || !inSight(from, point, c)) continue;
      best = Enemy{point};
      bestDistance = d;
    }
    return best;
  }

  // With a collider, the first solid thing on the ray must belong to the target; without one, the
  // ray must hit nothing at all.
  bool inSight(Vec3 from, Vec3 point, const engine::Collider* collider) override {
    const Vec3 dir = point - from;
    const float d = engine::length(dir);
    // Avoids dividing by a near-zero length when the ray direction is normalised below.
    if (d < 1e-4f) return true;
    // The ray runs 0.5 past the point so that a surface slightly behind it is still hit. Trigger
    // volumes neither block the view nor count as hits.
    auto hit = world_.service<engine::PhysicsWorld>().raycast(engine::Ray{from, dir * (1.0f / d)}, d + 0.5f, ~0u,
                                                             engine::TriggerHits::Ignore);
    if (!hit) return collider == nullptr;
    if (collider && hit->collider == collider) return true;
    // Another part of the same body, or any enemy's hit volume when aiming at enemies.
    if (collider && &hit->collider->object() == &collider->object()) return true;
    // One enemy standing in front of another does not block the view, since a shot along this line
    // would still strike an enemy.
    return collider && collider->object().getComponent<EnemyHitCollider>() &&
           hit->collider->object().getComponent<EnemyHitCollider>();
  }

  Gun gun() const override {
    Gun g;
    // The instance is tested before the static calls, which are skipped when there is no weapon
    // manager.
    g.armed = WeaponManager::s_Instance && WeaponManager::IsWeaponActive() && WeaponManager::IsWeaponArmed();
    // With an empty hand or a weapon that is not a gun the cast gives null, and the ammunition
    // fields keep their defaults.
    if (const auto* gun = dynamic_cast<const GunWeaponBase*>(current())) {
      g.isGun = true;
      g.inMagazine = gun->BulletCountInFirstMag();
      g.total = gun->TotalBullets();
    }
    return g;
  }

  bool canFire() const override {
    WeaponBase* w = current();
    return w && WeaponManager::IsWeaponArmed() && w->canCurrentWeaponBeFired();
  }

  bool meleeInHand() const override {
    const WeaponBase* w = current();
    return w && w->m_WeaponCategoryType == WEAPON_CATEGORY_TYPE::MELEE;
  }

  // Looks for a loaded gun outside the category in hand. With nothing in hand, no category is left
  // out.
  bool otherCategoryCanFire() const override {
    const WeaponBase* w = current();
    for (const GunWeaponBase* g : world_.findAll<GunWeaponBase>()) {
      if (w && g->m_WeaponCategoryType == w->m_WeaponCategoryType) continue;
      // A gun object counts only if the manager names its type as the weapon for that category;
      // others found in the world are ignored.
      if (WeaponManager::GetWeaponInCategory(g->m_WeaponCategoryType) != g->m_WeaponType) continue;
      if (g->TotalBullets() > 0) return true;
    }
    return false;
  }

  // Picks the nearest door within reach that is not behind the player. Doors without a handle are
  // skipped, because the handle's position is part of the answer.
  std::optional<Door> doorNear(Vec3 at, Vec3 facing) const override {
    std::optional<Door> best;
    float bestDistance = kDoorNear;
    facing.y = 0;
    for (InteractiveDoor* door : world_.findAll<InteractiveDoor>()) {
      if (!live(door) || !door->m_InteractiveDoorHandle) continue;
      const Vec3 p = door->object().transform().position();
      const float d = flatDistance(at, p);
      Vec3 to = p - at;
      to.y = 0;
      // Only the sign of the dot product matters, so facing need not have unit length. A door
      // exactly to the side gives 0 and still counts.
      if (d >= bestDistance || engine::dot(to, facing) < 0) continue;
      Door out;
      out.name = door->object().name();
      out.position = p;
      out.handle = door->m_InteractiveDoorHandle->object().transform().position();
      out.locked = door->IsDoorLocked();
      out.open = door->IsDoorOpen();
      if (auto* keypad = dynamic_cast<InteractiveLockedDoor*>(door); keypad && out.locked) {
        // The code is level data: each entry's preset value names the key to press.
        const std::size_t n = std::min(keypad->m_lstKeypadEntries.size(), static_cast<std::size_t>(std::max(0, keypad->m_iMaxEntries)));
        for (std::size_t i = 0; i < n; ++i) {
          const int code = keypad->m_lstKeypadEntries[i].PreSetCode();
          for (const auto& key : keypad->m_lstKeypadEntities)
            if (key && key->KeyPadIndex() == code) {
              // Positions are stored in typing order, and a key is added once per entry: the code
              // 1, 1, 2 yields key 1 twice. The break stops a second key with the same index from
              // lengthening the code.
              out.keys.push_back(key->object().transform().position());
              break;
            }
        }
        // All or nothing: if only three of four entries find a key, the list is emptied so that no
        // partial code gets typed.
        if (out.keys.size() != n) out.keys.clear();  // a code the keys cannot type
      }
      best = std::move(out);
      bestDistance = d;
    }
    return best;
  }

  bool chooseLevel(const std::string& state) override { return LevelManager::s_Instance && LevelManager::GoToLevel(state); }

private:
  void onFired(const EventHash&) { ++shots_; }
  void onKilled(const EventHash&) { ++deaths_; }
  void onDamage(const EventHash& a_Args) {
    // The kind is checked before reading, so an event whose damage is absent or not an integer
    // adds nothing.
    if (a_Args.KindOf(GameEventTypeConst::ID_DAMAGE_INFLICTED) == EventHash::Kind::Int)
      damage_ += a_Args.GetInt(GameEventTypeConst::ID_DAMAGE_INFLICTED).value_or(0);
  }

  static WeaponBase* current() { return WeaponManager::s_Instance ? WeaponManager::GetCurrentWeaponBase() : nullptr; }

  // True only with an armed, empty gun and no loaded gun in another category. An empty gun in hand
  // while another category holds 6 rounds gives false, so switching weapons is preferred to
  // fetching ammunition.
  bool outOfAmmunition() const {
    const Gun g = gun();
    return g.armed && g.isGun && g.total <= 0 && !otherCategoryCanFire();
  }

  // The predicate is run only on live drops. On equal distances the first one found stays, because
  // the comparison is strict.
  template <class Pred>
  std::optional<PilotTarget> nearestDrop(Vec3 at, Pred pred, const char* what) const {
    std::optional<PilotTarget> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (ItemDropBase* d : world_.findAll<ItemDropBase>()) {
      if (!live(d) || !pred(*d)) continue;
      const Vec3 p = pointOf(*d, d->m_Collider.get());
      if (const float dist = flatDistance(at, p); dist < bestDistance) {
        bestDistance = dist;
        best = PilotTarget{PilotTarget::Kind::PickUp, firstOpenObjective(), std::string(what) + " '" + d->object().name() + "'", p,
                           d->m_Collider.get()};
      }
    }
    return best;
  }

  // What one objective needs: the level objects that send its trigger, or an enemy for a kill.
  std::optional<PilotTarget> targetFor(const ObjectiveBase& o, Vec3 at) const {
    std::optional<PilotTarget> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    // Shared by the searches below, so the nearest object wins whatever its kind: a volume at 12
    // loses to a drop at 5.
    auto consider = [&](PilotTarget::Kind kind, const engine::Component& c, const engine::Collider* collider, const char* what) {
      const Vec3 p = pointOf(c, collider);
      const float d = flatDistance(at, p);
      if (d >= bestDistance) return;
      bestDistance = d;
      best = PilotTarget{kind, o.ID(), std::string(what) + " '" + c.object().name() + "'", p, collider};
    };
    // Any live enemy will do here; nothing ties the objective to a particular one. This branch
    // returns without looking at triggers, even when no enemy is found.
    if (dynamic_cast<const ObjectiveKillEnemy*>(&o)) {
      for (EnemyHitCollider* e : world_.findAll<EnemyHitCollider>()) {
        const engine::Collider* c = live(e) ? e->object().getComponent<engine::Collider>() : nullptr;
        if (c && c->isInWorld()) consider(PilotTarget::Kind::Kill, *e, c, "the enemy");
      }
      return best;
    }
    const auto* trigger = dynamic_cast<const ObjectiveTrigger*>(&o);
    if (!trigger || trigger->m_strTriggerID.empty()) return std::nullopt;
    // IDs are matched without regard to case, and an object with an empty ID matches nothing.
    auto same = [&](const std::string& id) { return !id.empty() && engine::equalsIgnoreCase(id, trigger->m_strTriggerID); };
    for (LoacationObjectiveTrigger* v : world_.findAll<LoacationObjectiveTrigger>()) {
      const engine::Collider* c = v->object().getComponent<engine::Collider>();
      // A volume needs a collider present in the physics world, whereas the kinds below can fall
      // back to the object's position.
      if (live(v) && c && c->isInWorld() && same(v->m_strObjectiveTriggerID)) consider(PilotTarget::Kind::Reach, *v, c, "the volume");
    }
    for (ItemDropBase* d : world_.findAll<ItemDropBase>())
      if (live(d) && same(d->ObjectiveTriggerOnPickup())) consider(PilotTarget::Kind::PickUp, *d, d->m_Collider.get(), "the drop");
    for (OnInteractEnvironmentTriggerEvent* u : world_.findAll<OnInteractEnvironmentTriggerEvent>())
      if (live(u) && same(u->m_strObjectiveTrigger)) consider(PilotTarget::Kind::Use, *u, u->m_Collider.get(), "the interactable");
    for (InteractiveBloodBagsSelectLocation* s : world_.findAll<InteractiveBloodBagsSelectLocation>())
      if (live(s) && same(s->m_strObjectiveTrigger))
        consider(PilotTarget::Kind::Use, *s, s->object().getComponent<engine::Collider>(), "the spot");
    for (SmashableDummyTarget* s : world_.findAll<SmashableDummyTarget>())
      if (live(s) && same(s->m_strObjectiveTriggerOnSmash))
        consider(PilotTarget::Kind::Shoot, *s, s->object().getComponentInChildren<engine::Collider>(), "the target");
    return best;
  }

  // Held by reference, so the world must outlive this object.
  engine::World& world_;
  // The handlers are bound to this object's address, so it must stay in place while they are
  // subscribed.
  EventSubscriptions subscriptions_;
  int deaths_ = 0, shots_ = 0, damage_ = 0;
};

}  // namespace

// The caller owns the result and must call attach() itself before the counts begin to move.
std::unique_ptr<PilotSight> makePilotSight(engine::World& world) { return std::make_unique<GameSight>(world); }

}  // namespace app
