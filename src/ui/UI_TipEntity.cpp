/*
 * Switches the scene object that carries a training tip on or off.
 */
#include "ui/UI_TipEntity.hpp"

namespace ns_Brindle {

void UI_TipEntity::toggleActive(bool a_bisActivate) { object().setActive(a_bisActivate); }

}  // namespace ns_Brindle
