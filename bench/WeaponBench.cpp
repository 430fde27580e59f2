// Weapons on the shipped data in Level1: a frame with the pistol firing continuously (the firing
// animation's events, the raycast, impact effects and sounds) and a frame with the chainsaw
// cutting two hit colliders of one enemy. The "allocs/frame" counters must read 0 once warm.
// Allocations are the whole-process count of bench/BenchSupport.cpp.
#include <benchmark/benchmark.h>

#include "BenchSupport.hpp"

#include <memory>

#include "enemies/EnemyHitCollider.hpp"
#include "engine/Physics.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"
#include "weapons/ChainsawWeaponBase.hpp"
#include "weapons/WeaponManager.hpp"

namespace {

using namespace ns_Brindle;
constexpr float kFrame = 1.0f / 72.0f;

std::unique_ptr<engine::World> armedInLevel1() {
  auto world = bench_support::newGameInLevel1(kFrame);
  using engine::vr::Controller;
  dynamic_cast<engine::vr::FakeVrInput&>(world->vrInput()).setConnected(Controller::RightRemote, true);
  dynamic_cast<engine::vr::FakeVrInput&>(world->vrInput()).setActiveController(Controller::RightRemote);
  world->runFor(1.0, kFrame);
  return world;
}

void BM_GunFiringFrame(benchmark::State& state) {
  auto world = armedInLevel1();
  WeaponManager::SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::SECONDARY, WEAPON_TYPE::FN57);
  WeaponManager::SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE::SECONDARY);
  dynamic_cast<engine::vr::FakeVrInput&>(world->vrInput()).setTrigger(engine::vr::Controller::RightRemote, true);
  auto refill = [] { WeaponManager::SetBulletCountInWeapon(WEAPON_TYPE::FN57, 100, 10); };
  for (int i = 0; i < 72 * 3; ++i) {  // warm: shots, effects and voices in use
    refill();
    world->step(kFrame);
  }
  bench_support::warmAudioHistory();
  world->step(kFrame);
  const bench_support::AllocationMeter allocations;
  std::int64_t frames = 0;
  for (auto _ : state) {
    refill();
    world->step(kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] = allocations.per(frames);
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_GunFiringFrame)->MinTime(1.0);

void BM_ChainsawCuttingFrame(benchmark::State& state) {
  auto world = armedInLevel1();
  WeaponManager::SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::MELEE, WEAPON_TYPE::CHAINSAW);
  WeaponManager::SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE::MELEE);
  auto* saw = dynamic_cast<ChainsawWeaponBase*>(WeaponManager::GetCurrentWeaponBase());
  if (!saw) {
    state.SkipWithError("no chainsaw in the rig");
    return;
  }
  // Two hit colliders of one enemy held inside the blade's volume.
  engine::SceneObject& enemy = world->createObject("BenchEnemy", &saw->object());
  enemy.transform().setLocalPosition({0, 0, 0.45f});
  for (float y : {-0.05f, 0.05f}) {
    engine::SceneObject& part = world->createObject("Part", &enemy);
    part.setLayer(world->nameToLayer("ENEMY_HIT_COLLIDER"));
    part.transform().setLocalPosition({0, y, 0});
    part.addComponent<engine::BoxCollider>().setSize({0.05f, 0.05f, 0.05f});
    part.addComponent<EnemyHitCollider>();
  }
  dynamic_cast<engine::vr::FakeVrInput&>(world->vrInput()).setTrigger(engine::vr::Controller::RightRemote, true);
  world->runFor(3.0, kFrame);  // spun up and cutting
  bench_support::warmAudioHistory();
  world->step(kFrame);
  const bench_support::AllocationMeter allocations;
  std::int64_t frames = 0;
  for (auto _ : state) {
    world->step(kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] = allocations.per(frames);
  state.counters["cutting"] = saw->CurrentChainsawState() == ChainsawWeaponBase::CHAINSAW_STATE::ROTATE_CUTTING;
  state.counters["registered"] = static_cast<double>(saw->RegisteredColliderCount());
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_ChainsawCuttingFrame)->MinTime(1.0);

}  // namespace
