#pragma once
#include "ui/LoadingBase.hpp"

namespace ns_Brindle {

// The quote page.
class LoadingQuote : public LoadingBase {};

}  // namespace ns_Brindle
