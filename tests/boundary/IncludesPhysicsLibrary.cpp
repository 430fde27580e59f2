// Must not compile: the collision library sits behind the engine's physics components.
#include <bullet/btBulletCollisionCommon.h>
