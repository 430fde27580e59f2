#pragma once
// Cabinet doors and drawers: open once, closed again only by the sub-level's reset.
#include <array>
#include <string_view>
#include <utility>

#include "engine/Reflection.hpp"
#include "environment/InteractiveDoor.hpp"

namespace ns_Brindle {

enum class PIVOT_SIDE : int { PIVOT_ON_LEFT = 0, PIVOT_ON_RIGHT = 1, PIVOT_ON_TOP = 2 };

// What cabinet doors and drawers share: the knob lights up under the pointer only while closed,
// a pointer press opens once, and the reset closes silently.
class AbsInteractiveCabinetPart : public AbsInteractiveDoorBase {
public:
  void resetValues() override { closeDoor(true); }
  void onDoorCreated() override;
  void onDoorHandlePointerOver() override;
  void onDoorHandlePointerExit() override;
  void onDoorHandlePointerInteract() override;

protected:
  AbsInteractiveCabinetPart() = default;
  AbsInteractiveCabinetPart(const AbsInteractiveCabinetPart&) = default;
};

class InteractiveCabinetDoor : public AbsInteractiveCabinetPart {
public:
  InteractiveCabinetDoor() = default;
  InteractiveCabinetDoor(const InteractiveCabinetDoor&) = default;

  void openDoor() override;
  void closeDoor(bool a_bIsReset) override;

  PIVOT_SIDE m_PivotSide = PIVOT_SIDE::PIVOT_ON_LEFT;
};

class InteractiveCabinetDrawer : public AbsInteractiveCabinetPart {
public:
  InteractiveCabinetDrawer() = default;
  InteractiveCabinetDrawer(const InteractiveCabinetDrawer&) = default;

  void openDoor() override;
  void closeDoor(bool a_bIsReset) override;
};

}  // namespace ns_Brindle

template <>
struct engine::EnumNames<ns_Brindle::PIVOT_SIDE> {
  static constexpr std::array<std::pair<ns_Brindle::PIVOT_SIDE, std::string_view>, 3> values{{
      {ns_Brindle::PIVOT_SIDE::PIVOT_ON_LEFT, "PIVOT_ON_LEFT"},
      {ns_Brindle::PIVOT_SIDE::PIVOT_ON_RIGHT, "PIVOT_ON_RIGHT"},
      {ns_Brindle::PIVOT_SIDE::PIVOT_ON_TOP, "PIVOT_ON_TOP"},
  }};
};
