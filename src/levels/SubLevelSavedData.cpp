/*
 * Converts the saved player state to compact JSON text and back. Writing builds nested data
 * objects from the innermost outwards. Reading first limits the nesting, then parses, then lets a
 * Reader check and copy each field into a default record. The first problem stops the read and its
 * reason goes to the caller's error string, so the caller gets either a complete record or none.
 * Both directions spell out the same key names, which have to stay in step.
 */
#include "levels/SubLevelSavedData.hpp"

#include <cstdint>

#include "engine/DataValue.hpp"

namespace ns_Brindle {

namespace {

// Deeper than any saved record; keeps hostile text from costing anything.
constexpr int kMaxNesting = 8;

// The writer and readEnum both convert through this, so they agree on an enumerator's number.
template <class E>
int asInt(E value) noexcept {
  return static_cast<int>(value);
}

// weaponInfo reads these same keys. A key renamed on one side only would not raise an error, since
// the reader skips unknown keys and treats absent ones as defaults.
engine::DataObject weaponInfoToData(const WeaponInfo& a_Info) {
  engine::DataObject out;
  out.set("m_WeaponType", asInt(a_Info.m_WeaponType));
  out.set("m_iTotalBulletsCount", a_Info.m_iTotalBulletsCount);
  out.set("m_iBulletInFirstMag", a_Info.m_iBulletInFirstMag);
  return out;
}

// Reads stored records field by field; the first problem ends the read.
class Reader {
public:
  // The pointer may be null, in which case reasons are dropped and only the false results remain.
  // Otherwise the string must outlive the Reader.
  explicit Reader(std::string* a_Error) : m_Error(a_Error) {}

  // Returns false so that a check can record its reason and leave in one statement.
  bool fail(const std::string& a_strPath, const std::string& a_strWhy) {
    if (m_Error) *m_Error = a_strPath + ": " + a_strWhy;
    return false;
  }

  // Absent: keeps the default. Present: must be an integer in 32 bits, and >= a_iMin.
  bool readInt(const engine::DataValue& a_Object, const char* a_strKey, const std::string& a_strPath, int& a_iOut,
               std::int64_t a_iMin = INT32_MIN) {
    const engine::DataValue v = a_Object[a_strKey];
    if (!v.exists()) return true;
    const std::string path = engine::jsonPathJoin(a_strPath, a_strKey);
    std::optional<std::int32_t> value = v.asInt32();
    if (!value) return fail(path, "expected a 32-bit integer, found " + v.dump());
    // The output is assigned only after this check. With a minimum of 0, a stored -1 fails and the
    // default stays in place.
    if (*value < a_iMin) return fail(path, "out of range: " + std::to_string(*value));
    a_iOut = *value;
    return true;
  }

  bool readBool(const engine::DataValue& a_Object, const char* a_strKey, const std::string& a_strPath, bool& a_bOut) {
    const engine::DataValue v = a_Object[a_strKey];
    if (!v.exists()) return true;
    if (!v.isBool()) return fail(engine::jsonPathJoin(a_strPath, a_strKey), "expected true or false, found " + v.dump());
    a_bOut = v.asBool();
    return true;
  }

  // Only values that name an enumerator are taken; the number never indexes anything.
  template <class E>
  bool readEnum(const engine::DataValue& a_Object, const char* a_strKey, const std::string& a_strPath, E& a_Out,
                E a_ExcludedValue, bool a_bHasExcluded) {
    // Presence is looked up separately because readInt also returns true for an absent key, and
    // the default must then stand without being checked.
    int raw = asInt(a_Out);
    const bool present = a_Object.has(a_strKey);
    if (!readInt(a_Object, a_strKey, a_strPath, raw)) return false;
    if (!present) return true;
    for (const auto& [value, name] : engine::EnumNames<E>::values) {
      if (asInt(value) != raw) continue;
      // Leaving the loop here leads to the failure below, so the excluded enumerator is reported
      // just like a number without a name.
      if (a_bHasExcluded && value == a_ExcludedValue) break;
      a_Out = value;
      return true;
    }
    return fail(engine::jsonPathJoin(a_strPath, a_strKey), "not a valid value: " + std::to_string(raw));
  }

  // Absent: an absent value and true. Present but not an object: false.
  bool object(const engine::DataValue& a_Parent, const char* a_strKey, const std::string& a_strPath,
              engine::DataValue& a_Out) {
    // Cleared first, so that after a true result the caller can use exists() to tell an absent
    // object from a present one.
    a_Out = {};
    const engine::DataValue v = a_Parent[a_strKey];
    if (!v.exists()) return true;
    if (!v.isObject()) return fail(engine::jsonPathJoin(a_strPath, a_strKey), "expected an object, found " + v.dump());
    a_Out = v;
    return true;
  }

