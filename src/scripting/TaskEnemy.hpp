#pragma once
#include <optional>
#include <string_view>

#include "enemies/EnemyEnums.hpp"
#include "engine/Math.hpp"
#include "scripting/TaskBase.hpp"

namespace ns_Brindle {

// Places or removes enemies; a turret also takes its left and right turn limits from "Params".
class TaskEnemy : public TaskBase {
public:
  void onInitialize() override;
  void onExecute() override;

  static constexpr std::string_view KEY_CODE = "Code";
  static constexpr std::string_view KEY_ENEMY_TYPE = "EnemyType";
  static constexpr std::string_view KEY_ENEMY_ID = "Enemy_ID";
  static constexpr std::string_view KEY_POSITION = "Position";
  static constexpr std::string_view KEY_ROTATION = "Rotation";
  static constexpr std::string_view KEY_PARAMS = "Params";
  static constexpr std::string_view CODE_ACTIVATE = "Activate";
  static constexpr std::string_view CODE_DEACTIVATE = "Deactivate";
  static constexpr std::string_view CODE_RETURN_ALL = "ReturnAll";
  static constexpr char PARAMS_SEPARATOR = ';';

  std::string_view m_strCode;
  std::optional<ENEMY_TYPE> m_EnemyType;
  std::string_view m_strEnemyID;
  engine::Vec3 m_v3Position{};
  engine::Vec3 m_v3Rotation{};
  // "Params" as pieces: how many, and the first two read as numbers (0 when unreadable).
  int m_iParamCount = 0;
  float m_fLeftMaxYAngle = 0.0f;
  float m_fRightMaxYAngle = 0.0f;

private:
  void act();
  void activate(ENEMY_TYPE a_EnemyType);
};

}  // namespace ns_Brindle
