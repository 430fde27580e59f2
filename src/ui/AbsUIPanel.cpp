/*
 * Gives panels their default behaviour: visibility is the object's active flag, and the text view
 * falls back to the object's name when type() is null.
 */
#include "ui/AbsUIPanel.hpp"

#include "engine/Reflection.hpp"

namespace ns_Brindle {

void AbsUIPanel::show(std::string_view) { object().setActive(true); }

void AbsUIPanel::hide() { object().setActive(false); }

void AbsUIPanel::appendTextView(std::string& a_strOut) const {
  if (const engine::TypeInfo* info = type())
    a_strOut += info->shortName();
  else
    a_strOut += object().name();
}

}  // namespace ns_Brindle
