// device.json: every field with its default, a bad file that falls back to the defaults, and what the stand-ins
// make of it (per-unit advertising values, failing services).
#include "device/desktop/device_settings.h"

#include <gmock/gmock.h>

#include "engine/io/env.h"
#include "support/app_fixture.h"

namespace device {
namespace {

TEST(DeviceSettingsTest, FieldsAndTheirDefaults) {
  // An empty object is valid input, so these are the defaults of absent fields, not the fallback
  // for a bad file.
  const DeviceSettings none = DeviceSettings::Parse("{}");
  EXPECT_TRUE(none.reachable);
  EXPECT_EQ(none.consentRegion, "");
  EXPECT_FALSE(none.remoteConfig);
  EXPECT_TRUE(none.store.available);
  EXPECT_FALSE(none.Fails("analytics"));

  // Wrongly typed entries are mixed in on purpose: a number in "fail" and a string where unit u2
  // needs an object. They must not cost the valid fields around them.
  const DeviceSettings all = DeviceSettings::Parse(R"({
    "reachable": false, "consent_region": "EEA",
    "remote_config": {"exp_pause": "B", "exp_difficulty": 3, "core_events": [{"event_name": "x"}]},
    "store": {"available": false, "silent": true},
    "ads": {"fill": 0.5, "delay": 2, "units": {"u1": {"fill": 7, "revenue": 0.02}, "u2": "bad"}},
    "fail": ["analytics", 4, "ads"]})");
  EXPECT_FALSE(all.reachable);
  EXPECT_EQ(all.consentRegion, "EEA");
  ASSERT_TRUE(all.remoteConfig);
  // Remote values are all kept as text: a string loses its quotes, 3 becomes "3", and an array is
  // written back as compact JSON.
  EXPECT_EQ(all.remoteConfig->at("exp_pause"), "B");
  EXPECT_EQ(all.remoteConfig->at("exp_difficulty"), "3");
  EXPECT_EQ(all.remoteConfig->at("core_events"), R"([{"event_name":"x"}])");
  EXPECT_FALSE(all.store.available);
  EXPECT_TRUE(all.store.silent);
  EXPECT_EQ(all.FillOf("u1"), 1.f);   // clamped to 0..1
  EXPECT_EQ(all.DelayOf("u1"), 2.f);  // from the format-wide value
  EXPECT_EQ(all.RevenueOf("u1"), 0.02);
  // A unit without an entry takes the fill of the whole "ads" block, 0.5. That block sets no
  // revenue, so the constant default answers instead.
  EXPECT_EQ(all.FillOf("other"), 0.5f);
  EXPECT_EQ(all.RevenueOf("other"), DeviceSettings::kDefaultRevenue);
  EXPECT_TRUE(all.Fails("analytics"));
  EXPECT_TRUE(all.Fails("ads"));
  // The store is unavailable above, yet Fails goes by the "fail" list, which does not name it.
  EXPECT_FALSE(all.Fails("store"));
}

TEST(DeviceSettingsTest, AnUnreadableFileMeansTheDefaults) {
  // Nested past any real file, where the remote values would be written out again level by level.
  const std::string deep = R"({"remote_config": {"x": )" + std::string(200000, '[') + std::string(200000, ']') + "}}";
  // Two of these are valid JSON whose top level is not an object; they must be refused like broken
  // text.
  for (const std::string& text : {std::string("{not json"), std::string("[1, 2]"), std::string("\"text\""), deep}) {
    std::string why;
    const DeviceSettings settings = DeviceSettings::Parse(text, &why);
    // The cut to 40 characters keeps the 400,000 brackets of the deep text out of a failure
    // message.
    EXPECT_FALSE(why.empty()) << text.substr(0, 40);
    EXPECT_TRUE(settings.reachable) << text.substr(0, 40);
    EXPECT_FALSE(settings.remoteConfig) << text.substr(0, 40);
  }
}

using DeviceSettingsRunTest = tanglet::testing::AppTest;

TEST_F(DeviceSettingsRunTest, MissingAndBadFilesAreLogged) {
  // Declared before life, so it is destroyed after it: the sink writes into this vector by
  // reference.
  std::vector<std::string> lines;
  engine::Lifetime life;
  App().AddLogSink(life, [&](const engine::LogLine& line) { lines.push_back(line.text); });
  // Order matters: this load must run before the file is written, to meet the missing-file case.
  DeviceSettings::Load(App().Environment(), DataDir());
  App().Environment().WriteAtomic(DataDir() / "device.json", "{oops");
  DeviceSettings::Load(App().Environment(), DataDir());
  // Exactly two: one line for each load, and none from writing the file.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], ::testing::HasSubstr("no device.json"));
  EXPECT_THAT(lines[1], ::testing::HasSubstr("is ignored because it is not JSON"));
}

}  // namespace
}  // namespace device
