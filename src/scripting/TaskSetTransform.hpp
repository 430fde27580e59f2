/*
 * Declares the sequence task that places an object, with the record keys it reads and the values
 * it holds between initialization and execution.
 */
#pragma once
#include <string_view>

#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Ref.hpp"
#include "scripting/TaskBase.hpp"

namespace ns_Brindle {

// Places a registered object. Omitted values are the object's values when the sequence starts.
class TaskSetTransform : public TaskBase {
public:
  void onInitialize() override;
  void onExecute() override;

  static constexpr std::string_view KEY_GAME_OBJECT_ID = "GameObject_ID";
  static constexpr std::string_view KEY_PARENT_GAME_OBJECT_ID = "ParentGameObject_ID";
  static constexpr std::string_view KEY_IS_LOCAL = "IsLocal";
  static constexpr std::string_view KEY_POSITION = "Position";
  static constexpr std::string_view KEY_ROTATION = "Rotation";
  static constexpr std::string_view KEY_SCALE = "Scale";

  // Either reference may be null, so get() is checked before each use.
  engine::Ref<engine::SceneObject> m_goTarget;
  engine::Ref<engine::SceneObject> m_goParent;
  bool m_bIsLocal = false;
  engine::Vec3 m_v3Position{};
  // Euler angles in degrees, in the local or the world frame as m_bIsLocal says.
  engine::Vec3 m_v3Rotation{};
  engine::Vec3 m_v3Scale = engine::Vec3::one();

private:
  void place(engine::Transform& a_Transform) const;
};

}  // namespace ns_Brindle
