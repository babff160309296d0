// The remote wait and the distribution list: a list fetched in time applies at once, a late one at the next start;
// only fetched values count; entries are applied by audience and only within the experiment's groups.
#include <gmock/gmock.h>

#include "base/archive/object_archive.h"
#include "experiments/client/record_json.h"
#include "experiments/client/remote_client.h"
#include "experiments/experiments_fixture.h"

namespace experiments {
namespace {

using testing::FetchResult;
using testing::Local;
using testing::LocalSettings;
using testing::ModuleStatus;
using testing::RemoteSource;
using testing::ValueSource;

class DistributionTest : public testing::ExperimentTest {
 protected:
  const std::string settings = LocalSettings(Local(5, "economy", "1,0,0") + "," + Local(7, "home", "1,0"));

  void Distribute(std::string list, ValueSource source = ValueSource::Remote) {
    world.remote.values["experiments_distribution"] = {std::move(list), source};
  }
  static std::string Entry(std::string name, int group, bool enable = true, int audience = 0) {
    return R"({"experimentName":")" + name + R"(","enable":)" + (enable ? "true" : "false") + R"(,"distributeGroup":)" +
           std::to_string(group) + R"(,"distributeObject":)" + std::to_string(audience) + "}";
  }
  static std::string List(std::string entries) { return R"({"configs":[)" + entries + "]}"; }

  // Starts the client with a wait of `timeoutMs`; the fetch succeeds after `fetchFrames` frames (never when < 0).
  Outcome StartWithFetch(int64_t timeoutMs, int fetchFrames) {
    world.settings = settings;
    auto configuration = std::make_shared<InitialConfiguration>();
    configuration->RemoteTimeoutInMs = timeoutMs;
    auto outcome = std::make_shared<Outcome>();
    engine::Lifetime owner;
    engine::Start(owner, Capture(ExperimentClient::Initialize(configuration), outcome));
    for (int frame = 0; frame < 600 && !outcome->done; ++frame) {
      if (frame == fetchFrames) world.remote.fetch.Set(FetchResult::Success);
      Frames(1);
    }
    return *outcome;
  }
};

TEST_F(DistributionTest, AListFetchedInTimeAppliesAtThisStart) {
  Distribute(List(Entry("economy", 3) + "," + Entry("home", 2, false)));
  ASSERT_EQ(StartWithFetch(3000, 10).error, "");
  EXPECT_EQ(RemoteClient::State(), RemoteDataState::Success);
  EXPECT_EQ(ExperimentClient::WhichGroup("economy"), ExperimentGroup::C);
  EXPECT_EQ(ExperimentClient::GetLocalExperiment("economy")->GroupSource(), GroupSource::DistributeGroup);
  EXPECT_EQ(ExperimentClient::WhichGroup("home"), ExperimentGroup::A);  // a disabled entry
  EXPECT_THAT(world.analysis.events, ::testing::Contains("join_exp current_group=5c"));
  // The stored record keeps the drawn group: the list decides anew at every start.
  EXPECT_EQ(ExperimentClient::GetExperimentArchive("economy", ExperimentMode::Local)->Group(), ExperimentGroup::A);
  EXPECT_EQ(world.remote.fetchedFrom, std::vector<RemoteSource>{RemoteSource::Firebase});
}

TEST_F(DistributionTest, ALateListAppliesAtTheNextStart) {
  Distribute(List(Entry("economy", 2)));
  // The wait ends by its time-out after 0.2 s; the fetch succeeds a second later.
  ASSERT_EQ(StartWithFetch(200, -1).error, "");
  EXPECT_EQ(ExperimentClient::WhichGroup("economy"), ExperimentGroup::A);
  world.remote.fetch.Set(FetchResult::Success);
  Frames(2);
  EXPECT_EQ(ExperimentClient::WhichGroup("economy"), ExperimentGroup::A);

  Relaunch();
  world.remoteAvailable = false;  // no fetch at all this time: the stored list still applies
  ASSERT_EQ(StartWithFetch(-1, -1).error, "");
  EXPECT_EQ(ExperimentClient::WhichGroup("economy"), ExperimentGroup::B);
}

TEST_F(DistributionTest, AWaitOfZeroFailsAtOnceButTheFetchStillCounts) {
  Distribute(List(Entry("economy", 2)));
  const auto wait = RemoteClient::WaitRemoteFetchTask(0);
  ASSERT_TRUE(wait.Done());
  EXPECT_EQ(wait.Result(), FetchResult::Failure);
  int ran = 0;
  RemoteClient::OnRemoteFetchSuccessEvent::Add([&] { ++ran; });
  const int32_t removed = RemoteClient::OnRemoteFetchSuccessEvent::Add([&] { ran += 10; });
  RemoteClient::OnRemoteFetchSuccessEvent::Remove(removed);
  world.remote.fetch.Set(FetchResult::Success);
  EXPECT_EQ(ran, 1);
  RemoteClient::OnRemoteFetchSuccessEvent::Add([&] { ++ran; });  // after a success: at once
  EXPECT_EQ(ran, 2);
}

TEST_F(DistributionTest, OnlyFetchedValuesReplaceTheStoredList) {
  const auto stored = [] {
    return base::archive::Archives::GetArchive<base::archive::IJsonArchive<DistributionConfig>>("lib_exp_distributions")
        ->Value();
  };
  FirebaseDistributeService service;
  Distribute(List(Entry("economy", 2)));
  service.SyncDistribution();
  ASSERT_TRUE(stored());
  Distribute(List(Entry("economy", 3)), ValueSource::Local);  // a built-in default
  service.SyncDistribution();
  EXPECT_EQ(stored()->configs.at(0).distributeGroup, ExperimentGroup::B);
  Distribute("{\"configs\": [");  // unreadable: logged, kept
  service.SyncDistribution();
  EXPECT_TRUE(stored());
  EXPECT_TRUE(Logged("Parse distribution config failed."));
  Distribute("");  // an empty text clears it
  service.SyncDistribution();
  EXPECT_FALSE(stored());
}

TEST_F(DistributionTest, EntriesApplyByAudienceAndWithinTheGroups) {
  struct Case {
    std::string entry;
    bool newUser;
    ExperimentGroup expected;
  };
  const Case cases[] = {
      {Entry("economy", 2, true, 1), true, ExperimentGroup::B},   // new users, a new user
      {Entry("economy", 2, true, 1), false, ExperimentGroup::A},  // new users, an old one
      {Entry("economy", 2, true, 2), false, ExperimentGroup::B},  // old users, an old one
      {Entry("economy", 4, true, 0), false, ExperimentGroup::A},  // beyond its three groups
      {Entry("nobody", 2, true, 0), false, ExperimentGroup::A},
  };
  for (const auto& c : cases) {
    Relaunch();
    world.newUser = c.newUser;
    Distribute(List(c.entry));
    ASSERT_EQ(StartWithFetch(3000, 1).error, "");
    EXPECT_EQ(ExperimentClient::WhichGroup("economy"), c.expected) << c.entry << " new " << c.newUser;
  }
  EXPECT_TRUE(Logged("Distribute experiment [economy] to new group [D] exception."));
}

}  // namespace
}  // namespace experiments
