/*
 * Leaves through a UIManager Pop that does not name this dialog.
 */
#include "play/challenge_info.h"

#include "shell/ui_manager.h"

namespace play {

void ChallengeInfoDialog::OnNextClick() { shell::UIManager::Instance().Pop(); }

}  // namespace play
