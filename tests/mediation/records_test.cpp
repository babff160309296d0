// The mediation's value types: banner sizes, request and unit parameters, results and error codes, the
// configuration list's file form, the application id pairs, the language codes and MinBy.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "mediation/config.h"
#include "mediation/mediation_api.h"
#include "mediation/parameters.h"
#include "mediation/platform_settings.h"
#include "mediation/results.h"
#include "mediation/utils.h"
#include "mediation_fixture.h"

namespace mediation::testing {
namespace {

using RecordsTest = MediationTest;

// Equality covers more than width and height: an anchored adaptive size 320 wide is not the
// standard banner. Equal sizes must also give equal hashes, or hashed containers would miss them.
TEST_F(RecordsTest, BannerSizesCompareByValueAndTabletsByTheirShorterSide) {
  EXPECT_EQ(ADSize(320, 50, Orientation::Current, BannerType::Standard), ADSize::Banner);
  EXPECT_NE(ADSize::CreateAnchoredAdaptiveAdSize(320, Orientation::Current), ADSize::Banner);
  EXPECT_EQ(ADSize(320, 50).GetHashCode(), ADSize::Banner.GetHashCode());
  EXPECT_NE(ADSize::LeaderBoard.GetHashCode(), ADSize::Banner.GetHashCode());
  // The limits correspond to 600 units at a base density of 160: 600 * 420 / 160 = 1575 and 600 *
  // 320 / 160 = 1200. Turning the device swaps the sides but not the answer.
  EXPECT_FALSE(DefaultDeviceRecognizer::IsPad(1080, 1920, 420));  // 1080 < 1575
  EXPECT_TRUE(DefaultDeviceRecognizer::IsPad(1600, 2560, 320));   // 1600 >= 1200
  EXPECT_TRUE(DefaultDeviceRecognizer::IsPad(2560, 1600, 320));
}

TEST_F(RecordsTest, RequestKeysAre32UpperHexDigitsAndUsuallyDiffer) {
  const std::regex hex("^[0-9A-F]{32}$");
  std::set<std::string> keys;
  for (int i = 0; i < 20; ++i) {
    RequestParameter req(ADStyle::Reward, "s", "p");
    EXPECT_TRUE(std::regex_match(req.RequestKey, hex)) << req.RequestKey;
    keys.insert(req.RequestKey);
  }
  // Random parts may repeat, so the test accepts some equal keys among the 20 and does not demand
  // that all differ.
  EXPECT_GT(keys.size(), 10u);  // the same millisecond, told apart by the random part
}

// The request starts with the scene level_complete, and the merge keeps it only for a CallByUser
// that is the bool true. False, the string "true", a missing entry and a null map each turn the
// scene into "cache".
TEST_F(RecordsTest, OnlyABoolCallByUserMarksALoadAsAskedFor) {
  struct Row {
    std::optional<ExtraParamValue> value;
    std::string scene;
  };
  for (const Row& row : {Row{true, "level_complete"}, Row{false, "cache"}, Row{std::string("true"), "cache"},
                         Row{std::nullopt, "cache"}}) {
    RequestParameter req(ADStyle::Reward, "level_complete", "p");
    ExtraParamMap extra;
    if (row.value) extra.emplace("CallByUser", *row.value);
    req.MergeExtraParams(&extra);
    EXPECT_EQ(req.GetScene(), row.scene);
  }
  RequestParameter untouched(ADStyle::Reward, "home", "p");
  untouched.MergeExtraParams(nullptr);
  EXPECT_EQ(untouched.GetScene(), "cache");
}

TEST_F(RecordsTest, UnitsSortHighestEcpmFirstAndAMissingOneLast) {
  auto unit = [](float ecpm) {
    PlatformMedium m;
    m.extra_data.ecpm = ecpm;
    return std::make_shared<AdParameter>(nullptr, "u", m);
  };
  std::vector<AdParamPtr> units{unit(1), unit(3), unit(2)};
  // A negative CompareTo means that the unit goes first, and the higher eCPM compares as the
  // smaller: 3, 2, 1. The test has to be < 0, since std::sort needs a strict order in which equal
  // units do not precede each other.
  std::sort(units.begin(), units.end(),
            [](const AdParamPtr& a, const AdParamPtr& b) { return a->CompareTo(b.get()) < 0; });
  EXPECT_EQ(units[0]->ECpm(), 3);
  EXPECT_EQ(units[2]->ECpm(), 1);
  EXPECT_EQ(units[0]->CompareTo(nullptr), 1);
}

TEST_F(RecordsTest, AFailedResultCarriesTheCodeAndItsName) {
  auto result = SessionResult::WithFailed(MediationError::NoMatchedController, nullptr);
  EXPECT_FALSE(result.Success());
  EXPECT_EQ(result.GetResult(), nullptr);
  EXPECT_EQ(result.GetError()->GetCode(), 20000);
  EXPECT_EQ(result.GetError()->GetMessage(), "NoMatchedController");
  EXPECT_EQ(result.GetError()->ToString(), "20000:<NoMatchedController>");
  auto group = GroupResult::WithFailed(MediationError::ByEmptyGroup);
  EXPECT_FALSE(group.Ok());
  EXPECT_EQ(group.GetError()->GetMessage(), "ByEmptyGroup");
}

// Numbers in quotes are accepted, so the ad_style "3" reads as Reward, while 9 matches no style
// and becomes UnKnown. A value that cannot be read falls back without failing the whole list: the
// platform_id "bad" to 0 and the cs_id_value "much" to -1.
TEST_F(RecordsTest, TheListReadsLenientlyAndNumbersItsUnits) {
  const std::string text = R"({"status":"ok","errno":0,"extra":1,"data":{"app_id":"7","ip_country":"DE",
    "controller":[{"app_placement_id":"a","concurrent":1026,"ad_style":"3","ad":[
        {"platform_id":50002,"placement_id":"x","extra_data":{"ecpm":2.5}},{"platform_id":"bad","placement_id":"y"}]},
      {"app_placement_id":"b","ad_style":"9"},
      {"app_placement_id":"c","ad":[{"placement_id":"z"}]}],
    "config_global":{"adx_switch":"On","cs_id_value":[{"id":"x","value":"4.5"},{"id":"y","value":"much"}]}}})";
  std::string error;
  auto response = ParseResponse(text, &error);
  ASSERT_TRUE(response && response->data) << error;
  const auto& data = *response->data;
  ASSERT_EQ(data.controller.size(), 3u);
  EXPECT_EQ(data.controller[0].Concurrent(), ConcurrentMode::CsV10);
  EXPECT_EQ(data.controller[0].AdStyle(), ADStyle::Reward);
  EXPECT_EQ(data.controller[1].AdStyle(), ADStyle::UnKnown);
  EXPECT_EQ(data.controller[0].ad[1].platform_id, 0);  // a value of another type keeps the default
  EXPECT_FLOAT_EQ(data.controller[0].ad[0].extra_data.ecpm, 2.5f);
  EXPECT_EQ(data.config_global.GetAdxSwitch(), AdxSwitch::NONE);  // "On" is not "on"
  EXPECT_DOUBLE_EQ(data.config_global.cs_id_value[0].Value(), 4.5);
  EXPECT_DOUBLE_EQ(data.config_global.cs_id_value[1].Value(), -1);

  // A controller without units leaves the others numbered.
  MediationApiImpl api;
  api.SetSessionData(data.controller, data.config_global);
  // Index counts from 0 within each controller: the second unit of a has 1, and the first of c has
  // 0 again, although b in between has no units.
  EXPECT_EQ(api.FindControllerForPlacementId("a").ad[1].Index, 1);
  EXPECT_EQ(api.FindControllerForPlacementId("c").ad[0].Index, 0);
  EXPECT_TRUE(api.FindControllerForPlacementId("missing").IsEmpty());
  // Writing and reading back must give an equal response, including the fields that fell back to
  // defaults.
  EXPECT_EQ(ParseResponse(ToJson(*response)), response);

  EXPECT_FALSE(ParseResponse("  "));
  EXPECT_FALSE(ParseResponse("null"));
  std::string broken;
  EXPECT_FALSE(ParseResponse("{\"status\":", &broken));
  EXPECT_FALSE(broken.empty());
}

