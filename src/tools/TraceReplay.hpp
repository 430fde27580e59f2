#pragma once
// The replay page: one self-contained HTML file (no network, no other files) that replays a
// trace: the top-down view in SVG, a time slider with play/pause and speed, the events as a
// list that jumps to their time, and the panels beside the map. "#t=SECONDS" in the address
// opens it at that time.
#include <string>

namespace tools {

// Writes the page for the trace file at `tracePath` (read and checked first). False with
// `error` on a bad trace or an unwritable page.
bool writeReplayPage(const std::string& tracePath, const std::string& pagePath, std::string& error);

}  // namespace tools
