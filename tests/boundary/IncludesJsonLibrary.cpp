// Must not compile: the JSON library is the engine's own; game code reads data records.
#include <nlohmann/json.hpp>
