#pragma once
// Thin layer over nlohmann::ordered_json (field order kept). Internal to the engine: game code
// reads data through engine::DataValue.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/DataValue.hpp"

namespace engine {

using Json = nlohmann::ordered_json;

// Parsed documents read as DataValue wherever engine code hands them on.
template <>
struct IsDataNode<Json> : std::true_type {};

// "null", "a boolean", "an integer", "a number", ... (for error lines).
std::string jsonTypeName(const Json& v);
// The node behind a view (a null node for an absent value).
const Json& jsonOf(const DataValue& value) noexcept;

class LoadContext;
// Reads a whole JSON file; reports a missing or malformed file through the context.
bool readJsonFile(const std::filesystem::path& file, Json& out, LoadContext& context);

// No white space, keys in insertion order; invalid UTF-8 in texts becomes U+FFFD instead of throwing.
std::string writeCompact(const Json& value);
// Deepest nesting of arrays and objects a text may have. Checked on the raw text before the
// parser runs, so nothing that walks a parsed document recurses deeper than this.
inline constexpr int kJsonMaxDepth = 256;

// nullopt if the text is not one JSON value, nests deeper than kJsonMaxDepth or holds a number
// beyond double range; `error` (if given) gets the message with the line and column. Never
// throws. `duplicateKeys` (if given) gets the path of every key repeated in one object (the
// parser keeps the last value).
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr,
                              std::vector<std::string>* duplicateKeys = nullptr);

// True when the text is a document of the plain kind parseJson reads in its quick pass (most
// data files; repeated keys allowed): then parseJson surely gives a document. Only validates,
// building nothing; false says only "maybe not".
bool jsonIsPlain(const std::string& text);

// The text under `key` at the top of a document, read without building it: nullopt unless the
// text is a plain document (see jsonIsPlain) whose top is an object holding `key` exactly once,
// with a text under it. Where it answers, parseJson's document holds the same text there.
std::optional<std::string> jsonTopLevelText(const std::string& text, std::string_view key);

// Equal down to number kinds (the library's == takes an unsigned 0 for a signed one), key order
// and a double's bits: what "the same document" means when two parsers are compared.
bool identicalJson(const Json& a, const Json& b);

// One file's text parsed as parseJson does (with the duplicate keys), kept for the process while
// the text stays the same: the start-up check, the script catalogue and the game read the same
// files, and each is parsed once. `key` names the file; the text decides whether the kept result
// still holds.
struct ParsedJson {
  std::optional<Json> document;         // nullopt when the text does not parse
  std::string problem;                  // why not
  std::vector<std::string> duplicates;  // paths of repeated keys
};
std::shared_ptr<const ParsedJson> parseJsonShared(const std::string& key, std::string text);
// The whole content of a file; false when it cannot be opened. A text lent for the file is
// taken instead of reading it.
bool readTextFile(const std::filesystem::path& file, std::string& out);
// The same for a path given as text (no path object built).
bool readTextFile(const std::string& file, std::string& out);
// A check that has just read a file lends its text to the next read of that file (once: the read
// after goes to the file again), so start-up does not read each data file twice.
void lendTextToNextRead(const std::filesystem::path& file, std::string text);
void lendTextToNextRead(const std::string& file, std::string text);
// Drops the texts not taken yet (from then on every read goes to its file).
void forgetLentTexts();
// The parsed document of a file through parseJsonShared; null when the file is missing, a
// folder or malformed (reported through the context, as readJsonFile does).
std::shared_ptr<const Json> readJsonDocument(const std::filesystem::path& file, LoadContext& context);

// A JSON number as a float: nullopt for other types and for numbers beyond float range.
std::optional<float> jsonNumberToFloat(const Json& value) noexcept;

// Field readers for stored records: absent, of another type or (for ints) out of the
// 32-bit range -> nullopt / null. `object` need not be an object.
std::optional<std::int32_t> jsonInt32(const Json& value) noexcept;
std::optional<std::int32_t> jsonGetInt(const Json& object, std::string_view key) noexcept;
std::optional<bool> jsonGetBool(const Json& object, std::string_view key) noexcept;
std::optional<float> jsonGetFloat(const Json& object, std::string_view key) noexcept;  // any number in float range
const std::string* jsonGetString(const Json& object, std::string_view key) noexcept;
const Json* jsonGetObject(const Json& object, std::string_view key) noexcept;
const Json* jsonGetArray(const Json& object, std::string_view key) noexcept;
const Json* jsonFind(const Json& object, std::string_view key) noexcept;  // any type


}  // namespace engine
