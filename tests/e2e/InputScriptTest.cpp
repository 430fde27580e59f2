// The input-script language: what parses, and the line-numbered errors for what does not.
#include <gtest/gtest.h>

#include "app/InputScript.hpp"

using app::Command;
using app::InputScript;

TEST(InputScript, ParsesEveryCommand) {
  std::string error;
  auto s = InputScript::parse(R"(# comment
wait 1.5
frames 3
until state Home_000 within 20
until log "Loading \"Init\"" # trailing comment
expect state home_000
expect log "done"
expect pref player_KEY "12"
mount
unmount
connect right
look 90 -10
aim 0 5
point ID_DOOR
touch 0.2 -0.3
lift
press 1 0
release
swipe down
trigger down
trigger up
fire
back
walk forward 2
call LevelManager.GoToLevel Level1_100
quit
)",
                              error);
  ASSERT_TRUE(s) << error;
  const auto& l = s->lines();
  ASSERT_EQ(l.size(), 25u);
  EXPECT_EQ(l[0].command, Command::Wait);
  EXPECT_DOUBLE_EQ(l[0].a, 1.5);
  EXPECT_EQ(l[0].line, 2);
  EXPECT_EQ(l[2].command, Command::UntilState);
  EXPECT_DOUBLE_EQ(l[2].within, 20);
  EXPECT_EQ(l[3].text, "Loading \"Init\"");
  EXPECT_DOUBLE_EQ(l[3].within, 60);
  EXPECT_EQ(l[6].text, "player_KEY");
  EXPECT_EQ(l[6].value, "12");
  EXPECT_EQ(l[9].text, "right");
  EXPECT_EQ(l[17].text, "down");
  EXPECT_EQ(l[18].command, Command::TriggerDown);
  EXPECT_EQ(l[22].text, "forward");
  EXPECT_EQ(l[23].text, "LevelManager.GoToLevel");
  EXPECT_EQ(l[23].args, std::vector<std::string>{"Level1_100"});
}

TEST(InputScript, ReportsTheFirstBadLineBeforeAnythingRuns) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"wait\n", "line 1: \"wait\" takes 1 argument(s)"},
      {"mount\njump 3\n", "line 2: unknown command \"jump\""},
      {"wait x\n", "line 1: bad number \"x\""},
      {"wait -1\n", "line 1: bad number \"-1\""},
      {"frames 1.5\n", "line 1: frames takes a whole number"},
      {"touch 2 0\n", "line 1: bad number \"2\""},
      {"connect both\n", "line 1: expected left|right|headset|none, found \"both\""},
      {"until state A soon 3\n", "line 1: expected \"within SECONDS\""},
      {"until pref K V\n", "line 1: expected state|log after \"until\""},
      {"expect log \"open\n", "line 1: unterminated quoted text"},
      {"call NoDot\n", "line 1: expected Class.Method, found \"NoDot\""},
      {"\n\nswipe sideways\n", "line 3: expected left|right|up|down, found \"sideways\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(InputScript, QuotedWordsAreNeverKeywords) {
  std::string error;
  auto s = InputScript::parse("expect log \"wait\"\n", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->lines()[0].text, "wait");
  EXPECT_FALSE(InputScript::parse("\"wait\" 1\n", error)) << "a quoted command word is not a command";
}
