// Must not compile: the parser behind the engine's JSON reading is the engine's own too.
#include <simdjson.h>
