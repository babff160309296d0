// The driver's script lines: quoted words keep their blanks, comments and blank lines are no command.
#include "script.h"

#include <gmock/gmock.h>

namespace drive {
namespace {

using ::testing::ElementsAre;

TEST(DriverScriptTest, SplitsWordsAndKeepsQuotedBlanks) {
  auto p = ParseLine(R"(tap "Claim x2" 3)", 4);
  ASSERT_TRUE(p.command);
  EXPECT_EQ(p.command->line, 4);
  EXPECT_EQ(p.command->name, "tap");
  EXPECT_THAT(p.command->args, ElementsAre("Claim x2", "3"));
  auto q = ParseLine(R"(until "say ""hi""")", 1);
  EXPECT_THAT(q.command->args, ElementsAre("say \"hi\""));
}

TEST(DriverScriptTest, BlankCommentAndBrokenLines) {
  EXPECT_FALSE(ParseLine("   ", 1).command);
  EXPECT_FALSE(ParseLine("# a note", 1).command);
  auto bad = ParseLine(R"(tap "Level)", 2);
  EXPECT_FALSE(bad.command);
  EXPECT_EQ(bad.error, "unclosed quote");
}

}  // namespace
}  // namespace drive
