// The game's side of a trace: what the recorder reads of the managers.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "app/PanelView.hpp"
#include "app/TraceRecorder.hpp"
#include "core/GameStateMachine.hpp"
#include "enemies/AutomatedTurretDeactivator.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/NonStaticEnemy.hpp"
#include "engine/Navigation.hpp"
#include "engine/Physics.hpp"
#include "engine/Reflection.hpp"
#include "environment/EnvironmentInteractableManager.hpp"
#include "environment/EnvironmentTriggers.hpp"
#include "environment/InteractiveCabinet.hpp"
#include "environment/InteractiveLockedDoor.hpp"
#include "environment/InteractiveSelectiveLocation.hpp"
#include "environment/SmashableBase.hpp"
#include "inventory/ItemDropManager.hpp"
#include "player/PlayerManager.hpp"

namespace app {

namespace {

using ns_Brindle::AbsEnvironmentInteractableObject;

// Fills a list of actors in place: the strings and paths of the previous sample's actors are
// overwritten, so a warm list allocates nothing while its actors keep their sizes.
class ActorFill {
public:
  explicit ActorFill(std::vector<tools::Actor>& out) : out_(out) {}
  ~ActorFill() { out_.resize(n_); }
  tools::Actor& next(std::string_view id, std::string_view kind, std::string_view state, const engine::Transform& at) {
    if (n_ == out_.size()) out_.emplace_back();
    tools::Actor& a = out_[n_++];
    a.id.assign(id);
    a.kind.assign(kind);
    a.state.assign(state);
    const engine::Vec3 p = at.position();
    a.position = {p.x, p.z};
    a.heading = traceHeading(at.forward());
    a.path.clear();
    return a;
  }

private:
  std::vector<tools::Actor>& out_;
  std::size_t n_ = 0;
};

// The class name of an object as the type registry knows it, remembered per type.
class ClassNames {
public:
  const std::string& of(const engine::Component& c) {
    const std::type_info* type = &typeid(c);
    for (const auto& [t, name] : names_)
      if (t == type) return *name;
    const engine::TypeInfo* info = engine::TypeRegistry::global().find(std::type_index(*type));
    static const std::string kUnknown = "?";
    names_.emplace_back(type, info ? &info->shortName() : &kUnknown);
    return *names_.back().second;
  }

private:
  std::vector<std::pair<const std::type_info*, const std::string*>> names_;
};

// What an interactable's state is read from, decided once when it is found.
enum class StateOf { Door, Part, Smashable, Spot, Lever, Enabled };

StateOf stateOf(const engine::Component& c) {
  using namespace ns_Brindle;
  if (dynamic_cast<const InteractiveDoor*>(&c)) return StateOf::Door;
  if (dynamic_cast<const AbsInteractiveDoorBase*>(&c)) return StateOf::Part;
  if (dynamic_cast<const SmashableBase*>(&c)) return StateOf::Smashable;
  if (dynamic_cast<const InteractiveSelectiveLocationBase*>(&c)) return StateOf::Spot;
  if (dynamic_cast<const AutomatedTurretDeactivator*>(&c)) return StateOf::Lever;
  return StateOf::Enabled;
}

std::string_view interactableState(const engine::Component& c, StateOf kind) {
  using namespace ns_Brindle;
  switch (kind) {
    case StateOf::Door: {
      const auto& door = static_cast<const InteractiveDoor&>(c);
      return door.IsDoorOpen() ? "open" : door.IsDoorLocked() ? "locked" : "closed";
    }
    case StateOf::Part: return static_cast<const AbsInteractiveDoorBase&>(c).IsDoorOpen() ? "open" : "closed";
    case StateOf::Smashable: return static_cast<const SmashableBase&>(c).IsSmashed() ? "smashed" : "whole";
    case StateOf::Spot: {
      const auto& spot = static_cast<const InteractiveSelectiveLocationBase&>(c);
      return spot.m_Collider && !spot.m_Collider->enabled() ? "placed" : "empty";
    }
    case StateOf::Lever: {
      const auto& lever = static_cast<const AutomatedTurretDeactivator&>(c);
      return lever.m_colTurretSwitch && lever.m_colTurretSwitch->enabled() ? "on" : "off";
    }
    case StateOf::Enabled: break;
  }
  return c.isActiveAndEnabled() ? "" : "off";
}

// The level's interactables in creation order, found again only when the world's set of
// components changed (a scene loaded or unloaded), never per sample.
struct Interactables {
  std::uint64_t revision = ~std::uint64_t{0};
  struct Found {
    engine::Ref<engine::Component> ref;
    const std::string* kind;
    StateOf state;
  };
  std::vector<Found> found;
  ClassNames names;

