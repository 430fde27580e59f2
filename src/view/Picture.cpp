// The pictures, drawn with cairo: a moment (the map and the panel column), a contact sheet, and
// the canvas a live window draws into again and again.
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "view/View.hpp"

namespace view {

using namespace tools;

namespace {

constexpr float kPi = 3.14159265f;

// The length test comes first because text.size() - n would wrap around for a shorter text. The
// comparison is case-sensitive, so "map.SVG" does not end with ".svg".
bool endsWith(const std::string& text, const char* tail) {
  const std::size_t n = std::char_traits<char>::length(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// The colour stays the context's source until the next change, so it also applies to later fills,
// strokes and text.
void colour(cairo_t* cr, const float rgb[3], double alpha = 1.0) { cairo_set_source_rgba(cr, rgb[0], rgb[1], rgb[2], alpha); }

std::string formatSeconds(double t) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f s", t);
  return buffer;
}

// The point x, y is the start of the text's baseline, not its top corner. The font size is
// whatever the caller set last, and rgb remains the current colour afterwards.
void label(cairo_t* cr, double x, double y, const std::string& text, const float rgb[3]) {
  colour(cr, rgb);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// Owns the cairo surface and its context and releases both, whichever step of open failed. Pass it
// by reference: a copy would release the same pointers a second time.
struct Surface {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  bool png = true;
  ~Surface() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }
};

// Picks the format from the path: ".svg" gives a vector surface bound to that file, anything else,
// even an empty path, an image in memory that finish can write as PNG. On failure cr stays null
// and error says why.
bool open(Surface& s, const std::string& path, int width, int height, std::string& error) {
  s.png = !endsWith(path, ".svg");
  s.surface = s.png ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)
                    : cairo_svg_surface_create(path.c_str(), width, height);
  // Cairo reports a failed creation through the surface's status, not through a null pointer.
  if (cairo_surface_status(s.surface) != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot draw: ") + cairo_status_to_string(cairo_surface_status(s.surface));
    return false;
  }
  s.cr = cairo_create(s.surface);
  cairo_select_font_face(s.cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  return true;
}

// Completes the output of a surface that open has set up. A PNG surface can still be drawn on and
// written again afterwards; an SVG surface cannot, because it is closed here.
bool finish(const Surface& s, const std::string& path, std::string& error) {
  cairo_surface_flush(s.surface);
  if (s.png) {
    const cairo_status_t status = cairo_surface_write_to_png(s.surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
      error = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
      return false;
    }
  } else {
    // Finishing writes out the rest of the SVG, so the status is checked only after it, when write
    // errors can show.
    cairo_surface_finish(s.surface);
    if (cairo_surface_status(s.surface) != CAIRO_STATUS_SUCCESS) {
      error = std::string("cannot write ") + path + ": " + cairo_status_to_string(cairo_surface_status(s.surface));
      return false;
    }
  }
  return true;
}

// Only adds the shape's outline to the current path; the caller fills or strokes it. Sizes are
// scaled from world units to pixels, and a circle keeps a radius of at least one pixel so that it
// stays visible.
void shapePath(cairo_t* cr, const MapView& v, const Shape& s) {
  if (s.kind == Shape::Kind::Circle) {
    // Without a new sub-path cairo would join the previous point to the start of the arc with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, v.px(s.centre.x), v.py(s.centre.z), std::max(1.0f, s.radius * v.scale), 0, 2 * kPi);
    return;
  }
  // Yaw turns clockwise seen from above; the picture's y runs down, so a plain rotation by yaw.
  cairo_save(cr);
  // Moving the origin to the centre before rotating makes the box turn about its own middle. With
  // halfX 2 and a scale of 10 it reaches from -20 to 20 along its own x axis.
  cairo_translate(cr, v.px(s.centre.x), v.py(s.centre.z));
  cairo_rotate(cr, s.yaw * kPi / 180.0);
  cairo_rectangle(cr, -s.halfX * v.scale, -s.halfZ * v.scale, 2 * s.halfX * v.scale, 2 * s.halfZ * v.scale);
  // Restoring drops the transform but keeps the path, so the caller strokes with an unrotated pen.
  cairo_restore(cr);
}

// Heading: degrees, 0 along +z, clockwise seen from above.
void headingVector(float heading, double& dx, double& dy) {
  // Heading 0 gives (0, -1), up the page, and 90 gives (1, 0), to the right.
  const double r = heading * kPi / 180.0;
  dx = std::sin(r);
  dy = -std::cos(r);
}

// Draws the map into the square from 0, 0 to size, back to front: floors, navigation area, solids,
// triggers, trail, drops, interactables, enemies, pointer and last the player. Without a scene the
// geometry is left out and the trail starts at time 0; without a sample there are no actors and no
// player.
void drawMap(cairo_t* cr, const Trace& trace, double time, float size) {
  const SceneGeometry* scene = trace.sceneAt(time);
  const double sceneStart = scene ? scene->time : 0;
  const MapView v = MapView::fit(trace, scene, sceneStart, time, size);
  const Sample* sample = trace.sampleAt(time);

  colour(cr, Palette::background);
  cairo_rectangle(cr, 0, 0, size, size);
  cairo_fill(cr);
  // The clip keeps shapes and labels from spilling out of the square. The restore at the end
  // removes it, together with the line width and font size set here.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, size, size);
  cairo_clip(cr);
  cairo_set_font_size(cr, std::max(9.0f, size / 70));

  if (scene) {
    for (const Shape& s : scene->floors) {
      shapePath(cr, v, s);
      colour(cr, Palette::floor);
      cairo_fill(cr);
    }
    colour(cr, Palette::nav);
    // Three points make a triangle, and all triangles are filled as one path. The bound ignores an
    // incomplete last group: 7 points give two triangles.
    for (std::size_t i = 0; i + 2 < scene->navTriangles.size(); i += 3) {
      cairo_move_to(cr, v.px(scene->navTriangles[i].x), v.py(scene->navTriangles[i].z));
      cairo_line_to(cr, v.px(scene->navTriangles[i + 1].x), v.py(scene->navTriangles[i + 1].z));
      cairo_line_to(cr, v.px(scene->navTriangles[i + 2].x), v.py(scene->navTriangles[i + 2].z));
      cairo_close_path(cr);
    }
    cairo_fill(cr);
    for (const Shape& s : scene->solids) {
      shapePath(cr, v, s);
      colour(cr, Palette::solid);
      cairo_fill(cr);
    }
    cairo_set_line_width(cr, 2);
    for (const Shape& s : scene->triggers) {
      shapePath(cr, v, s);
      colour(cr, Palette::trigger);
      cairo_stroke(cr);
      label(cr, v.px(s.centre.x) + 3, v.py(s.centre.z) - 3, s.name, Palette::trigger);
    }
  }

  // The player's path so far in this scene.
  cairo_set_line_width(cr, 1.5);
  colour(cr, Palette::trail, 0.8);
  const double dash[] = {4, 3};
  cairo_set_dash(cr, dash, 2, 0);
  bool first = true;
  for (const Sample& s : trace.samples) {
    // Samples from before the current scene are skipped. The break on the next test relies on the
    // samples being in time order.
    if (s.time < sceneStart) continue;
    if (s.time > time) break;
    if (first)
      cairo_move_to(cr, v.px(s.player.x), v.py(s.player.z));
    else
      cairo_line_to(cr, v.px(s.player.x), v.py(s.player.z));
    first = false;
  }
  cairo_stroke(cr);
  // Back to solid lines; otherwise the enemy paths, the pointer and the heading line would be
  // dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);

  if (sample) {
    // Markers grow with the map but never fall below 5 pixels: a scale of 20 gives 7, a scale of
    // 10 gives 5 instead of 3.5.
    const double mark = std::max(5.0f, 0.35f * v.scale);
    for (const Actor& d : sample->drops) {
      colour(cr, Palette::drop);
      cairo_rectangle(cr, v.px(d.position.x) - mark * 0.7, v.py(d.position.z) - mark * 0.7, mark * 1.4, mark * 1.4);
      cairo_fill(cr);
      label(cr, v.px(d.position.x) + mark, v.py(d.position.z) + 4, d.kind, Palette::drop);
    }
    for (const Actor& a : sample->interactables) {
      colour(cr, Palette::interactable);
      const double x = v.px(a.position.x), y = v.py(a.position.z);
      cairo_move_to(cr, x, y - mark);
      cairo_line_to(cr, x + mark, y);
      cairo_line_to(cr, x, y + mark);
      cairo_line_to(cr, x - mark, y);
      cairo_close_path(cr);
      cairo_fill(cr);
      label(cr, x + mark + 2, y + 4, a.state.empty() ? a.kind : a.kind + " (" + a.state + ")", Palette::interactable);
    }
    for (const Actor& e : sample->enemies) {
      float rgb[3];
      enemyColour(e.state, rgb);
      if (!e.path.empty()) {
        colour(cr, rgb, 0.7);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, v.px(e.position.x), v.py(e.position.z));
        for (const Point& p : e.path) cairo_line_to(cr, v.px(p.x), v.py(p.z));
        cairo_stroke(cr);
      }
      // Sets full opacity again, as drawing the path leaves the source at 0.7.
      colour(cr, rgb);
      cairo_arc(cr, v.px(e.position.x), v.py(e.position.z), mark, 0, 2 * kPi);
      cairo_fill(cr);
      label(cr, v.px(e.position.x) + mark + 2, v.py(e.position.z) + 4, e.kind + " " + e.state, rgb);
    }
    if (sample->pointerOn) {
      colour(cr, Palette::pointer);
      cairo_set_line_width(cr, 1.5);
      cairo_move_to(cr, v.px(sample->pointerFrom.x), v.py(sample->pointerFrom.z));
      cairo_line_to(cr, v.px(sample->pointerTo.x), v.py(sample->pointerTo.z));
      cairo_stroke(cr);
      if (!sample->pointerHit.empty())
        label(cr, v.px(sample->pointerTo.x) + 4, v.py(sample->pointerTo.z) - 4, sample->pointerHit, Palette::pointer);
    }
    const double x = v.px(sample->player.x), y = v.py(sample->player.z);
    colour(cr, Palette::player);
    cairo_arc(cr, x, y, mark * 1.2, 0, 2 * kPi);
    cairo_fill(cr);
    double dx, dy;
    headingVector(sample->heading, dx, dy);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x, y);
    // The line is 2.4 marks long and the player's disc has a radius of 1.2, so half of it sticks
    // out.
    cairo_line_to(cr, x + dx * mark * 2.4, y + dy * mark * 2.4);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Fills the column that starts at x0 with the game state and time, the health, the open panels
// from the top and the recent events from the bottom. Nothing is clipped here, so long text can
// run past the column. Without a sample only the time and the events appear.
void drawPanels(cairo_t* cr, const Trace& trace, double time, double x0, double width, double height) {
  cairo_set_source_rgb(cr, 0.07, 0.07, 0.08);
  cairo_rectangle(cr, x0, 0, width, height);
  cairo_fill(cr);
  const Sample* s = trace.sampleAt(time);
  double y = 28;
  cairo_set_font_size(cr, 15);
  std::string head = formatSeconds(time);
  if (s) head = (s->gameState.empty() ? std::string("(no state)") : s->gameState) + "   " + head;
  label(cr, x0 + 14, y, head, Palette::panelText);
  y += 22;
  cairo_set_font_size(cr, 13);
  if (s) {
    // A negative health is shown as "-".
    label(cr, x0 + 14, y, "health " + (s->health < 0 ? std::string("-") : std::to_string(s->health)), Palette::panelText);
    y += 26;
    for (const std::string& panel : s->panels) {
      if (y > height - 160) break;
      cairo_set_source_rgb(cr, 0.16, 0.18, 0.22);
      cairo_rectangle(cr, x0 + 10, y - 15, width - 20, 22);
      cairo_fill(cr);
      label(cr, x0 + 16, y, panel, Palette::panelText);
      y += 28;
    }
  }
  // The last events up to this moment.
  double ey = height - 12;
  cairo_set_font_size(cr, 12);
  int shown = 0;
  // Walks from the newest entry back, so the latest event sits lowest. Events after the given time
  // are passed over without using up one of the eight places.
  for (auto it = trace.events.rbegin(); it != trace.events.rend() && shown < 8; ++it) {
    if (it->time > time) continue;
    label(cr, x0 + 14, ey, formatSeconds(it->time) + "  " + it->kind + ": " + it->text, Palette::trail);
    ey -= 17;
    ++shown;
  }
}

}  // namespace

namespace {

// Keeps one image surface for its whole life and repaints it on each draw. The map square and the
// panel column share the top, and a strip for notes lies below them when notesHeight is above 0.
class CairoCanvas final : public Canvas {
public:
  CairoCanvas(const PictureLayout& layout, int notesHeight)
      : layout_(layout), width_(layout.mapSize + layout.panelWidth), height_(layout.mapSize + std::max(0, notesHeight)) {
    // The empty path selects an image surface. The message is dropped because ok reads the failure
    // again from the surface itself.
    std::string ignored;
    open(surface_, "", width_, height_, ignored);
  }

