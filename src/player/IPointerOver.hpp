#pragma once

namespace ns_Brindle {

// Everything the pointer can be on and use. Implemented by components, found on the object
// the pointer's interaction ray hits.
class IPointerOver {
public:
  virtual ~IPointerOver() = default;
  virtual void onPointerEnter() = 0;
  virtual void onPointerExit() = 0;
  virtual void onPointerInteract() = 0;
};

}  // namespace ns_Brindle
