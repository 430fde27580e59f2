/*
 * Declares a task that holds one instruction about a world item as plain fields: a code, an item
 * type and id, a placement and a parent. The two public overrides are the way in from the base
 * class, while the steps that touch a drop are private and can be reached only from inside the
 * class.
 */
#pragma once
#include <optional>
#include <string_view>

#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Ref.hpp"
#include "inventory/ItemDropEnums.hpp"
#include "scripting/TaskBase.hpp"

namespace ns_Brindle {

class ItemDropBase;

// Places, removes or switches item drops lying in the world.
class TaskItem : public TaskBase {
public:
  void onInitialize() override;
  void onExecute() override;

  static constexpr std::string_view KEY_CODE = "Code";
  static constexpr std::string_view KEY_ITEM_TYPE = "ItemType";
  static constexpr std::string_view KEY_ITEM_ID = "Item_ID";
  static constexpr std::string_view KEY_POSITION = "Position";
  static constexpr std::string_view KEY_ROTATION = "Rotation";
  static constexpr std::string_view KEY_PARENT_ID = "ParentID";
  static constexpr std::string_view KEY_IS_INTERACTIVE = "IsInteractive";
  static constexpr std::string_view KEY_MIN_VIEW_DISTANCE = "MinViewDistance";
  static constexpr std::string_view KEY_OBJECTIVE_TRIGGER = "ObjectiveTrigger";
  static constexpr std::string_view KEY_BULLET_COUNT = "BulletCount";
  static constexpr std::string_view KEY_STRENGTH_PERCENTAGE = "StrengthPercentage";
  static constexpr std::string_view CODE_ACTIVATE = "Activate";
  static constexpr std::string_view CODE_DEACTIVATE = "Deactivate";
  static constexpr std::string_view CODE_RETURN_ALL = "ReturnAll";
  static constexpr std::string_view CODE_INTERACTION = "Interaction";

  // A view owns no characters: the text it is set from has to stay alive and unchanged for as long
  // as this task reads it.
  std::string_view m_strCode;
  // Empty means that no type is set, which keeps that case apart from every real ITEM_TYPE value.
  // activate takes a plain ITEM_TYPE, so the optional has to be unwrapped before that call.
  std::optional<ITEM_TYPE> m_ItemType;
  std::string_view m_strItemID;
  engine::Vec3 m_v3Position{};
  engine::Vec3 m_v3Rotation{};
  std::string_view m_strParentID;
  engine::Ref<engine::SceneObject> m_goParent;
  bool m_bIsInteractive = true;
  float m_fMinViewDistance = 0.0f;
  std::string_view m_strObjectiveTrigger;

private:
  void act();
  void activate(ITEM_TYPE a_ItemType);
  void place(ItemDropBase& a_Drop);
};

}  // namespace ns_Brindle
