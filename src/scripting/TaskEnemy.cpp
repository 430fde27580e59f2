/*
 * Places enemies from their pools or returns them, as the "Code" attribute directs. onInitialize
 * reads and parses the attributes once, and act picks the operation when the task runs. Bad data
 * is reported and the action skipped, but onExecute completes in either case, so the sequence goes
 * on.
 */
#include "scripting/TaskEnemy.hpp"

#include <string>

#include "core/GeneralUtils.hpp"
#include "enemies/AutomatedTurret.hpp"
#include "enemies/EnemyBase.hpp"
#include "enemies/EnemyManager.hpp"

namespace ns_Brindle {

namespace {
constexpr std::string_view kWhere = "TaskEnemy::onExecute";
}

void TaskEnemy::onInitialize() {
  m_strCode = getString(KEY_CODE);
  // Stays empty for a missing or unknown name; act reports that only if the code needs a type.
  m_EnemyType = getEnum<ENEMY_TYPE>(KEY_ENEMY_TYPE);
  m_strEnemyID = getString(KEY_ENEMY_ID);
  m_v3Position = getVec3(KEY_POSITION, {}, "TaskEnemy::onInitialize");
  m_v3Rotation = getVec3(KEY_ROTATION, {}, "TaskEnemy::onInitialize");
  // Split once here, without allocating: only the first two pieces are ever used.
  std::string_view params = getString(KEY_PARAMS);
  m_iParamCount = 0;
  m_fLeftMaxYAngle = m_fRightMaxYAngle = 0.0f;
  if (params.empty()) return;
  // For "30;45" the first pass finds the separator at 2, reads 30 and moves start to 3; the second
  // finds none, reads 45 and stops with a count of 2. Pieces after the second are still counted,
  // so that activate can refuse a text with three.
  for (std::size_t start = 0;;) {
    const std::size_t at = params.find(PARAMS_SEPARATOR, start);
    std::string_view piece = params.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (m_iParamCount == 0) m_fLeftMaxYAngle = GeneralUtils::GetFloat(piece);
    if (m_iParamCount == 1) m_fRightMaxYAngle = GeneralUtils::GetFloat(piece);
    ++m_iParamCount;
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
}

void TaskEnemy::onExecute() {
  act();
  onComplete();
}

void TaskEnemy::act() {
  // Tested first because returning everything needs no enemy type.
  if (m_strCode == CODE_RETURN_ALL) {
    EnemyManager::ReturnAllToPool();
    return;
  }
  const bool activating = m_strCode == CODE_ACTIVATE;
  if (!activating && m_strCode != CODE_DEACTIVATE) {
    reportDataError(kWhere, "\"Code\" '" + std::string(m_strCode) + "' is not a code of TaskEnemy");
    return;
  }
  if (!m_EnemyType) {
    std::string_view text = getString(KEY_ENEMY_TYPE);
    reportDataError(kWhere, text.empty() ? std::string("\"").append(m_strCode).append("\" needs an \"EnemyType\"")
                                         : "\"EnemyType\" '" + std::string(text) + "' is not an ENEMY_TYPE name");
    return;
  }
  if (activating)
    activate(*m_EnemyType);
  else
    EnemyManager::ReturnActiveEnemyToPool(*m_EnemyType, m_strEnemyID);
}

void TaskEnemy::activate(ENEMY_TYPE a_EnemyType) {
  // Checked here so the line names the task; the manager's own line would not.
  if (EnemyManager* manager = EnemyManager::s_Instance.get(); manager && !manager->hasPoolOfEnemyType(a_EnemyType)) {
    reportDataError(kWhere, "enemy type '" + std::string(engine::enumName(a_EnemyType)) + "' has no enemy pool");
    return;
  }
  EnemyBase* enemy =
      EnemyManager::GetEnemyFromPool(a_EnemyType, m_strEnemyID, m_v3Position, engine::fromEulerDegrees(m_v3Rotation));
  // Other enemy types are finished once placed; "Params" matters only to a turret.
  if (!enemy || a_EnemyType != ENEMY_TYPE::AUTOMATED_TURRET) return;
  auto* turret = dynamic_cast<AutomatedTurret*>(enemy);
  if (!turret) return;
  // The turret is placed all the same; it keeps the limits it was authored with.
  if (m_iParamCount != 2) {
    reportDataError(kWhere, "a turret needs \"Params\" as two pieces 'left;right', got '" +
                                std::string(getString(KEY_PARAMS)) + "'");
    return;
  }
  turret->setLeftRightMaxYAngle(m_fLeftMaxYAngle, m_fRightMaxYAngle);
}

}  // namespace ns_Brindle
