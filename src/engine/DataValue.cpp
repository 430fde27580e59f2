/*
 * Implements the views, copies and writable records of DataValue.hpp on top of the Json type,
 * which stays out of that header behind void pointers. A DataValue borrows a node and owns
 * nothing, so it is valid only while the document, DataCopy or DataObject behind it lives. Reads
 * of a wrong kind or a missing member give a default or an absent value, which lets lookups be
 * chained without a check at each step.
 */
#include "engine/DataValue.hpp"

#include <limits>

#include <cmath>

#include "engine/Json.hpp"

namespace engine {

namespace {
const Json* nodeOf(const void* node) noexcept { return static_cast<const Json*>(node); }
// asString() returns a reference, so its fallback has to be an object that outlives the call.
const std::string kNoText;
}  // namespace

bool DataValue::isNull() const noexcept { return node_ && nodeOf(node_)->is_null(); }
bool DataValue::isBool() const noexcept { return node_ && nodeOf(node_)->is_boolean(); }
bool DataValue::isNumber() const noexcept { return node_ && nodeOf(node_)->is_number(); }
bool DataValue::isInteger() const noexcept { return node_ && nodeOf(node_)->is_number_integer(); }
bool DataValue::isString() const noexcept { return node_ && nodeOf(node_)->is_string(); }
bool DataValue::isArray() const noexcept { return node_ && nodeOf(node_)->is_array(); }
bool DataValue::isObject() const noexcept { return node_ && nodeOf(node_)->is_object(); }

bool DataValue::asBool() const noexcept { return isBool() && nodeOf(node_)->get<bool>(); }
long long DataValue::asInt() const noexcept { return isNumber() ? nodeOf(node_)->get<long long>() : 0; }
double DataValue::asDouble() const noexcept { return isNumber() ? nodeOf(node_)->get<double>() : 0.0; }
std::optional<std::int32_t> DataValue::asInt32() const noexcept {
  return node_ ? jsonInt32(*nodeOf(node_)) : std::nullopt;
}
std::optional<std::int64_t> DataValue::asExactInt64() const noexcept {
  if (!isNumber()) return std::nullopt;
  const Json& j = *nodeOf(node_);
  // Unsigned values are tested first because is_number_integer() is true for them too, and reading
  // one above the signed maximum as int64 would wrap. 9223372036854775808 (2^63) is refused here,
  // 9223372036854775807 passes.
  if (j.is_number_unsigned()) {
    const std::uint64_t u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (j.is_number_integer()) return j.get<std::int64_t>();
  const double d = j.get<double>();
  // [-2^63, 2^63): both ends are exact doubles.
  const double limit = std::ldexp(1.0, 63);
  // Written as a negated range test so that NaN, which fails every comparison, is refused as well.
  // The range check must precede the cast, which is undefined outside it. 3.0 gives 3, 2.5 gives
  // nullopt.
  if (!(d >= -limit && d < limit) || d != std::trunc(d)) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

std::optional<float> DataValue::asFloatInRange() const noexcept {
  if (!isNumber()) return std::nullopt;
  const double d = nodeOf(node_)->get<double>();
  // The comparison is made in double, before narrowing, so 1e39 gives nullopt and never reaches
  // the cast to float.
  if (!(d >= -double(std::numeric_limits<float>::max()) && d <= double(std::numeric_limits<float>::max())))
    return std::nullopt;
  return static_cast<float>(d);
}

float DataValue::asFloat() const noexcept { return isNumber() ? nodeOf(node_)->get<float>() : 0.0f; }
const std::string& DataValue::asString() const noexcept {
  return isString() ? nodeOf(node_)->get_ref<const std::string&>() : kNoText;
}

std::size_t DataValue::size() const noexcept {
  return isArray() || isObject() ? nodeOf(node_)->size() : 0;
}

DataValue DataValue::operator[](std::size_t index) const noexcept {
  if (!isArray() || index >= nodeOf(node_)->size()) return {};
  return DataValue((*nodeOf(node_))[index]);
}

bool DataValue::has(std::string_view key) const noexcept { return node_ && jsonFind(*nodeOf(node_), key) != nullptr; }

DataValue DataValue::operator[](std::string_view key) const noexcept {
  if (!node_) return {};
  const Json* member = jsonFind(*nodeOf(node_), key);
  return member ? DataValue(*member) : DataValue();
}

void DataValue::forEachMember(const std::function<void(std::string_view key, DataValue value)>& visit) const {
  if (!isObject()) return;
  for (auto it = nodeOf(node_)->begin(); it != nodeOf(node_)->end(); ++it) visit(it.key(), DataValue(it.value()));
}

std::string DataValue::typeName() const { return node_ ? jsonTypeName(*nodeOf(node_)) : "nothing"; }

std::string DataValue::dump() const { return node_ ? nodeOf(node_)->dump() : std::string(); }

DataCopy DataValue::copy() const {
  DataCopy out;
  // Copies the whole subtree once. Copies of the DataCopy then share that node, which is const and
  // so cannot change under any of them.
  if (node_) out.owned_ = std::make_shared<const Json>(*nodeOf(node_));
  return out;
}

DataValue DataCopy::value() const noexcept {
  return owned_ ? DataValue(*static_cast<const Json*>(owned_.get())) : DataValue();
}

std::optional<DataCopy> parseData(std::string_view text, std::string* error) {
  std::optional<Json> parsed = parseJson(text, error);
  if (!parsed) return std::nullopt;
  // parsed dies with this call, so the result has to be an owned copy and not a view.
  return DataValue(*parsed).copy();
}

namespace {
Json& objectOf(const std::shared_ptr<void>& node) { return *static_cast<Json*>(node.get()); }
}  // namespace

// The shared_ptr<void> keeps the deleter for Json from make_shared. Copying a DataObject copies
// this pointer, so both copies write to the same record.
DataObject::DataObject() : node_(std::make_shared<Json>(Json::object())) {}

DataObject& DataObject::set(std::string_view key, int value) {
  objectOf(node_)[std::string(key)] = value;
  return *this;
}
DataObject& DataObject::set(std::string_view key, bool value) {
  objectOf(node_)[std::string(key)] = value;
  return *this;
}
DataObject& DataObject::set(std::string_view key, const DataObject& value) {
  // Stores a copy of the other record as it is now; later set() calls on it do not show up here.
  objectOf(node_)[std::string(key)] = objectOf(value.node_);
  return *this;
}
std::string DataObject::writeCompact() const { return engine::writeCompact(objectOf(node_)); }
DataValue DataObject::value() const noexcept { return DataValue(objectOf(node_)); }

}  // namespace engine
