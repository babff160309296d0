// The experiment panel of the developer overlay: it opens before the client has started, lists the opened
// experiments, forces and releases a group (storing it, reporting only a forced change) and deletes a stored record
// after asking.
#include <gmock/gmock.h>

#include <algorithm>

#include "debug/alerts.h"
#include "debug/debug_box.h"
#include "experiments/experiment_panel.h"
#include "experiments/experiments_fixture.h"

namespace experiments {
namespace {

using testing::Local;
using testing::LocalSettings;

class PanelTest : public testing::ExperimentTest {
 protected:
  // Call this only after the panel was opened and frames have run: the expectation reports a
  // missing window but does not leave the method. The cast holds because the window was looked up
  // by this very panel type.
  ExperimentPanel& Panel() {
    auto* window = debug::DebugBox::Get()->FindSingleWindowByPanel(typeid(ExperimentPanel));
    EXPECT_NE(window, nullptr);
    return static_cast<ExperimentPanel&>(*window->Panel);
  }
  const IExperiment& Row(size_t i) { return *Panel().Rows().at(i).experiment; }
  // The newest message of the overlay, if one is waiting.
  const debug::MessageSlice* Newest() {
    // A missing alert window and an empty queue both give null, so top is never asked of an empty
    // queue. The result points to a message owned by the overlay.
    auto* alerts = debug::DebugBox::Get()->FindWindow<debug::AlertWindow>();
    if (!alerts || alerts->Manager().Pending() == 0) return nullptr;
    return &alerts->Manager().Messages.top();
  }
  // Tests compare this count with one taken earlier, so joins sent by the start itself do not
  // disturb them.
  size_t Joins() const {
    return size_t(std::count_if(world.analysis.events.begin(), world.analysis.events.end(),
                                [](const std::string& e) { return e.starts_with("join_exp"); }));
  }
  // This asks the archive instead of the running client, so it shows what was really stored; null
  // means that there is no record.
  static std::shared_ptr<IExperiment> Stored(std::string_view name) {
    return ExperimentClient::GetExperimentArchive(name, ExperimentMode::Local);
  }
};

TEST_F(PanelTest, ItListsTheOpenedExperimentsOnceTheClientHasStarted) {
  ExperimentClient::OpenExperimentsPanel();
  Frames(2);
  EXPECT_TRUE(Panel().Rows().empty()) << "opened before the start: nothing to list yet";

  // Weights with a single 1 make the draw certain: "1,0" always gives A and "0,0,1" always gives
  // C.
  ASSERT_EQ(Start(LocalSettings(Local(7, "seven", "1,0") + "," + Local(8, "eight", "0,0,1"))).error, "");
  // The panel was already open when the client started, so its list is filled again by hand.
  Panel().OnEnable();
  ASSERT_EQ(Panel().Rows().size(), 2u);
  EXPECT_EQ(Row(0).Name(), "seven");
  EXPECT_EQ(ExperimentPanel::GroupLine(Row(1)), "当前分组:C【分组数：3】【来源:OriginGroup】");
  Frames(2);  // drawn without a fault
}

TEST_F(PanelTest, AForcedGroupIsStoredReportedAndReleased) {
  ASSERT_EQ(Start(LocalSettings(Local(7, "seven", "1,0"))).error, "");
  ExperimentClient::OpenExperimentsPanel();
  Frames(2);
  const size_t joins = Joins();

  // The weights "1,0" already put the record in group 1, which is A, so this force changes no
  // effective group and sends no join.
  Panel().ForceGroup(Row(0), 1);  // already its group
  EXPECT_EQ(Joins(), joins);
  Panel().ForceGroup(Row(0), 2);
  EXPECT_EQ(ExperimentClient::WhichGroup("seven"), ExperimentGroup::B);
  // The reported value joins the experiment id 7 and the lower-case letter of the new group.
  EXPECT_EQ(world.analysis.events.back(), "join_exp current_group=7b");
  EXPECT_EQ(ExperimentPanel::GroupLine(Row(0)), "当前分组:B【分组数：2】【来源:ForceGroup】");
  ASSERT_NE(Stored("seven"), nullptr);
  EXPECT_EQ(Stored("seven")->Group(), ExperimentGroup::B);

  // Releasing falls back to the drawn group A, in the running client as well as in the archive.
  Panel().CancelForceGroup(Row(0));
  EXPECT_EQ(ExperimentClient::WhichGroup("seven"), ExperimentGroup::A);
  EXPECT_EQ(Stored("seven")->Group(), ExperimentGroup::A);
  EXPECT_EQ(Joins(), joins + 1) << "releasing sends nothing";
  ASSERT_NE(Newest(), nullptr);
  EXPECT_EQ(Newest()->Message, "操作成功！");

  // A distributed group outranks the forced one, and the panel says so.
  ExperimentClient::GetLocalExperiment("seven")->DistributeGroupTo(ExperimentGroup::B);
  // Forcing A succeeds but stays hidden behind the distributed B, so the panel answers with a
  // different message from the plain success above.
  Panel().ForceGroup(Row(0), 1);
  EXPECT_EQ(ExperimentClient::WhichGroup("seven"), ExperimentGroup::B);
  EXPECT_EQ(Newest()->Message, "切换分组已成功，但当前分组来源为更高优先级的远程下发，目前将无法生效。");
}

TEST_F(PanelTest, ClearingTheStoredRecordAsksFirst) {
  ASSERT_EQ(Start(LocalSettings(Local(7, "seven", "1,0"))).error, "");
  ExperimentClient::OpenExperimentsPanel();
  Frames(2);
  Panel().AskToClear(Row(0));
  const debug::MessageSlice* ask = Newest();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->Type, debug::MessageType::Warning);
  ASSERT_EQ(ask->Menus().size(), 2u);
  EXPECT_EQ(ask->Menus()[1].Title, "取消");
  EXPECT_FALSE(ask->Menus()[1].Action) << "cancel does nothing";
  EXPECT_EQ(ask->Menus()[0].Title, "继续");
  // The action is copied before it runs, because running it posts a new message to the queue that
  // ask points into.
  const auto proceed = ask->Menus()[0].Action;
  proceed();
  // Continuing removes the experiment from the running client too: the row is gone and its group
  // is unknown, not only its stored record.
  EXPECT_TRUE(Panel().Rows().empty());
  EXPECT_EQ(ExperimentClient::WhichGroup("seven"), ExperimentGroup::Invalidate);
  EXPECT_EQ(Stored("seven"), nullptr);
  EXPECT_EQ(Newest()->Message, "清除实验存档成功!");
}

}  // namespace
}  // namespace experiments
