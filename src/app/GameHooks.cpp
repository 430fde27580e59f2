/*
 * Connects the script runner and the reports to the running game through a GameProbe, a set of
 * callbacks that read the game at the moment they are called. Callbacks that need the panel
 * printer or the event log hold a shared pointer to the hooks, so the hooks live at least as long
 * as those callbacks. The event log hears nothing until the probe's attach callback has run. The
 * report and the weapon check both work from one snapshot taken by facts().
 */
#include "app/GameHooks.hpp"

#include "app/GameEventLog.hpp"
#include "app/PanelPrinter.hpp"
#include "app/Reports.hpp"
#include "core/GameObjectManager.hpp"
#include "core/GameStateMachine.hpp"
#include "engine/Pointer.hpp"
#include "engine/Reflection.hpp"
#include "engine/Text.hpp"
#include "engine/World.hpp"
#include "inventory/InventoryEnums.hpp"
#include "inventory/InventoryItem.hpp"
#include "inventory/InventoryManager.hpp"
#include "levels/WeaponInfo.hpp"
#include "objectives/ObjectiveGroupBase.hpp"
#include "objectives/ObjectiveManager.hpp"
#include "player/ControllerManager.hpp"
#include "player/PlayerManager.hpp"
#include "weapons/WeaponEnums.hpp"
#include "weapons/WeaponManager.hpp"

