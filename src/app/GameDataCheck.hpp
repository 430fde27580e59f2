#pragma once
// The data checks of the game's own assets: the level catalogue, player data, the sound
// catalogue, task lists and objective lists, each checked against the scenes that use them.

namespace app {

// Registers the checks with `checkData` (once per process).
void installGameDataCheckers();

}  // namespace app
