#pragma once
// Inside the view module: what its entry point hands out.
#include "tools/ViewModule.hpp"

namespace view {

std::unique_ptr<Canvas> makeCanvas(const tools::PictureLayout& layout, int notesHeight);
bool drawMoment(const tools::Trace& trace, double time, const std::string& path, std::string& error,
                const tools::PictureLayout& layout);
bool drawContactSheet(const tools::Trace& trace, const std::string& path, std::string& error);
// Null with `error` when there is no window (the module was built without SDL2, or no display).
std::unique_ptr<Display> openSdlDisplay(int width, int height, std::string& error);

}  // namespace view
