#pragma once
#include "scripting/SequenceBase.hpp"

namespace ns_Brindle {

// Tasks run one after another.
class SimpleSequence : public SequenceBase {};

}  // namespace ns_Brindle
