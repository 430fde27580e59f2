/*
 * Enters the objective records, groups, objective kinds, manager and scene classes in the engine's
 * type registry under their full names. Authored data names its group and objective types by the
 * short form, and the pools create them by the full one, so an entry here is what connects a type
 * text to a C++ class. The name strings stand apart from the C++ identifiers: renaming a member
 * does not rename its registered field.
 */
#include "objectives/ObjectivesTypes.hpp"

#include "audio/UnpooledAudioSource.hpp"
#include "core/AbsComponentHandler.hpp"
#include "engine/Registration.hpp"
#include "objectives/BombCountdownTimer.hpp"
#include "objectives/Level103_MissileStrikeTask.hpp"
#include "objectives/LoacationObjectiveTrigger.hpp"
#include "objectives/ObjectiveBase.hpp"
#include "objectives/ObjectiveGroupBase.hpp"
#include "objectives/ObjectiveKillEnemy.hpp"
#include "objectives/ObjectiveList.hpp"
#include "objectives/ObjectiveManager.hpp"
#include "objectives/ObjectiveTrigger.hpp"
#include "objectives/OrderedObjectiveGroup.hpp"
#include "objectives/ScriptableObjective.hpp"
#include "objectives/ScriptableObjectiveGroup.hpp"
#include "objectives/UnorderedObjectiveGroup.hpp"

namespace ns_Brindle {

void registerObjectivesTypes(engine::TypeRegistry& registry) {
  using engine::registerRecord;
  using engine::registerType;

  // m_hashAttributes is not listed because it is not authored; ScriptableObjective::initialize
  // builds it from m_lstAttributes and m_iAttributeCount.
  registerRecord<ScriptableObjective>(registry, "ns_Brindle.ScriptableObjective")
      .field("m_strID", &ScriptableObjective::m_strID)
      .field("m_strType", &ScriptableObjective::m_strType)
      .field("m_strSeqOnComplete", &ScriptableObjective::m_strSeqOnComplete)
      .field("m_strObjectiveDesc", &ScriptableObjective::m_strObjectiveDesc)
      .field("m_iAttributeCount", &ScriptableObjective::m_iAttributeCount)
      .field("m_lstAttributes", &ScriptableObjective::m_lstAttributes)
      .field("m_strIsCompulsory", &ScriptableObjective::m_strIsCompulsory)
      .field("m_strIsIncludedInListing", &ScriptableObjective::m_strIsIncludedInListing);
  // The count is a field of its own beside the list, so the two can disagree; the code that walks
  // the list limits the count to the list's size.
  registerRecord<ScriptableObjectiveGroup>(registry, "ns_Brindle.ScriptableObjectiveGroup")
      .field("m_strID", &ScriptableObjectiveGroup::m_strID)
      .field("m_strType", &ScriptableObjectiveGroup::m_strType)
      .field("m_iObjectiveCount", &ScriptableObjectiveGroup::m_iObjectiveCount)
      .field("m_lstScriptibeObjective", &ScriptableObjectiveGroup::m_lstScriptibeObjective);
  registerRecord<ObjectiveList>(registry, "ns_Brindle.ObjectiveList")
      .field("m_strName", &ObjectiveList::m_strName)
      .field("m_iObjectiveGroupCount", &ObjectiveList::m_iObjectiveGroupCount)
      .field("m_lstObjectiveGroup", &ObjectiveList::m_lstObjectiveGroup);

  // A new kind of group needs a line here with its base. An authored type "OrderedObjectiveGroup"
  // is created as "ns_Brindle.OrderedObjectiveGroup", and the pool manager accepts it only if it
  // is creatable as an ObjectiveGroupBase.
  registerType<ObjectiveGroupBase>(registry, "ns_Brindle.ObjectiveGroupBase");
  registerType<OrderedObjectiveGroup>(registry, "ns_Brindle.OrderedObjectiveGroup").base<ObjectiveGroupBase>();
  registerType<UnorderedObjectiveGroup>(registry, "ns_Brindle.UnorderedObjectiveGroup").base<ObjectiveGroupBase>();

  // The same rule holds for objective kinds, which must be creatable as ObjectiveBase to get a
  // pool.
  registerType<ObjectiveBase>(registry, "ns_Brindle.ObjectiveBase");
  registerType<ObjectiveTrigger>(registry, "ns_Brindle.ObjectiveTrigger").base<ObjectiveBase>();
  registerType<ObjectiveKillEnemy>(registry, "ns_Brindle.ObjectiveKillEnemy").base<ObjectiveBase>();

  // The static methods are wrapped in lambdas that take an owned string, which lives through the
  // call while the manager sees it as a string_view. The unary plus turns each captureless lambda
  // into a plain function pointer.
  registerType<ObjectiveManager>(registry, "ns_Brindle.ObjectiveManager")
      .base<AbsComponentHandler>()
      .staticMethod("TriggerObjective", +[](std::string a_strTriggerID) { ObjectiveManager::TriggerObjective(a_strTriggerID); })
      .staticMethod("SetObjectiveList", +[](std::string a_strLevelName) { ObjectiveManager::SetObjectiveList(a_strLevelName); });

  // Unlike the objective kinds above, this class and the two after it are registered without an
  // objective base.
  registerType<LoacationObjectiveTrigger>(registry, "ns_Brindle.LoacationObjectiveTrigger")
      .field("m_strObjectiveTriggerID", &LoacationObjectiveTrigger::m_strObjectiveTriggerID);
  registerType<Level103_MissileStrikeTask>(registry, "ns_Brindle.Level103_MissileStrikeTask")
      .field("m_fTimeToStrike", &Level103_MissileStrikeTask::m_fTimeToStrike)
      .field("m_strTaskOnBlast", &Level103_MissileStrikeTask::m_strTaskOnBlast)
      .field("m_transMissile", &Level103_MissileStrikeTask::m_transMissile)
      .field("m_transAirplane", &Level103_MissileStrikeTask::m_transAirplane)
      .field("m_transBlastPosition", &Level103_MissileStrikeTask::m_transBlastPosition);
  registerType<BombCountdownTimer>(registry, "ns_Brindle.BombCountdownTimer")
      .field("m_fTotalTime", &BombCountdownTimer::m_fTotalTime)
      .field("m_AudSrc", &BombCountdownTimer::m_AudSrc)
      .field("m_strAudClipID", &BombCountdownTimer::m_strAudClipID)
      .field("m_strTaskOnBlast", &BombCountdownTimer::m_strTaskOnBlast);
}

}  // namespace ns_Brindle