namespace app {

using namespace ns_Brindle;

// Nothing is subscribed here; the log starts listening only when the probe's attach is called. The
// world is held by reference and must outlive the hooks.
GameHooks::GameHooks(engine::World& world, std::function<void(const std::string&)> printPanel,
                     std::function<void(const std::string&)> printGame)
    : world_(world),
      panels_(std::make_unique<PanelPrinter>(std::move(printPanel))),
      events_(std::make_unique<GameEventLog>(world, std::move(printGame))) {}

// Defined here because the header only forward-declares PanelPrinter and GameEventLog, and
// unique_ptr needs the complete types to delete them.
GameHooks::~GameHooks() = default;

// The ids completed so far stay in the log, so facts() and objective checks still see them
// afterwards.
void GameHooks::detach() { events_->detach(); }

GameProbe GameHooks::probe() {
  GameProbe probe;
  probe.stateName = [] { return GameStateMachine::GetCurrentState(); };
  probe.findId = [](const std::string& id) { return GameObjectManager::GetGameObjectById(id); };
  // Falls back in order: the pointer ray, then the current controller's anchor, then the player's
  // own position.
  probe.remoteOrigin = [] {
    if (engine::Transform* ray = ControllerManager::RayTransform()) return ray->position();
    if (engine::SceneObject* anchor = ControllerManager::CurrentControllerAnchor()) return anchor->transform().position();
    return PlayerManager::GetPosition();
  };
  engine::World* w = &world_;
  // Uses the rotation of the first pointer rig. Without a pointer system or a rig it returns the
  // identity, which leaves directions unturned.
  probe.trackingToWorld = [w] {
    auto* pointers = w->findService<engine::PointerSystem>();
    if (pointers && !pointers->rigs().empty()) return pointers->rigs().front()->transform().rotation();
    return engine::Quat::identity();
  };
  // Works only when a shared_ptr already owns the hooks; otherwise shared_from_this throws.
  // makeGameProbe sees to that.
  auto self = shared_from_this();
  probe.afterFrame = [self] { self->panels_->afterFrame(self->world_); };
  probe.attach = [self] { self->events_->attach(); };
  probe.playerPosition = []() -> std::optional<engine::Vec3> {
    if (!PlayerManager::s_Instance) return std::nullopt;
    return PlayerManager::GetPosition();
  };
  probe.check = [self](const ScriptLine& line) { return self->check(line); };
  probe.playerReport = [self] { return self->report(); };
  return probe;
}

int playerHealth() { return PlayerManager::s_Instance ? PlayerManager::HealthMeter() : -1; }

// ---- the player's state -------------------------------------------------------------------

namespace {

// Appends the weapon held in the slot that Info stands for, or nothing when its type is NONE. A
// missing entry in the list therefore means an empty slot, which the weapon check relies on.
template <class Info>
void readWeapon(std::vector<PlayerFacts::Weapon>& out) {
  Info info;
  WeaponManager::RetrieveWeaponInfo(info);
  if (info.m_WeaponType == WEAPON_TYPE::NONE) return;
  PlayerFacts::Weapon w;
  w.category = engine::enumName(info.getCategoryType());
  w.type = engine::enumName(info.m_WeaponType);
  // Melee weapons keep the default of -1, so "no bullets left" (0) and "not a gun" (-1) stay
  // distinct.
  if (info.getCategoryType() != WEAPON_CATEGORY_TYPE::MELEE) w.bullets = info.m_iTotalBulletsCount;
  out.push_back(std::move(w));
}

// A missing inventory manager and an item the inventory does not return both count as 0.
int itemCount(INVENTORY_ITEM_ID id) {
  if (!InventoryManager::s_Instance) return 0;
  const InventoryItem* item = InventoryManager::GetInventoryItem(id);
  return item ? item->ItemsInInventory() : 0;
}

}  // namespace

// Each manager is tested on its own, so a missing one leaves its fields at their defaults and the
// rest is still filled in.
PlayerFacts GameHooks::facts() const {
  PlayerFacts f;
  f.hasPlayer = static_cast<bool>(PlayerManager::s_Instance);
  if (f.hasPlayer) {
    f.health = PlayerManager::HealthMeter();
    f.position = PlayerManager::GetPosition();
  }
  if (WeaponManager::s_Instance) {
    readWeapon<MeleeWeaponInfo>(f.weapons);
    readWeapon<SecondaryWeaponInfo>(f.weapons);
    readWeapon<PrimaryWeaponInfo>(f.weapons);
  }
  // Items come in the order of the enum's name table, and those with a count of zero are left out.
  for (const auto& [id, name] : engine::EnumNames<INVENTORY_ITEM_ID>::values)
    if (int n = itemCount(id); n > 0) f.items.emplace_back(std::string(name), n);
  if (const ObjectiveGroupBase* group = ObjectiveManager::CurrentObjectiveGroup()) f.objectiveGroup = group->getObjGroupID();
  f.objectivesDone = events_->done();
  return f;
}

std::string GameHooks::report() const {
  const PlayerFacts f = facts();
  if (!f.hasPlayer) return "  no player\n";
  std::string out = "  position " + formatPosition(f.position) + ", health " + std::to_string(f.health) + "\n  weapons";
  if (f.weapons.empty()) out += " none";
  // A gun with 12 bullets ends in "(12)" and an empty one in "(0)"; a melee weapon shows no
  // brackets.
  for (const auto& w : f.weapons)
    out += " " + w.category + "=" + w.type + (w.bullets >= 0 ? "(" + std::to_string(w.bullets) + ")" : "");
  out += "\n  items";
  if (f.items.empty()) out += " none";
  for (const auto& [name, n] : f.items) out += " " + name + "=" + std::to_string(n);
  out += "\n  objective group " + (f.objectiveGroup.empty() ? std::string("(none)") : "'" + f.objectiveGroup + "'");
  if (const ObjectiveGroupBase* group = ObjectiveManager::CurrentObjectiveGroup())
    for (const ObjectiveBase* o : group->m_lstObjectives)
      if (o) out += "\n    " + std::string(o->isComplete() ? "[x] " : "[ ] ") + o->ID() +
                    (o->ObjDescription().empty() ? "" : " '" + o->ObjDescription() + "'");
  return out + "\n";
}

// ---- game checks of scripts ----------------------------------------------------------------

std::string GameHooks::check(const ScriptLine& l) const {
  switch (l.command) {
    case Command::ExpectHealth: {
      // A script can only ask for zero or more, so the -1 of a missing player never matches and
      // gets its own message.
      const int health = playerHealth();
      if (health == static_cast<int>(l.a)) return {};
      return health < 0 ? "there is no player" : "health is " + std::to_string(health) + ", not " + std::to_string(static_cast<int>(l.a));
    }
    case Command::ExpectPanel:
      // The text may stand anywhere in the panel line; upper and lower case must match.
      if (panels_->line().find(l.text) != std::string::npos) return {};
      return "the panels show \"" + panels_->line() + "\", without \"" + l.text + "\"";
    case Command::ExpectPosition: {
      if (!PlayerManager::s_Instance) return "there is no player";
      const engine::Vec3 at = PlayerManager::GetPosition();
      const engine::Vec3 want{static_cast<float>(l.a), static_cast<float>(l.b), static_cast<float>(l.c)};
      // Straight-line distance over all three axes, so a difference in height counts too. With a
      // tolerance of 0.5, being 0.4 away passes, and so does exactly 0.5.
      const float d = engine::distance(at, want);
      if (d <= l.within) return {};
      return "the player is at " + formatPosition(at) + ", " + engine::formatFloat(d, 3) + " m from " + formatPosition(want);
    }
    case Command::ExpectObjective:
      // Matches an id or an objective's listing text, and also finds an objective of the current
      // group that is complete but not yet reported by the log.
      if (events_->isDone(l.text)) return {};
      return "objective \"" + l.text + "\" is not done";
    case Command::ExpectWeapon: {
      const auto category = engine::parseEnum<WEAPON_CATEGORY_TYPE>(l.text);
      const auto type = engine::parseEnum<WEAPON_TYPE>(l.value);
      // Unknown names are refused first, so a misspelt script is not reported as a wrong weapon.
      if (!category || !type) return "unknown weapon category or type";
      if (!WeaponManager::s_Instance) return "there is no weapon manager";
      PlayerFacts f = facts();
      for (const auto& w : f.weapons) {
        // Compares with the name of the parsed value rather than the script's own spelling,
        // because facts() stores names from the same table.
        if (w.category != engine::enumName(*category)) continue;
        if (w.type != engine::enumName(*type)) return l.text + " holds " + w.type + ", not " + l.value;
        // Bullets are compared only when the script gave a count. The first entry of the category
        // decides the result.
        if (l.hasCount && w.bullets != static_cast<int>(l.a))
          return w.type + " has " + std::to_string(w.bullets) + " bullets, not " + std::to_string(static_cast<int>(l.a));
        return {};
      }
      return l.text + " holds no weapon, not " + l.value;
    }
    case Command::ExpectItem: {
      const auto id = engine::parseEnum<INVENTORY_ITEM_ID>(l.text);
      if (!id) return "unknown item \"" + l.text + "\"";
      // An expected count of 0 holds when the item is not carried at all.
      const int n = itemCount(*id);
      if (n == static_cast<int>(l.a)) return {};
      return l.text + " count is " + std::to_string(n) + ", not " + std::to_string(static_cast<int>(l.a));
    }
    default:
      return "not a game check";
  }
}

// The temporary shared_ptr ends with this statement; from then on only the probe's callbacks own
// the hooks, and they go when the last copy of those callbacks does.
GameProbe makeGameProbe(engine::World& world, std::function<void(const std::string&)> printPanel,
                        std::function<void(const std::string&)> printGame) {
  return std::make_shared<GameHooks>(world, std::move(printPanel), std::move(printGame))->probe();
}

}  // namespace app
