// "Panel/ChallengeInfo": a card under the ribbon "Challenge" with a gold flag, one line on what comes, and the
// green button that goes on to the level.
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "kit/dialog.h"
#include "kit/kit.h"
#include "play/challenge_info.h"
#include "play/views/views.h"

namespace play::views {

void BuildChallengeInfo(engine::Node& root) {
  auto& dialog = root.Add<ChallengeInfoDialog>();
  auto card = kit::Dialog(root, dialog, {.title = "Challenge"});
  engine::Node& flag = kit::Place(card.Row(260, "flag"), "picture", {0.5f, 0.5f}, {200, 244});
  kit::Picture(flag, "map/flag_complete");
  card.Text("From here on the levels get harder. Ready for the challenge?", {}, 160);
  card.Space(20);
  card.Button("Play", kit::Leaf).OnClick.Add(&dialog, &ChallengeInfoDialog::OnNextClick);
  card.Space(30);
}

}  // namespace play::views
