#pragma once
#include "engine/Object.hpp"

namespace ns_Brindle {

// A level object the player can use, shoot or walk into. resetValues puts it back to the state
// a sub-level starts with; the interactable manager calls it each time the sub-level starts.
class AbsEnvironmentInteractableObject : public engine::Component {
public:
  virtual void resetValues() {}

protected:
  AbsEnvironmentInteractableObject() = default;
  AbsEnvironmentInteractableObject(const AbsEnvironmentInteractableObject&) = default;
};

}  // namespace ns_Brindle
