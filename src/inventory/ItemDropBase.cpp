/*
 * Drives a world pick-up each frame by the player's distance and turns pointer events into an
 * outline state and a pick-up request. Distance hides only the title and model objects, while the
 * collider is switched separately through toggleInteractive. Pointer and pool callbacks all meet
 * in setHighlight, which records the state even when there is no outline object. Interaction only
 * dispatches an event; the drop itself is not changed or returned here.
 */
#include "inventory/ItemDropBase.hpp"

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/Physics.hpp"
#include "environment/OutlineHighlighter.hpp"
#include "player/ControllerManager.hpp"
#include "player/PlayerManager.hpp"

namespace ns_Brindle {

void ItemDropBase::onUpdate() {
  const float distance = engine::length(PlayerManager::GetPosition() - transform().position());
  // Strictly less, so a drop at exactly the limit is hidden: with 5.0 set, 4.9 shows and 5.0 does
  // not.
  const bool near = distance < m_fCurrentViewableDistance;
  if (engine::SceneObject* title = m_goItemTitle.get()) {
    title->setActive(near);
    if (near)
      if (engine::SceneObject* head = ControllerManager::GetHeadsetAnchor())
        turnTitleTowards(*title, head->transform().position());
  }
  if (engine::SceneObject* model = m_goItemModel.get()) model->setActive(near);
}

// A title has no collider of its own, so a turn that would store the rotation it has changes
// nothing and is skipped.
void ItemDropBase::turnTitleTowards(engine::SceneObject& a_Title, engine::Vec3 a_v3Target) {
  engine::Transform& t = a_Title.transform();
  const engine::Vec3 from = t.position();
  const engine::Transform* parent = t.parent();
  const engine::Quat parentRotation = parent ? parent->rotation() : engine::Quat::identity();
  TitleTurn& last = m_TitleTurn;
  // The parent's rotation counts too, because the same local rotation under a turned parent faces
  // elsewhere. The stored parent pointer is only compared, never followed.
  if (last.valid && parent == last.parent && engine::sameBits(from, last.from) && engine::sameBits(a_v3Target, last.to) &&
      engine::sameBits(parentRotation, last.parentRotation) && engine::sameBits(t.localRotation(), last.localRotation))
    return;
  t.lookAt(a_v3Target);
  // The local rotation is read back after lookAt, so a later change to it by other code fails the
  // comparison and forces a new turn.
  last = {true, parent, from, a_v3Target, parentRotation, t.localRotation()};
}

void ItemDropBase::onReturnedToPool() { setHighlight(false, m_colorOutlineNormal); }

void ItemDropBase::onRetrievedFromPool() { setHighlight(false, m_colorOutlineNormal); }

void ItemDropBase::onPointerEnter() { setHighlight(true, m_colorOutlineHighlighted); }

void ItemDropBase::onPointerExit() { setHighlight(false, m_colorOutlineNormal); }

void ItemDropBase::onPointerInteract() {
  EventHash& args = EventManager::GetEventHashtable();
  args.AddEnum(GameEventTypeConst::ID_ITEM_DROP_TYPE, m_ItemType);
  args.AddObject(GameEventTypeConst::ID_ITEM_BASE, this);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_ITEM_PICK_UP_ATTEMPTED, args);
}

bool ItemDropBase::IsColliderActive() const noexcept {
  const engine::Collider* collider = m_Collider.get();
  return collider && collider->enabled();
}

void ItemDropBase::toggleInteractive(bool a_bIsActive) {
  // Without a collider the state reads as inactive: false returns here, while true goes on and
  // still shows the title.
  if (a_bIsActive == IsColliderActive()) return;
  if (engine::Collider* collider = m_Collider.get()) collider->setEnabled(a_bIsActive);
  if (engine::SceneObject* title = m_goItemTitle.get()) title->setActive(a_bIsActive);
}

// For example, 0.5 is kept, while 0.4 becomes m_fDefaultMinViewableDistance, which is 10 unless
// configured.
void ItemDropBase::SetMinViewableDistance(float a_fDistance) noexcept {
  // Also catches NaN, which would hide the drop for good.
  m_fCurrentViewableDistance = a_fDistance >= MIN_VIEWABLE_DISTANCE_LIMIT ? a_fDistance : m_fDefaultMinViewableDistance;
}

void ItemDropBase::setHighlight(bool a_bIsOn, engine::Color a_Color) {
  m_bIsHighlighted = a_bIsOn;
  m_colCurrentOutline = a_Color;
  if (OutlineHighlighterBase* outline = m_OutlineGroupHighlighterBase.get()) outline->toggleHighlighter(a_bIsOn, a_Color);
}

}  // namespace ns_Brindle
