#pragma once
#include "core/IComponentHandler.hpp"
#include "engine/Object.hpp"

namespace ns_Brindle {

// A scene component that is a handler. Its owner group calls initialize/destroy.
class AbsComponentHandler : public engine::Component, public IComponentHandler {
public:
  void initialize() override = 0;
  void destroy() override = 0;

protected:
  AbsComponentHandler() = default;
  AbsComponentHandler(const AbsComponentHandler&) = default;
};

}  // namespace ns_Brindle
