// `veldrun window` on a virtual display: real key and mouse events walk the player and open the
// pause menu; the window's own frames show it; the recording replays headless to the same end.
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "app/Window.hpp"
#include "e2e/RunProgram.hpp"
#include "tools/TracePicture.hpp"

namespace {

using namespace std::chrono_literals;

bool onPath(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process of the test, ended by its id when the test is done with it.
struct Child {
  pid_t pid = -1;
  ~Child() { stop(); }
  void stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  // The exit code, or -1 when it did not end within `limit`.
  int wait(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }
};

// Starts `args` with DISPLAY set, its output to `log`; `fd3` (when >= 0) becomes its descriptor 3.
bool spawn(Child& child, const std::vector<std::string>& args, const std::string& display, const std::string& log,
           int fd3 = -1) {
  child.pid = ::fork();
  if (child.pid < 0) return false;
  if (child.pid == 0) {
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    if (fd3 >= 0) ::dup2(fd3, 3);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return true;
}

// A virtual display for the test: Xvfb picks a free number and tells it on a pipe.
class VirtualDisplay {
public:
  bool start(const std::string& log, std::string& why) {
    if (!onPath("Xvfb") || !onPath("xdotool")) {
      why = "Xvfb or xdotool is not installed (scripts/setup-deps installs both)";
      return false;
    }
    int fds[2];
    if (::pipe(fds) != 0) return false;
    spawn(server_, {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, "", log, fds[1]);
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) {
      why = "Xvfb did not start: " + e2e::readFile(log);
      return false;
    }
    name_ = ":" + number;
    return true;
  }
  const std::string& name() const { return name_; }
  // Runs xdotool on this display; its output.
  std::string xdotool(const std::string& args) const {
    const std::string command = "DISPLAY=" + name_ + " xdotool " + args + " 2>&1";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
      ::pclose(p);
    }
    return out;
  }

private:
  Child server_;
  std::string name_;
};

struct Png {
  cairo_surface_t* surface;
  explicit Png(const std::filesystem::path& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Png() { cairo_surface_destroy(surface); }
  bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  std::array<int, 3> at(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    const std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>((px >> 16) & 255), static_cast<int>((px >> 8) & 255), static_cast<int>(px & 255)};
  }
  // The centre of the pixels of one colour in a region; count 0 when there are none.
  struct Spot {
    double x = 0, y = 0;
    int count = 0;
  };
  Spot find(std::array<int, 3> rgb, int x0, int y0, int x1, int y1) const {
    Spot s;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (at(x, y) == rgb) {
          s.x += x;
          s.y += y;
          ++s.count;
        }
    if (s.count) {
      s.x /= s.count;
      s.y /= s.count;
    }
    return s;
  }
  // Rows where a panel box begins in the panel column.
  int panelBoxes() const {
    int boxes = 0;
    bool inside = false;
    for (int y = 0; y < kMap; ++y) {
      // The box colour (0.16, 0.18, 0.22), give or take the rounding of 8-bit channels.
      const auto p = at(kMap + 12, y);
      const bool box = std::abs(p[0] - 41) <= 2 && std::abs(p[1] - 46) <= 2 && std::abs(p[2] - 56) <= 2;
      boxes += box && !inside;
      inside = box;
    }
    return boxes;
  }
  static constexpr int kMap = 720;
};

std::array<int, 3> rgb255(const float c[3]) {
  return {static_cast<int>(c[0] * 255 + 0.5f), static_cast<int>(c[1] * 255 + 0.5f), static_cast<int>(c[2] * 255 + 0.5f)};
}

// Waits for the window to save its next frame (F12) and gives that file.
std::filesystem::path shoot(const VirtualDisplay& display, const std::filesystem::path& shots) {
  auto count = [&] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(shots))
      n += e.path().extension() == ".png" && e.path().stem() != "last";
    return n;
  };
  const int before = count();
  display.xdotool("key F12");
  for (int i = 0; i < 200 && count() == before; ++i) std::this_thread::sleep_for(50ms);
  std::filesystem::path newest;
  long best = -1;
  for (const auto& e : std::filesystem::directory_iterator(shots)) {
    const std::string stem = e.path().stem().string();
    if (e.path().extension() != ".png" || stem.rfind("frame-", 0) != 0) continue;
    const long frame = std::stol(stem.substr(6));
    if (frame > best) best = frame, newest = e.path();
  }
  return newest;
}

// The lines of a log that two runs of the same input share (not the lines naming the run).
std::vector<std::string> gameLines(const std::string& log) {
  std::vector<std::string> lines;
  std::stringstream in(log);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("==== veldrun", 0) == 0 || l.rfind("veldrun: preferences", 0) == 0) continue;
    if (l.rfind("veldrun: window", 0) == 0) continue;
    lines.push_back(l);
  }
  return lines;
}

// The text of a top-level field of the JSON summary (one field a line).
std::string jsonField(const std::string& json, const std::string& name) {
  const std::string key = "\n  \"" + name + "\": ";
  const std::size_t at = json.find(key);
  if (at == std::string::npos) return "";
  const std::size_t from = at + key.size();
  std::string value = json.substr(from, json.find('\n', from) - from);
  if (!value.empty() && value.back() == ',') value.pop_back();
  return value;
}

std::array<double, 3> position(const std::string& json) {
  std::array<double, 3> p{};
  std::sscanf(jsonField(json, "position").c_str(), "[%lf, %lf, %lf]", &p[0], &p[1], &p[2]);
  return p;
}

