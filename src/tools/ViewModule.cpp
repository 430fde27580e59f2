#include "tools/ViewModule.hpp"

#include <dlfcn.h>

#include <filesystem>

namespace view {

namespace {

struct Loaded {
  const Module* module = nullptr;
  std::string error;
};

// Beside the running program (or test): the build puts the module there.
std::filesystem::path modulePath() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::path() : exe.parent_path()) / kModuleFile;
}

Loaded load() {
  Loaded r;
  const std::filesystem::path path = modulePath();
  const std::string why = " (picture and window need it; it is built beside the program)";
  // Never closed: the display and font libraries keep caches for the process's life.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // The loader's message names the file.
    const char* e = ::dlerror();
    r.error = "cannot load the view module: " + (e ? std::string(e) : path.string()) + why;
    return r;
  }
  using Entry = const Module* (*)(int);
  const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kEntryPoint));
  if (!entry) {
    r.error = "the view module " + path.string() + " has no entry point " + kEntryPoint + why;
    return r;
  }
  r.module = entry(kInterfaceVersion);
  if (!r.module) r.error = "the view module " + path.string() + " was built for another version of the program; rebuild both";
  return r;
}

}  // namespace

const Module* loadModule(std::string& error) {
  static const Loaded loaded = load();
  if (!loaded.module) error = loaded.error;
  return loaded.module;
}

}  // namespace view
