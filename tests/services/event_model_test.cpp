// The analytics records: the pair conversion of parameter values, fixed decimals, the log text forms, and the
// analytics log's line shapes through the service and module masks.
#include "services/analytics/event_model.h"

#include <gmock/gmock.h>

#include "analytics_fixture.h"
#include "engine/io/enum.h"
#include "services/analytics/analysis_log.h"

namespace services {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Daily follows Normal = 5 and so has the number 6. The table expects the name "Daily", which
// shows that enums are converted by name and not by number.
TANGLET_ENUM(Mode, int, Normal = 5, Daily);

TEST(EventParameterTest, PairConversionKeepsIntegersDoublesAndTexts) {
  // A typed variable is needed: a bare nullptr would be a std::nullptr_t, not the const char*
  // whose null case is tested.
  const char* missing = nullptr;
  // The argument's type picks the form. int and int64_t stay integers and float widens to double,
  // but int16_t becomes the text "7" and bool the text "True". Absent texts and an empty
  // FormatDecimal become the text "null". 0.5 is exact in binary, so plain equality is enough.
  const std::vector<std::pair<EventParameter, EventValue>> rows = {
      {{"level", 12}, int64_t(12)},
      {{"big", int64_t(1) << 40}, int64_t(1) << 40},
      {{"ratio", 0.5f}, 0.5},
      {{"name", "x"}, std::string("x")},
      {{"name", missing}, std::string("null")},
      {{"name", std::optional<std::string>()}, std::string("null")},
      {{"price", FormatDecimal(0.5, 2)}, std::string("0.50")},
      {{"price", FormatDecimal()}, std::string("null")},
      {{"flag", true}, std::string("True")},
      {{"small", int16_t(7)}, std::string("7")},
      {{"mode", Mode::Daily}, std::string("Daily")},
  };
  for (const auto& [parameter, expected] : rows) EXPECT_EQ(parameter.Value, expected) << parameter.Key;
}

TEST(EventParameterTest, TextFormsOfTheLogs) {
  const EventInfo info{"e", false, {{"a", 1}, {"b", "x"}, {"c", 1.5}}};
  EXPECT_EQ(info.ToString(), "e => {a:1,b:x,c:1.5}");
  EXPECT_EQ(EventToken{"t"}.ToString(), "[Token:t]");
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((RevenueEvent{"t", 0.25, "USD"}.ToString()), "EventToken: t, Value: 0.25, Currency: USD");
  // The second argument is the number of decimals; with 0 the point disappears too.
  EXPECT_EQ(FormatDecimal(2.345, 1).ToString(), "2.3");
  EXPECT_EQ(FormatDecimal(-1, 0).ToString(), "-1");
}

class AnalysisLogTest : public testing::AnalyticsTest {};

TEST_F(AnalysisLogTest, ServiceLinesPassOnlyWhenBothMasksAllow) {
  struct Row {
    std::string asset;
    bool written;
  };
  // The masks are bit sets: -1 has every bit set and 0 has none. A zero in either place, global or
  // Firebase, silences the line.
  const std::vector<Row> rows = {
      {R"({"LogLevel": -1, "FirebaseSetting": {"LogLevel": -1}})", true},
      {R"({"LogLevel": -1, "FirebaseSetting": {"LogLevel": 0}})", false},
      {R"({"LogLevel": 0, "FirebaseSetting": {"LogLevel": -1}})", false},
  };
  for (const auto& row : rows) {
    Relaunch();
    Setting("AnalysisSetting", row.asset);
    K::Types().Setting<analytics::AnalysisSetting>();
    auto logger =
        analytics::MakeServiceLogger("FIREBASE", K::ResolveSetting<analytics::AnalysisSetting>()->Firebase->LogLevel);
    // Cleared after the set-up, so only the line of LogEvent itself is compared.
    lines.clear();
    const EventInfo info{"e", false, {{"a", 1}}};
    analytics::AnalysisLogExtension::LogEvent(logger, &info);
    if (row.written)
      EXPECT_THAT(lines, ElementsAre("info|[Info]K_ANALYSIS : FIREBASE     : EVENT_SEND       : e => {a:1}"));
    else
      EXPECT_THAT(lines, IsEmpty()) << row.asset;
  }
}

}  // namespace
}  // namespace services
