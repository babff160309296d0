// The play scene as a player first sees it: the controller and its parts exist, the top and bottom bars are laid
// out, and a picture of the screen is taken for a person to compare with the look.
#include <gmock/gmock.h>

#include "play/function_button.h"
#include "play/game_controller.h"
#include "play/play_fixture.h"

namespace play::testing {
namespace {

TEST_F(PlayTest, PictureOfThePlayScreen) {
  OpenPlay({{"key_level", "24"}});
  Harness().Wait(1);
  const auto path = Shot("play_screen.png");
  EXPECT_GT(std::filesystem::file_size(path), 50000u);
}

}  // namespace
}  // namespace play::testing
