#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/KeyValueAttribute.hpp"
#include "scripting/AttributeTable.hpp"

namespace ns_Brindle {

// One authored objective of a group. At run time only the type (the pool) and the attribute
// table are read; the other texts are authoring copies.
struct ScriptableObjective {
  static constexpr std::string_view KEY_TASK_TYPE = "Type";
  static constexpr std::string_view KEY_TASK_ID = "ID";
  static constexpr std::string_view KEY_SEQUENCE_ON_COMPLETE_ID = "SequenceOnComplete";
  static constexpr std::string_view KEY_OBJECTIVE_DESCRIPTION_ID = "ObjDesc";
  static constexpr std::string_view KEY_OBJECTIVE_IS_COMPULSORY_ID = "IsCompulsory";
  static constexpr std::string_view KEY_OBJECTIVE_IS_INCLUDED_IN_LISTING = "IsIncludedInListing";

  std::string m_strID;
  std::string m_strType;
  std::string m_strSeqOnComplete;
  std::string m_strObjectiveDesc;
  int m_iAttributeCount = 0;
  std::vector<KeyValueAttribute> m_lstAttributes;
  // Not authored: built by initialize from the first m_iAttributeCount attributes.
  AttributeTable m_hashAttributes;
  std::string m_strIsCompulsory;
  std::string m_strIsIncludedInListing;

  void initialize(std::string a_strOwner);
};

}  // namespace ns_Brindle
