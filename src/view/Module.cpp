// The view module's entry point: the one symbol it exports.
#include "view/View.hpp"

namespace view {

namespace {

// Adapter with no state of its own: each method forwards to a free function of this namespace.
class ViewModule final : public Module {
public:
  std::unique_ptr<Canvas> canvas(const tools::PictureLayout& layout, int notesHeight) const override {
    return makeCanvas(layout, notesHeight);
  }
  bool drawMoment(const tools::Trace& trace, double time, const std::string& path, std::string& error,
                  const tools::PictureLayout& layout) const override {
    // The qualification matters: a bare drawMoment would find this member and call itself.
    return view::drawMoment(trace, time, path, error, layout);
  }
  bool drawContactSheet(const tools::Trace& trace, const std::string& path, std::string& error) const override {
    return view::drawContactSheet(trace, path, error);
  }
  std::unique_ptr<Display> openDisplay(int width, int height, std::string& error) const override {
    return openSdlDisplay(width, height, error);
  }
};

}  // namespace

#ifndef VELDRUN_VIEW_SDL
// Used when window support is not compiled in, so openDisplay still links and can report the
// reason.
std::unique_ptr<Display> openSdlDisplay(int, int, std::string& error) {
  error = "window: this build has no window support (install libsdl2-dev, e.g. with scripts/setup-deps, and rebuild)";
  return nullptr;
}
#endif

}  // namespace view

// C linkage keeps the name unmangled for lookup. The module is a static object that the caller
// must not delete, and a caller built for another interface version gets null instead of an object
// it would misread.
extern "C" __attribute__((visibility("default"))) const view::Module* veldrun_view_module(int interfaceVersion) {
  static const view::ViewModule module;
  return interfaceVersion == view::kInterfaceVersion ? &module : nullptr;
}
