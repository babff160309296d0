// Drop-downs open their list on a tap and close on a choice or the back key; text fields edit whole characters.
#include "engine/ui/dropdown.h"

#include <gmock/gmock.h>

#include "engine/scene/node.h"
#include "support/app_fixture.h"

namespace engine {
namespace {

using tanglet::testing::AppTest;
using DropdownTest = AppTest;

TEST_F(DropdownTest, OpensChoosesAndClosesOnBack) {
  Node& n = Node::Create("language");
  auto& d = n.Add<Dropdown>();
  d.options = {"English", "Deutsch", "日本語"};
  d.openLayer = [](Dropdown&) -> Node& { return Node::Create("list layer"); };
  int rows = 0;
  d.buildList = [&](Dropdown& self, Node& layer) {
    for (const auto& option : self.options) {
      layer.AddChild(option);
      ++rows;
    }
  };
  std::vector<int> chosen;
  d.OnValueChanged.Add(&n, [&](int v) { chosen.push_back(v); });
  PointerEventData e;
  d.OnPointerClick(e);
  EXPECT_TRUE(d.IsExpanded());
  EXPECT_EQ(rows, 3);
  d.Choose(2);
  EXPECT_FALSE(d.IsExpanded());
  d.OnPointerClick(e);
  d.OnBack(e);
  EXPECT_TRUE(e.used);
  EXPECT_FALSE(d.IsExpanded());
  d.SetValue(7);  // clamped to the last option, already chosen
  EXPECT_THAT(chosen, ::testing::ElementsAre(2));
}

TEST_F(DropdownTest, TextFieldKeepsWholeCharactersAndEndsEditOnEnter) {
  Node& n = Node::Create("field");
  auto& f = n.Add<TextField>();
  f.characterLimit = 3;
  std::string ended;
  f.OnEndEdit.Add(&n, [&](const std::string& t) { ended = t; });
  f.Focus();
  EXPECT_EQ(TextField::FocusedField(), &f);
  f.Type("a");
  f.Type("é");
  f.Type("日");
  f.Type("x");  // over the limit
  EXPECT_EQ(f.Text(), "aé日");
  f.Backspace();
  EXPECT_EQ(f.Text(), "aé");
  f.Type("\n");
  EXPECT_EQ(ended, "aé");
  EXPECT_EQ(TextField::FocusedField(), nullptr);
}

}  // namespace
}  // namespace engine
