#pragma once
// Pictures of a run: one moment as a top-down view of the scene with the panels beside it, or
// a contact sheet of the run's main moments. PNG, or SVG when the file name ends in ".svg".
#include <memory>
#include <string>
#include <vector>

#include "tools/TraceModel.hpp"

namespace tools {

struct PictureLayout {
  int mapSize = 800;     // the square top-down view, in pixels
  int panelWidth = 440;  // the panel column to its right
};

// Colours of the picture, shared with the replay page so both show the same view.
struct Palette {
  static constexpr float background[3] = {0.11f, 0.11f, 0.13f};
  static constexpr float floor[3] = {0.21f, 0.21f, 0.24f};
  static constexpr float nav[3] = {0.17f, 0.33f, 0.20f};
  static constexpr float solid[3] = {0.56f, 0.56f, 0.60f};
  static constexpr float trigger[3] = {1.00f, 0.60f, 0.10f};
  static constexpr float player[3] = {0.20f, 0.50f, 1.00f};
  static constexpr float trail[3] = {0.50f, 0.70f, 1.00f};
  static constexpr float pointer[3] = {1.00f, 0.90f, 0.20f};
  static constexpr float drop[3] = {0.20f, 0.90f, 0.30f};
  static constexpr float interactable[3] = {0.70f, 0.40f, 1.00f};
  static constexpr float panelText[3] = {0.92f, 0.92f, 0.92f};
};

// The colour of an enemy in a state ("IDLE", "PATROL", "ALERT", "CHASE", "ATTACK", "DEAD", ...).
void enemyColour(const std::string& state, float rgb[3]);

// Maps world x/z to picture pixels for one scene: the bounds of its geometry and of everything
// the trace shows in it, fitted into a square.
struct MapView {
  float minX = -10, minZ = -10, scale = 40, size = 800;
  float px(float x) const { return (x - minX) * scale; }
  float py(float z) const { return size - (z - minZ) * scale; }
  static MapView fit(const Trace& trace, const SceneGeometry* scene, double from, double to, float size);
};

// An image the moment is drawn into again and again (a live window draws one each frame): the
// map, the panel column, and under them an optional strip of notes. Its pixels are 32-bit
// native-endian 0xXXRRGGBB words, `stride()` bytes a row.
class MomentCanvas {
public:
  explicit MomentCanvas(const PictureLayout& layout = {}, int notesHeight = 0);
  ~MomentCanvas();
  MomentCanvas(const MomentCanvas&) = delete;
  MomentCanvas& operator=(const MomentCanvas&) = delete;

  // False with `error` when the image could not be made.
  bool ok(std::string& error) const;
  void draw(const Trace& trace, double time);
  // Lines in columns across the notes strip (e.g. the key map of a window).
  void drawNotes(const std::vector<std::string>& lines, int columns);
  const unsigned char* pixels() const;
  int stride() const;
  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  bool writePng(const std::string& path, std::string& error) const;

private:
  struct Image;
  std::unique_ptr<Image> image_;
  PictureLayout layout_;
  int width_, height_;
};

// Draws the moment at `time`. False with `error` when the file cannot be written.
bool drawMoment(const Trace& trace, double time, const std::string& path, std::string& error,
                const PictureLayout& layout = {});
// Draws the run's main moments (each state change and each event, at most 24) on one page.
bool drawContactSheet(const Trace& trace, const std::string& path, std::string& error);

}  // namespace tools