// Into Level1 without a hand on the keyboard: the window plays this first (its log check is
// watched as in a script played headless).
constexpr const char* kStart = R"(mount
connect right
until state Home_000 within 10
wait 0.5
call GameManager.OnNewGameSelected
until log "Cinematic" within 10
until state Level1_100 within 40
wait 1
)";

TEST(WindowTest, WithoutADisplayItSaysSoAndExits2) {
  const char* saved = std::getenv("DISPLAY");
  const std::string display = saved ? saved : "";
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  e2e::ProgramRun run = e2e::runVeldrun({"window", "--data", VELDRUN_DATA_DIR});
  if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find(app::windowAvailable() ? "no display" : "no window support"), std::string::npos) << run.output;
}

TEST(WindowTest, KeysWalkAndPauseAndTheRecordingReplaysHeadless) {
  if (!app::windowAvailable()) GTEST_SKIP() << "this build has no window (SDL2 was not found when it was configured)";
  e2e::ScratchDir dir("window");
  VirtualDisplay display;
  std::string why;
  if (!display.start(dir.file("xvfb.log"), why)) GTEST_SKIP() << "no virtual display: " << why;

  const auto start = dir.write("start.txt", kStart);
  const auto shots = dir.path() / "shots";
  const auto record = dir.file("session.txt");
  Child window;
  ASSERT_TRUE(spawn(window,
                    {VELDRUN_BINARY, "window", "--data", VELDRUN_DATA_DIR, "--prefs", dir.file("window.sqlite").string(),
                     "--script", start.string(), "--record", record.string(), "--shots", shots.string(), "--log",
                     dir.file("window.log").string(), "--json", dir.file("window.json").string()},
                    display.name(), dir.file("window.out")));

  // The keyboard plays once the start-up script is done.
  bool live = false;
  for (int i = 0; i < 2400 && !live; ++i) {
    live = e2e::readFile(dir.file("window.out")).find("veldrun: window: the keyboard and mouse play from here") !=
           std::string::npos;
    if (!live) std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(live) << e2e::readFile(dir.file("window.out"));
  const std::string id = display.xdotool("search --sync --name '^veldrun$'");
  ASSERT_FALSE(id.empty());
  // Without a window manager the keyboard goes to the window under the pointer.
  display.xdotool("mousemove --sync --window " + id.substr(0, id.find('\n')) + " 360 360");

  const auto before = shoot(display, shots);
  display.xdotool("keydown w");
  std::this_thread::sleep_for(1500ms);
  display.xdotool("keyup w");
  display.xdotool("mousemove_relative --sync -- 40 0");
  const auto walked = shoot(display, shots);
  display.xdotool("key Escape");
  std::this_thread::sleep_for(1200ms);
  const auto paused = shoot(display, shots);
  ::kill(window.pid, SIGTERM);  // the same as closing the window
  ASSERT_EQ(window.wait(60s), 0) << e2e::readFile(dir.file("window.out"));

  // The frames: the player's mark moved up the map (forward is +z), and a panel box more shows.
  const Png a(before), b(walked), c(paused);
  ASSERT_TRUE(a.ok() && b.ok() && c.ok()) << before << " " << walked << " " << paused;
  const auto player = rgb255(tools::Palette::player);
  const auto pa = a.find(player, 0, 0, Png::kMap, Png::kMap), pb = b.find(player, 0, 0, Png::kMap, Png::kMap);
  ASSERT_GT(pa.count, 0);
  ASSERT_GT(pb.count, 0);
  EXPECT_GT(std::hypot(pb.x - pa.x, pb.y - pa.y), 10) << "the player's mark did not move";
  EXPECT_GT(c.panelBoxes(), b.panelBoxes()) << "no pause menu panel in the frame after Escape";

  // The game: the player walked from where the start-up script leaves them, and the menu opened.
  const std::string windowLog = e2e::readFile(dir.file("window.log"));
  EXPECT_NE(windowLog.find("Entered: CONTINUE"), std::string::npos);
  e2e::ProgramRun alone = e2e::runVeldrun({"play", "--data", VELDRUN_DATA_DIR, "--prefs", dir.file("alone.sqlite").string(),
                                           "--script", start.string(), "--quiet", "--json", dir.file("alone.json").string()});
  ASSERT_EQ(alone.exitCode, 0) << alone.output;
  const std::string windowJson = e2e::readFile(dir.file("window.json"));
  const auto from = position(e2e::readFile(dir.file("alone.json"))), to = position(windowJson);
  EXPECT_GT(std::hypot(to[0] - from[0], to[2] - from[2]), 1.0) << windowJson;

  // The recording replays headless to the same state, position, frame count and log.
  const std::string script = e2e::readFile(record);
  EXPECT_NE(script.find("press 0.00 0.90"), std::string::npos) << script;
  EXPECT_NE(script.find("\nback\n"), std::string::npos) << script;
  EXPECT_NE(script.find("\naim "), std::string::npos) << script;
  e2e::ProgramRun replay = e2e::runVeldrun({"play", "--data", VELDRUN_DATA_DIR, "--prefs", dir.file("replay.sqlite").string(),
                                            "--script", record.string(), "--quiet", "--log", dir.file("replay.log").string(),
                                            "--json", dir.file("replay.json").string()});
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  const std::string replayJson = e2e::readFile(dir.file("replay.json"));
  for (const char* field : {"state", "frames", "seconds", "position", "health", "objectiveGroup"})
    EXPECT_EQ(jsonField(replayJson, field), jsonField(windowJson, field)) << field;
  EXPECT_EQ(gameLines(e2e::readFile(dir.file("replay.log"))), gameLines(windowLog));
}

}  // namespace
