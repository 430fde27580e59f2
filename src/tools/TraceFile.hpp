#pragma once
// Trace files: one JSON record a line. The first line names the format; then "scene", "sample"
// and "event" records in time order. Numbers are written with fixed decimals, so two traces of
// the same run are byte-identical.
#include <iosfwd>
#include <optional>
#include <string>

#include "tools/TraceModel.hpp"

namespace tools {

class TraceWriter final : public TraceSink {
public:
  explicit TraceWriter(std::ostream& out);
  void scene(const SceneGeometry& geometry) override;
  void sample(const Sample& sample) override;
  void event(const Event& event) override;

private:
  std::ostream& out_;
  std::string line_;  // reused between records
  // What the last sample wrote of the lists that seldom change: a sample leaves a list out
  // while it equals the one before.
  bool wroteSample_ = false;
  std::vector<Actor> drops_, interactables_;
  std::vector<std::string> panels_;
};

// Version 2 leaves a sample's "drops", "interactables" and "panels" out while they equal the
// previous sample's (a sample after a scene record always has them); version 1 always has them.
// Reads a whole trace. On a malformed or truncated file: nothing, and `error` says where
// ("line 12: ...").
std::optional<Trace> readTrace(std::istream& in, std::string& error);
std::optional<Trace> readTraceFile(const std::string& path, std::string& error);

inline constexpr const char* kTraceFormat = "veldrun-trace";
inline constexpr int kTraceVersion = 2;

}  // namespace tools
