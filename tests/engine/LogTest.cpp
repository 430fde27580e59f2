/*
 * Checks how log text with colour and bold tags comes out as plain text, as terminal escapes or
 * raw, and what each sink does with the lines it is given. The table test calls renderLogLine
 * directly, while the sink tests write through the loggers and then read back the stream, the
 * pseudo-terminal, the captured lines or the file. NO_COLOR and the installed sink belong to the
 * whole process, so a test that changes one of them puts it back before it ends.
 */
#include "engine/Log.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace engine;

namespace {

std::string render(LogLevel level, std::string_view text, Markup mode) {
  std::string out;
  renderLogLine(out, level, text, mode);
  return out;
}

// Flushes first so that buffered writes reach the file, then reads from the start. The stream must
// allow both reading and writing, as one from tmpfile does.
std::string readAll(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string out;
  char buf[256];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  return out;
}

// Keeps NO_COLOR out of the way while a test checks terminal detection.
class NoColorUnset {
public:
  NoColorUnset() {
    // The value is copied before unsetenv, which may invalidate the pointer from getenv. had_
    // tells a variable set to an empty string from one that was not set.
    if (const char* v = std::getenv("NO_COLOR")) saved_ = v, had_ = true;
    unsetenv("NO_COLOR");
  }
  ~NoColorUnset() {
    if (had_) setenv("NO_COLOR", saved_.c_str(), 1);
  }

private:
  std::string saved_;
  bool had_ = false;
};

TEST(LogRender, MarkupAsTerminalColoursOrPlainText) {
  struct Case {
    const char* text;
    const char* plain;
    const char* ansi;
  };
  // In the Ansi column each accepted tag writes a full reset and then sets again whatever is still
  // in force. Closing blue inside bold #FF8000 therefore gives reset, bold, 38;2;255;128;0.
  const Case cases[] = {
      {"<color=BLUE>Hi</color> there", "Hi there", "\x1b[0m\x1b[34mHi\x1b[0m there"},
      {"<color=ORANGE>o</color>", "o", "\x1b[0m\x1b[38;5;208mo\x1b[0m"},
      {"<color=green>g</color><color=red>r</color>", "gr", "\x1b[0m\x1b[32mg\x1b[0m\x1b[0m\x1b[31mr\x1b[0m"},
      // Closing an inner colour restores the outer one, and bold stays on.
      {"<b><color=#FF8000>x<color=blue>y</color>z</color></b>!", "xyz!",
       "\x1b[0m\x1b[1m\x1b[0m\x1b[1m\x1b[38;2;255;128;0mx\x1b[0m\x1b[1m\x1b[34my\x1b[0m\x1b[1m\x1b[38;2;255;128;"
       "0mz\x1b[0m\x1b[1m\x1b[0m!"},
      // Left open: reset at the end of the line.
      {"<color=red>oops", "oops", "\x1b[0m\x1b[31moops\x1b[0m"},
      // Unknown colour: tag removed, colour unchanged.
      {"<color=sparkly>s</color>", "s", "\x1b[0ms\x1b[0m"},
      // Not mark-up: kept as written.
      {"a < b <notatag> <color=>x", "a < b <notatag> <color=>x", "a < b <notatag> <color=>x"},
      {"</color>stray</b>", "stray", "stray"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render(LogLevel::Info, c.text, Markup::Plain), c.plain) << c.text;
    EXPECT_EQ(render(LogLevel::Info, c.text, Markup::Ansi), c.ansi) << c.text;
    // Info lines carry no level prefix, so Raw must return the input unchanged.
    EXPECT_EQ(render(LogLevel::Info, c.text, Markup::Raw), c.text);
  }
  EXPECT_EQ(render(LogLevel::Error, "<b>bad</b>", Markup::Plain), "ERROR bad");
  EXPECT_EQ(render(LogLevel::Error, "<b>bad</b>", Markup::Raw), "ERROR <b>bad</b>");
  // The level word has its own colour and reset. The message has no tags, so nothing follows it.
  EXPECT_EQ(render(LogLevel::Error, "bad", Markup::Ansi), "\x1b[1;31mERROR\x1b[0m bad");
}

TEST(ConsoleLog, PlainOnAFileColoursOnATerminal) {
  NoColorUnset guard;
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    ConsoleLog log(file);
    EXPECT_EQ(log.mode(), Markup::Plain);
    log.write(LogLevel::Info, "<color=BLUE>Level</color> loaded");
    log.write(LogLevel::Error, "missing <b>thing</b>");
  }
  // The log is gone by now but the stream is still open: the caller keeps ownership and closes it.
  EXPECT_EQ(readAll(file), "Level loaded\nERROR missing thing\n");
  std::fclose(file);

