// The input-script parser on arbitrary text.
#include "FuzzSupport.hpp"
#include "app/InputScript.hpp"

// Results and error texts are thrown away: a target like this fails only by crashing or hanging.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  (void)app::InputScript::parse(fuzz::text(data, size), error);
  std::vector<std::string> words;
  (void)app::splitWords(fuzz::text(data, size), words, error);
  return 0;
}
