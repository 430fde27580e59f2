/*
 * Shows or hides a loading page by switching its scene object.
 */
#include "ui/LoadingBase.hpp"

namespace ns_Brindle {

void LoadingBase::show() { object().setActive(true); }

void LoadingBase::hide() { object().setActive(false); }

}  // namespace ns_Brindle
