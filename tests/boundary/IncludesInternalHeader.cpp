// Must not compile: the collision world is internal to the engine.
#include "engine/CollisionWorld.hpp"
