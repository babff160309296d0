// The picture-set button's states: a set switched on or off by its toggle stores its switch, silently the first
// time; a level lock shows the level; the conditions read the set's ownership and unlock level.
#include "progression/tile_button_states.h"

#include "board/tile_factory.h"
#include "board/tiles_component.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "kit/kit.h"
#include "progression/progression_fixture.h"

namespace progression {
namespace {

using base::statemachine::Result;
using base::statemachine::StateSO;
using base::statemachine::TransitionTableSO;

class Made : public base::statemachine::StateActionSO {
 public:
  explicit Made(std::function<std::unique_ptr<base::statemachine::StateAction>()> make) : make_(std::move(make)) {}

 protected:
  std::unique_ptr<base::statemachine::StateAction> CreateAction() const override { return make_(); }

 private:
  std::function<std::unique_ptr<base::statemachine::StateAction>()> make_;
};

class TileButtonStatesTest : public testing::ProgressionTest {
 protected:
  board::TilesButton& Button(int32_t set) {
    engine::Node& node = engine::Node::Create("tile");
    auto& button = node.Add<board::TilesButton>();
    button.Index = set;
    button.UnlockLevel = 30;
    button.Toggle = &kit::Fill(node, "toggle").Add<engine::Toggle>();
    button.UnlockTextPannelObject = &kit::Fill(node, "unlock");
    button.UnlockText = &button.UnlockTextPannelObject->Add<engine::Label>();
    button.LockImage = &kit::Fill(node, "lock");
    button.LockMaskImage = &kit::Fill(node, "mask");
    return button;
  }
  base::statemachine::StateActionSOOf<UseAction> use{"use"};
  base::statemachine::StateActionSOOf<UnUseAction> unuse{"unuse"};
  base::statemachine::StateConditionSOOf<OnUseCondition> toggleOn{"toggle"};
  StateSO off{"Off", {&unuse}};
  StateSO on{"On", {&use}};
  TransitionTableSO table{"switch",
                          {{&off, &on, {{Result::True, &toggleOn}}}, {&on, &off, {{Result::False, &toggleOn}}}}};
};

TEST_F(TileButtonStatesTest, TheSwitchIsStoredAndTheFirstEntryIsSilent) {
  auto& button = Button(4);
  button.Toggle->SetIsOn(false, false);
  auto& machine = button.GetNode().Add<base::statemachine::StateMachine>(&table);
  machine.ID = 4;  // as the button's set-up starts its machine
  Frames(2);
  EXPECT_TRUE(data::PlayerConfig::TilesIsLocked(4));  // the first entry stores -1
  EXPECT_FALSE(Logged("Analytics", "tiles_click"));
  button.Toggle->SetIsOn(true, false);
  Frames(2);
  EXPECT_TRUE(data::PlayerConfig::IsTilesUnLocked(4));
  EXPECT_EQ(machine.ID, 4);
}

TEST_F(TileButtonStatesTest, ALevelLockShowsItsLevelAndTheConditionsReadTheSet) {
  board::TileFactory factory;
  auto& button = Button(4);
  Made lock([] { return std::make_unique<LevelLockAction>(); });
  StateSO locked{"Locked", {&lock}};
  TransitionTableSO table2{"lock", {{&locked, &locked, {}}}};
  button.GetNode().Add<base::statemachine::StateMachine>(&table2);
  Frames(2);
  EXPECT_EQ(button.UnlockText->Text(), "Lv 30");
  EXPECT_TRUE(button.LockImage->ActiveSelf());
  EXPECT_FALSE(button.Toggle->interactable);

  // An unknown set: its unlock level is -2, so the level condition holds; its type is None.
  struct Probe : LevelCondition {
    using LevelCondition::LevelCondition;
    bool Ask() { return Statement(); }
  };
  base::statemachine::StateMachine& machine = engine::Node::Create("m").Add<base::statemachine::StateMachine>();
  machine.ID = 999;
  Probe level(factory);
  level.OnCreated(machine);
  EXPECT_TRUE(level.Ask());
  machine.ID = 0;  // set 0 is owned from the start, its unlock level 0
  EXPECT_TRUE(level.Ask());
}

}  // namespace
}  // namespace progression
