/*
 * Reads JSON data files and reports each mistake it finds together with the JSON path of the
 * offending value. readCatalogue() drives a whole file: it parses the document, checks its outer
 * form and hands the list entries one by one to a visitor, along with the DataReader whose methods
 * check the entry's fields. Errors collect in the LoadContext behind the reader, and the count
 * kept there is what readCatalogue() returns.
 */
#include "engine/DataReader.hpp"

#include <cmath>
#include <system_error>

namespace engine {

bool DataReader::expectObject(const Json& value, const std::string& path) {
  if (value.is_object()) return true;
  ctx_.error(path, "expected an object, found " + jsonTypeName(value));
  return false;
}

// The key "comment" is accepted in any object without being listed in known. A value that is not
// an object passes silently here; reporting that is left to expectObject().
void DataReader::checkKeys(const Json& object, std::initializer_list<std::string_view> known,
                           const std::string& path) {
  if (!object.is_object()) return;
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool ok = it.key() == "comment";
    for (auto k : known) ok = ok || it.key() == k;
    if (!ok) ctx_.error(jsonPathJoin(path, it.key()), "unknown field");
  }
}

// The opt methods share one contract: an absent key returns true and leaves out as it was, so the
// caller stores the default there first. False means the key is present but unusable, and out is
// untouched then too.
bool DataReader::optString(const Json& object, std::string_view key, std::string& out, const std::string& path) {
  const Json* v = jsonFind(object, key);
  if (!v) return true;
  if (!v->is_string()) {
    ctx_.error(jsonPathJoin(path, key), "expected a string, found " + jsonTypeName(*v));
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool DataReader::optFloat(const Json& object, std::string_view key, float& out, const std::string& path) {
  const Json* v = jsonFind(object, key);
  if (!v) return true;
  if (!v->is_number()) {
    ctx_.error(jsonPathJoin(path, key), "expected a number, found " + jsonTypeName(*v));
    return false;
  }
  std::optional<float> f = jsonGetFloat(object, key);
  if (!f || !std::isfinite(*f)) {
    ctx_.error(jsonPathJoin(path, key), "the number is out of range");
    return false;
  }
  out = *f;
  return true;
}

bool DataReader::optInt(const Json& object, std::string_view key, int& out, const std::string& path) {
  const Json* v = jsonFind(object, key);
  if (!v) return true;
  std::optional<std::int32_t> i = jsonGetInt(object, key);
  if (!i) {
    ctx_.error(jsonPathJoin(path, key), "expected a 32-bit integer, found " + jsonTypeName(*v));
    return false;
  }
  out = *i;
  return true;
}

bool DataReader::optBool(const Json& object, std::string_view key, bool& out, const std::string& path) {
  const Json* v = jsonFind(object, key);
  if (!v) return true;
  if (!v->is_boolean()) {
    ctx_.error(jsonPathJoin(path, key), "expected a boolean, found " + jsonTypeName(*v));
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool DataReader::readColor(const Json& value, Color& out, const std::string& path) {
  if (value.is_string()) {
    if (parseColorText(value.get<std::string>(), out)) return true;
    ctx_.error(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return false;
  }
  if (!value.is_array() || value.size() < 3 || value.size() > 4) {
    ctx_.error(path, "expected a colour [r, g, b] or [r, g, b, a]");
    return false;
  }
  // Alpha starts at 1, so [1, 0.5, 0] reads as (1, 0.5, 0, 1). The components gather here and
  // reach out only once all have been read; they are not clamped to 0..1.
  float c[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) {
      ctx_.error(jsonPathJoin(path, i), "expected a number, found " + jsonTypeName(value[i]));
      return false;
    }
    std::optional<float> f = jsonNumberToFloat(value[i]);
    if (!f) {
      ctx_.error(jsonPathJoin(path, i), "the number is out of range");
      return false;
    }
    c[i] = *f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool DataReader::reqName(const Json& object, std::string_view key, std::string& out, const std::string& path) {
  const Json* v = jsonFind(object, key);
  if (!v) {
    ctx_.error(jsonPathJoin(path, key), "missing");
    return false;
  }
  if (!v->is_string()) {
    ctx_.error(jsonPathJoin(path, key), "expected a non-empty string, found " + jsonTypeName(*v));
    return false;
  }
  if (v->get_ref<const std::string&>().empty()) {
    ctx_.error(jsonPathJoin(path, key), "expected a non-empty string");
    return false;
  }
  out = v->get<std::string>();
  return true;
}

// Accepts a bare file name, not a path. ".." is refused anywhere, so "a..b" fails as well. The
// cast to unsigned char matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be
// negative and count as a control character.
bool isPlainAssetName(std::string_view name) noexcept {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

int readCatalogue(World& world, const std::filesystem::path& file, const CatalogueShape& shape,
                  const std::function<void(DataReader& reader, const Json& entry, const std::string& path)>& visit) {
  std::error_code ec;
  // The error_code overload does not throw, so a file that cannot be examined counts as absent,
  // which is no error for an optional catalogue.
  if (shape.optional && !std::filesystem::is_regular_file(file, ec)) return 0;
  LoadContext ctx(world, file.string());
  DataReader r(ctx);
  const std::shared_ptr<const Json> document = readJsonDocument(file, ctx);
  if (!document) return ctx.errorCount();
  const Json& doc = *document;
  if (shape.ownsDocument) {
    if (!r.expectObject(doc, "")) return ctx.errorCount();
    r.checkKeys(doc, {shape.key}, "");
  } else if (!doc.is_object() || !jsonFind(doc, shape.key)) {
    // A document shared with other readers may lack this key, so nothing is reported. With
    // ownsDocument set, a missing key goes on to the notAList error below.
    return ctx.errorCount();
  }
  const Json* list = jsonFind(doc, shape.key);
  if (!list || !list->is_array()) {
    r.error(std::string(shape.key), std::string(shape.notAList));
    return ctx.errorCount();
  }
  // Entries are passed on whatever their kind, so the visitor has to check each one itself.
  for (std::size_t i = 0; i < list->size(); ++i) visit(r, (*list)[i], jsonPathJoin(shape.key, i));
  return ctx.errorCount();
}

}  // namespace engine
