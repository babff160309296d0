// ChallengeInfoDialog: the short introduction that comes before the first challenge level. Its button closes it;
// the next action that the level controller gave it (the next level) runs once it has gone.
#pragma once

#include "shell/base_panel.h"

namespace play {

class ChallengeInfoDialog : public shell::BasePanel {
 public:
  void OnNextClick();
};

}  // namespace play
