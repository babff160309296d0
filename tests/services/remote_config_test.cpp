// The remote-configuration module: its two sources, the one fetch of the outside service with the desktop
// stand-in behind it, values and their sources, and the errors of a source that is not enabled.
#include "device/remote_config.h"

#include <gmock/gmock.h>

#include "base/dispatch/main_thread_context.h"
#include "services/framework/container.h"
#include "services/remoteconfig/remote_config_module.h"
#include "services_fixture.h"

namespace services {
namespace {

using remoteconfig::RemoteConfigSetting;

// These tests boot the remote-configuration module on a described device and step frames until its
// fetch answers. Values are then read with their source: None before anything is loaded, Local for
// a default of the setting, Remote for a value the device supplied. Boot must run before a test
// asks the module anything, and two tests go round it, one to put in a scripted service and one to
// build the module bare. Relaunch starts a new run where a test needs several.
class RemoteConfigTest : public testing::ServicesTest {
 protected:
  // The setting and the device go in before the packages are added and installed, so that the
  // module starts with them in place. A device of nullopt removes device.json and leaves the
  // defaults. Since a reference is returned, a module that does not resolve throws.
  IRemoteConfig& Boot(std::optional<std::string> device, std::string asset = "{}") {
    Setting("RemoteConfigSetting", asset);
    Device(std::move(device));
    AddCorePackage(K::Types());
    AddRemoteConfigPackage(K::Types());
    InstallUtil::Install();
    auto* remote = K::Resolve<IRemoteConfig>();
    if (!remote) throw std::logic_error("no remote configuration module");
    return *remote;
  }
  // Frames until the fetch has answered, at most `limit`; the frames it took.
  int AwaitFetch(IRemoteConfig& remote, int limit = 30) {
    // The task is taken once and polled. One that is already done costs 0 frames, and one that
    // never ends costs `limit`, so callers that expect at most 3 frames can tell a prompt failure
    // from a hang.
    auto fetch = remote.GetFetchResultAsync(RemoteSource::Firebase);
    int frames = 0;
    while (!fetch.Done() && frames < limit) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
};

TEST_F(RemoteConfigTest, DebugSourceIsOnlyThereWithTheDebugFlag) {
  IRemoteConfig& remote = Boot(std::nullopt);
  try {
    // The exception comes from the call itself and not through the task, so FAIL is reached only
    // if the call returned.
    remote.GetFetchResultAsync(RemoteSource::Debug);
    FAIL() << "the Debug source answered";
  } catch (const SourceNotEnabled& e) {
    EXPECT_STREQ(e.what(), "[RemoteSource]Debug 没有启用");
  }
  EXPECT_THROW(remote.GetValue("config_test_string", RemoteSource::Debug), SourceNotEnabled);
}

TEST_F(RemoteConfigTest, DebugSourceServesTheDefaultsAtOnce) {
  // ValueType goes with the Local field that is read: an entry without it is text, 1 is a long, 2
  // a double and 3 a bool.
  IRemoteConfig& remote = Boot(std::nullopt, R"({"Debug": true, "ConfigList": [
      {"Key": "config_test_string", "LocalValueString": "Hello RemoteConfig!"},
      {"Key": "answer", "LocalValueLong": 42, "ValueType": 1},
      {"Key": "ratio", "LocalValueDouble": 0.5, "ValueType": 2},
      {"Key": "flag", "LocalValueBool": true, "ValueType": 3}]})");
  auto fetch = remote.GetFetchResultAsync(RemoteSource::Debug);
  // No frame has run since the call, so the Debug source has to answer within it.
  ASSERT_TRUE(fetch.Done());
  EXPECT_EQ(fetch.Result(), FetchResult::Success);
  const ConfigValue hello = remote.GetValue("config_test_string", RemoteSource::Debug);
  EXPECT_EQ(hello.StringValue(), "Hello RemoteConfig!");
  EXPECT_EQ(hello.Source(), ValueSource::Local);
  EXPECT_EQ(remote.GetValue("answer", RemoteSource::Debug).LongValue(), 42);
  // A typed value can also be read as text: the long 42 gives "42", and the bool below gives
  // "True" with a capital.
  EXPECT_EQ(remote.GetValue("answer", RemoteSource::Debug).StringValue(), "42");
  EXPECT_EQ(remote.GetValue("ratio", RemoteSource::Debug).DoubleValue(), 0.5);
  EXPECT_EQ(remote.GetValue("flag", RemoteSource::Debug).StringValue(), "True");
  const ConfigValue missing = remote.GetValue("unlisted", RemoteSource::Debug);
  EXPECT_EQ(missing.StringValue(), "");
  EXPECT_EQ(missing.Source(), ValueSource::None);
  // Reading text as a number throws instead of giving 0, both for an unlisted key and for a text
  // that is no number.
  EXPECT_THROW((void)missing.LongValue(), FormatError);
  EXPECT_THROW((void)hello.DoubleValue(), FormatError);
}

TEST_F(RemoteConfigTest, FetchBringsDeviceValuesWhichOutrankTheDefaultsAndOutliveTheRun) {
  const std::string asset = R"({"LogLevel": -1, "ConfigList": [{"Key": "exp_pause", "LocalValueString": "A"}]})";
  IRemoteConfig& remote = Boot(R"({"remote_config": {"exp_pause": "B", "exp_difficulty": 3}})", asset);
  auto early = remote.GetFetchResultAsync(RemoteSource::Firebase);
  EXPECT_FALSE(early.Done());
  // The same key is followed through three stages: None before the first frame, Local "A" once the
  // defaults are set, and Remote "B" after the fetch.
  EXPECT_EQ(remote.GetValue("exp_pause", RemoteSource::Firebase).Source(), ValueSource::None);
  Frames(1);  // the stand-in has the defaults now, not yet the fetch
  EXPECT_EQ(remote.GetValue("exp_pause", RemoteSource::Firebase).Source(), ValueSource::Local);
  AwaitFetch(remote);
  ASSERT_TRUE(early.Done());  // the caller that came early waited for the outcome
  EXPECT_EQ(early.Result(), FetchResult::Success);
  const ConfigValue pause = remote.GetValue("exp_pause", RemoteSource::Firebase);
  EXPECT_EQ(pause.StringValue(), "B");
  EXPECT_EQ(pause.Source(), ValueSource::Remote);
  EXPECT_EQ(remote.GetValue("exp_difficulty", RemoteSource::Firebase).LongValue(), 3);
  EXPECT_TRUE(Logged("info|[Debug]K_REMOTE_CONFIG : FIREBASE     : [RemoteValue]exp_pause:B"));
  EXPECT_TRUE(Logged("info|[Debug]K_REMOTE_CONFIG : FIREBASE     : Fetching CacheExpiration 06:00:00"));

  // Next run, without remote values: the fetch fails, the values activated last time stay.
  Relaunch();
  // This device has no remote values and the asset's default is still "A", so a "B" can only have
  // been kept from the run before.
  IRemoteConfig& again = Boot(R"({"reachable": true})", asset);
  EXPECT_LE(AwaitFetch(again), 3);
  EXPECT_EQ(again.GetFetchResultAsync(RemoteSource::Firebase).Result(), FetchResult::Failure);
  EXPECT_EQ(again.GetValue("exp_pause", RemoteSource::Firebase).StringValue(), "B");
  EXPECT_EQ(again.GetValue("exp_pause", RemoteSource::Firebase).Source(), ValueSource::Remote);
}

TEST_F(RemoteConfigTest, FetchFailsPromptlyWithoutValuesNetworkOrService) {
  // Each device fails for one reason of its own: no values, no network, or a service told to fail.
  // The last two do hold a value for "k", so its source of None below shows that a failed fetch
  // lets nothing through.
  for (const std::string device : {R"({})", R"({"reachable": false, "remote_config": {"k": "v"}})",
                                   R"({"fail": ["remote_config"], "remote_config": {"k": "v"}})"}) {
    Relaunch();
    IRemoteConfig& remote = Boot(device);
    EXPECT_LE(AwaitFetch(remote), 3) << device;
    auto fetch = remote.GetFetchResultAsync(RemoteSource::Firebase);
    ASSERT_TRUE(fetch.Done()) << device;
    EXPECT_EQ(fetch.Result(), FetchResult::Failure) << device;
    // The setting is an empty object here, so this text is a default that the setting has without
    // being given one.
    EXPECT_EQ(remote.GetValue("config_test_string", RemoteSource::Firebase).StringValue(), "Hello RemoteConfig!");
    EXPECT_EQ(remote.GetValue("k", RemoteSource::Firebase).Source(), ValueSource::None) << device;
  }
}

TEST_F(RemoteConfigTest, CacheExpiryIsZeroOnlyForAnInnerBuildWithTheDebugFlag) {
  struct Row {
    std::string identifier;
    std::string asset;
    int64_t seconds;
  };
  // Neither the inner identifier nor the Debug flag is enough alone: both keep 6 * 3600 = 21600
  // seconds, and only together do they give 0. The setting counts in hours, so 0.5 becomes 1800
  // seconds.
  for (const Row& row :
       std::vector<Row>{{"com.tanglet.game", "{}", 6 * 3600},
                        {"com.tanglet.game.inner", "{}", 6 * 3600},
                        {"com.tanglet.game", R"({"Debug": true})", 6 * 3600},
                        {"com.tanglet.game.inner", R"({"Debug": true})", 0},
                        {"com.tanglet.game", R"({"FirebaseSetting": {"CacheExpiration": 0.5}})", 1800}}) {
    Relaunch();
    // The journal lies in the data directory, which a relaunch keeps. Without the removal, fetches
    // of earlier rows could be counted and the size of 1 below would not hold.
    std::filesystem::remove(DataDir() / "journal.jsonl");
    // The identifier is set before Boot, so the module already sees it when it works out the
    // expiry.
    base::dispatch::AppRuntime::SetApplicationIdentifier(row.identifier);
    AwaitFetch(Boot(R"({"remote_config": {}})", row.asset));
    auto fetches = Sent("remote_config", "fetch");
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0]["params"]["cache_expiration_seconds"], row.seconds) << row.identifier << row.asset;
  }
}