  bool weaponInfo(const engine::DataValue& a_Parent, const char* a_strKey, const std::string& a_strPath, WeaponInfo& a_Out) {
    engine::DataValue o;
    if (!object(a_Parent, a_strKey, a_strPath, o)) return false;
    if (!o.exists()) return true;
    const std::string path = engine::jsonPathJoin(a_strPath, a_strKey);
    // The final false turns the exclusion off, so NONE is only a filler argument and is not
    // refused. The chain stops at the first failure; fields already filled do not matter because
    // fromJsonText then discards the record.
    return readEnum(o, "m_WeaponType", path, a_Out.m_WeaponType, WEAPON_TYPE::NONE, false) &&
           readInt(o, "m_iTotalBulletsCount", path, a_Out.m_iTotalBulletsCount, 0) &&
           readInt(o, "m_iBulletInFirstMag", path, a_Out.m_iBulletInFirstMag, 0);
  }

private:
  std::string* m_Error;
};

// Nesting depth of the text's arrays and objects, outside strings.
bool nestingWithin(std::string_view a_strText, int a_iLimit) {
  // A single pass without recursion. It does not check that brackets match, which is left to the
  // parser.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : a_strText) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and a brace following it is still not counted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // With a limit of 8, the ninth bracket open at once ends the scan.
      if (++depth > a_iLimit) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

}  // namespace

// The deepest text written here has three levels: the root, an inventory, and a weapon or the
// helmet. That stays well within kMaxNesting, so the reader's nesting check accepts it.
std::string SubLevelSavedData::toJsonText() const {
  engine::DataObject weapons;
  weapons.set("m_MeleeWeaponInfo", weaponInfoToData(m_WeaponInventory.m_MeleeWeaponInfo));
  weapons.set("m_PrimaryWeaponInfo", weaponInfoToData(m_WeaponInventory.m_PrimaryWeaponInfo));
  weapons.set("m_SecondaryWeaponInfo", weaponInfoToData(m_WeaponInventory.m_SecondaryWeaponInfo));
  weapons.set("m_CurrentWeaponCateogoryType", asInt(m_WeaponInventory.m_CurrentWeaponCateogoryType));

  engine::DataObject helmet;
  helmet.set("m_iHelmetStrength", m_ItemInventory.m_HelmetStructure.m_iHelmetStrength);
  helmet.set("m_bIsHelmetCarried", m_ItemInventory.m_HelmetStructure.m_bIsHelmetCarried);

  engine::DataObject items;
  items.set("m_HelmetStructure", helmet);
  items.set("m_iPowerNodeCount", m_ItemInventory.m_iPowerNodeCount);
  items.set("m_iC4Count", m_ItemInventory.m_iC4Count);
  items.set("m_iBloodBagCount", m_ItemInventory.m_iBloodBagCount);

  engine::DataObject out;
  out.set("m_WeaponInventory", weapons);
  out.set("m_ItemInventory", items);
  out.set("m_iPlayerHealth", m_iPlayerHealth);
  return out.writeCompact();
}

std::optional<SubLevelSavedData> SubLevelSavedData::fromJsonText(std::string_view a_strText, std::string* a_strError) {
  Reader r(a_strError);
  // Must come before the parse, so that deeply nested text does not reach the parser.
  if (!nestingWithin(a_strText, kMaxNesting)) {
    r.fail("", "nested too deeply");
    return std::nullopt;
  }
  std::string parseError;
  std::optional<engine::DataCopy> parsed = engine::parseData(a_strText, &parseError);
  if (!parsed) {
    r.fail("", "not JSON (" + parseError + ")");
    return std::nullopt;
  }
  const engine::DataValue root = parsed->value();
  if (!root.isObject()) {
    r.fail("", "expected an object, found " + root.dump());
    return std::nullopt;
  }

  // Starts from the defaults, which is what gives absent keys their values.
  SubLevelSavedData data;

  engine::DataValue weapons;
  if (!r.object(root, "m_WeaponInventory", "", weapons)) return std::nullopt;
  if (weapons.exists()) {
    const std::string path = "m_WeaponInventory";
    WeaponInventoryStructure& w = data.m_WeaponInventory;
    // MAX_WEAPON_CATEGORIES is passed as the excluded value, so it is refused as the current
    // category.
    if (!r.weaponInfo(weapons, "m_MeleeWeaponInfo", path, w.m_MeleeWeaponInfo) ||
        !r.weaponInfo(weapons, "m_PrimaryWeaponInfo", path, w.m_PrimaryWeaponInfo) ||
        !r.weaponInfo(weapons, "m_SecondaryWeaponInfo", path, w.m_SecondaryWeaponInfo) ||
        !r.readEnum(weapons, "m_CurrentWeaponCateogoryType", path, w.m_CurrentWeaponCateogoryType,
                    WEAPON_CATEGORY_TYPE::MAX_WEAPON_CATEGORIES, true))
      return std::nullopt;
  }

  engine::DataValue items;
  if (!r.object(root, "m_ItemInventory", "", items)) return std::nullopt;
  if (items.exists()) {
    const std::string path = "m_ItemInventory";
    ItemInventoryStructure& i = data.m_ItemInventory;
    engine::DataValue helmet;
    if (!r.object(items, "m_HelmetStructure", path, helmet)) return std::nullopt;
    if (helmet.exists()) {
      const std::string helmetPath = engine::jsonPathJoin(path, "m_HelmetStructure");
      if (!r.readInt(helmet, "m_iHelmetStrength", helmetPath, i.m_HelmetStructure.m_iHelmetStrength, 0) ||
          !r.readBool(helmet, "m_bIsHelmetCarried", helmetPath, i.m_HelmetStructure.m_bIsHelmetCarried))
        return std::nullopt;
    }
    // The minimum of 0 makes a negative count fail the whole read instead of being clamped.
    if (!r.readInt(items, "m_iPowerNodeCount", path, i.m_iPowerNodeCount, 0) ||
        !r.readInt(items, "m_iC4Count", path, i.m_iC4Count, 0) ||
        !r.readInt(items, "m_iBloodBagCount", path, i.m_iBloodBagCount, 0))
      return std::nullopt;
  }

  // Health is read without a minimum, so any 32-bit integer is accepted.
  if (!r.readInt(root, "m_iPlayerHealth", "", data.m_iPlayerHealth)) return std::nullopt;
  return data;
}

}  // namespace ns_Brindle
