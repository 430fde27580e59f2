#pragma once
// WorldService: a service the world steps in the frame phases it chooses.
#include "engine/Time.hpp"

namespace engine {

// A world service steps in one or more frame phases (physics, navigation, animation, ...).
class WorldService {
public:
  virtual ~WorldService() = default;
  virtual void step(Phase phase) = 0;
};

}  // namespace engine
