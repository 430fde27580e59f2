/*
 * Runs a program through the shell, collects its output and exit code, and keeps scratch folders
 * for the files such runs need. The sanitizer options enter the environment during static
 * initialisation, so children inherit them, and runProgram() fails the calling test when a child
 * ends with one of their exit codes.
 */
#include "RunProgram.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace e2e {

namespace {

// Set before any child starts; options already in the environment are kept after ours, so
// they win where they differ.
void prependOptions(const char* name, const std::string& ours) {
  const char* existing = std::getenv(name);
  const std::string value = existing && *existing ? ours + ":" + existing : ours;
  ::setenv(name, value.c_str(), 1);
}
const bool kSanitizerOptionsSet = [] {
  prependOptions("ASAN_OPTIONS", "exitcode=" + std::to_string(kAddressSanitizerExit));
  prependOptions("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1:exitcode=" + std::to_string(kUndefinedSanitizerExit));
  return true;
}();

// Closes the quotes around each single quote and escapes it: it's becomes 'it'\''s'.
std::string quote(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
}  // namespace

ProgramRun runVeldrun(const std::vector<std::string>& args) { return runProgram(VELDRUN_BINARY, args); }

ProgramRun runProgram(const std::string& binary, const std::vector<std::string>& args) {
  // The arguments are the test's own; each is quoted for the shell.
  std::string command = quote(binary);
  for (const auto& a : args) command.append(" ").append(quote(a));
  command += " 2>&1";
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  // The result keeps its defaults here: exit code -1 and no output.
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
  int status = ::pclose(pipe);
  // WEXITSTATUS means something only after a normal exit; otherwise the code is -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (isSanitizerExit(run.exitCode))
    ADD_FAILURE() << "sanitizer report (exit " << run.exitCode << ") from " << command << ":\n" << run.output;
  return run;
}

bool isSanitizerExit(int exitCode) noexcept {
  (void)kSanitizerOptionsSet;
  return exitCode == kAddressSanitizerExit || exitCode == kUndefinedSanitizerExit;
}

ScratchDir::ScratchDir(const std::string& name) {
  // The process id keeps test processes running side by side apart.
  path_ = std::filesystem::temp_directory_path() /
          ("veldrun-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path ScratchDir::write(const std::string& name, const std::string& text) const {
  auto p = path_ / name;
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

}  // namespace e2e
