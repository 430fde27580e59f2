// Stands in front of the system's copy of this library header for game code: the library is the
// engine's own business, the game goes through the engine's public headers.
#error "a library header the engine keeps to itself: use the engine's public headers"