// An outside service whose fetch ends as a test says.
class ScriptedRemoteConfig final : public device::RemoteConfigService {
 public:
  // The verdict a row wants to test. Fetch below reports Completed in all cases, so the module has
  // to look at this status to learn that the fetch failed.
  device::FetchInfo info;
  void SetDefaults(std::map<std::string, std::string>, std::function<void()> done) override { done(); }
  // Like the other callbacks of this class, `done` runs before the call returns, so the module's
  // continuation is entered from inside its own request.
  void Fetch(std::chrono::seconds, std::function<void(device::FetchOutcome)> done) override {
    done(device::FetchOutcome::Completed);
  }
  device::FetchInfo LastFetch() const override { return info; }
  void Activate(std::function<void()> done) override { done(); }
  device::RemoteValue GetValue(std::string_view) const override { return {}; }
  std::vector<std::pair<std::string, device::RemoteValue>> AllValues() const override { return {}; }
};

TEST_F(RemoteConfigTest, ThrottledOrPendingFetchesFailWithTheirLine) {
  using namespace std::chrono;
  struct Row {
    device::FetchInfo info;
    std::string line;
  };
  // A sys_days time is UTC, and the log line gives it month first: 15 March 2026 plus ten hours
  // reads "03/15/2026 10:00:00".
  const auto end = sys_days{2026y / March / 15} + 10h;
  for (const Row& row :
       std::vector<Row>{{{device::LastFetchStatus::Failure, device::FetchFailureReason::Throttled, {}, end},
                         "Fetch throttled until 03/15/2026 10:00:00"},
                        {{device::LastFetchStatus::Failure, device::FetchFailureReason::Error, {}, {}},
                         "Fetch failed for unknown reason"},
                        {{device::LastFetchStatus::Pending, device::FetchFailureReason::None, {}, {}},
                         "Latest Fetch call still pending."}}) {
    Relaunch();
    Setting("RemoteConfigSetting", "{}");
    Device();
    auto scripted = std::make_shared<ScriptedRemoteConfig>();
    scripted->info = row.info;
    App().Provide<device::RemoteConfigService>(scripted);
    AddRemoteConfigPackage(K::Types());
    auto* remote = K::Resolve<IRemoteConfig>();
    ASSERT_NE(remote, nullptr);
    AwaitFetch(*remote);
    EXPECT_EQ(remote->GetFetchResultAsync(RemoteSource::Firebase).Result(), FetchResult::Failure);
    EXPECT_TRUE(Logged(row.line)) << row.line;
  }
}

TEST_F(RemoteConfigTest, AModuleNotYetInitialisedFailsAndServesNothing) {
  Setting("RemoteConfigSetting", R"({"Debug": true})");
  // Made directly and not through the container, so nothing initialises it. Debug is switched on
  // in the setting, which rules out SourceNotEnabled as the cause: this state is answered with
  // Failure, a source of None and a logged error, not with an exception.
  remoteconfig::RemoteConfigModule module;
  auto fetch = module.GetFetchResultAsync(RemoteSource::Debug);
  ASSERT_TRUE(fetch.Done());
  EXPECT_EQ(fetch.Result(), FetchResult::Failure);
  EXPECT_EQ(module.GetValue("config_test_string", RemoteSource::Debug).Source(), ValueSource::None);
  EXPECT_TRUE(Logged("error|IRemoteConfigModule 尚未初始化成功"));
}

}  // namespace
}  // namespace services