  void refresh(engine::World& world) {
    if (revision == world.componentSetRevision()) return;
    revision = world.componentSetRevision();
    found.clear();
    for (engine::Component* c : world.findAll<engine::Component>()) {
      if (c->object().isTemplate()) continue;
      const bool groups = dynamic_cast<ns_Brindle::EnvironmentInteractableObjectGroup*>(c) ||
                          dynamic_cast<ns_Brindle::EnvironmentSmashableObjectGroup*>(c);
      if (groups) continue;  // their members are listed one by one
      if (dynamic_cast<AbsEnvironmentInteractableObject*>(c) || dynamic_cast<ns_Brindle::AutomatedTurretDeactivator*>(c))
        found.push_back({engine::Ref<engine::Component>(c), &names.of(*c), stateOf(*c)});
    }
  }
};

}  // namespace

TraceSources makeTraceSources(engine::World& world, std::shared_ptr<PanelView> panels) {
  TraceSources s;
  s.stateName = []() -> const std::string& { return ns_Brindle::GameStateMachine::GetCurrentState(); };
  s.health = [] { return ns_Brindle::PlayerManager::s_Instance ? ns_Brindle::PlayerManager::HealthMeter() : -1; };
  s.playerPosition = [] {
    return ns_Brindle::PlayerManager::s_Instance ? ns_Brindle::PlayerManager::GetPosition() : engine::Vec3{};
  };
  // Every pool in template order, each in hand-out order: the same run lists them the same way.
  s.enemies = [names = std::make_shared<ClassNames>()](std::vector<tools::Actor>& out) {
    ActorFill fill(out);
    ns_Brindle::EnemyManager* manager = ns_Brindle::EnemyManager::s_Instance.get();
    if (!manager) return;
    for (const auto& [type, pool] : manager->Pools()) {
      if (!pool) continue;
      pool->forEachLiveActive([&](ns_Brindle::EnemyBase& enemy) {
        tools::Actor& a =
            fill.next(enemy.getID(), names->of(enemy), engine::enumName(enemy.NavState()), enemy.transform());
        if (auto* walker = dynamic_cast<ns_Brindle::NonStaticEnemy*>(&enemy))
          if (const engine::NavAgent* agent = walker->NavMeshAgent())
            for (const engine::Vec3& p : agent->remainingCorners()) a.path.push_back({p.x, p.z});
      });
    }
  };
  s.drops = [](std::vector<tools::Actor>& out) {
    ActorFill fill(out);
    ns_Brindle::ItemDropManager* manager = ns_Brindle::ItemDropManager::s_Instance.get();
    if (!manager) return;
    for (const auto& [type, pool] : manager->m_dictItemDropPool) {
      if (!pool) continue;
      pool->forEachLiveActive([&](ns_Brindle::ItemDropBase& drop) {
        fill.next(drop.getID(), engine::enumName(drop.getItemType()), "", drop.transform());
      });
    }
  };
  engine::World* w = &world;
  s.interactables = [w, found = std::make_shared<Interactables>()](std::vector<tools::Actor>& out) {
    found->refresh(*w);
    ActorFill fill(out);
    for (const Interactables::Found& f : found->found) {
      const engine::Component* c = f.ref.get();
      if (!c || !c->object().activeInHierarchy()) continue;
      fill.next(c->object().name(), *f.kind, interactableState(*c, f.state), c->transform());
    }
  };
  if (!panels) panels = std::make_shared<PanelView>();
  // The view is read again only when something it shows may have changed (once for all its
  // readers), and the sample's list copied only when the view did change.
  s.panels = [w, panels, seen = std::uint64_t{0}](std::vector<std::string>& out) mutable {
    panels->refresh(*w);
    if (seen == panels->changes()) return;
    seen = panels->changes();
    out = panels->panels();
  };
  return s;
}

}  // namespace app
