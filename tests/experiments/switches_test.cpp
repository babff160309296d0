// The switches: every live group of the shipped experiments, retries while the group is unknown, the archive
// switches' rules for a missing record, the stored-setting and concluded switches, and the start-up module that
// must end the loading step even when the client cannot start.
#include <gmock/gmock.h>

#include "data/game_instance.h"
#include "data/player_config.h"
#include "engine/io/json.h"
#include "experiments/experiment_module.h"
#include "experiments/experiment_switches.h"
#include "experiments/experiments_fixture.h"

namespace experiments {
namespace {

using testing::Local;
using testing::LocalSettings;

// The switches are singletons that may keep their first answer for a whole run. Relaunch begins a
// new run in which they ask again, while stored records and settings survive it; a test that needs
// an empty store has to clear it itself.
class SwitchTest : public testing::ExperimentTest {
 protected:
  std::string Shipped() {
    return App().Environment().Read(AssetDir() / "settings" / "ExperimentSettings.json").value_or("");
  }
  // The module as the loading chain runs it.
  struct Module : ExperimentModule {
    Module() : ExperimentModule(30) {}
    using ExperimentModule::LoadModuleConfig;
  };
  // Runs the loading step to its end and returns its outcome. The module is passed by reference so
  // that a test can look at its manager afterwards.
  Outcome RunModule(Module& module) { return Run(module.LoadModuleConfig()); }
};

// What each switch answers, as the letters A, B and C that are true.
std::string Letters(bool a, bool b, bool c = false) {
  // A switch that says yes to two groups gives "AB" and one that says no to all gives an empty
  // text, so comparing with a single letter also proves that exactly one group is true.
  return std::string(a ? "A" : "") + (b ? "B" : "") + (c ? "C" : "");
}
// Asking is not free of effects: the first query can fix a switch's answer for the run, so call
// this only when the client or the stored record is in the state under test.
std::string Live(std::string_view name) {
  if (name == "BombRemove_exp_1") return Letters(Exp1Manager::Instance().IsExpA(), Exp1Manager::Instance().IsExpB());
  if (name == "themeRemove_exp_2") return Letters(Exp2Manager::Instance().IsExpA(), Exp2Manager::Instance().IsExpB());
  if (name == "resourceBalance_exp_5")
    return Letters(Exp5Manager::Instance().IsExpA(), Exp5Manager::Instance().IsExpB(),
                   Exp5Manager::Instance().IsExpC());
  if (name == "worldTrip_exp_32") return Letters(Exp32Manager::Instance().IsExpA(), Exp32Manager::Instance().IsExpB());
  if (name == "dailyPuzzle_exp_33")
    return Letters(Exp33Manager::Instance().IsExpA(), Exp33Manager::Instance().IsExpB());
  // Every name not matched above ends at experiment 35, so a newly added experiment needs its own
  // branch or its test would read the wrong switch.
  return Letters(Exp35Manager::Instance().IsExpA(), Exp35Manager::Instance().IsExpB());
}

TEST_F(SwitchTest, TheShippedSettingsOpenTheSixLiveExperimentsOnTheirSettledGroups) {
  const auto settings = engine::FromJson<ExperimentSettings>(Shipped());
  ASSERT_TRUE(settings.IsOk()) << settings.Error();
  const std::map<std::string, int32_t> ids = {{"BombRemove_exp_1", 1},      {"themeRemove_exp_2", 2},
                                              {"resourceBalance_exp_5", 5}, {"worldTrip_exp_32", 32},
                                              {"dailyPuzzle_exp_33", 33},   {"NewHomeUI_exp_35", 35}};
  // The equal sizes catch an experiment that is missing from the settings, and the lookup with at
  // below throws for a name that is not in the table.
  ASSERT_EQ(settings->localExperiments->size(), ids.size());
  for (const auto& config : *settings->localExperiments) {
    EXPECT_EQ(config.id, ids.at(config.experimentName));
    EXPECT_EQ(config.targetObject, ExperimentObject::All);
    EXPECT_TRUE(config.Check());
  }

  ASSERT_EQ(Start(Shipped()).error, "");
  // These letters are what players get without any forcing. Changing the shipped weights can move
  // a group and has to be matched here.
  const std::map<std::string, std::string> settled = {{"BombRemove_exp_1", "A"},      {"themeRemove_exp_2", "A"},
                                                      {"resourceBalance_exp_5", "A"}, {"worldTrip_exp_32", "B"},
                                                      {"dailyPuzzle_exp_33", "B"},    {"NewHomeUI_exp_35", "B"}};
  for (const auto& [name, letter] : settled) EXPECT_EQ(Live(name), letter) << name;
}

TEST_F(SwitchTest, EveryLiveGroupReachesItsSwitch) {
  // Each group forced from the developer panel and stored, then read in the next run as features read it.
  const struct {
    std::string name;
    ExperimentGroup group;
    std::string letters;
  } cases[] = {
      {"BombRemove_exp_1", ExperimentGroup::B, "B"},      {"themeRemove_exp_2", ExperimentGroup::B, "B"},
      {"resourceBalance_exp_5", ExperimentGroup::B, "B"}, {"resourceBalance_exp_5", ExperimentGroup::C, "C"},
      {"worldTrip_exp_32", ExperimentGroup::A, "A"},      {"dailyPuzzle_exp_33", ExperimentGroup::A, "A"},
      {"NewHomeUI_exp_35", ExperimentGroup::A, "A"},
  };
  for (const auto& c : cases) {
    // Each case takes two runs: the first forces and stores the group, the second reads it.
    // Reading in the first run could meet an answer the switch had already settled on.
    Relaunch();
    ASSERT_EQ(Start(Shipped()).error, "");
    // The last argument true stores the forced group; without that it would not outlive the
    // relaunch below.
    ExperimentClient::SwitchExperimentIntoGroupForce(c.name, c.group, true);
    Relaunch();
    // These three switches read the stored record themselves, so they must answer correctly even
    // before the client has started.
    const bool archive = c.name == "worldTrip_exp_32" || c.name == "dailyPuzzle_exp_33" || c.name == "NewHomeUI_exp_35";
    if (archive) EXPECT_EQ(Live(c.name), c.letters) << c.name << " before the start: the stored record";
    ASSERT_EQ(Start(Shipped()).error, "");
    EXPECT_EQ(Live(c.name), c.letters) << c.name;
    // The forced group is released in the store as well, because a relaunch keeps it and it would
    // otherwise reach later cases.
    ExperimentClient::SwitchExperimentIntoGroupForce(c.name, ExperimentGroup::Invalidate, true);
  }
}

TEST_F(SwitchTest, AClientSwitchAsksAgainUntilItKnowsTheGroup) {
  auto& exp1 = Exp1Manager::Instance();
  // Without a started client the switch answers A but does not count as initialised, so this early
  // question does not lock in the default.
  EXPECT_FALSE(exp1.IsExpB());
  EXPECT_TRUE(exp1.IsExpA());
  EXPECT_FALSE(exp1.GetIsInit());
  // The weights leave one possible group each: B for experiment 1 and C for experiment 5.
  ASSERT_EQ(Start(LocalSettings(Local(1, "BombRemove_exp_1", "0,1") + "," + Local(5, "resourceBalance_exp_5", "0,0,1")))
                .error,
            "");
  EXPECT_TRUE(exp1.IsExpB());
  // Known from now on: a later change of the client's group is not seen in this run.
  ExperimentClient::SwitchExperimentIntoGroupForce("BombRemove_exp_1", ExperimentGroup::A, false);
  EXPECT_TRUE(exp1.IsExpB());
  EXPECT_TRUE(Exp5Manager::Instance().IsExpC());

  // Group 3 of a two-letter experiment is A.
  Relaunch();
  // The weights "0,0,1" draw group 3. Which letter a two-letter switch makes of it is its own
  // choice: this one takes A, the switch of experiment 35 takes B.
  ASSERT_EQ(Start(LocalSettings(Local(1, "BombRemove_exp_1", "0,0,1", 2))).error, "");
  EXPECT_TRUE(Exp1Manager::Instance().IsExpA());
}

TEST_F(SwitchTest, ArchiveSwitchesFollowTheirRowWithoutARecord) {
  // These questions come before the start on purpose. With no record yet, they fix the answers of
  // 33 and 35 for this run, while 32 stays open.
  EXPECT_TRUE(Exp32Manager::Instance().IsExpB());
  EXPECT_FALSE(Exp32Manager::Instance().GetIsInit());  // asked again at every query
  EXPECT_TRUE(Exp33Manager::Instance().IsExpA());
  EXPECT_TRUE(Exp33Manager::Instance().GetIsInit());  // not asked again in this run
  EXPECT_TRUE(Exp35Manager::Instance().IsExpB());
  EXPECT_TRUE(Exp35Manager::Instance().GetIsInit());

  // The start draws and stores A for 32, B for 33 and C for 35, so 32 and 33 now have records that
  // differ from their answers above.
  ASSERT_EQ(Start(LocalSettings(Local(32, "worldTrip_exp_32", "1,0") + "," + Local(33, "dailyPuzzle_exp_33", "0,1") +
                                "," + Local(35, "NewHomeUI_exp_35", "0,0,1")))
                .error,
            "");
  EXPECT_TRUE(Exp32Manager::Instance().IsExpA());  // the stored record, read at this query
  EXPECT_TRUE(Exp33Manager::Instance().IsExpA());  // still the first answer
  EXPECT_TRUE(Exp35Manager::Instance().IsExpB());
  // After the relaunch no client is started, so the B of experiment 33 can only come from the
  // record stored in the previous run.
  Relaunch();
  EXPECT_TRUE(Exp33Manager::Instance().IsExpB());
  EXPECT_TRUE(Exp35Manager::Instance().IsExpB());  // group 3 of experiment 35 is B
  // B is also the answer of this switch without a record, so the logged historic group C is what
  // proves that the record was read.
  EXPECT_TRUE(Logged("NewHomeUI_exp_35 历史分组为 C"));
}

TEST_F(SwitchTest, ConcludedSwitchesAnswerTheirGroupForGood) {
  // The table is filled before any client starts, so these answers depend on neither settings nor
  // a draw.
  const struct {
    const char* name;
    std::string letters;
  } cases[] = {
      {"3", Letters(Exp3Manager::Instance().IsExpA(), Exp3Manager::Instance().IsExpB())},
      {"4",
       Letters(Exp4Manager::Instance().IsExpA(), Exp4Manager::Instance().IsExpB(), Exp4Manager::Instance().IsExpC())},
      {"25",
       Letters(Exp25Effect::Instance().IsExpA(), Exp25Effect::Instance().IsExpB(), Exp25Effect::Instance().IsExpC())},
      {"30", Letters(Exp30Manager::Instance().IsExpA(), Exp30Manager::Instance().IsExpB())},
      {"31", Letters(Exp31Manager::Instance().IsExpA(), Exp31Manager::Instance().IsExpB())},
      {"34", Letters(Exp34Manager::Instance().IsExpA(), Exp34Manager::Instance().IsExpB())},
      {"36", Letters(Exp36Manager::Instance().IsExpA(), Exp36Manager::Instance().IsExpB())},
      {"37", Letters(Exp37Manager::Instance().IsExpA(), Exp37Manager::Instance().IsExpB(),
                     Exp37Manager::Instance().IsExpC())},
      {"38", Letters(Exp38Manager::Instance().IsExpA(), Exp38Manager::Instance().IsExpB())},
      {"39", Letters(Exp39Manager::Instance().IsExpA(), Exp39Manager::Instance().IsExpB())},
      {"40", Letters(Exp40Manager::Instance().IsExpA(), Exp40Manager::Instance().IsExpB(),
                     Exp40Manager::Instance().IsExpC())},
      {"41", Letters(Exp41Manager::Instance().IsExpA(), Exp41Manager::Instance().IsExpB())},
      {"44", Letters(Exp44Manager::Instance().IsExpA(), Exp44Manager::Instance().IsExpB())},
      {"45", Letters(Exp45Manager::Instance().IsExpA(), Exp45Manager::Instance().IsExpB())},
      {"23ui", Letters(Exp23MileStoneUIOpt::Instance().IsExpA(), Exp23MileStoneUIOpt::Instance().IsExpB())},
  };
  // The letters differ from switch to switch, so a concluded experiment cannot be assumed to have
  // ended on A.
  const std::map<std::string, std::string> expected = {
      {"3", "B"},  {"4", "A"},  {"25", "A"}, {"30", "B"}, {"31", "A"}, {"34", "A"}, {"36", "B"},   {"37", "C"},
      {"38", "A"}, {"39", "B"}, {"40", "B"}, {"41", "B"}, {"44", "A"}, {"45", "B"}, {"23ui", "B"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.letters, expected.at(c.name)) << "experiment " << c.name;
  EXPECT_EQ(Exp34Manager::Instance().GetLevelDataRepeat(), 2);
  EXPECT_EQ(Exp23MileStoneUIOpt::Instance().GetMileStoneVictoryPrefAddress(), "milestone/popup/victory_start_collect");

  // Experiment 42 asks its client name, which only marks it known: the answer stays B.
  ASSERT_EQ(Start(LocalSettings(Local(42, "difficultyReduce_exp_42", "1,0"))).error, "");
  EXPECT_TRUE(Exp42Manager::Instance().IsExpB());
  EXPECT_TRUE(Exp42Manager::Instance().GetIsInit());
  EXPECT_TRUE(Exp43Manager::Instance().IsExpB());
  EXPECT_FALSE(Exp43Manager::Instance().GetIsInit());  // not configured: asked again next time
}

TEST_F(SwitchTest, AFreshInstallGetsTheStartUpLetters) {
  // Nothing is stored beforehand, so this call has to supply every letter itself, and it also
  // writes some of them to the store.
  ExpManager::Instance().InitExp();
  EXPECT_TRUE(Exp23ZenMode::Instance().IsExpA());
  EXPECT_EQ(Exp23ZenMode::Instance().mExp23Flag, 0);
  EXPECT_TRUE(LocalExp26::Instance().IsExpA());
  // The two flags mark group A differently, 0 for Exp23ZenMode and -1 here, so a test for zero
  // does not carry over from one to the other.
  EXPECT_EQ(LocalExp26::Instance().flag, -1);
  EXPECT_TRUE(Exp17Manager::Instance().IsExpA());
  EXPECT_TRUE(Exp20MileStone::Instance().IsExpB());
  // This stored letter is separate from Exp3Manager, which answers B whatever is stored here.
  EXPECT_EQ(Store().GetString("exp_3"), "C");
  EXPECT_EQ(Store().GetString("exp_14"), "B");
  // The texts stay "Null" although both switches answer A: the default letter is not passed off as
  // a stored one.
  EXPECT_EQ(Exp23ZenMode::Exp23(), "Null");
  EXPECT_EQ(LocalExp26::Exp26(), "Null");
}

TEST_F(SwitchTest, StoredSettingsTurnOnTheirGroups) {
  Store().SetString("exp_23", "C");
  Store().SetString("exp_26", "B");
  // The settings have to be in the store before this call, which is where the switches pick them
  // up.
  ExpManager::Instance().InitExp();
  EXPECT_TRUE(Exp23ZenMode::Instance().IsExpC());
  EXPECT_EQ(Exp23ZenMode::Instance().mExp23Flag, 1);
  EXPECT_EQ(Exp23ZenMode::Exp23(), "c");
  EXPECT_TRUE(LocalExp26::Instance().IsExpB());
  EXPECT_EQ(LocalExp26::Instance().flag, 1);
  EXPECT_EQ(LocalExp26::Exp26(), "b");

  // A letter the switch does not have answers no question with yes.
  Relaunch();
  Store().SetString("exp_26", "C");
  LocalExp26::Instance().InitExp();
  // Both questions get no for the stored C, so code must not take "not A" to mean B.
  EXPECT_FALSE(LocalExp26::Instance().IsExpA());
  EXPECT_FALSE(LocalExp26::Instance().IsExpB());
}

TEST_F(SwitchTest, TheLoadingStepEndsAlsoWhenTheClientCannotStart) {
  world.settings = "not a settings text";
  Module broken;
  // The step reports no error although the settings cannot be parsed, because the loading chain
  // has to go on. IsDone tells that the step has ended, IsInit whether the client really runs, and
  // only the second is false here.
  EXPECT_EQ(RunModule(broken).error, "");
  EXPECT_TRUE(broken.Manager().IsDone());
  EXPECT_FALSE(broken.Manager().IsInit());
  EXPECT_TRUE(Logged("the experiment client did not start"));
  // Features can still ask their switches after the failed start and get the same answers as with
  // no client at all.
  EXPECT_TRUE(Exp5Manager::Instance().IsExpA());  // the default letters
  EXPECT_TRUE(Exp32Manager::Instance().IsExpB());

  Relaunch();
  world.settings = Shipped();
  Module module;
  EXPECT_EQ(RunModule(module).error, "");
  EXPECT_TRUE(module.Manager().IsInit());
  EXPECT_TRUE(ExperimentClient::IsInitialized());
  EXPECT_TRUE(Exp35Manager::Instance().IsExpB());
}

TEST_F(SwitchTest, ZenModeOpensByGroupUnlessThePlayerChose) {
  // Each call starts from an empty store, because opening zen mode saves a setting that would
  // block the next group. The group has to be read before OpenZenMode, which decides by it.
  const auto open = [this](const char* group) {
    Relaunch();
    Store().DeleteAll();
    Store().SetString("exp_23", group);
    Exp23ZenMode::Instance().ReadExpGroup();
    Exp23ZenMode::Instance().OpenZenMode();
  };
  open("B");
  // Group B switches zen mode on at once and saves the setting, so it lasts beyond this call.
  EXPECT_TRUE(Exp23ZenMode::Instance().IsZenMode());
  EXPECT_TRUE(data::PlayerConfig::IsZenModeSettingOpened());
  open("C");
  // Group C only says that zen mode should be opened and leaves it off; the caller has to act on
  // that answer.
  EXPECT_FALSE(Exp23ZenMode::Instance().IsZenMode());
  EXPECT_TRUE(Exp23ZenMode::Instance().ShouldOpenZenMode());
  open("A");
  EXPECT_FALSE(Exp23ZenMode::Instance().ShouldOpenZenMode());
  EXPECT_FALSE(Exp23ZenMode::Instance().IsZenMode());

  // The player's own choice, or a setting already opened, is never overridden.
  Relaunch();
  Store().SetString("exp_23", "B");
  data::PlayerConfig::UserSetZenMode();
  Exp23ZenMode::Instance().ReadExpGroup();
  Exp23ZenMode::Instance().OpenZenMode();
  // Group B would have opened zen mode, as above, so the player's own choice is what keeps it off.
  EXPECT_FALSE(Exp23ZenMode::Instance().IsZenMode());
  Relaunch();
  // The store is cleared to drop the player's choice from the previous step; otherwise the setting
  // alone would not be what is tested.
  Store().DeleteAll();
  Store().SetString("exp_23", "C");
  data::PlayerConfig::SetZenModeSetting();
  Exp23ZenMode::Instance().ReadExpGroup();
  Exp23ZenMode::Instance().OpenZenMode();
  EXPECT_FALSE(Exp23ZenMode::Instance().ShouldOpenZenMode());
}

TEST_F(SwitchTest, TheGlobalErrorGuideShowsBelowLevelSix) {
  auto& game = data::GameInstance::Instance();
  // The mode is set first so that the level alone decides the answers below.
  game.CurrentChallengeMode = data::ChallengeMode::Normal;
  game.SetCurrentLevel(5);
  EXPECT_TRUE(NoviceGuideExpManager::IsCanShowGlobalErrorGuide());
  EXPECT_FALSE(NoviceGuideExpManager::InNewGuide());
  game.SetCurrentLevel(6);
  EXPECT_FALSE(NoviceGuideExpManager::IsCanShowGlobalErrorGuide());
  game.SetCurrentLevel(0);
  // Level 0 counts as the new guide and level 5 does not, so the two guides have different limits:
  // the error guide still shows at 5 and ends at 6.
  EXPECT_TRUE(NoviceGuideExpManager::InNewGuide());
}

}  // namespace
}  // namespace experiments
