#pragma once
#include <string>
#include <string_view>

#include "engine/Object.hpp"

namespace ns_Brindle {

// A state object a state machine runs when it enters or leaves the state named by
// m_strStateID. Abstract: scenes hold its subclasses.
class ManagedState : public engine::Component {
public:
  const std::string& StateID() const noexcept { return m_strStateID; }

  // Logs the entry; subclasses call it first.
  virtual void onStateEnter(const std::string& a_strOldState);
  virtual void onSceneLoadComplete() {}
  virtual void onStateExit(const std::string& a_strNewState) { (void)a_strNewState; }

  std::string m_strStateID;

protected:
  ManagedState() = default;
  ManagedState(const ManagedState&) = default;
};

}  // namespace ns_Brindle
