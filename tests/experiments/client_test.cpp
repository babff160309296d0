// The experiment client's start and its records: the weighted draw, groups kept across relaunches, weight changes,
// migration, audiences, remote matching, reports, failures of the start, forcing and closing.
#include <gmock/gmock.h>

#include "base/archive/object_archive.h"
#include "experiments/client/group_assignment.h"
#include "experiments/client/record_json.h"
#include "experiments/experiment_client.h"
#include "experiments/experiments_fixture.h"

namespace experiments {
namespace {

using ::testing::ElementsAre;
using testing::FetchResult;
using ::testing::HasSubstr;
using testing::Local;
using testing::LocalSettings;
using testing::ModuleStatus;
using testing::RemoteSource;
using testing::ValueSource;

class ClientTest : public testing::ExperimentTest {
 protected:
  std::shared_ptr<IExperiment> Stored(std::string_view name, ExperimentMode mode = ExperimentMode::Local) {
    return ExperimentClient::GetExperimentArchive(name, mode);
  }
  std::string StoredFile(std::string_view name) {
    return App().Environment().Read(DataDir() / "ObjectFiles" / (LocalArchiveName(name) + ".json")).value_or("");
  }
  static std::string Remote(int id, std::string name, std::string variants) {
    return R"({"id":)" + std::to_string(id) + R"(,"experimentName":")" + name + R"(","variantInfos":[)" + variants +
           "]}";
  }
};

TEST_F(ClientTest, TheDrawFollowsTheWeights) {
  int a = 0;
  for (int i = 0; i < 4000; ++i) a += LocalExperimentHelper::Regroup({1, 3}) == 1;
  EXPECT_NEAR(a, 1000, 120);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(LocalExperimentHelper::Regroup({0, 5}), 2);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(LocalExperimentHelper::Regroup({100, 0}), 1);
  EXPECT_THROW(LocalExperimentHelper::Regroup({0, 0}), std::out_of_range);
  EXPECT_THROW(LocalExperimentHelper::Regroup({}), std::invalid_argument);
  EXPECT_THROW(LocalExperimentHelper::Regroup({2147483647, 1}), std::overflow_error);
}

TEST_F(ClientTest, GroupsAreStoredReportedAndKeptAcrossARelaunch) {
  EXPECT_EQ(ExperimentClient::WhichGroup("fiftyfifty"), ExperimentGroup::Invalidate);  // before the start
  const auto settings = LocalSettings(Local(5, "fiftyfifty", "1,1") + "," + Local(7, "sure", "0,1"));
  ASSERT_EQ(Start(settings).error, "");
  EXPECT_TRUE(ExperimentClient::IsInitialized());
  const ExperimentGroup drawn = ExperimentClient::WhichGroup("fiftyfifty");
  ASSERT_TRUE(drawn == ExperimentGroup::A || drawn == ExperimentGroup::B);
  EXPECT_EQ(ExperimentClient::WhichGroup("sure"), ExperimentGroup::B);
  const std::string five = "5" + ExperimentUtil::ToSingle(drawn);
  EXPECT_THAT(world.analysis.events, ElementsAre("join_exp current_group=" + five, "join_exp current_group=7b"));
  EXPECT_EQ(world.analysis.properties["game_model"], five + "_7b");
  EXPECT_EQ(StoredFile("sure"), R"({"id":7,"experimentName":"sure","forceGroup":0,"group":2,"weights":[0,1]})");

  // Another run draws other numbers, but the stored group stays; the events are sent again at every start.
  for (int run = 0; run < 4; ++run) {
    Relaunch();
    EXPECT_EQ(Stored("fiftyfifty")->Group(), drawn);  // readable before the start
    ASSERT_EQ(Start(settings).error, "");
    EXPECT_EQ(ExperimentClient::WhichGroup("fiftyfifty"), drawn);
    EXPECT_EQ(world.analysis.events.size(), 2u);
  }
}

TEST_F(ClientTest, ChangedWeightsFollowTheConflictStrategy) {
  // Three stored weights against two configured ones conflict by their lengths.
  ASSERT_EQ(Start(LocalSettings(Local(3, "e", "0,0,1"))).error, "");
  ASSERT_EQ(ExperimentClient::WhichGroup("e"), ExperimentGroup::C);

  // An upgrading player keeps group 3 with the new weights...
  Relaunch();
  ASSERT_EQ(Start(LocalSettings(Local(3, "e", "1,0", 1))).error, "");
  EXPECT_EQ(ExperimentClient::WhichGroup("e"), ExperimentGroup::C);
  EXPECT_EQ(Stored("e")->GroupCount(), 2);
  // ...until the next start sees a group beyond its own weights and draws again.
  Relaunch();
  ASSERT_EQ(Start(LocalSettings(Local(3, "e", "1,0", 1))).error, "");
  EXPECT_EQ(ExperimentClient::WhichGroup("e"), ExperimentGroup::A);

  // A new player is drawn again under RegroupNewUser; everybody under RegroupAll; nobody may under NotSupported.
  Relaunch();
  world.newUser = true;
  ASSERT_EQ(Start(LocalSettings(Local(3, "e", "0,1", 1))).error, "");
  EXPECT_EQ(ExperimentClient::WhichGroup("e"), ExperimentGroup::B);
  Relaunch();
  world.newUser = false;
  ASSERT_EQ(Start(LocalSettings(Local(3, "e", "1,0", 2))).error, "");
  EXPECT_EQ(ExperimentClient::WhichGroup("e"), ExperimentGroup::A);
  Relaunch();
  EXPECT_EQ(Start(LocalSettings(Local(3, "e", "0,1", 0))).error, "Grouping Conflict!");
  EXPECT_FALSE(ExperimentClient::IsInitialized());
  // Multiples of the stored weights are no conflict, even under NotSupported.
  Relaunch();
  EXPECT_EQ(Start(LocalSettings(Local(3, "e", "5,0", 0))).error, "");
}

TEST_F(ClientTest, AMigratedGroupIsAdoptedOnlyWithinTheWeights) {
  const struct {
    int32_t migrated;
    ExperimentGroup expected;
  } cases[] = {{3, ExperimentGroup::C}, {0, ExperimentGroup::A}, {4, ExperimentGroup::A}, {-1, ExperimentGroup::A}};
  for (const auto& c : cases) {
    Relaunch();
    auto configuration = std::make_shared<InitialConfiguration>();
    configuration->RemoteTimeoutInMs = 0;
    configuration->MigrateEvent.Add([&](std::string_view) { return c.migrated; });
    base::archive::Archives::DeleteArchive<base::archive::IJsonArchive<LocalExperiment>>(LocalArchiveName("m"));
    ASSERT_EQ(Start(LocalSettings(Local(9, "m", "1,0,0")), configuration).error, "");
    EXPECT_EQ(ExperimentClient::WhichGroup("m"), c.expected) << c.migrated;
  }
}

TEST_F(ClientTest, AudiencesAndFiltersLeaveExperimentsUnopened) {
  const auto settings = LocalSettings(Local(1, "new", "1", 1, 1) + "," + Local(2, "old", "1", 1, 2) + "," +
                                      Local(3, "only", "1", 1, 3) + "," + Local(4, "filtered", "1"));
  auto configuration = std::make_shared<InitialConfiguration>();
  configuration->RemoteTimeoutInMs = 0;
  configuration->FilterEvent.Add([](std::string_view name) { return name != "filtered"; });
  ASSERT_EQ(Start(settings, configuration).error, "");
  EXPECT_EQ(ExperimentClient::WhichGroup("new"), ExperimentGroup::Invalidate);
  EXPECT_EQ(Stored("new"), nullptr);
  EXPECT_EQ(ExperimentClient::WhichGroup("old"), ExperimentGroup::A);
  EXPECT_EQ(ExperimentClient::WhichGroup("only"), ExperimentGroup::Invalidate);
  EXPECT_EQ(ExperimentClient::WhichGroup("filtered"), ExperimentGroup::Invalidate);
  EXPECT_TRUE(Logged("experiment:[filtered] is filtered by delegate."));

  // A player who holds a record stays in, whatever the audience says now.
  Relaunch();
  world.newUser = true;
  world.version = "2.0.0";
  ASSERT_EQ(Start(settings).error, "");
  EXPECT_EQ(ExperimentClient::WhichGroup("old"), ExperimentGroup::A);
  // New by the profile, but the library first ran on this version: new.
  EXPECT_EQ(ExperimentClient::WhichGroup("new"), ExperimentGroup::A);
  // A later version makes the same player an upgrading one.
  Relaunch();
  world.version = "2.1.0";
  EXPECT_EQ(Start(settings).error, "");
  EXPECT_FALSE(ExperimentUserHelper::IsNewUser());
}

TEST_F(ClientTest, AnOlderInstallVersionIsAdoptedOnce) {
  Store().SetString("lib_first_install_ver", "1.9.0");
  world.newUser = true;
  ASSERT_EQ(Start(LocalSettings("")).error, "");
  EXPECT_FALSE(ExperimentUserHelper::IsNewUser());
  EXPECT_FALSE(Store().HasKey("lib_first_install_ver"));
}

TEST_F(ClientTest, RemoteExperimentsMatchTheRemoteValuesExactly) {
  const std::string variants = R"({"group":1,"arguments":[{"key":"color","value":"red"}]},)"
                               R"({"group":2,"arguments":[{"key":"color","value":"Blue"}]})";
  const auto settings = LocalSettings(Local(5, "local", "0,1"), Remote(12, "remote", variants));
  world.remote.values["color"] = {"Blue", ValueSource::Remote};
  ASSERT_EQ(Start(settings).error, "");
  EXPECT_EQ(ExperimentClient::WhichGroup("remote"), ExperimentGroup::B);
  EXPECT_EQ(Stored("remote", ExperimentMode::Remote)->Group(), ExperimentGroup::B);
  EXPECT_EQ(Stored("remote", ExperimentMode::Remote)->GroupCount(), 0);  // the stored form has no variants

  // While the module has not started, the stored group stays in force.
  Relaunch();
  world.remote.status = ModuleStatus::Uninitialized;
  world.remote.values["color"] = {"red", ValueSource::Remote};
  ASSERT_EQ(Start(settings).error, "");
  EXPECT_EQ(ExperimentClient::WhichGroup("remote"), ExperimentGroup::B);

  // Letter case counts: no variant fits, the player is in no group, reported as "n".
  Relaunch();
  world.remote.status = ModuleStatus::Initialized;
  world.remote.values["color"] = {"blue", ValueSource::Remote};
  ASSERT_EQ(Start(settings).error, "");
  EXPECT_EQ(ExperimentClient::WhichGroup("remote"), ExperimentGroup::Invalidate);
  EXPECT_THAT(world.analysis.events, ElementsAre("join_exp current_group=5b", "join_exp current_group=12n"));
  EXPECT_EQ(world.analysis.properties["game_model"], "5b_12n");
}

TEST_F(ClientTest, TheReportPropertyIsTheCustomOneUnlessItIsBlank) {
  ASSERT_EQ(Start(LocalSettings("", "", "  ")).error, "");
  EXPECT_EQ(world.analysis.properties["game_model"], "null");
  Relaunch();
  ASSERT_EQ(Start(LocalSettings(Local(5, "x", "1"), "", "exp_groups")).error, "");
  EXPECT_EQ(world.analysis.properties["exp_groups"], "5a");
  EXPECT_EQ(world.analysis.properties.count("game_model"), 0u);
}

TEST_F(ClientTest, ABrokenStartFailsWithItsReason) {
  world.settings.reset();
  EXPECT_EQ(Run(ExperimentClient::Initialize(nullptr, nullptr, 0)).error,
            "Error loading experiment configuration file: asset not found");
  EXPECT_EQ(Start("{\"localExperiments\": [").error,
            "Error loading experiment configuration file: parsing to object failed");
  EXPECT_FALSE(ExperimentClient::IsInitialized());

  // A repeated id fails after the first one was reported; what was opened stays open.
  Relaunch();
  EXPECT_EQ(Start(LocalSettings(Local(5, "a", "1") + "," + Local(5, "b", "1"))).error,
            "In experiments conducted in the same batch, the id [5] cannot be repeated.");
  EXPECT_THAT(world.analysis.events, ElementsAre("join_exp current_group=5a"));
  EXPECT_EQ(ExperimentClient::WhichGroup("b"), ExperimentGroup::A);
  EXPECT_FALSE(ExperimentClient::IsInitialized());

  // Configurations that fail their check are skipped, not fatal.
  Relaunch();
  EXPECT_EQ(Start(LocalSettings(Local(1000, "big", "1") + "," + Local(6, "none", ""))).error, "");
  EXPECT_TRUE(Logged("experiment:[big] is not correct!filter it"));
}

TEST_F(ClientTest, ForcingReportsOnlyChangesAndCanBeStored) {
  ASSERT_EQ(Start(LocalSettings(Local(5, "x", "1,0,0"))).error, "");
  world.analysis.events.clear();
  ExperimentClient::SwitchExperimentIntoGroupForce("x", ExperimentGroup::C, true);
  ExperimentClient::SwitchExperimentIntoGroupForce("x", ExperimentGroup::C, true);
  EXPECT_THAT(world.analysis.events, ElementsAre("join_exp current_group=5c"));
  EXPECT_EQ(world.analysis.properties["game_model"], "5c");
  ExperimentClient::SwitchExperimentIntoGroupForce("x", ExperimentGroup::Invalidate, false);
  EXPECT_THAT(world.analysis.events, ElementsAre("join_exp current_group=5c", "join_exp current_group=5a"));
  EXPECT_THROW(ExperimentClient::SwitchExperimentIntoGroupForce("x", ExperimentGroup::D, false), std::invalid_argument);
  try {
    ExperimentClient::SwitchExperimentIntoGroupForce("nobody", ExperimentGroup::A, false);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "You should open the experiment [nobody] first!");
  }
  // The clearing was not stored: the next run still sees the stored forced group.
  Relaunch();
  EXPECT_EQ(Stored("x")->GroupSource(), GroupSource::ForceGroup);
  ASSERT_EQ(Start(LocalSettings(Local(5, "x", "1,0,0"))).error, "");
  EXPECT_EQ(ExperimentClient::WhichGroup("x"), ExperimentGroup::C);
}

TEST_F(ClientTest, AClosedExperimentIsGoneUntilTheNextStart) {
  const auto settings = LocalSettings(Local(5, "x", "0,1"));
  ASSERT_EQ(Start(settings).error, "");
  ExperimentClient::SwitchExperimentIntoGroupForce("x", ExperimentGroup::A, true);
  ExperimentClient::CloseExperiment("x");
  ExperimentClient::CloseExperiment("x");  // silent
  EXPECT_EQ(ExperimentClient::WhichGroup("x"), ExperimentGroup::Invalidate);
  EXPECT_EQ(Stored("x"), nullptr);
  EXPECT_TRUE(ExperimentClient::GetAllOpenedExperiments().empty());
  Relaunch();
  EXPECT_EQ(Stored("x"), nullptr);  // the forced group's save did not bring it back
  ASSERT_EQ(Start(settings).error, "");
  EXPECT_EQ(ExperimentClient::WhichGroup("x"), ExperimentGroup::B);
}

}  // namespace
}  // namespace experiments
