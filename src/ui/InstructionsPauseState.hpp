#pragma once
#include "ui/PauseManagedStateBase.hpp"

namespace ns_Brindle {

// Shows the instructions; selecting does nothing.
class InstructionsPauseState : public PauseManagedStateBase {
public:
  InstructionsPauseState() = default;
  InstructionsPauseState(const InstructionsPauseState&) = default;
};

}  // namespace ns_Brindle