  bool ok(std::string& error) const override {
    const cairo_status_t status = cairo_surface_status(surface_.surface);
    if (status == CAIRO_STATUS_SUCCESS && surface_.cr) return true;
    error = std::string("cannot draw: ") + cairo_status_to_string(status);
    return false;
  }

  // Repaints everything, the notes strip included, so drawNotes has to be called after draw or its
  // text is painted over.
  void draw(const Trace& trace, double time) override {
    cairo_t* cr = surface_.cr;
    if (!cr) return;
    if (height_ > layout_.mapSize) {
      cairo_set_source_rgb(cr, 0.05, 0.05, 0.06);
      cairo_rectangle(cr, 0, layout_.mapSize, width_, height_ - layout_.mapSize);
      cairo_fill(cr);
    }
    drawMap(cr, trace, time, static_cast<float>(layout_.mapSize));
    drawPanels(cr, trace, time, layout_.mapSize, layout_.panelWidth, layout_.mapSize);
  }

  void drawNotes(const std::vector<std::string>& lines, int columns) override {
    cairo_t* cr = surface_.cr;
    if (!cr || lines.empty() || height_ <= layout_.mapSize) return;
    // A column count of 0 or less becomes 1, which keeps the divisions below valid.
    columns = std::max(1, columns);
    // Rounds up, so that the lines fit: 7 lines in 3 columns give 3 per column, and line index 4
    // lands in the second column, second row.
    const std::size_t perColumn = (lines.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);
    const double columnWidth = static_cast<double>(width_) / columns;
    cairo_set_font_size(cr, 12);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const double x = 12 + static_cast<double>(i / perColumn) * columnWidth;
      const double y = layout_.mapSize + 18 + static_cast<double>(i % perColumn) * 16;
      label(cr, x, y, lines[i], Palette::panelText);
    }
  }

