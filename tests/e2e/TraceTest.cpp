// Pictures and replays of a run: the trace file, the top-down picture, the replay page.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "e2e/RunProgram.hpp"
#include "tools/TraceFile.hpp"
#include "tools/TracePicture.hpp"
#include "tools/TraceReplay.hpp"

namespace {

using namespace tools;

// A floor, a wall, a trigger, the player and one chasing enemy.
Trace smallScene() {
  // There are 11 samples, 0.5 s and 36 frames apart, from 0 to 5 s. The player walks along z = -6
  // from x = -6 to x = -4 while the enemy stands at (0, 6). The tests below rely on these figures:
  // 5.0 s is the last sample, and at 2.5 s the player is at x = -5.
  Trace t;
  SceneGeometry g;
  g.name = "Test";
  Shape floor;
  floor.name = "Floor";
  floor.halfX = 10;
  floor.halfZ = 10;
  g.floors.push_back(floor);
  Shape wall;
  wall.name = "Wall";
  // Sizes are half extents around the centre, so the wall covers x 4.5 to 5.5 and z -6 to 6. The
  // picture test therefore finds wall at (5, -3) and bare floor at (3, -3).
  wall.centre = {5, 0};
  wall.halfX = 0.5f;
  wall.halfZ = 6;
  g.solids.push_back(wall);
  Shape trigger;
  trigger.name = "Exit";
  trigger.centre = {-5, 5};
  trigger.halfX = 1.5f;
  trigger.halfZ = 1.5f;
  g.triggers.push_back(trigger);
  t.scenes.push_back(g);
  for (int i = 0; i <= 10; ++i) {
    Sample s;
    s.time = i * 0.5;
    s.frame = i * 36;
    s.gameState = "Level1_100";
    s.player = {-6.0f + i * 0.2f, -6};
    s.health = 100;
    Actor enemy;
    enemy.id = "Z1";
    enemy.kind = "EnemyZombie";
    enemy.state = "CHASE";
    enemy.position = {0, 6};
    // The path ends at the player's position in the same sample, so the enemy list changes from
    // one sample to the next.
    enemy.path = {{-2, 0}, s.player};
    s.enemies.push_back(enemy);
    // The text is the same in every sample on purpose: the round-trip test expects it in the file
    // only once.
    s.panels.push_back("HUD bullets 12/36");
    t.samples.push_back(s);
  }
  t.events.push_back({2.0, "damage", "player took 10"});
  return t;
}

// Owns the surface for its lifetime. Cairo hands back a surface in an error state, not null, when
// the file cannot be read, so destroying it is valid either way, but ok() must be checked before
// the pixels are used.
struct Png {
  cairo_surface_t* surface;
  explicit Png(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Png() { cairo_surface_destroy(surface); }
  bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface); }
  int height() const { return cairo_image_surface_get_height(surface); }
  // Red, green, blue of one pixel, 0..255.
  std::array<int, 3> at(int x, int y) const {
    // Rows are stride bytes apart, which can be more than the width times four, so the row is
    // found in bytes and only the column in whole pixels.
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    // Cairo keeps a pixel of its 24 and 32 bit colour formats as one native 32-bit number with red
    // in bits 16 to 23. Reading the whole number and shifting gives the right channels on either
    // byte order.
    const std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>((px >> 16) & 255), static_cast<int>((px >> 8) & 255), static_cast<int>(px & 255)};
  }
};

std::array<int, 3> rgb255(const float c[3]) {
  return {static_cast<int>(c[0] * 255 + 0.5f), static_cast<int>(c[1] * 255 + 0.5f), static_cast<int>(c[2] * 255 + 0.5f)};
}

// Each channel may be off by 3, which leaves room for rounding: a wanted 200 accepts 197 to 203.
void expectNear(std::array<int, 3> got, std::array<int, 3> want, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 3) << what << " channel " << i;
}

