#pragma once
#include "ui/LoadingBase.hpp"

namespace ns_Brindle {

// The title logo page.
class LoadingVeldrunLogo : public LoadingBase {};

}  // namespace ns_Brindle
