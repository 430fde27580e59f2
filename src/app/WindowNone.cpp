// A build without SDL2 has no window; everything else works as before.
#include "app/Window.hpp"

namespace app {

bool windowAvailable() { return false; }

std::unique_ptr<LiveSession> openWindow(const WindowOptions&, const InputScript*, std::string& error) {
  error = "window: this build has no window support (install libsdl2-dev, e.g. with scripts/setup-deps, and rebuild)";
  return nullptr;
}

}  // namespace app
