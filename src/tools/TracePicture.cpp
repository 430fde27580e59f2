// The pictures are drawn by the view module; the program only loads it and hands the work over.
#include "tools/TracePicture.hpp"

#include <algorithm>

#include "tools/ViewModule.hpp"

namespace tools {

// Holds a canvas or the reason for its absence. The forwarding methods test `canvas` first, so
// without the module drawing does nothing.
struct MomentCanvas::Image {
  std::unique_ptr<view::Canvas> canvas;
  std::string error;  // why there is none
};

// The size comes from the layout, not the canvas, so width() and height() hold even when the
// module did not load. With the default layout and 60 rows of notes it is 1240 by 860; a negative
// notes height adds nothing.
MomentCanvas::MomentCanvas(const PictureLayout& layout, int notesHeight)
    : image_(std::make_unique<Image>()),
      layout_(layout),
      width_(layout.mapSize + layout.panelWidth),
      height_(layout.mapSize + std::max(0, notesHeight)) {
  if (const view::Module* module = view::loadModule(image_->error)) image_->canvas = module->canvas(layout, notesHeight);
}

// Defined here because unique_ptr needs the complete Image to delete it, and the header only
// declares that type.
MomentCanvas::~MomentCanvas() = default;

bool MomentCanvas::ok(std::string& error) const {
  if (image_->canvas) return image_->canvas->ok(error);
  error = image_->error;
  return false;
}

void MomentCanvas::draw(const Trace& trace, double time) {
  if (image_->canvas) image_->canvas->draw(trace, time);
}

void MomentCanvas::drawNotes(const std::vector<std::string>& lines, int columns) {
  if (image_->canvas) image_->canvas->drawNotes(lines, columns);
}

// Null without a canvas, with a stride of 0, so check ok() before reading rows.
const unsigned char* MomentCanvas::pixels() const { return image_->canvas ? image_->canvas->pixels() : nullptr; }

int MomentCanvas::stride() const { return image_->canvas ? image_->canvas->stride() : 0; }

bool MomentCanvas::writePng(const std::string& path, std::string& error) const {
  if (image_->canvas) return image_->canvas->writePng(path, error);
  error = image_->error;
  return false;
}

// The && stops at a null module, which leaves `error` as loadModule set it.
bool drawMoment(const Trace& trace, double time, const std::string& path, std::string& error,
                const PictureLayout& layout) {
  const view::Module* module = view::loadModule(error);
  return module && module->drawMoment(trace, time, path, error, layout);
}

bool drawContactSheet(const Trace& trace, const std::string& path, std::string& error) {
  const view::Module* module = view::loadModule(error);
  return module && module->drawContactSheet(trace, path, error);
}

}  // namespace tools