// GetAppKey searches the units of the current session for the same network. Applovin has one with
// a placement_app_id, which replaces the built-in key; Aps has none there, so its own android key
// stays.
TEST_F(RecordsTest, TheServerAppKeyOfANetworkWinsOverTheBuiltInOne) {
  PlatformMedium unit;
  unit.SetPlatform(Platform::Applovin);
  unit.placement_app_id = "from-server";
  MediationController controller;
  controller.app_placement_id = "p";
  controller.ad = {unit};
  Facade().MediationApi().SetSessionData({controller}, {});
  PlatformInfo info;
  info.SetPlatform(Platform::Applovin);
  info.metaKeys.android = "built-in";
  EXPECT_EQ(info.GetAppKey(), "from-server");
  info.SetPlatform(Platform::Aps);
  EXPECT_EQ(info.GetAppKey(), "built-in");
}

// Of the three entries, the first falls out for its platform id 0 and the second for its empty
// version, which leaves Admob. Searching for a network that is not listed gives an entry with id
// 0, not an error.
TEST_F(RecordsTest, OnlyRealNetworksWithAnAndroidVersionStart) {
  auto settings = PlatformSettings::Parse(R"({"appId":"a-1","platforms":[{"platformId":0,"androidVersionName":"1"},
      {"platformId":50027,"androidVersionName":""},{"platformId":50002,"androidVersionName":"22"}]})");
  ASSERT_TRUE(settings);
  auto runtime = settings->SupportedRuntimePlatforms();
  ASSERT_EQ(runtime.size(), 1u);
  EXPECT_EQ(runtime[0].GetPlatform(), Platform::Admob);
  EXPECT_EQ(settings->SearchPlatform(Platform::Facebook).platformId, 0);
  // The text names no descriptions, so the eight are defaults.
  EXPECT_EQ(settings->userTrackingUsageDescriptions.size(), 8u);
  EXPECT_FALSE(PlatformSettings{}.platforms);
  EXPECT_TRUE(PlatformSettings{}.SupportedRuntimePlatforms().empty());

  // The build's own resource names the mediation application and five networks.
  auto shipped = PlatformSettings::RetrieveSync(true);
  EXPECT_EQ(AppIdParser::GetAppId(shipped.appId), "27270");
  EXPECT_EQ(shipped.SupportedRuntimePlatforms().size(), 5u);
}

