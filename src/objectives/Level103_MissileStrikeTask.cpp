/*
 * Moves two flyers towards one blast position so that both need the same strike time, whatever
 * their distances. Enabling hides the blast and measures each flight's direction and length once.
 * Each update then places the flyers by the elapsed share of the strike time, until the time is
 * over and the blast replaces them.
 */
#include "objectives/Level103_MissileStrikeTask.hpp"

#include "engine/World.hpp"
#include "scripting/TaskManager.hpp"

namespace ns_Brindle {

namespace {

// The flight's origin: the flyer's parent, or where the flyer was when the strike started.
engine::Vec3 originOf(const engine::SceneObject& a_Flyer, engine::Vec3 a_v3Fallback) {
  // The parent is read anew at each call, so the path shifts with a moving parent while direction
  // and length stay as first measured.
  const engine::SceneObject* parent = a_Flyer.parent();
  return parent ? parent->transform().position() : a_v3Fallback;
}

void startFlight(engine::SceneObject* a_Flyer, engine::SceneObject* a_Blast, engine::Vec3& a_v3Start,
                 engine::Vec3& a_v3Direction, float& a_fDistance) {
  a_v3Direction = {};
  a_fDistance = 0;
  if (!a_Flyer) return;
  a_v3Start = originOf(*a_Flyer, a_Flyer->transform().position());
  a_Flyer->transform().setPosition(a_v3Start);
  a_Flyer->setActive(true);
  // Without a blast the direction and distance stay 0, so the flyer shows but rests at its origin.
  if (!a_Blast) return;
  const engine::Vec3 toBlast = a_Blast->transform().position() - a_v3Start;
  a_fDistance = engine::length(toBlast);
  a_v3Direction = engine::normalized(toBlast);
}

}  // namespace

void Level103_MissileStrikeTask::onEnabled() {
  l_bIsHit = false;
  m_fTimeSinceStart = 0;
  engine::SceneObject* blast = m_transBlastPosition.get();
  if (blast) blast->setActive(false);
  startFlight(m_transMissile.get(), blast, m_v3MissileStart, m_v3MissileDirection, m_fMissileDistance);
  startFlight(m_transAirplane.get(), blast, m_v3PlaneStart, m_v3PlaneDirection, m_fPlaneDistance);
}

void Level103_MissileStrikeTask::onUpdate() {
  if (l_bIsHit) return;
  m_fTimeSinceStart += world().time().deltaTime();
  if (m_fTimeSinceStart > m_fTimeToStrike) {
    // Later updates return at the top once this is set, so the sequence runs once per enable.
    l_bIsHit = true;
    TaskManager::ExecuteSequence(m_strTaskOnBlast);
    if (engine::SceneObject* missile = m_transMissile.get()) missile->setActive(false);
    if (engine::SceneObject* plane = m_transAirplane.get()) plane->setActive(false);
    if (engine::SceneObject* blast = m_transBlastPosition.get()) blast->setActive(true);
    return;
  }
  // A strike time of 0 or less has no flight to show.
  const float progress = m_fTimeToStrike > 0 ? m_fTimeSinceStart / m_fTimeToStrike : 1.0f;
  // With a strike time of 5, 2 seconds give a progress of 0.4: a missile 50 units from the blast
  // is 20 along its path.
  if (engine::SceneObject* missile = m_transMissile.get())
    missile->transform().setPosition(originOf(*missile, m_v3MissileStart) +
                                     m_v3MissileDirection * (progress * m_fMissileDistance));
  if (engine::SceneObject* plane = m_transAirplane.get())
    plane->transform().setPosition(originOf(*plane, m_v3PlaneStart) + m_v3PlaneDirection * (progress * m_fPlaneDistance));
}

}  // namespace ns_Brindle
