// The parameter readers of tasks and objectives (numbers, vectors, lists, flags in text) and
// the engine's text readers, on arbitrary values.
#include "FuzzSupport.hpp"
#include "core/GeneralUtils.hpp"
#include "engine/Registration.hpp"
#include "engine/Text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ns_Brindle::GeneralUtils;
  const std::string_view value = fuzz::text(data, size);
  ns_Brindle::ParameterTable table{{"Key", std::string(value)}};
  (void)GeneralUtils::GetString(table, "Key");
  (void)GeneralUtils::GetInt(table, "Key");
  (void)GeneralUtils::GetFloat(table, "Key");
  (void)GeneralUtils::GetFloat(value);
  (void)GeneralUtils::GetBool(table, "Key", true);
  (void)GeneralUtils::GetVec3(table, "Key", {});
  (void)GeneralUtils::GetVec3(value, {});
  for (char separator : {',', ';', '|'}) (void)GeneralUtils::GetStrArr(table, "Key", separator);
  if (auto f = engine::parseFloat(value); f && !std::isfinite(*f)) __builtin_trap();
  (void)engine::parseInt(value);
  engine::Color c;
  (void)engine::parseColorText(value, c);
  bool b;
  (void)engine::parseBoolText(value, b);
  return 0;
}
