/*
 * Writes, reads and keeps traces of play, as text with one JSON record per line: a header first,
 * then scenes, samples and events. TraceWriter builds each line in a reused buffer and leaves out
 * sample lists that have not changed, which readTrace fills in again from the sample before. The
 * put and read helpers share the order of items in each list, so they must change together. Read
 * helpers throw Bad, and readTrace turns that into a message with the line number. LiveTrace holds
 * a limited trace in memory and uses no text.
 */
#include "tools/TraceFile.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>

#include "tools/JsonText.hpp"

namespace tools {

namespace {

using json = nlohmann::json;

// `{"type":"<type>","time":<time>`, the opening every record shares.
void beginRecord(std::string& line, std::string_view type, double time) {
  // The buffer is reused from record to record, so the last one is removed first.
  line.clear();
  line += "{\"type\":";
  putJsonString(line, type);
  line += ",\"time\":";
  // Three decimals, so times are kept to the millisecond: 1.23456 is written as 1.235.
  putJsonNumber(line, time);
}

// `,"<name>":`, before a field's value.
void key(std::string& line, std::string_view name) {
  // The name is not escaped, so it must be plain text without quotes or backslashes. The leading
  // comma means another field has to come first, which beginRecord provides.
  line += ",\"";
  line += name;
  line += "\":";
}

// A box becomes ["b",name,x,z,halfX,halfZ,yaw] and a circle ["c",name,x,z,radius]; readShapes
// reads by these positions.
void putShapes(std::string& out, const std::vector<Shape>& shapes) {
  out += '[';
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const Shape& s = shapes[i];
    if (i) out += ',';
    out += '[';
    putJsonStrings(out, {s.kind == Shape::Kind::Box ? "b" : "c", s.name});
    out += ',';
    putJsonNumbers(out, {s.centre.x, s.centre.z});
    out += ',';
    if (s.kind == Shape::Kind::Box) {
      putJsonNumbers(out, {s.halfX, s.halfZ});
      out += ',';
      putJsonNumber(out, s.yaw, 1);
    } else {
      putJsonNumber(out, s.radius);
    }
    out += ']';
  }
  out += ']';
}

// Points are one flat list of x,z pairs and not nested: (1,2) and (3,4) give
// [1.00,2.00,3.00,4.00].
void putPoints(std::string& out, const std::vector<Point>& points) {
  out += '[';
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i) out += ',';
    putJsonNumbers(out, {points[i].x, points[i].z}, 2);
  }
  out += ']';
}

// Each actor is [id,kind,state,x,z,heading,path], where the path is a nested list from putPoints;
// readActors expects the same seven items.
void putActors(std::string& out, const std::vector<Actor>& actors) {
  out += '[';
  for (std::size_t i = 0; i < actors.size(); ++i) {
    const Actor& a = actors[i];
    if (i) out += ',';
    out += '[';
    putJsonStrings(out, {a.id, a.kind, a.state});
    out += ',';
    putJsonNumbers(out, {a.position.x, a.position.z});
    out += ',';
    putJsonNumber(out, a.heading, 1);
    out += ',';
    putPoints(out, a.path);
    out += ']';
  }
  out += ']';
}

// ---- reading ------------------------------------------------------------------------------------

struct Bad {
  std::string what;
};

float num(const json& j, const char* what) {
  if (!j.is_number()) throw Bad{std::string(what) + ": expected a number"};
  const double v = j.get<double>();
  // Checked as a double, before narrowing to float. The limit of 1e9 also keeps the health value
  // within the range of int when readTrace casts it.
  if (!std::isfinite(v) || std::fabs(v) > 1e9) throw Bad{std::string(what) + ": number out of range"};
  return static_cast<float>(v);
}

// Separate from num() because a time stays a double and must not be negative.
double time(const json& record) {
  auto it = record.find("time");
  if (it == record.end()) throw Bad{"time: missing"};
  if (!it->is_number()) throw Bad{"time: expected a number"};
  const double v = it->get<double>();
  if (!std::isfinite(v) || v < 0) throw Bad{"time: must be a number of seconds, 0 or more"};
  return v;
}

std::string str(const json& j, const char* what) {
  if (!j.is_string()) throw Bad{std::string(what) + ": expected a text"};
  return j.get<std::string>();
}