  // A pseudo-terminal gives the log a real terminal to detect, and what is written to the slave
  // side can be read from the master. grantpt and unlockpt have to come before the slave is
  // opened.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  std::FILE* terminal = fdopen(slave, "w");
  ASSERT_NE(terminal, nullptr);
  {
    ConsoleLog log(terminal);
    EXPECT_EQ(log.mode(), Markup::Ansi);
    log.write(LogLevel::Info, "<color=BLUE>Level</color> loaded");
  }
  std::string seen;
  pollfd pfd{master, POLLIN, 0};
  // Output may arrive in pieces, so reading goes on until the last word is seen. A wait of two
  // seconds without data ends the loop.
  while (seen.find("loaded") == std::string::npos && poll(&pfd, 1, 2000) > 0) {
    char buf[256];
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, std::size_t(n));
  }
  EXPECT_NE(seen.find("\x1b[34mLevel\x1b[0m loaded"), std::string::npos) << seen;
  std::fclose(terminal);
  close(master);

  setenv("NO_COLOR", "1", 1);
  std::FILE* again = std::tmpfile();
  EXPECT_EQ(ConsoleLog(again, Markup::Auto).mode(), Markup::Plain);
  // A mode asked for by name is kept even with NO_COLOR set.
  EXPECT_EQ(ConsoleLog(again, Markup::Raw).mode(), Markup::Raw);
  std::fclose(again);
  // The guard writes back only a value it saved. If there was none, this line is what removes the
  // "1".
  unsetenv("NO_COLOR");
}

TEST(LogCapture, LinesWithFramesAndQueries) {
  LogCapture capture;
  std::uint64_t frame = 0;
  capture.write(LogLevel::Info, "before");
  // The lambda captures frame by reference, so each write picks up its current value. The line
  // written before this has frame 0.
  capture.setFrameSource([&] { return frame; });
  frame = 7;
  capture.write(LogLevel::Info, "<color=BLUE>Loaded</color> Level_1");
  frame = 8;
  capture.write(LogLevel::Error, "Loaded twice");

  ASSERT_EQ(capture.lines().size(), 3u);
  EXPECT_EQ(capture.lines()[0].frame, 0u);
  EXPECT_EQ(capture.lines()[1].frame, 7u);
  EXPECT_EQ(capture.lines()[2].frame, 8u);
  EXPECT_EQ(capture.lines()[2].level, LogLevel::Error);
  // Exact text, mark-up included, and the level must match.
  EXPECT_TRUE(capture.contains(LogLevel::Info, "<color=BLUE>Loaded</color> Level_1"));
  EXPECT_FALSE(capture.contains(LogLevel::Info, "Loaded Level_1"));
  EXPECT_FALSE(capture.contains(LogLevel::Info, "Loaded twice"));
  EXPECT_EQ(capture.countContaining("Loaded"), 2u);
  EXPECT_EQ(capture.count(LogLevel::Error), 1u);

  auto echo = std::make_shared<LogCapture>();
  capture.echoTo(echo);
  capture.write(LogLevel::Info, "echoed");
  EXPECT_TRUE(echo->contains(LogLevel::Info, "echoed"));

  capture.clear();
  EXPECT_TRUE(capture.lines().empty());
}

TEST(FileLog, AppendsPlainLinesAndCreatesFolders) {
  // The process id keeps parallel runs apart, and leftovers are removed because the log appends.
  auto dir = std::filesystem::temp_directory_path() / ("veldrun-filelog-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  auto path = dir / "sub" / "run.log";
  {
    FileLog log(path);
    ASSERT_TRUE(log.isOpen());
    log.write(LogLevel::Info, "<color=green>one</color>");
  }
  {
    // Opening the same path again must keep the first line.
    FileLog log(path);
    log.write(LogLevel::Error, "two");
  }
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "one\nERROR two\n");
  std::filesystem::remove_all(dir);
}

TEST(LogFanout, EverySinkGetsEveryLineAndTheFacadeUsesTheInstalledSink) {
  auto a = std::make_shared<LogCapture>();
  auto b = std::make_shared<LogCapture>();
  auto fan = std::make_shared<LogFanout>(std::vector<std::shared_ptr<Logger>>{a});
  fan->add(b);
  fan->add(nullptr);

  // setSink takes a raw pointer and returns the one before it. The old sink has to be back before
  // fan is destroyed.
  Logger* previous = Log::setSink(fan.get());
  Log::info("hello");
  Log::error("bad");
  EXPECT_EQ(Log::setSink(previous), fan.get());

  for (const auto& sink : {a, b}) {
    ASSERT_EQ(sink->lines().size(), 2u);
    EXPECT_TRUE(sink->contains(LogLevel::Info, "hello"));
    EXPECT_TRUE(sink->contains(LogLevel::Error, "bad"));
  }
}

}  // namespace
