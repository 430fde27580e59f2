// The window through SDL: shows the image it is given and reports keyboard and mouse events.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "view/View.hpp"

namespace view {

namespace {

// Matching is on the keycode, which follows the user's keyboard layout, not on the physical key
// position. Keys outside the list become Key::Other, so poll still reports them.
Key keyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_e: return Key::E;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_h: return Key::H;
    case SDLK_l: return Key::L;
    case SDLK_F12: return Key::F12;
    case SDLK_TAB: return Key::Tab;
    default: return Key::Other;
  }
}

class SdlDisplay final : public Display {
public:
  ~SdlDisplay() override {
    // Destroyed in the reverse order of creation, since the texture belongs to the renderer and
    // the renderer to the window. Each handle is tested because open can fail halfway and leave
    // the later ones null.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // The video subsystem stays up until the process ends: shutting it down unloads the display
    // libraries, whose process-long caches then read as leaks to the leak checker.
  }

  bool open(int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("window: cannot open the display: ") + SDL_GetError();
      return false;
    }
    window_ = SDL_CreateWindow("veldrun", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
    // Each step runs only if the one before gave a handle, so the single test of texture_ below
    // covers a failure of window, renderer or texture.
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_) {
      // Keeps the image's proportions when the window is resized: a 1280x720 image in a 1280x800
      // window leaves a 40 pixel bar above and below.
      SDL_RenderSetLogicalSize(renderer_, width, height);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    }
    if (!texture_) {
      error = std::string("window: cannot open a window: ") + SDL_GetError();
      return false;
    }
    return true;
  }

  bool poll(InputEvent& event) override {
    SDL_Event e;
    // Events nobody asks for are skipped inside the loop, so false means the queue is empty and
    // not merely that the next event was of no interest.
    while (SDL_PollEvent(&e)) {
      event = InputEvent{};
      switch (e.type) {
        case SDL_QUIT: event.type = InputEvent::Type::Quit; return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          event.type = InputEvent::Type::Key;
          event.key = keyOf(e.key.keysym.sym);
          event.down = e.type == SDL_KEYDOWN;
          event.repeat = e.key.repeat != 0;
          return true;
        case SDL_MOUSEMOTION:
          event.type = InputEvent::Type::MouseMotion;
          event.dx = e.motion.xrel;
          event.dy = e.motion.yrel;
          event.shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
          return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // This break leaves the switch, not the loop: other buttons are dropped and the next
          // queued event is read.
          if (e.button.button != SDL_BUTTON_LEFT) break;
          event.type = InputEvent::Type::LeftButton;
          event.down = e.type == SDL_MOUSEBUTTONDOWN;
          return true;
        default: break;
      }
    }
    return false;
  }

  void present(const unsigned char* pixels, int stride) override {
    // The null rectangle replaces the whole texture, so pixels must hold the full height given to
    // open, with stride as the byte length of one row.
    SDL_UpdateTexture(texture_, nullptr, pixels, stride);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  // The mode is read back from SDL, so there is no flag here that could fall out of step with it.
  void toggleRelativeMouse() override { SDL_SetRelativeMouseMode(SDL_GetRelativeMouseMode() ? SDL_FALSE : SDL_TRUE); }

private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace

std::unique_ptr<Display> openSdlDisplay(int width, int height, std::string& error) {
  auto display = std::make_unique<SdlDisplay>();
  // On failure the local pointer destroys the display, which releases whatever open had already
  // created.
  if (!display->open(width, height, error)) return nullptr;
  return display;
}

}  // namespace view