TEST(TracePicture, DrawsEachObjectWhereItIs) {
  const Trace t = smallScene();
  e2e::ScratchDir dir("trace-picture");
  const std::string path = dir.file("moment.png").string();
  std::string error;
  ASSERT_TRUE(drawMoment(t, 5.0, path, error)) << error;
  Png png(path);
  ASSERT_TRUE(png.ok());
  PictureLayout layout;
  EXPECT_EQ(png.width(), layout.mapSize + layout.panelWidth);
  EXPECT_EQ(png.height(), layout.mapSize);

  // The test works out its own view from the trace, scene, time and map size. The probes below hit
  // their objects only while drawMoment fits the map in the same way.
  const MapView v = MapView::fit(t, &t.scenes[0], 0, 5.0, static_cast<float>(layout.mapSize));
  auto pixel = [&](float x, float z) { return png.at(static_cast<int>(v.px(x)), static_cast<int>(v.py(z))); };
  const Sample& last = t.samples.back();
  // Just behind the player's centre: the heading line starts at the centre, pointing ahead (+z).
  expectNear(png.at(static_cast<int>(v.px(last.player.x)), static_cast<int>(v.py(last.player.z)) + 4),
             rgb255(Palette::player), "player");
  float enemy[3];
  enemyColour("CHASE", enemy);
  expectNear(pixel(0, 6), rgb255(enemy), "enemy");
  expectNear(pixel(5, -3), rgb255(Palette::solid), "wall");
  // The trigger is drawn as an outline, so the probe sits on its edge: centre -5 plus half width
  // 1.5 gives x = -3.5.
  expectNear(pixel(-5 + 1.5f, 5), rgb255(Palette::trigger), "trigger outline");
  expectNear(pixel(3, -3), rgb255(Palette::floor), "empty floor");
  // Outside the floor nothing is drawn.
  expectNear(png.at(2, 2), rgb255(Palette::background), "outside the scene");
}

