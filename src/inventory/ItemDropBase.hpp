#pragma once
#include <string>
#include <string_view>

#include "core/IReusable.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Ref.hpp"
#include "inventory/ItemDropEnums.hpp"
#include "player/IPointerOver.hpp"

namespace engine {
class Collider;
}

namespace ns_Brindle {

class OutlineHighlighterBase;

// A pick-up lying in the world, taken from its type's pool. It shows its model and title only
// near the player, turns the title to the player, highlights under the pointer and asks for
// pick-up when interacted with. The collider stays pointable while the model is hidden.
class ItemDropBase : public engine::Component, public IPointerOver, public IReusable {
public:
  static constexpr float MIN_VIEWABLE_DISTANCE_LIMIT = 0.5f;

  virtual ITEM_CATEGORY getItemCategoryType() const = 0;
  void onUpdate() override;
  void onReturnedToPool() override;
  void onRetrievedFromPool() override;
  void onPointerEnter() override;
  void onPointerExit() override;
  // Asks for pick-up (ON_ITEM_PICK_UP_ATTEMPTED).
  void onPointerInteract() override;
  // Enables or disables the collider, and the title with it, when that changes anything.
  virtual void toggleInteractive(bool a_bIsActive);
  bool IsColliderActive() const noexcept;

  ITEM_TYPE getItemType() const noexcept { return m_ItemType; }
  const std::string& getID() const noexcept { return m_strID; }
  void setID(std::string_view a_strID) { m_strID.assign(a_strID); }
  int StartPoolCreatedSize() const noexcept { return m_iStartPoolCreatedSize; }
  float MinViewableDistance() const noexcept { return m_fCurrentViewableDistance; }
  // A value below 0.5 takes the template's default instead.
  void SetMinViewableDistance(float a_fDistance) noexcept;
  const std::string& ObjectiveTriggerOnPickup() const noexcept { return m_strObjectiveTriggerOnPickup; }
  void SetObjectiveTriggerOnPickup(std::string_view a_strTrigger) { m_strObjectiveTriggerOnPickup.assign(a_strTrigger); }
  // The outline state the pointer reactions set (shown by the outline highlighter, if any).
  bool IsHighlighted() const noexcept { return m_bIsHighlighted; }
  engine::Color CurrentOutlineColor() const noexcept { return m_colCurrentOutline; }

  std::string m_strID;
  engine::Ref<engine::SceneObject> m_goItemTitle;
  engine::Ref<engine::SceneObject> m_goItemModel;
  int m_iStartPoolCreatedSize = 2;
  ITEM_TYPE m_ItemType = ITEM_TYPE::ITEM_NONE;
  engine::Ref<OutlineHighlighterBase> m_OutlineGroupHighlighterBase;  // optional
  engine::Color m_colorOutlineNormal = engine::Color::white();
  engine::Color m_colorOutlineHighlighted = engine::Color::white();
  float m_fDefaultMinViewableDistance = 10.0f;
  float m_fCurrentViewableDistance = 5.0f;
  std::string m_strObjectiveTriggerOnPickup;
  engine::Ref<engine::Collider> m_Collider;

protected:
  ItemDropBase() = default;
  ItemDropBase(const ItemDropBase&) = default;

private:
  void setHighlight(bool a_bIsOn, engine::Color a_Color);

  bool m_bIsHighlighted = false;
  engine::Color m_colCurrentOutline = engine::Color::white();

  // What the title's last turn towards the headset was computed from, and the local rotation it
  // left: while all of them still hold, turning again would store the same rotation.
  struct TitleTurn {
    bool valid = false;
    const engine::Transform* parent = nullptr;
    engine::Vec3 from, to;
    engine::Quat parentRotation, localRotation;
  };
  void turnTitleTowards(engine::SceneObject& a_Title, engine::Vec3 a_v3Target);
  TitleTurn m_TitleTurn;
};

}  // namespace ns_Brindle