// Returns its argument, so a check can sit inside a loop header or an initializer. Only a minimum
// is checked, so extra items at the end are ignored.
const json& arr(const json& j, const char* what, std::size_t minSize = 0) {
  if (!j.is_array()) throw Bad{std::string(what) + ": expected a list"};
  if (j.size() < minSize) throw Bad{std::string(what) + ": expected at least " + std::to_string(minSize) + " items"};
  return j;
}

// The reference points into the record and is good only while that record lives.
const json& field(const json& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end()) throw Bad{std::string(key) + ": missing"};
  return *it;
}

std::vector<Shape> readShapes(const json& j, const char* what) {
  std::vector<Shape> shapes;
  for (const json& s : arr(j, what)) {
    // Five items cover a circle and the part both kinds share; the size is checked before
    // indexing, as reading past the end of a const JSON array is undefined.
    arr(s, what, 5);
    Shape shape;
    const std::string kind = str(s[0], what);
    shape.name = str(s[1], what);
    shape.centre = {num(s[2], what), num(s[3], what)};
    if (kind == "b") {
      // A box has two more items than a circle, so it is checked again once the kind is known.
      arr(s, what, 7);
      shape.kind = Shape::Kind::Box;
      shape.halfX = num(s[4], what);
      shape.halfZ = num(s[5], what);
      shape.yaw = num(s[6], what);
    } else if (kind == "c") {
      shape.kind = Shape::Kind::Circle;
      shape.radius = num(s[4], what);
    } else {
      throw Bad{std::string(what) + ": unknown shape kind \"" + kind + "\""};
    }
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

std::vector<Point> readPoints(const json& j, const char* what) {
  arr(j, what);
  // An odd count would leave an x without its z and make the loop read past the end.
  if (j.size() % 2) throw Bad{std::string(what) + ": expected pairs of numbers"};
  std::vector<Point> points;
  points.reserve(j.size() / 2);
  for (std::size_t i = 0; i < j.size(); i += 2) points.push_back({num(j[i], what), num(j[i + 1], what)});
  return points;
}

std::vector<Actor> readActors(const json& j, const char* what) {
  std::vector<Actor> actors;
  for (const json& a : arr(j, what)) {
    arr(a, what, 7);
    Actor actor;
    actor.id = str(a[0], what);
    actor.kind = str(a[1], what);
    actor.state = str(a[2], what);
    actor.position = {num(a[3], what), num(a[4], what)};
    actor.heading = num(a[5], what);
    actor.path = readPoints(a[6], what);
    actors.push_back(std::move(actor));
  }
  return actors;
}

}  // namespace

// ---- live trace ---------------------------------------------------------------------------------

void LiveTrace::scene(const SceneGeometry& geometry) {
  // A new scene starts a new view: its trail and geometry only.
  trace_.scenes.assign(1, geometry);
  // Events are kept: only the samples and the geometry belong to the scene.
  trace_.samples.clear();
}

void LiveTrace::sample(const Sample& sample) {
  auto& samples = trace_.samples;
  // The newest sample replaces the last one until the trail is due a new point.
  if (samples.size() >= 2 && sample.time - samples[samples.size() - 2].time < trailEvery_)
    samples.back() = sample;
  else
    samples.push_back(sample);
  // Drops the older half at once, so that a full trail does not move its contents for each new
  // sample. With a limit of 4, the fifth sample removes two and leaves three.
  if (samples.size() > maxSamples_) samples.erase(samples.begin(), samples.begin() + static_cast<long>(samples.size() / 2));
}

void LiveTrace::event(const Event& event) {
  auto& events = trace_.events;
  events.push_back(event);
  // Removes just the surplus from the front, so the newest maxEvents_ events remain.
  if (events.size() > maxEvents_) events.erase(events.begin(), events.begin() + static_cast<long>(events.size() - maxEvents_));
}

// ---- writer -------------------------------------------------------------------------------------

TraceWriter::TraceWriter(std::ostream& out) : out_(out) {
  // Written on construction, so it comes before any record, as readTrace demands.
  out_ << "{\"type\":\"header\",\"format\":\"" << kTraceFormat << "\",\"version\":" << kTraceVersion << "}\n";
}

void TraceWriter::scene(const SceneGeometry& g) {
  // Makes the next sample write its lists in full, so the first sample of a scene does not lean on
  // one from the scene before.
  wroteSample_ = false;
  beginRecord(line_, "scene", g.time);
  key(line_, "name");
  putJsonString(line_, g.name);
  key(line_, "floors");
  putShapes(line_, g.floors);
  key(line_, "solids");
  putShapes(line_, g.solids);
  key(line_, "triggers");
  putShapes(line_, g.triggers);
  key(line_, "nav");
  putPoints(line_, g.navTriangles);
  line_ += "}\n";
  out_ << line_;
}

void TraceWriter::sample(const Sample& s) {
  beginRecord(line_, "sample", s.time);
  key(line_, "frame");
  putJsonInt(line_, s.frame);
  key(line_, "state");
  putJsonString(line_, s.gameState);
  key(line_, "player");
  line_ += '[';
  // The order is x, height, z, then heading and health; readTrace picks them out by position.
  putJsonNumbers(line_, {s.player.x, s.playerY, s.player.z});
  line_ += ',';
  putJsonNumber(line_, s.heading, 1);
  line_ += ',';
  putJsonInt(line_, s.health);
  line_ += ']';
  key(line_, "pointer");
  if (s.pointerOn) {
    line_ += '[';
    putJsonNumbers(line_, {s.pointerFrom.x, s.pointerFrom.z, s.pointerTo.x, s.pointerTo.z});
    line_ += ',';
    putJsonString(line_, s.pointerHit);
    line_ += ']';
  } else {
    // The field is written even without a pointer, because the reader requires it and takes null
    // as off.
    line_ += "null";
  }
  key(line_, "enemies");
  putActors(line_, s.enemies);
  // Comparing alone is not enough for a first sample: an empty list equals the empty drops_ and
  // would be left out, and the reader, with no sample before, would report it missing.
  if (!wroteSample_ || s.drops != drops_) {
    key(line_, "drops");
    putActors(line_, s.drops);
    // Remembers what was last written, which is what the reader will carry forward.
    drops_ = s.drops;
  }
  if (!wroteSample_ || s.interactables != interactables_) {
    key(line_, "interactables");
    putActors(line_, s.interactables);
    interactables_ = s.interactables;
  }
  if (!wroteSample_ || s.panels != panels_) {
    key(line_, "panels");
    line_ += '[';
    for (std::size_t i = 0; i < s.panels.size(); ++i) {
      if (i) line_ += ',';
      putJsonString(line_, s.panels[i]);
    }
    line_ += ']';
    panels_ = s.panels;
  }
  wroteSample_ = true;
  line_ += "}\n";
  out_ << line_;
}

void TraceWriter::event(const Event& e) {
  beginRecord(line_, "event", e.time);
  key(line_, "kind");
  putJsonString(line_, e.kind);
  key(line_, "text");
  putJsonString(line_, e.text);
  line_ += "}\n";
  out_ << line_;
}

// ---- reader -------------------------------------------------------------------------------------

std::optional<Trace> readTrace(std::istream& in, std::string& error) {
  Trace trace;
  std::string line;
  long number = 0;
  bool header = false;
  while (std::getline(in, line)) {
    // Blank lines are counted too, so the number in a message matches the line in the file.
    ++number;
    if (line.empty()) continue;
    try {
      // Each line is parsed on its own, so a record may not run over several lines.
      json record = json::parse(line);
      if (!record.is_object()) throw Bad{"expected a record in braces"};
      const std::string type = str(field(record, "type"), "type");
      if (!header) {
        // The contains() test comes first because operator[] on a non-const object adds a missing
        // key.
        if (type != "header" || !record.contains("format") || record["format"] != kTraceFormat)
          throw Bad{"not a trace file (the first line must name the format \"" + std::string(kTraceFormat) + "\")"};
        if (!record.contains("version") || !(record["version"] == kTraceVersion || record["version"] == 1))
          throw Bad{"unsupported trace version (this program reads versions 1 to " + std::to_string(kTraceVersion) + ")"};
        header = true;
        continue;
      }
      if (type == "scene") {
        SceneGeometry g;
        g.time = time(record);
        g.name = str(field(record, "name"), "name");
        g.floors = readShapes(field(record, "floors"), "floors");
        g.solids = readShapes(field(record, "solids"), "solids");
        g.triggers = readShapes(field(record, "triggers"), "triggers");
        g.navTriangles = readPoints(field(record, "nav"), "nav");
        // Three points make a triangle: 12 numbers give 6 points and 2 triangles, while 8 numbers
        // give 4 points and are refused.
        if (g.navTriangles.size() % 3) throw Bad{"nav: expected whole triangles"};
        trace.scenes.push_back(std::move(g));
      } else if (type == "sample") {
        Sample s;
        s.time = time(record);
        // Equal times are allowed, as rounding to milliseconds can make two samples meet. The
        // order matters to Trace::sampleAt, which does a binary search.
        if (!trace.samples.empty() && s.time < trace.samples.back().time) throw Bad{"time: goes back"};
        const json& frame = field(record, "frame");
        if (!frame.is_number_integer()) throw Bad{"frame: expected a whole number"};
        s.frame = frame.get<long>();
        s.gameState = str(field(record, "state"), "state");
        const json& p = arr(field(record, "player"), "player", 5);
        s.player = {num(p[0], "player"), num(p[2], "player")};
        s.playerY = num(p[1], "player");
        s.heading = num(p[3], "player");
        s.health = static_cast<int>(num(p[4], "player"));
        const json& ptr = field(record, "pointer");
        // With null the pointer fields keep the values that Sample starts with.
        if (!ptr.is_null()) {
          arr(ptr, "pointer", 5);
          s.pointerOn = true;
          s.pointerFrom = {num(ptr[0], "pointer"), num(ptr[1], "pointer")};
          s.pointerTo = {num(ptr[2], "pointer"), num(ptr[3], "pointer")};
          s.pointerHit = str(ptr[4], "pointer");
        }
        s.enemies = readActors(field(record, "enemies"), "enemies");
        // Left out: as in the sample before (version 2).
        const Sample* before = trace.samples.empty() ? nullptr : &trace.samples.back();
        // Without a sample before, field() is called even for a missing list, so that it reports
        // the error. The before pointer leads into trace.samples and must not be used after the
        // push_back below, which may move the samples.
        if (record.contains("drops") || !before)
          s.drops = readActors(field(record, "drops"), "drops");
        else
          s.drops = before->drops;
        if (record.contains("interactables") || !before)
          s.interactables = readActors(field(record, "interactables"), "interactables");
        else
          s.interactables = before->interactables;
        if (record.contains("panels") || !before) {
          for (const json& panel : arr(field(record, "panels"), "panels")) s.panels.push_back(str(panel, "panels"));
        } else {
          s.panels = before->panels;
        }
        trace.samples.push_back(std::move(s));
      } else if (type == "event") {
        Event e;
        e.time = time(record);
        e.kind = str(field(record, "kind"), "kind");
        e.text = str(field(record, "text"), "text");
        trace.events.push_back(std::move(e));
      } else {
        // Unknown types are refused and not skipped; a second header ends up here as well.
        throw Bad{"unknown record type \"" + type + "\""};
      }
    } catch (const Bad& bad) {
      // One bad record gives up the whole trace: the caller gets the message and no partial
      // result.
      error = "line " + std::to_string(number) + ": " + bad.what;
      return std::nullopt;
    } catch (const std::exception& e) {
      // Parse errors carry the column ("at line 1, column 17"): keep it.
      error = "line " + std::to_string(number) + ": " + e.what();
      return std::nullopt;
    }
  }
  if (!header) {
    // Reached when the input has no lines or only blank ones, since any other first record without
    // a header has already failed above.
    error = number == 0 ? "line 1: the file is empty" : "line " + std::to_string(number) + ": no trace header";
    return std::nullopt;
  }
  // A normal end sets both eof and fail; fail without eof means that reading stopped early, so the
  // trace would be cut short.
  if (!in.eof() && in.fail()) {
    error = "line " + std::to_string(number + 1) + ": cannot be read";
    return std::nullopt;
  }
  return trace;
}

std::optional<Trace> readTraceFile(const std::string& path, std::string& error) {
  // Binary mode hands the bytes over untranslated; a carriage return after a record is white space
  // to the JSON parser.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // No line number here, since nothing has been read. On success the error text is left as it
    // was, so callers should test the returned optional.
    error = "cannot open the file";
    return std::nullopt;
  }
  return readTrace(in, error);
}

}  // namespace tools