TEST(TracePicture, WritesSvgAndContactSheet) {
  const Trace t = smallScene();
  e2e::ScratchDir dir("trace-svg");
  std::string error;
  // The same call wrote a PNG in the test above; here the .svg ending of the path is what asks for
  // the other format.
  ASSERT_TRUE(drawMoment(t, 1.0, dir.file("m.svg").string(), error)) << error;
  std::ifstream svg(dir.file("m.svg"));
  std::string head(200, '\0');
  svg.read(head.data(), 200);
  // An XML declaration may stand before the tag, so it is searched for in the first 200 bytes and
  // not expected at offset 0.
  EXPECT_NE(head.find("<svg"), std::string::npos);
  ASSERT_TRUE(drawContactSheet(t, dir.file("sheet.png").string(), error)) << error;
  Png sheet(dir.file("sheet.png").string());
  EXPECT_TRUE(sheet.ok());
  // The folder does not exist, so the write has to fail with a false result and a message.
  EXPECT_FALSE(drawMoment(t, 1.0, dir.file("no/such/folder/x.png").string(), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST(TraceFile, RoundTripsAndWritesTheSameBytes) {
  Trace t = smallScene();
  // A door that opens at the fourth sample: the unchanged lists are written once and read back
  // into every sample.
  for (std::size_t i = 0; i < t.samples.size(); ++i) {
    Actor door;
    door.id = "D1";
    door.kind = "InteractiveDoor";
    door.state = i < 4 ? "closed" : "open";
    door.position = {2, 3};
    t.samples[i].interactables.push_back(door);
  }
  // Two writers get the same input, so a difference would come from something outside the trace,
  // such as the clock, an address or state left over from the first writer.
  std::ostringstream a, b;
  {
    // The block ends the writer before its stream is read, so the text also holds anything written
    // as the writer is destroyed.
    TraceWriter w(a);
    w.scene(t.scenes[0]);
    for (const Sample& s : t.samples) w.sample(s);
    w.event(t.events[0]);
  }
  {
    TraceWriter w(b);
    w.scene(t.scenes[0]);
    for (const Sample& s : t.samples) w.sample(s);
    w.event(t.events[0]);
  }
  EXPECT_EQ(a.str(), b.str());
  std::istringstream in(a.str());
  std::string error;
  auto back = readTrace(in, error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->samples.size(), t.samples.size());
  EXPECT_FLOAT_EQ(back->samples[3].player.x, t.samples[3].player.x);
  EXPECT_EQ(back->samples[3].enemies[0].state, "CHASE");
  EXPECT_EQ(back->scenes[0].solids[0].name, "Wall");
  EXPECT_EQ(back->events[0].text, "player took 10");
  // There are samples at 1.0 and 1.5 s; a time between them gives an existing sample, not a blend
  // of the two.
  EXPECT_EQ(back->sampleAt(1.2)->time, 1.0);
  for (std::size_t i = 0; i < t.samples.size(); ++i) {
    EXPECT_EQ(back->samples[i].interactables, t.samples[i].interactables) << "sample " << i;
    EXPECT_EQ(back->samples[i].panels, t.samples[i].panels) << "sample " << i;
  }
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = a.str().find(what); at != std::string::npos; at = a.str().find(what, at + 1)) ++n;
    return n;
  };
  // All 11 samples share this panel line, so only the first writes it.
  EXPECT_EQ(count("HUD bullets"), 1u);
  // The door list is written with the first sample and again at index 4, where the state turns
  // from closed to open.
  EXPECT_EQ(count("\"interactables\""), 2u);
}

TEST(TraceFile, MalformedOrTruncatedNamesThePosition) {
  const std::string header = "{\"type\":\"header\",\"format\":\"veldrun-trace\",\"version\":1}\n";
  const std::string sample =
      "{\"type\":\"sample\",\"time\":1,\"frame\":2,\"state\":\"S\",\"player\":[0,0,0,0,100],\"pointer\":null,"
      "\"enemies\":[],\"drops\":[],\"interactables\":[],\"panels\":[]}\n";
  // The number 1e999 is too large for a double, so it has to be refused and must not be read as
  // infinity. The sample at 0.5 s follows one at 1 s, which breaks the rule that time does not go
  // back.
  struct Case {
    std::string text;
    std::string expected;  // in the error
  } cases[] = {
      {"", "line 1: the file is empty"},
      {"{\"type\":\"sample\"}\n", "line 1: not a trace file"},
      {"{\"type\":\"header\",\"format\":\"veldrun-trace\",\"version\":9}\n", "line 1: unsupported trace version"},
      {header + sample + sample.substr(0, 40), "line 3:"},  // cut off mid-record
      {header + "{\"type\":\"sample\",\"time\":-1}\n", "line 2: time"},
      {header + "{\"type\":\"sample\",\"time\":1e999}\n", "line 2:"},
      {header + "{\"type\":\"scene\",\"time\":0,\"name\":\"A\",\"floors\":[],\"solids\":[[\"q\",\"x\",0,0,1]],"
                "\"triggers\":[],\"nav\":[]}\n",
       "line 2: solids: unknown shape kind"},
      {header + sample + "{\"type\":\"sample\",\"time\":0.5,\"frame\":3}\n", "line 3: time: goes back"},
      {header + "[1,2]\n", "line 2: expected a record"},
      // Only a later sample may leave out what did not change.
      {header + "{\"type\":\"sample\",\"time\":1,\"frame\":2,\"state\":\"S\",\"player\":[0,0,0,0,100],"
                "\"pointer\":null,\"enemies\":[],\"drops\":[],\"interactables\":[]}\n",
       "line 2: panels: missing"},
      {header + "{\"type\":\"mystery\",\"time\":0}\n", "line 2: unknown record type"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    std::string error;
    EXPECT_FALSE(readTrace(in, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  }
}

// Plays `script` twice on fresh preferences with --trace; each trace's bytes into `out`.
void recordTwice(e2e::ScratchDir& dir, const std::string& script, std::string (&out)[2]) {
  for (int i = 0; i < 2; ++i) {
    const std::string trace = dir.file("run" + std::to_string(i) + ".trace").string();
    // The runs get separate preferences, p0 and p1. With a shared file the second run would start
    // from what the first had stored, and the traces could differ.
    auto run = e2e::runVeldrun({"play", "--quiet", "--script", script, "--prefs", dir.file("p" + std::to_string(i)).string(),
                                "--trace", trace});
    // A failure here leaves only this function, which is why the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    out[i] = e2e::readFile(trace);
  }
}

TEST(TraceRun, SameRunGivesTheSameTraceAndPicturesOfIt) {
  e2e::ScratchDir dir("trace-run");
  const std::string script = dir.write("s.txt",
                                       "mount\nuntil state Home_000 within 30\nwait 0.5\n"
                                       "call GameManager.OnNewGameSelected\nuntil state Cinematic1_000\nwait 1\n")
                                 .string();
  std::string traces[2];
  ASSERT_NO_FATAL_FAILURE(recordTwice(dir, script, traces));
  // Two empty traces would be equal too, so that case is ruled out before the comparison.
  EXPECT_FALSE(traces[0].empty());
  EXPECT_EQ(traces[0], traces[1]);
  EXPECT_NE(traces[0].find("\"name\":\"Home\""), std::string::npos);

  auto pic = e2e::runVeldrun({"picture", dir.file("run0.trace").string(), "--at", "5", "-o", dir.file("a.png").string()});
  EXPECT_EQ(pic.exitCode, 0) << pic.output;
  auto sheet = e2e::runVeldrun(
      {"picture", dir.file("run0.trace").string(), "--contact-sheet", "-o", dir.file("sheet.png").string()});
  EXPECT_EQ(sheet.exitCode, 0) << sheet.output;
  const std::string bad = dir.write("bad.trace", "{\"type\":\"header\",\"format\":\"veldrun-trace\",\"version\":1}\n{\"ty").string();
  auto broken = e2e::runVeldrun({"replay", bad, "-o", dir.file("x.html").string()});
  EXPECT_EQ(broken.exitCode, 2);
  EXPECT_NE(broken.output.find("line 2:"), std::string::npos) << broken.output;
}


// The "Position" a level's task list gives the object `id` (the task that activates it).
Point spawnPosition(const std::string& id) {
  // The file is searched as plain text, not parsed: first the quoted id, then the next "Position"
  // after it. This needs the position to follow the id in the file and the spacing to match the
  // search text exactly.
  const std::string text = e2e::readFile(VELDRUN_DATA_DIR "/Resources/TaskListAssets/Level1.json");
  const std::size_t at = text.find("\"" + id + "\"");
  const std::size_t key = at == std::string::npos ? at : text.find("\"Position\", \"m_strValue\": \"", at);
  // An unknown id gives a point so far away that the callers' comparison to within 0.01 fails.
  if (key == std::string::npos) return {1e9f, 1e9f};
  float x = 0, y = 0, z = 0;
  // 27 is the length of the text searched for above, up to and including the quote that opens the
  // value, so reading starts at the first number. The two must change together. y is read only to
  // get past it, as a Point holds x and z.
  std::sscanf(text.c_str() + key + 27, "%f,%f,%f", &x, &y, &z);
  return {x, z};
}

// The result points into the caller's vector, so it is valid only while that vector is left
// unchanged. An id that is not there gives null.
const Actor* findActor(const std::vector<Actor>& actors, const std::string& id) {
  for (const Actor& a : actors)
    if (a.id == id) return &a;
  return nullptr;
}

// Level1's infirmary as the demo plays it: the infected comes, is shot and dies, the player takes
// the health pack, and the door its death unlocked opens. The trace shows each of them.
TEST(TraceRun, RecordsEnemiesDropsAndDoorsWithTheirStates) {
  e2e::ScratchDir dir("trace-actors");
  const std::string demo = e2e::readFile(VELDRUN_DATA_DIR "/scripts/demo.txt");
  const std::size_t end = demo.find("until state Level1_101");
  ASSERT_NE(end, std::string::npos) << "the demo no longer walks into Level1_101";
  // The demo is cut before its first wait for Level1_101 and given a wait of its own with a 2 s
  // limit, so the run ends as soon as that state is reached.
  const std::string script = dir.write("infirmary.txt", demo.substr(0, end) + "until state Level1_101 within 2\n").string();
  std::string bytes[2];
  ASSERT_NO_FATAL_FAILURE(recordTwice(dir, script, bytes));
  EXPECT_EQ(bytes[0], bytes[1]) << "two runs of one script gave different traces";
  std::istringstream in(bytes[0]);
  std::string error;
  const std::optional<Trace> t = readTrace(in, error);
  ASSERT_TRUE(t) << error;

  // Each actor's states in the order they were first seen, and where it first was.
  struct Seen {
    std::vector<std::string> states;
    // Both point into the trace's own samples, so they can be compared by address, and the trace
    // must outlive them.
    const Sample* first = nullptr;
    const Sample* last = nullptr;
    Actor firstActor;
  };
  std::map<std::string, Seen> enemies, drops, doors;
  auto note = [](std::map<std::string, Seen>& seen, const Sample& s, const std::vector<Actor>& actors) {
    for (const Actor& a : actors) {
      // An id not met before gets an empty entry here, and its null first pointer marks it as new.
      Seen& k = seen[a.id];
      if (!k.first) {
        k.first = &s;
        k.firstActor = a;
      }
      k.last = &s;
      // A state is added only when it differs from the one before: closed, closed, open becomes
      // closed, open. A state that comes back later is listed again.
      if (k.states.empty() || k.states.back() != a.state) k.states.push_back(a.state);
    }
  };
  for (const Sample& s : t->samples) {
    note(enemies, s, s.enemies);
    note(drops, s, s.drops);
    note(doors, s, s.interactables);
  }

  // The id is checked before operator[] is used, since that would quietly create an empty entry
  // for a missing one.
  ASSERT_TRUE(enemies.count("Z_100_A"));
  const Seen& zombie = enemies["Z_100_A"];
  EXPECT_EQ(zombie.firstActor.kind, "EnemyZombie");
  const Point spawn = spawnPosition("Z_100_A");
  // The position is compared with the task list and not with fixed numbers, so the enemy can be
  // moved in the data without changing this test.
  EXPECT_NEAR(zombie.firstActor.position.x, spawn.x, 0.01);
  EXPECT_NEAR(zombie.firstActor.position.z, spawn.z, 0.01);
  ASSERT_FALSE(zombie.states.empty());
  EXPECT_EQ(zombie.states.back(), "DEAD");
  EXPECT_NE(std::find(zombie.states.begin(), zombie.states.end(), "ALERT"), zombie.states.end());
  // While it comes for the player it walks a path that ends where the player stands.
  bool chased = false;
  // Only the first alerted sample that has a path is compared. The flag is needed because a trace
  // without any such path would otherwise pass unchecked.
  for (const Sample& s : t->samples)
    if (const Actor* z = findActor(s.enemies, "Z_100_A"); z && z->state == "ALERT" && !z->path.empty()) {
      chased = true;
      EXPECT_LT(std::hypot(z->path.back().x - s.player.x, z->path.back().z - s.player.z), 1.0) << "at " << s.time;
      break;
    }
  EXPECT_TRUE(chased) << "the infected never had a path in the trace";

  ASSERT_TRUE(drops.count("L1_100_HEALTH"));
  const Seen& health = drops["L1_100_HEALTH"];
  EXPECT_EQ(health.firstActor.kind, "ITEM_HEALTH_SMALL");
  const Point at = spawnPosition("L1_100_HEALTH");
  EXPECT_NEAR(health.firstActor.position.x, at.x, 0.01);
  EXPECT_NEAR(health.firstActor.position.z, at.z, 0.01);
  // The last pointer stops at the final sample that still listed the pack. If that were the
  // trace's last sample, the pack would still be lying there at the end.
  EXPECT_NE(health.last, &t->samples.back()) << "the health pack was never picked up";

  ASSERT_TRUE(doors.count("L1_Door_100"));
  const Seen& door = doors["L1_Door_100"];
  EXPECT_EQ(door.firstActor.kind, "InteractiveDoor");
  // The whole sequence is compared, so a door that skipped a state or was locked again would fail.
  EXPECT_EQ(door.states, (std::vector<std::string>{"locked", "closed", "open"}));
  // The script opens it from z 7.2 and walks through it to z 9.5.
  EXPECT_GT(door.firstActor.position.z, 7.2f);
  EXPECT_LT(door.firstActor.position.z, 9.5f);
  ASSERT_TRUE(doors.count("L1_Crate_101a"));
  EXPECT_EQ(doors["L1_Crate_101a"].states.front(), "whole");

  // The picture of the infected's first alerted moment draws it in that state's colour.
  const Sample* alerted = nullptr;
  for (const Sample& s : t->samples)
    if (const Actor* z = findActor(s.enemies, "Z_100_A"); z && z->state == "ALERT") {
      alerted = &s;
      break;
    }
  ASSERT_TRUE(alerted);
  const std::string png = dir.file("alert.png").string();
  ASSERT_TRUE(drawMoment(*t, alerted->time, png, error)) << error;
  Png picture(png);
  ASSERT_TRUE(picture.ok());
  PictureLayout layout;
  // The scene is looked up by time, not taken as the first one, because a run from program start
  // goes through other scenes before this moment.
  const MapView v = MapView::fit(*t, t->sceneAt(alerted->time), 0, alerted->time, static_cast<float>(layout.mapSize));
  // Using the result without a null check is valid because this sample was picked for containing
  // the enemy.
  const Actor& z = *findActor(alerted->enemies, "Z_100_A");
  float alert[3];
  enemyColour("ALERT", alert);
  expectNear(picture.at(static_cast<int>(v.px(z.position.x)), static_cast<int>(v.py(z.position.z))), rgb255(alert),
             "alerted enemy");
}

// The replay page opened in a real headless browser at a chosen time.
std::string findBrowser() {
  for (const char* name : {"chromium", "chromium-browser"}) {
    // The shell looks the name up on PATH and returns 0 when it is there, so the browser itself is
    // not started.
    const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return name;
  }
  return "";
}

// The start tag of the first element whose tag text holds `marker`; "" when none.
std::string elementWith(const std::string& html, const std::string& marker) {
  const std::size_t at = html.find(marker);
  if (at == std::string::npos) return "";
  // Searches back to the nearest < and on to the nearest >, so the marker has to stand inside the
  // tag. For id="player" in <circle id="player" r="5"> the whole tag comes back.
  const std::size_t open = html.rfind('<', at), close = html.find('>', at);
  if (open == std::string::npos || close == std::string::npos) return "";
  return html.substr(open, close - open + 1);
}

// A number attribute of a start tag; NaN when absent.
float attribute(const std::string& tag, const std::string& name) {
  // The leading space makes the name match as a whole: asking for x does not find data-x.
  const std::string key = " " + name + "=\"";
  const std::size_t at = tag.find(key);
  // NaN is within no distance of any number, so a missing attribute makes an EXPECT_NEAR fail
  // instead of passing as 0.
  if (at == std::string::npos) return std::numeric_limits<float>::quiet_NaN();
  // stof stops at the closing quote, and throws if the value does not start with a number.
  return std::stof(tag.substr(at + key.size()));
}

TEST(TraceReplay, BrowserShowsThePlayerAndEnemyWhereTheTraceSays) {
  const std::string browser = findBrowser();
  if (browser.empty()) GTEST_SKIP() << "no chromium on PATH (scripts/setup-deps installs it as root)";
  const Trace t = smallScene();
  e2e::ScratchDir dir("trace-replay");
  {
    // Writer and stream both end with this block, so the page is made from a fully written file.
    std::ofstream out(dir.file("t.trace"), std::ios::binary);
    TraceWriter w(out);
    w.scene(t.scenes[0]);
    for (const Sample& s : t.samples) w.sample(s);
    w.event(t.events[0]);
  }
  std::string error;
  ASSERT_TRUE(writeReplayPage(dir.file("t.trace").string(), dir.file("r.html").string(), error)) << error;
  const std::string page = e2e::readFile(dir.file("r.html"));
  EXPECT_EQ(page.find("http://"), page.find("http://www.w3.org/2000/svg"));  // the only address: the SVG namespace
  EXPECT_EQ(page.find("https://"), std::string::npos);
  // The page has to work as a single file, so no element may load another through src.
  EXPECT_EQ(page.find(" src="), std::string::npos);

  // The profile folder of its own keeps the run apart from a browser the user has open. Chromium
  // will not start as root with its sandbox on, so the last flag is added for root alone.
  const std::string flags = " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
                            " --disable-component-update --disable-sync --window-size=1280,900 --user-data-dir=" +
                            dir.file("profile").string() + (geteuid() == 0 ? " --no-sandbox" : "");
  // The fragment tells the page which moment to show. A sample lies exactly at 2.5 s, so the
  // expected position needs no rounding in time.
  const std::string url = "\"file://" + dir.file("r.html").string() + "#t=2.5\"";
  const std::string dom = dir.file("dom.html").string();
  // --dump-dom prints the document after the page's scripts have run, so the checks below see what
  // was drawn and not just the source.
  ASSERT_EQ(std::system((browser + flags + " --dump-dom " + url + " > " + dom + " 2>/dev/null").c_str()), 0);
  const std::string html = e2e::readFile(dom);
  const std::string player = elementWith(html, "id=\"player\"");
  ASSERT_FALSE(player.empty()) << html.substr(0, 2000);
  const Sample* at = t.sampleAt(2.5);
  EXPECT_NEAR(attribute(player, "data-x"), at->player.x, 1e-3);
  EXPECT_NEAR(attribute(player, "data-z"), at->player.z, 1e-3);
  const float cx = attribute(player, "cx"), cy = attribute(player, "cy");
  const std::string enemy = elementWith(html, "class=\"enemy\"");
  ASSERT_FALSE(enemy.empty());
  EXPECT_NE(enemy.find("data-id=\"Z1\" data-state=\"CHASE\" data-x=\"0\" data-z=\"6\""), std::string::npos) << enemy;
  EXPECT_NE(html.find("data-time=\"2.500\""), std::string::npos);
  const std::string map = elementWith(html, "data-left=");
  ASSERT_FALSE(map.empty());

  // The screenshot shows the player's colour where the DOM puts the player.
  const std::string shot = dir.file("shot.png").string();
  ASSERT_EQ(std::system((browser + flags + " --screenshot=" + shot + " " + url + " >/dev/null 2>&1").c_str()), 0);
  Png png(shot);
  ASSERT_TRUE(png.ok());
  const float scale = attribute(map, "data-scale");
  // cx and cy are in the drawing's own units; the map's data attributes turn them into screenshot
  // pixels. With left 10, cx 100 and scale 1.5 the pixel is 160.
  const int px = static_cast<int>(attribute(map, "data-left") + cx * scale);
  const int py = static_cast<int>(attribute(map, "data-top") + (cy + 4) * scale);  // behind the heading line
  // Png::at does not check its arguments, so a point past the right or bottom edge has to stop the
  // test here.
  ASSERT_LT(px, png.width());
  ASSERT_LT(py, png.height());
  expectNear(png.at(px, py), rgb255(Palette::player), "player in the screenshot");
}

}  // namespace
