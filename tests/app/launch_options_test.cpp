// Launch options: every bad option ends in one clear line and a non-zero code; good ones reach the run.
#include "app/launch_options.h"

#include <gmock/gmock.h>

namespace app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(LaunchOptionsTest, GoodOptionsAreRead) {
  auto r = ParseLaunchOptions(Program::Game, {"--data-dir", "/tmp/x", "--screen", "1080x2400", "--debug"});
  // ASSERT rather than EXPECT, because the lines below dereference the optional and must not run
  // when it is empty.
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->dataDir, "/tmp/x");
  EXPECT_EQ(r.options->screen.height, 2400);
  EXPECT_TRUE(r.options->debug);
  // No --renderer was given above, so this pins the default. The loop below then checks that each
  // word, "auto" included, maps to its kind.
  EXPECT_EQ(r.options->renderer, engine::RendererKind::Auto);
  for (const auto& [word, kind] :
       {std::pair{"gpu", engine::RendererKind::Gpu}, std::pair{"software", engine::RendererKind::Software},
        std::pair{"auto", engine::RendererKind::Auto}}) {
    auto forced = ParseLaunchOptions(Program::Game, {"--renderer", word});
    ASSERT_TRUE(forced.options) << word;
    EXPECT_EQ(forced.options->renderer, kind) << word;
  }
  // The bare last word belongs to no option and becomes the script. The same --seed given to the
  // game is refused in the next test.
  auto d = ParseLaunchOptions(Program::Driver, {"--seed", "7", "--now", "2026-03-15T09:00:00", "script.txt"});
  ASSERT_TRUE(d.options);
  EXPECT_EQ(d.options->seed, 7u);
  // Only the presence of a parsed time is checked, not its value.
  EXPECT_TRUE(d.options->now);
  EXPECT_EQ(d.options->script, "script.txt");
}

TEST(LaunchOptionsTest, BadOptionsGiveOneLineAndNonZero) {
  struct Case {
    Program program;
    std::vector<std::string> args;
    const char* says;
  };
  // Each row pairs a program with its arguments, since the same option can be good for one and bad
  // for the other: "--renderer gpu" passes for the game and fails for the driver. "2026-02-30" is
  // well formed but names no real day, so checking the pattern alone would let it through.
  const Case cases[] = {
      {Program::Game, {"--bogus"}, "bogus"},
      {Program::Game, {"--screen", "big"}, "WIDTHxHEIGHT"},
      {Program::Game, {"--screen", "10x10"}, "WIDTHxHEIGHT"},
      {Program::Game, {"--seed", "3"}, "seed"},  // a driver option
      {Program::Game, {"--renderer", "vulkan"}, "renderer"},
      {Program::Driver, {"--renderer", "gpu"}, "renderer"},  // the driver draws offscreen
      {Program::Driver, {"--now", "2026-02-30T09:00:00"}, "--now"},
      {Program::Driver, {"--seed", "many"}, "seed"},
  };
  for (const auto& c : cases) {
    auto r = ParseLaunchOptions(c.program, c.args);
    EXPECT_FALSE(r.options) << c.args[0];
    EXPECT_NE(r.exitCode, 0) << c.args[0];
    EXPECT_THAT(r.message, HasSubstr(c.says));
    // No newline is allowed even at the end of the message.
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
  }
}

TEST(LaunchOptionsTest, HelpAndVersionExitCleanly) {
  auto h = ParseLaunchOptions(Program::Game, {"--help"});
  // Help also leaves the options empty, so a caller tells it from a refusal by the exit code, 0
  // here.
  EXPECT_FALSE(h.options);
  EXPECT_EQ(h.exitCode, 0);
  EXPECT_THAT(h.message, HasSubstr("--data-dir"));
  // The whole text is compared, so a new version number has to be changed here too.
  EXPECT_EQ(ParseLaunchOptions(Program::Game, {"--version"}).message, "tanglet 2.0.0");
  // The driver's help names its commands too; the game's has neither them nor the driver's options.
  const std::string driver = ParseLaunchOptions(Program::Driver, {"--help"}).message;
  for (const char* said : {"--seed", "--now", "shot FILE.png", "play LEVELS", "monkey STEPS", "solve [PAIRS]"})
    EXPECT_THAT(driver, HasSubstr(said));
  EXPECT_THAT(h.message, Not(HasSubstr("--seed")));
  EXPECT_THAT(h.message, Not(HasSubstr("monkey")));
}

}  // namespace
}  // namespace app
