// The experiment records: weight conflicts, effective groups and their sources, forcing, the checks of the
// settings text, the remote variant description and the stored JSON form.
#include <gmock/gmock.h>

#include "base/archive/object_archive.h"
#include "experiments/client/record_json.h"
#include "experiments/experiment_model.h"
#include "experiments/experiments_fixture.h"

namespace experiments {
namespace {

// The records log through the run's experiment log.
class ExperimentModel : public testing::ExperimentTest {};

// The factor comes from integer division, so {2, 4} against {3, 6} gives 3 / 2 = 1; 4 * 1 is not
// 6, and the pair conflicts although the ratios are equal. Multiplying by 50 turns {1, 1} into
// {50, 50}, which is no conflict.
TEST_F(ExperimentModel, WeightsConflictUnlessOneIsAWholeMultipleOfTheOther) {
  struct Case {
    std::vector<int32_t> stored, configured;
    bool conflict;
  };
  const Case cases[] = {
      {{1, 2}, {2, 3}, true},     // factor 2: 3 != 4
      {{2, 4}, {5, 8}, false},    // factor 2 (5 / 2); the first weights are not compared
      {{2, 3}, {2, 3, 1}, true},  // lengths
      {{0, 5}, {0, 5}, false},   {{0, 5}, {3, 5}, true}, {{1, 1}, {50, 50}, false}, {{2, 4}, {3, 6}, true},  // factor 1
      {{}, {}, false},
  };
  // Only the weights are set on each new record, so its id and name play no part in the result.
  for (const auto& c : cases) {
    LocalExperiment record;
    record.weights = c.stored;
    EXPECT_EQ(record.IsConflict(c.configured), c.conflict)
        << ::testing::PrintToString(c.stored) << " vs " << ::testing::PrintToString(c.configured);
  }
}

// The effective group is looked up in the order distributed, forced, own. Each step below adds a
// higher source while the lower ones stay set, which is why B can come back after the round trip.
TEST_F(ExperimentModel, TheDistributedGroupOutranksAForcedOneAndIsNeverStored) {
  LocalExpConfig config;
  config.id = 5;
  config.experimentName = "resourceBalance_exp_5";
  config.weights = {1, 1, 1};
  LocalExperiment record(config);
  record.group = ExperimentGroup::A;
  EXPECT_EQ(record.GroupSource(), GroupSource::OriginGroup);
  EXPECT_TRUE(record.SetForceGroup(ExperimentGroup::B));
  EXPECT_EQ(record.Group(), ExperimentGroup::B);
  EXPECT_EQ(record.GroupSource(), GroupSource::ForceGroup);
  record.DistributeGroupTo(ExperimentGroup::C);
  EXPECT_EQ(record.Group(), ExperimentGroup::C);
  EXPECT_EQ(record.GroupSource(), GroupSource::DistributeGroup);
  // An impossible group is treated differently by the two setters: here D leaves C in place
  // without an exception, while SetForceGroup throws for a group beyond the count.
  record.DistributeGroupTo(ExperimentGroup::D);  // beyond the three groups: only logged
  EXPECT_EQ(record.Group(), ExperimentGroup::C);

  const auto json = base::archive::ObjectJson<LocalExperiment>::To(record);
  // The exact text fixes the key order and the numbers of the groups, A as 1 and B as 2. Records
  // already stored depend on both names and numbers. The distributed C has no key.
  EXPECT_EQ(json.dump(),
            R"({"id":5,"experimentName":"resourceBalance_exp_5","forceGroup":2,"group":1,"weights":[1,1,1]})");
  // Reading back loses the distributed group, so the next source in rank, the forced B, decides
  // again.
  const auto back = base::archive::ObjectJson<LocalExperiment>::From(json);
  EXPECT_EQ(back.DistributeGroup, ExperimentGroup::Invalidate);
  EXPECT_EQ(back.Group(), ExperimentGroup::B);
}

// The return value tells whether the forced group changed: releasing when nothing is forced, or
// forcing B twice, gives false.
TEST_F(ExperimentModel, ForcingChangesOnlyOnceAndRejectsGroupsBeyondTheCount) {
  LocalExperiment record;
  record.weights = {1, 1};
  EXPECT_FALSE(record.SetForceGroup(ExperimentGroup::Invalidate));
  EXPECT_TRUE(record.SetForceGroup(ExperimentGroup::B));
  EXPECT_FALSE(record.SetForceGroup(ExperimentGroup::B));
  // The text of the exception is compared too, so a plain check for a throw would not be enough.
  try {
    record.SetForceGroup(ExperimentGroup::C);
    FAIL() << "forcing group C of two groups";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "New group value [C] exception.");
  }
  // True here means that a group was still forced: the rejected C did not clear the B set before
  // it.
  EXPECT_TRUE(record.SetForceGroup(ExperimentGroup::Invalidate));
  EXPECT_EQ(record.GroupSource(), GroupSource::OriginGroup);
}

// Sync returns whether the record changed, and a caller can use that only for the fields it
// counts.
TEST_F(ExperimentModel, SyncTakesIdNameAndWeightsButVariantsDoNotCountAsAChange) {
  LocalExpConfig local;
  local.id = 7;
  local.experimentName = "x";
  local.weights = {1, 2};
  LocalExperiment record(local);
  EXPECT_FALSE(record.Sync(&local));
  local.weights = {1, 3};
  EXPECT_TRUE(record.Sync(&local));
  EXPECT_EQ(record.weights, (std::vector<int32_t>{1, 3}));
  RemoteExpConfig other;
  EXPECT_FALSE(record.Sync(&other));  // another kind of configuration

  RemoteExpConfig remote;
  remote.id = 12;
  remote.experimentName = "r";
  RemoteExperiment stored(remote);
  remote.variantInfos = {{ExperimentGroup::A, {{"k", "v"}}}};
  // False does not mean that nothing was configured anew: the group count of 1 afterwards already
  // reflects the single variant, so a change of variants has to be noticed in another way.
  EXPECT_FALSE(stored.Sync(&remote));
  EXPECT_EQ(stored.GroupCount(), 1);
}

TEST_F(ExperimentModel, ConfigurationChecks) {
  // The default id and name are valid, so each call below spoils one thing and a false result can
  // be traced to it.
  const auto remote = [](std::vector<VariantInfo> variants, int32_t id = 3, std::string name = "r") {
    RemoteExpConfig config;
    config.id = id;
    config.experimentName = std::move(name);
    config.variantInfos = std::move(variants);
    return config.Check();
  };
  const VariantInfo a{ExperimentGroup::A, {{"k", "1"}, {"j", "1"}}};
  const VariantInfo b{ExperimentGroup::B, {{"k", "2"}, {"j", "2"}}};
  EXPECT_TRUE(remote({a, b}));
  EXPECT_FALSE(remote({a, {ExperimentGroup::B, {{"k", "2"}}}}));  // another argument count
  EXPECT_FALSE(remote({a, {ExperimentGroup::Invalidate, b.arguments}}));
  EXPECT_FALSE(remote({a, {ExperimentGroup::B, {}}}));
  EXPECT_FALSE(remote({}));
  // The ids are limited at both ends: 0 and 1000 are refused here, while the local configuration
  // below passes with 999.
  EXPECT_FALSE(remote({a}, 1000));
  EXPECT_FALSE(remote({a}, 0));
  EXPECT_FALSE(remote({a}, 3, " \t"));

  LocalExpConfig local;
  local.id = 999;
  local.experimentName = "l";
  EXPECT_FALSE(local.Check());  // no weights
  local.weights = {1};
  EXPECT_TRUE(local.Check());
}

// The record is built straight from the configuration without Check, which is why variants with
// one and two arguments can stand side by side here.
TEST_F(ExperimentModel, RemoteRecordsDescribeTheVariantOfTheirGroupAndCorrectStrayGroups) {
  RemoteExpConfig config;
  config.id = 12;
  config.experimentName = "r";
  config.variantInfos = {{ExperimentGroup::A, {{"k", "1"}}}, {ExperimentGroup::B, {{"k", "2"}, {"j", "x"}}}};
  RemoteExperiment record(config);
  // A new record has no group yet, so no variant matches and the description is empty.
  EXPECT_EQ(record.GetEntriesDesc(), "");
  record.group = ExperimentGroup::B;
  EXPECT_EQ(record.GetEntriesDesc(), "k=2\nj=x\n");
  record.forceGroup = ExperimentGroup::D;
  // Correct returns whether it had to repair something. D is beyond the two variants and is reset,
  // the valid group B stays, and the second call finds nothing to do.
  EXPECT_TRUE(record.Correct());
  EXPECT_EQ(record.forceGroup, ExperimentGroup::Invalidate);
  EXPECT_EQ(record.group, ExperimentGroup::B);
  EXPECT_FALSE(record.Correct());
}

TEST_F(ExperimentModel, GroupTexts) {
  EXPECT_EQ(ExperimentUtil::ToSingle(ExperimentGroup::Invalidate), "default");
  EXPECT_EQ(ExperimentUtil::ToSingle(ExperimentGroup::B), "b");
  EXPECT_EQ(ExperimentUtil::ToSingle(ExperimentGroup::N), "n");
  EXPECT_EQ(GroupText(ExperimentGroup::Z), "Z");
  // Z is the last group with a letter; values outside the named groups are written as plain
  // numbers.
  EXPECT_EQ(GroupText(ExperimentGroup(27)), "27");
  EXPECT_EQ(GroupText(ExperimentGroup(-1)), "-1");
}

}  // namespace
}  // namespace experiments
