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
  // Stops the test on a wrong count, because the indexes below reach l[23] and would run past a
  // shorter list.
  ASSERT_EQ(l.size(), 25u);
  EXPECT_EQ(l[0].command, Command::Wait);
  EXPECT_DOUBLE_EQ(l[0].a, 1.5);
  // Comment lines still count for numbering, so the error for a line matches what an editor shows.
  EXPECT_EQ(l[0].line, 2);
  EXPECT_EQ(l[2].command, Command::UntilState);
  EXPECT_DOUBLE_EQ(l[2].within, 20);
  // The escaped quotes come out as plain ones, and the comment after the closing quote is not part
  // of the text.
  EXPECT_EQ(l[3].text, "Loading \"Init\"");
  // This line gives no "within", so the default limit applies.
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
      {"wait -1\n", "line 1: bad number \"-1\": must not be negative"},
      {"frames 1.5\n", "line 1: frames takes a whole number"},
      {"touch 2 0\n", "line 1: bad number \"2\": must be from -1 to 1"},
      {"connect both\n", "line 1: expected left|right|headset|none, found \"both\""},
      {"until state A soon 3\n", "line 1: expected \"within SECONDS\""},
      {"until pref K V\n", "line 1: expected state|log|quit after \"until\""},
      {"expect log \"open\n", "line 1: unterminated quoted text"},
      {"call NoDot\n", "line 1: expected Class.Method, found \"NoDot\""},
      {"\n\nswipe sideways\n", "line 3: expected left|right|up|down, found \"sideways\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(c.text, error)) << c.text;
    // Compares the whole string, so an extra message or a trailing newline would fail the case as
    // well.
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(InputScript, QuotedWordsAreNeverKeywords) {
  std::string error;
  auto s = InputScript::parse("expect log \"wait\"\n", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->lines()[0].text, "wait");
  // The same words without the quotes would parse, so the refusal comes from the quoting alone.
  EXPECT_FALSE(InputScript::parse("\"wait\" 1\n", error)) << "a quoted command word is not a command";
}

// No comment line comes first here, so l[i] is text line i + 1.
TEST(InputScript, ParsesTheGameChecksAndTheWalksTowardsAPlace) {
  std::string error;
  auto s = InputScript::parse(R"(expect health 60
expect panel "Tip"
expect position 1 0 -2.5 within 0.25
expect position 1 0 2
expect objective "OBJ_LEAVE" done
expect weapon SECONDARY FN57 12
expect weapon MELEE UNARMED
expect item INVENTORY_C4 1
walk to 3 -4 within 9
walk to L1_Door
turn to L1_Door
until quit within 20
)",
                              error);
  ASSERT_TRUE(s) << error;
  const auto& l = s->lines();
  ASSERT_EQ(l.size(), 12u);
  EXPECT_EQ(l[0].command, Command::ExpectHealth);
  EXPECT_DOUBLE_EQ(l[0].a, 60);
  EXPECT_EQ(l[2].command, Command::ExpectPosition);
  // The third number of a position lands in c.
  EXPECT_DOUBLE_EQ(l[2].c, -2.5);
  EXPECT_DOUBLE_EQ(l[2].within, 0.25);
  EXPECT_DOUBLE_EQ(l[3].within, 0.5) << "the default distance";
  EXPECT_EQ(l[4].text, "OBJ_LEAVE");
  EXPECT_TRUE(l[5].hasCount);
  EXPECT_EQ(l[5].value, "FN57");
  // The count after a weapon is optional, and hasCount tells a line that leaves it out from one
  // that gives it.
  EXPECT_FALSE(l[6].hasCount);
  EXPECT_EQ(l[8].command, Command::WalkTo);
  // An empty text marks a place given by numbers, while a named place such as L1_Door puts its
  // name there.
  EXPECT_TRUE(l[8].text.empty());
  EXPECT_DOUBLE_EQ(l[8].a, 3);
  // A walk takes two numbers, stored in a and c, the fields that hold a position's first and third
  // numbers.
  EXPECT_DOUBLE_EQ(l[8].c, -4);
  EXPECT_DOUBLE_EQ(l[8].within, 9);
  EXPECT_EQ(l[9].text, "L1_Door");
  EXPECT_DOUBLE_EQ(l[9].within, 30) << "the default time limit";
  EXPECT_EQ(l[10].command, Command::TurnTo);
  EXPECT_TRUE(s->expectsQuit());
}

TEST(InputScript, ReportsEveryBadLine) {
  std::string error;
  EXPECT_FALSE(InputScript::parse("wait x\nmount\nexpect objective A open\nturn L1_Door\nexpect nothing 1\n", error));
  EXPECT_EQ(error,
            "line 1: bad number \"x\"\n"
            "line 3: expected \"done\", found \"open\"\n"
            "line 4: \"turn\" takes 2 argument(s)\n"
            "line 5: expected state|log|pref|health|panel|position|objective|weapon|item after \"expect\"");
}