// Pairs are written prefix-id and joined by ~. The a entry wins over the : entry wherever it
// stands, and of two : entries the later one counts, so the last row gives 2. Text without a
// prefix is the id itself. An i entry is passed over silently, an unknown prefix with a warning.
// "a-" gives an empty id, which differs from finding none.
TEST_F(RecordsTest, AppIdPairsPickTheAndroidIdThenTheDefault) {
  struct Row {
    std::string text;
    std::optional<std::string> id;
    int warnings;
  };
  for (const Row& row : {Row{"12345", "12345", 0}, Row{"a-100~i-200", "100", 0}, Row{"i-200~:-300", "300", 0},
                         Row{":-300~a-100", "100", 0}, Row{"x-1~a-5", "5", 1}, Row{"i-200", std::nullopt, 0},
                         Row{"a-", "", 0}, Row{":-1~:-2~i-3", "2", 0}}) {
    log_.clear();
    EXPECT_EQ(AppIdParser::GetAppId(row.text, AppIdParser::PrefixAndroid), row.id) << row.text;
    EXPECT_EQ(Lines("Mediation").size(), static_cast<size_t>(row.warnings)) << row.text;
    if (row.warnings) EXPECT_EQ(Lines("Mediation").at(0), "Bad format id found:x-1 ");
  }
  try {
    // Without a prefix argument, an id that is not found throws, where the call above returned no
    // value.
    AppIdParser::GetAppId("i-200");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Not found matched appId!origin id =i-200");
  }
}

// A key of 0 is an ordinary key, whether it comes first or later: {3, 0, 5} and {0, 4} both give
// 0. Only an empty list has no minimum.
TEST_F(RecordsTest, MinByGivesTheTrueMinimumAlsoForAKeyOfZero) {
  auto key = [](int v) { return v; };
  EXPECT_EQ(Extensions::MinBy(std::vector<int>{3, 1, 2}, key), 1);
  EXPECT_EQ(Extensions::MinBy(std::vector<int>{3, 0, 5}, key), 0);
  EXPECT_EQ(Extensions::MinBy(std::vector<int>{0, 4}, key), 0);
  EXPECT_EQ(Extensions::MinBy(std::vector<int>{}, key), std::nullopt);
}

// The spelling of the codes is not uniform, with an underscore in zh_CN and a hyphen in zh-HK, so
// they have to be compared exactly. Index 42 is still valid; 43 throws.
TEST_F(RecordsTest, LanguageCodesFollowTheTable) {
  EXPECT_EQ(LanguageUtil::GetLanguageCode(20), "in");
  EXPECT_EQ(LanguageUtil::GetLanguageCode(40), "zh_CN");
  EXPECT_EQ(LanguageUtil::GetLanguageCode(41), "zh-HK");
  EXPECT_EQ(LanguageUtil::GetLanguageCode(42), "en");
  EXPECT_THROW(LanguageUtil::GetLanguageCode(43), std::out_of_range);
  EXPECT_EQ(NetworkUtils::GetNetworkStatus(), "WIFI");
}

}  // namespace
}  // namespace mediation::testing
