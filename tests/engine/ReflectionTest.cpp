// Reflection: lookups by name, methods called with text arguments, overloads that data may not
// name, and enumeration name tables.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/Registration.hpp"
#include "engine/World.hpp"

using namespace engine;

namespace {

enum class Mood { CALM, ANGRY };

struct Callable : Component {
  std::string lastArg;
  void Click(const std::string& arg) { lastArg = arg; }
  void Twice() {}
  void Twice(int) {}
  // Static, so its value carries over from test to test within the process.
  static inline int s_staticCalls = 0;
  static void Ping(int times) { s_staticCalls += times; }
};

}  // namespace

// A specialisation of an engine template cannot be declared inside the unnamed namespace, so that
// namespace is closed here and reopened below. It has to precede the first use of
// `parseEnum<Mood>` or `enumName`.
template <>
struct engine::EnumNames<Mood> {
  static constexpr std::array<std::pair<Mood, std::string_view>, 2> values{{{Mood::CALM, "CALM"}, {Mood::ANGRY, "ANGRY"}}};
};

namespace {

// The casts pick one overload of `Twice` each, as its bare name is ambiguous. Registering both
// under one name is what marks that name as overloaded.
void registerCallable() {
  static bool done = false;
  if (done) return;
  done = true;
  registerType<Callable>(TypeRegistry::global(), "test.Callable")
      .method("Click", &Callable::Click)
      .method("Twice", static_cast<void (Callable::*)()>(&Callable::Twice))
      .method("Twice", static_cast<void (Callable::*)(int)>(&Callable::Twice))
      .staticMethod("Ping", &Callable::Ping);
}

// Follows the path a data callback takes: find the type by name, find the method by name, then
// invoke it with strings that are converted to the parameter types.
TEST(ReflectionTest, MethodsTakeTextArguments) {
  registerCallable();
  World world;
  auto& h = world.createObject("h").addComponent<Callable>();
  const TypeInfo* type = TypeRegistry::global().find("test.Callable");
  ASSERT_NE(type, nullptr);
  // An overloaded name gives null, just as an unknown one would; `isOverloaded` tells the two
  // apart, so an error message can say which it was.
  EXPECT_EQ(type->findMethod("Twice"), nullptr);
  EXPECT_TRUE(type->isOverloaded("Twice"));
  const MethodInfo* click = type->findMethod("Click");
  ASSERT_NE(click, nullptr);
  std::vector<std::string> args{"x"};
  std::string error;
  EXPECT_TRUE(click->invoke(&h, args, error));
  EXPECT_EQ(h.lastArg, "x");
  args.push_back("y");
  // With "x" and "y" the list is one longer than `Click` accepts; the call is refused and the
  // reason is left in `error`.
  EXPECT_FALSE(click->invoke(&h, args, error));
  EXPECT_NE(error.find("expects 1 argument"), std::string::npos);
  const MethodInfo* ping = type->findMethod("Ping");
  std::vector<std::string> bad{"three"};
  // A static method needs no instance, so null is fine here; the call fails because "three" does
  // not convert to int.
  EXPECT_FALSE(ping->invoke(nullptr, bad, error));
  // Number text works if the table holds that value: 1 is ANGRY, while 2 has no entry and gives
  // nothing.
  EXPECT_EQ(parseEnum<Mood>("1"), Mood::ANGRY);
  EXPECT_EQ(parseEnum<Mood>("2"), std::nullopt);
  EXPECT_EQ(parseEnum<Mood>("angry"), std::nullopt) << "names are exact";
  EXPECT_EQ(enumName(Mood::CALM), "CALM");
}

}  // namespace
