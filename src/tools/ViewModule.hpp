#pragma once
// The view module (libveldrun_view.so, beside the program): the drawing with cairo and the window
// through SDL2. Only `picture` and `window` need them, and their libraries are many, so the
// program does not link them: it loads the module when one of those commands first draws. The
// program and the module meet only through the classes below (virtual calls, no symbol of the
// program is looked up by the module), built together from one source tree.
#include <memory>
#include <string>
#include <vector>

#include "tools/TraceModel.hpp"
#include "tools/TracePicture.hpp"

namespace view {

// Bumped whenever a class below changes; a module built for another version is refused.
inline constexpr int kInterfaceVersion = 1;
inline constexpr const char* kModuleFile = "libveldrun_view.so";
// extern "C" const view::Module* veldrun_view_module(int interfaceVersion): null on a mismatch.
inline constexpr const char* kEntryPoint = "veldrun_view_module";

// The image behind tools::MomentCanvas.
class Canvas {
public:
  virtual ~Canvas() = default;
  virtual bool ok(std::string& error) const = 0;
  virtual void draw(const tools::Trace& trace, double time) = 0;
  virtual void drawNotes(const std::vector<std::string>& lines, int columns) = 0;
  virtual const unsigned char* pixels() const = 0;
  virtual int stride() const = 0;
  virtual bool writePng(const std::string& path, std::string& error) const = 0;
};

enum class Key { Other, W, A, S, D, Up, Down, Left, Right, E, Escape, H, L, F12, Tab };

// What the person did in the window.
struct InputEvent {
  enum class Type { Quit, Key, MouseMotion, LeftButton };
  Type type = Type::Quit;
  Key key = Key::Other;  // Key
  bool down = false;     // Key, LeftButton
  bool repeat = false;   // Key: held down, repeated by the system
  double dx = 0, dy = 0; // MouseMotion, in pixels
  bool shift = false;    // MouseMotion: a shift key is held
};

// A window showing one image of a fixed size.
class Display {
public:
  virtual ~Display() = default;
  // The next event; false when there is none left.
  virtual bool poll(InputEvent& event) = 0;
  // Shows 32-bit 0xXXRRGGBB pixels of the window's size, `stride` bytes a row.
  virtual void present(const unsigned char* pixels, int stride) = 0;
  // Relative mouse mode on or off (the pointer stays in the window and hides).
  virtual void toggleRelativeMouse() = 0;
};

class Module {
public:
  virtual std::unique_ptr<Canvas> canvas(const tools::PictureLayout& layout, int notesHeight) const = 0;
  virtual bool drawMoment(const tools::Trace& trace, double time, const std::string& path, std::string& error,
                          const tools::PictureLayout& layout) const = 0;
  virtual bool drawContactSheet(const tools::Trace& trace, const std::string& path, std::string& error) const = 0;
  // Opens a window titled "veldrun"; null with `error` ("window: ...") when it cannot.
  virtual std::unique_ptr<Display> openDisplay(int width, int height, std::string& error) const = 0;

protected:
  ~Module() = default;  // the module's own, for the process's life
};

// The program's side: the module, loaded from the program's folder on the first call and kept
// for the process's life; null with `error` naming the file and why when it cannot be loaded.
const Module* loadModule(std::string& error);

}  // namespace view
