#pragma once
#include "ui/LoadingBase.hpp"

namespace ns_Brindle {

// The company logo page.
class LoadingCompany : public LoadingBase {};

}  // namespace ns_Brindle
