// The driver: settings survive a relaunch, a failing line ends the run non-zero and names itself.
#include "driver.h"

#include <gmock/gmock.h>

#include <sstream>

#include "support/app_fixture.h"

namespace drive {
namespace {

using ::testing::HasSubstr;

class DriverTest : public ::testing::Test {
 protected:
  DriverTest() {
    char pattern[] = "/tmp/tanglet-drive-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  ~DriverTest() override { std::filesystem::remove_all(dir_); }
  int Run(const std::string& script) {
    harness::HarnessOptions options;
    options.dataDir = dir_;
    Driver driver(options, out_);
    std::istringstream in(script);
    return driver.Run(in);
  }
  std::filesystem::path dir_;
  std::ostringstream out_;
};

TEST_F(DriverTest, SettingsSurviveARelaunchAndDigitsAreIntegers) {
  EXPECT_EQ(Run("set key_level 7\nstart\nset key_name \"two words\"\nquit\nstart\nget key_level\nget key_name\n"), 0)
      << out_.str();
  EXPECT_THAT(out_.str(), HasSubstr("key_level = 7\n"));
  EXPECT_THAT(out_.str(), HasSubstr("key_name = two words\n"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "settings.json"));
}

TEST_F(DriverTest, FailingLineEndsTheRunAndNamesIt) {
  EXPECT_EQ(Run("start\nwait 0.5\ntap \"No Such Button\"\nwait 1\n"), 1);
  EXPECT_THAT(out_.str(), HasSubstr("line 3: tap: nothing visible is called \"No Such Button\""));
  EXPECT_THAT(out_.str(), HasSubstr("visible:"));
  std::ostringstream().swap(out_);
  EXPECT_EQ(Run("wait 1\n"), 1);
  EXPECT_THAT(out_.str(), HasSubstr("needs a running game"));
  EXPECT_EQ(Run("start\ntap \"unclosed\n"), 2);
}

}  // namespace
}  // namespace drive
