#pragma once
// Log sinks. Texts keep their colour mark-up ("<color=BLUE>...</color>", "<b>"); only the console
// turns it into terminal colours.
// Holds: Logger, Markup, LogCapture, ConsoleLog, FileLog, LogFanout, Log.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

class Logger {
public:
  virtual ~Logger() = default;
  virtual void write(LogLevel level, std::string_view text) = 0;
};

// How a text sink shows mark-up.
enum class Markup {
  Auto,   // terminal colours when the stream is a terminal (and NO_COLOR is unset), else Plain
  Ansi,   // terminal colours
  Plain,  // known tags removed, text kept
  Raw,    // written exactly as logged
};

// Appends one rendered line to `out` (no newline): errors get the "ERROR " prefix.
// Auto counts as Plain here.
void renderLogLine(std::string& out, LogLevel level, std::string_view text, Markup mode);

// Keeps every line for inspection (tests).
class LogCapture final : public Logger {
public:
  struct Line {
    std::uint64_t frame;
    LogLevel level;
    std::string text;
  };
  void write(LogLevel level, std::string_view text) override;
  const std::vector<Line>& lines() const noexcept { return lines_; }
  bool contains(LogLevel level, std::string_view exactText) const noexcept;
  std::size_t countContaining(std::string_view fragment) const noexcept;
  std::size_t count(LogLevel level) const noexcept;
  void clear() noexcept { lines_.clear(); }
  // Stamps each line; without a source lines carry frame 0.
  void setFrameSource(std::function<std::uint64_t()> source) { frameSource_ = std::move(source); }
  // Also passes every line on (the program prints while tests stay quiet); null stops it.
  void echoTo(std::shared_ptr<Logger> sink) noexcept { echo_ = std::move(sink); }

private:
  std::vector<Line> lines_;
  std::function<std::uint64_t()> frameSource_;
  std::shared_ptr<Logger> echo_;
};

// Writes lines to a stream it does not own (stdout, stderr), flushed per line.
class ConsoleLog final : public Logger {
public:
  explicit ConsoleLog(std::FILE* stream = stdout, Markup mode = Markup::Auto);
  void write(LogLevel level, std::string_view text) override;
  Markup mode() const noexcept { return mode_; }  // never Auto once built

private:
  std::FILE* stream_;
  Markup mode_;
  std::string buffer_;
};

// Appends plain lines to a file (parent folders created). If the file cannot be opened,
// one error goes to stderr and lines are dropped.
class FileLog final : public Logger {
public:
  explicit FileLog(const std::filesystem::path& file, Markup mode = Markup::Plain);
  ~FileLog() override;
  FileLog(const FileLog&) = delete;
  FileLog& operator=(const FileLog&) = delete;
  void write(LogLevel level, std::string_view text) override;
  bool isOpen() const noexcept { return file_ != nullptr; }

private:
  std::FILE* file_ = nullptr;
  Markup mode_;
  std::string buffer_;
};

// Passes every line to several sinks, in the order added.
class LogFanout final : public Logger {
public:
  LogFanout() = default;
  explicit LogFanout(std::vector<std::shared_ptr<Logger>> sinks) : sinks_(std::move(sinks)) {}
  void add(std::shared_ptr<Logger> sink);
  void write(LogLevel level, std::string_view text) override;
  const std::vector<std::shared_ptr<Logger>>& sinks() const noexcept { return sinks_; }

private:
  std::vector<std::shared_ptr<Logger>> sinks_;
};

// Engine code without a world at hand logs through here. The world installs its logger;
// with none installed, lines go to stderr.
class Log {
public:
  static void info(std::string_view text) { sink().write(LogLevel::Info, text); }
  static void error(std::string_view text) { sink().write(LogLevel::Error, text); }
  // Not owned; returns the previous one so that a scope can put it back.
  static Logger* setSink(Logger* sink) noexcept;
  static Logger& sink() noexcept;
};

}  // namespace engine
