// The configuration request over real HTTPS on the loopback address: a good answer reaches the cache file for the
// next start, a bad one, none in time or an untrusted server changes nothing, values travel percent-encoded, and
// quitting does not wait for a server that never answers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "loopback_server.h"
#include "mediation/config_manager.h"
#include "mediation/prefs.h"
#include "mediation_fixture.h"

namespace mediation::testing {
namespace {

// Answers with the same host for whatever name it is asked, so that the request built by the
// production code ends at the LoopbackServer a test has started.
class FixedDomain final : public IDomainDistribution {
 public:
  explicit FixedDomain(std::string host) : host_(std::move(host)) {}
  std::string DistributeDomain(const std::string&) override { return host_; }

 private:
  std::string host_;
};

// The adjacent literals join without a line break, so the cache file can be compared with this
// text byte for byte. The country DE returns as cc in the statistics event, and the placement
// "server" with its one ad is what the next start must find.
constexpr const char* kGoodAnswer =
    R"({"status":"ok","errno":0,"data":{"app_id":"27270","ip_country":"DE","controller":[{"app_placement_id":"server",)"
    R"("concurrent":1033,"ad_style":"3","ad":[{"platform_id":50002,"placement_id":"s1"}]}],"config_global":{}}})";
// A well-formed answer of an earlier run. Its placement "old" tells whether a start still runs
// with the cached list.
constexpr const char* kOldCache =
    R"({"status":"ok","data":{"app_id":"27270","controller":[{"app_placement_id":"old","ad_style":"1","ad":[]}]}})";

class ConfigServerTest : public MediationTest {
 protected:
  // Prepares a launch but sends nothing. The host and the CA file are set after Relaunch and
  // before Start, so the request that follows Start uses them. An answer of nullopt makes a server
  // that never replies, and the counter gives each server a directory of its own.
  void Serve(std::optional<std::string> answer, const std::string& identifier = "com.gunwale.tanglet") {
    server_.reset();
    server_ = std::make_unique<LoopbackServer>(dataDir_ / ("tls" + std::to_string(++servers_)), std::move(answer));
    Relaunch(identifier);
    Facade().SetDomainDistribution(std::make_unique<FixedDomain>(server_->Host()));
    MediationConfigManager::Https().caFile = server_->CaFile();
  }
  void Start() { InitializeWith(AllNetworks(), std::make_shared<FakeNetwork>()); }
  // The statistics event of the refresh, once it was sent.
  std::string ConfigResult(double seconds = 20) {
    // Runs the game until the event appears and keeps the last matching line. When the time is up
    // first, the result is an empty string, which a test can also use to show that no event was
    // sent.
    std::string found;
    RunUntil(
        [&] {
          for (const auto& line : Lines("MediationEvents"))
            if (line.starts_with("lib_ad_config_result")) found = line;
          return !found.empty();
        },
        seconds);
    return found;
  }
  // A cache file that does not exist reads as an empty string.
  std::string Cache() const {
    std::ifstream file(dataDir_ / "_cache_m");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::unique_ptr<LoopbackServer> server_;
  int servers_ = 0;
};

TEST_F(ConfigServerTest, AGoodAnswerIsCachedForTheNextStartOnly) {
  Serve(kGoodAnswer);
  Start();
  // Waiting for the event comes first: it marks the end of the refresh, after which the file, the
  // request line and the refresh time can be checked.
  const auto event = ConfigResult();
  EXPECT_NE(event.find(R"("isSuccess":"true","cc":"DE")"), std::string::npos) << event;
  EXPECT_NE(event.find(R"("firstSend":"true")"), std::string::npos) << event;
  EXPECT_EQ(Cache(), kGoodAnswer);
  EXPECT_TRUE(server_->RequestLine().starts_with(
      "GET /Api/getConfigList?app_id=27270&with_ecpm=1&ad_app_pkg=com.gunwale.tanglet&ad_app_code="));
  EXPECT_NE(server_->RequestLine().find("&sdk_version_name=HL_6.6.0-beta.3&sdk_version_code=2149&"), std::string::npos);
  EXPECT_NE(server_->RequestLine().find("&test_mode=0 HTTP/1.1"), std::string::npos);
  EXPECT_GT(MediationConfigManager::LastRefreshTime(), 0);
  EXPECT_FALSE(MediationConfigManager::ShouldRefresh());
  // The running list is not replaced; the next start runs with the server's.
  EXPECT_TRUE(Facade().MediationApi().FindControllerForPlacementId("server").IsEmpty());
  // With the server gone, the "server" placement can only come from the cache file when the second
  // start finds it.
  server_.reset();
  Relaunch();
  Start();
  EXPECT_EQ(Facade().MediationApi().FindControllerForPlacementId("server").ad.size(), 1u);
  EXPECT_NE(ConfigResult().find(R"("firstSend":"false")"), std::string::npos);
}

TEST_F(ConfigServerTest, ABadAnswerOrNoneInTimeLeavesTheCacheAndTheRunningListAsTheyWere) {
  struct Row {
    std::optional<std::string> body;  // none: the server never answers
    std::string reason;               // the whole reason, or its start for a time-out
  };
  // A reason that ends in an escaped quote includes the closing quote of the JSON value, so it
  // must match to its end. The time-out reason leaves it out because more text follows. The first
  // row shows that a non-zero errno fails even with a status of OK.
  for (const Row& row :
       {Row{R"({"status":"OK","errno":7,"data":{"controller":[]}})", "Error happened!errno:7\""},
        Row{R"({"status":)", "Response parse failed!\""}, Row{"", "Response content is null\""},
        Row{R"({"status":"ok","errno":0})", "null\""}, Row{std::nullopt, "Operation timed out after "}}) {
    // Written before Serve relaunches, and again for each row, so every start reads the old list
    // whatever the row before it did.
    std::ofstream(dataDir_ / "_cache_m") << kOldCache;
    Serve(row.body);
    // Only the row without an answer needs this. Its 400 ms end well inside the 20 seconds that
    // ConfigResult waits.
    MediationConfigManager::Https().timeoutMs = 400;
    Start();
    const auto event = ConfigResult();
    EXPECT_NE(event.find(R"("isSuccess":"false","reason":")" + row.reason), std::string::npos) << event;
    EXPECT_EQ(Cache(), kOldCache) << event;
    EXPECT_FALSE(Facade().MediationApi().FindControllerForPlacementId("old").IsEmpty()) << event;
    EXPECT_TRUE(MediationConfigManager::ShouldRefresh()) << event;  // the next load tries again
  }
}

TEST_F(ConfigServerTest, AServerWhoseCertificateIsNotTrustedIsNeverRead) {
  std::ofstream(dataDir_ / "_cache_m") << kOldCache;
  Serve(kGoodAnswer);
  // The stranger's CA file is a real one, but it does not belong to the server that is asked. The
  // request therefore fails over trust and not over a missing file.
  LoopbackServer stranger(dataDir_ / "stranger", std::nullopt);
  MediationConfigManager::Https().caFile = stranger.CaFile();
  Start();
  const auto event = ConfigResult();
  EXPECT_NE(event.find(R"("isSuccess":"false")"), std::string::npos) << event;
  EXPECT_NE(event.find("certificate"), std::string::npos) << event;
  EXPECT_EQ(Cache(), kOldCache);
}

TEST_F(ConfigServerTest, QueryValuesArePercentEncoded) {
  // Left as it is, the & would begin a parameter named x and the space would end the address in
  // the request line. Encoded, & becomes %26, = becomes %3D and the space %20.
  Serve(kGoodAnswer, "com.tanglet&x=1 y");
  Start();
  ConfigResult();
  EXPECT_NE(server_->RequestLine().find("&ad_app_pkg=com.tanglet%26x%3D1%20y&"), std::string::npos)
      << server_->RequestLine();
}

TEST_F(ConfigServerTest, RefreshesNeverOverlapAndQuittingDoesNotWaitForThem) {
  Serve(std::nullopt);
  Start();
  // Without a request under way the checks below would prove nothing.
  ASSERT_FALSE(server_->RequestLine().empty());
  EXPECT_TRUE(MediationConfigManager::Refreshing());
  EXPECT_FALSE(MediationConfigManager::ShouldRefresh());
  // A load is a moment at which a refresh may be tried, but the pending one holds it back. No
  // result event may appear either, hence the empty string.
  Facade().LoadReward("home", "27276", {});
  RunFor(0.5f);
  EXPECT_EQ(ConfigResult(0.1), "");
  // The time-out is not shortened here, so a quick Shutdown shows that the open request is given
  // up and not waited for.
  const auto before = std::chrono::steady_clock::now();
  Shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
}

TEST_F(ConfigServerTest, TheStatisticCutsItsReasonAndSaysFirstOnlyOnce) {
  // The cut counts characters and not bytes: 150 x become 99, and 早, three bytes in UTF-8, counts
  // as one and leaves room for 98 y. The second event says firstSend false although both report
  // failures.
  MediationApiImpl::SendAdConfigStatistical(std::nullopt, 5, std::string(150, 'x'));
  MediationApiImpl::SendAdConfigStatistical(std::nullopt, 6, std::string("早") + std::string(120, 'y'));
  const auto events = Lines("MediationEvents");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], R"(lib_ad_config_result {"load_time":5,"firstSend":"true","isSuccess":"false","reason":")" +
                           std::string(99, 'x') + "\"}");
  EXPECT_EQ(events[1], R"(lib_ad_config_result {"load_time":6,"firstSend":"false","isSuccess":"false","reason":")" +
                           std::string("早") + std::string(98, 'y') + "\"}");
  // Encoding works on UTF-8 bytes, so é gives two escapes, while ~ stays as it is.
  EXPECT_EQ(PercentEncode("a b&c=d~é"), "a%20b%26c%3Dd~%C3%A9");
}

}  // namespace
}  // namespace mediation::testing
