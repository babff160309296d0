// Labels made by the kit are bound to the player's language by their English key; a label without a key is its
// owner's to fill, and nothing may write over what the owner wrote.
#include <gmock/gmock.h>

#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "kit/kit.h"
#include "support/app_fixture.h"

namespace kit {
namespace {

using TextBindingTest = tanglet::testing::AppTest;

TEST_F(TextBindingTest, OnlyLabelsWithAKeyAreBound) {
  std::vector<std::string> bound;
  SetTextBinder([&](engine::Label& label, std::string key) {
    bound.push_back(key);
    label.SetText("[" + key + "]");
  });
  engine::Node& root = engine::Node::Create("root");
  engine::Label& title = TextChild(root, "Claim", {}, {200, 50});
  engine::Label& count = TextChild(root, "", {}, {200, 50});
  count.SetText("x30");
  SetTextBinder({});
  EXPECT_THAT(bound, testing::ElementsAre("Claim"));
  EXPECT_EQ(title.Text(), "[Claim]");
  EXPECT_EQ(count.Text(), "x30");
}

}  // namespace
}  // namespace kit
