/*
 * Turns a run's results into text: a one-line summary, a JSON object put together by string
 * concatenation, and a JUnit document covering several runs. String values pass through jsonText()
 * or xmlText() to be escaped for their format. The exit code decides whether a run is reported as
 * failed, and both file writers build the whole text in memory before handing it to
 * writeTextFile().
 */
#include "app/Reports.hpp"

#include <fstream>

#include "engine/Text.hpp"
#include "tools/JsonText.hpp"

namespace app {

std::string jsonText(std::string_view text) {
  std::string out;
  tools::putJsonString(out, text);
  return out;
}

bool writeTextFile(const std::filesystem::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

std::string formatPosition(engine::Vec3 p) {
  std::string out = "(";
  out.append(engine::formatFloat(p.x, 4)).append(", ").append(engine::formatFloat(p.y, 4)).append(", ");
  return out.append(engine::formatFloat(p.z, 4)).append(")");
}

namespace {

std::string xmlText(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // XML 1.0 has no way to hold most control characters, so they are dropped, carriage
        // returns included. The cast matters where char is signed: bytes of UTF-8 sequences would
        // be negative there and fail the comparison.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t') out += c;
    }
  }
  return out;
}

// The value is narrowed to float first, so about seven significant digits are all that can
// survive.
std::string number(double v) { return engine::formatFloat(static_cast<float>(v), 7); }

const char* statusName(RunResult::Status s) {
  switch (s) {
    case RunResult::Status::Finished: return "finished";
    case RunResult::Status::Quit: return "quit";
    case RunResult::Status::ExpectationFailed: return "failed";
    case RunResult::Status::TimeUp: return "time limit";
  }
  return "";
}

}  // namespace

std::string summaryLine(const RunReport& r) {
  // A missing player and a negative health share the value -1 or below and print as "-"; a health
  // of 0 prints as 0.
  const int health = r.facts.hasPlayer ? r.facts.health : -1;
  return "veldrun: state " + (r.state.empty() ? std::string("(none)") : r.state) + ", " +
         engine::formatFloat(static_cast<float>(r.seconds), 4) + " s, " + std::to_string(r.frames) + " frames, health " +
         (health < 0 ? std::string("-") : std::to_string(health));
}

bool writeJsonSummary(const std::filesystem::path& file, const RunReport& r) {
  const PlayerFacts& f = r.facts;
  std::string j = "{\n";
  j += "  \"script\": " + jsonText(r.script) + ",\n";
  // A non-zero exit code overrides the status: a run that ended as Quit but has exit code 1 is
  // written as "failed".
  j += "  \"status\": " + jsonText(r.exitCode == 0 ? statusName(r.result.status) : "failed") + ",\n";
  j += "  \"exitCode\": " + std::to_string(r.exitCode) + ",\n";
  j += "  \"failure\": " + (r.failure.empty() ? std::string("null") : jsonText(r.failure)) + ",\n";
  j += "  \"state\": " + jsonText(r.state) + ",\n";
  j += "  \"seconds\": " + number(r.seconds) + ",\n";
  j += "  \"frames\": " + std::to_string(r.frames) + ",\n";
  j += "  \"health\": " + (f.hasPlayer ? std::to_string(f.health) : std::string("null")) + ",\n";
  j += "  \"position\": " +
       (f.hasPlayer ? "[" + number(f.position.x) + ", " + number(f.position.y) + ", " + number(f.position.z) + "]"
                    : std::string("null")) +
       ",\n";
  j += "  \"weapons\": [";
  for (std::size_t i = 0; i < f.weapons.size(); ++i) {
    const auto& w = f.weapons[i];
    // A negative bullet count means there is none to report and becomes null, while an empty
    // weapon gives 0.
    j += std::string(i ? ", " : "") + "{\"category\": " + jsonText(w.category) + ", \"type\": " + jsonText(w.type) +
         ", \"bullets\": " + (w.bullets >= 0 ? std::to_string(w.bullets) : std::string("null")) + "}";
  }
  j += "],\n  \"items\": {";
  for (std::size_t i = 0; i < f.items.size(); ++i)
    j += std::string(i ? ", " : "") + jsonText(f.items[i].first) + ": " + std::to_string(f.items[i].second);
  j += "},\n  \"objectiveGroup\": " + jsonText(f.objectiveGroup) + ",\n  \"objectivesDone\": [";
  for (std::size_t i = 0; i < f.objectivesDone.size(); ++i) j += std::string(i ? ", " : "") + jsonText(f.objectivesDone[i]);
  j += "],\n  \"expectations\": {\"passed\": " + std::to_string(r.result.expectationsPassed) +
       ", \"failed\": " + std::to_string(r.result.expectationsFailed) + "}\n}\n";
  return writeTextFile(file, j);
}

bool writeJunit(const std::filesystem::path& file, const std::vector<RunReport>& reports) {
  int failures = 0;
  double total = 0;
  for (const auto& r : reports) {
    // The comparison adds 1 for each failed run. The loop below uses the same test to write a
    // failure element, which keeps the attribute and the number of elements equal.
    failures += r.exitCode != 0;
    total += r.wallSeconds;
  }
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  x += "<testsuites><testsuite name=\"veldrun\" tests=\"" + std::to_string(reports.size()) + "\" failures=\"" +
       std::to_string(failures) + "\" time=\"" + number(total) + "\">\n";
  for (const auto& r : reports) {
    x += "  <testcase classname=\"veldrun\" name=\"" + xmlText(r.script) + "\" time=\"" + number(r.wallSeconds) + "\">";
    if (r.exitCode != 0)
      x += "<failure message=\"" + xmlText(r.failure) + "\">" + xmlText(summaryLine(r) + "\n" + r.playerState) + "</failure>";
    x += "</testcase>\n";
  }
  x += "</testsuite></testsuites>\n";
  return writeTextFile(file, x);
}

}  // namespace app