  // The flush completes pending drawing before the memory is read directly. The pointer belongs to
  // the surface, so it is valid only as long as the canvas; rows are stride bytes apart, which
  // need not equal the width times the pixel size.
  const unsigned char* pixels() const override {
    cairo_surface_flush(surface_.surface);
    return cairo_image_surface_get_data(surface_.surface);
  }

  int stride() const override { return cairo_image_surface_get_stride(surface_.surface); }

  bool writePng(const std::string& path, std::string& error) const override { return finish(surface_, path, error); }

private:
  Surface surface_;
  PictureLayout layout_;
  int width_, height_;
};

}  // namespace

std::unique_ptr<Canvas> makeCanvas(const PictureLayout& layout, int notesHeight) {
  return std::make_unique<CairoCanvas>(layout, notesHeight);
}

bool drawMoment(const Trace& trace, double time, const std::string& path, std::string& error,
                const PictureLayout& layout) {
  // The canvas draws only into an image, so PNG output goes through it and SVG gets its own
  // surface below.
  if (!endsWith(path, ".svg")) {
    CairoCanvas canvas(layout, 0);
    if (!canvas.ok(error)) return false;
    canvas.draw(trace, time);
    return canvas.writePng(path, error);
  }
  Surface s;
  if (!open(s, path, layout.mapSize + layout.panelWidth, layout.mapSize, error)) return false;
  drawMap(s.cr, trace, time, static_cast<float>(layout.mapSize));
  drawPanels(s.cr, trace, time, layout.mapSize, layout.panelWidth, layout.mapSize);
  return finish(s, path, error);
}

// Collects each change of game state and each event as a moment, sorts them by time and draws one
// captioned map with its panel column per moment, four to a row.
bool drawContactSheet(const Trace& trace, const std::string& path, std::string& error) {
  struct Moment {
    double time;
    std::string caption;
  };
  std::vector<Moment> moments;
  std::string lastState;
  for (const Sample& s : trace.samples) {
    // lastState starts out empty, so a run that begins without a state adds no moment until one
    // appears.
    if (s.gameState == lastState) continue;
    lastState = s.gameState;
    moments.push_back({s.time, "state " + s.gameState});
  }
  for (const Event& e : trace.events) moments.push_back({e.time, e.kind + ": " + e.text});
  // The stable sort keeps entries of equal time in the order they were added, so a state change
  // comes before an event of the same moment.
  std::stable_sort(moments.begin(), moments.end(), [](const Moment& a, const Moment& b) { return a.time < b.time; });
  // A trace with samples but no state and no event still gets one picture, taken at its end.
  if (moments.empty() && !trace.samples.empty()) moments.push_back({trace.endTime(), "end"});
  constexpr std::size_t kMax = 24;
  if (moments.size() > kMax) {
    // Keep the first and spread the rest evenly.
    std::vector<Moment> kept;
    // Both ends are kept: with 47 moments the index is i * 46 / 23, giving 0, 2, 4 and so on up to
    // 46.
    for (std::size_t i = 0; i < kMax; ++i) kept.push_back(moments[i * (moments.size() - 1) / (kMax - 1)]);
    moments.swap(kept);
  }
  const int columns = 4, cell = 320, caption = 22, panel = 180;
  // Rounds up, so 9 moments take 3 rows. At least one row keeps the surface from having no height
  // when there are no moments.
  const int rows = std::max<int>(1, static_cast<int>((moments.size() + columns - 1) / columns));
  Surface s;
  if (!open(s, path, columns * (cell + panel), rows * (cell + caption), error)) return false;
  cairo_set_source_rgb(s.cr, 0.05, 0.05, 0.06);
  cairo_paint(s.cr);
  for (std::size_t i = 0; i < moments.size(); ++i) {
    const double x = static_cast<double>(i % columns) * (cell + panel);
    const double y = static_cast<double>(i / columns) * (cell + caption);
    cairo_save(s.cr);
    // Moves the origin to the cell, so drawMap can draw at 0, 0 as it does for a single picture.
    cairo_translate(s.cr, x, y);
    drawMap(s.cr, trace, moments[i].time, static_cast<float>(cell));
    // drawPanels does not clip, so this keeps its long lines out of the next cell. The clip is
    // lifted again before the caption, which lies below the map and would otherwise be cut away.
    cairo_save(s.cr);
    cairo_rectangle(s.cr, cell, 0, panel, cell);
    cairo_clip(s.cr);
    drawPanels(s.cr, trace, moments[i].time, cell, panel, cell);
    cairo_restore(s.cr);
    cairo_set_font_size(s.cr, 12);
    label(s.cr, 6, cell + 15, formatSeconds(moments[i].time) + "  " + moments[i].caption, Palette::panelText);
    cairo_restore(s.cr);
  }
  return finish(s, path, error);
}

}  // namespace view
