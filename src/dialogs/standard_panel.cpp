// The shared dialog motion (standard_panel.h).
#include "dialogs/standard_panel.h"

#include "dialogs/motion.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"

namespace dialogs {

namespace tween = engine::tween;

void StandardPanel::OnStart() {
  if (canvasGroup) canvasGroup->alpha = 1;
  if (Container) Container->position.y = kRaised;
}

// Fade and slide are both inserted at 0, so they run together for enterSpeed. OnEnterBegin runs
// within this call, while OnEnterEnd waits for the sequence to complete.
void StandardPanel::Enter(Callback begin, Callback end) {
  GetNode().SetAsLastSibling();
  // Both callbacks are replaced before any hook of this transition runs, so none of them meets a
  // callback of the previous one.
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  tween::Sequence sequence(this);
  if (canvasGroup) sequence.Insert(0, motion::Fade(*canvasGroup, 1, enterSpeed));
  if (Container) sequence.Insert(0, tween::MoveY(Container, 0, enterSpeed));
  sequence.AppendInterval(0).Unscaled().OnStart(this, [this] { LogEnterStart(); }).OnComplete(this, [this] {
    LogEnterFinish();
    OnEnterEnd();
  });
  OnEnterBegin();
}

void StandardPanel::Exit(Callback begin, Callback end) {
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  // Zero counts as a set value: exitSeconds 0 leaves in no time, while the default -1 falls back
  // to exitSpeed.
  const float seconds = exitSeconds >= 0 ? exitSeconds : exitSpeed;
  tween::Sequence sequence(this);
  if (canvasGroup) sequence.Insert(0, motion::Fade(*canvasGroup, 0, seconds));
  if (Container) sequence.Insert(0, tween::MoveY(Container, kRaised, seconds));
  sequence.AppendInterval(0).Unscaled().OnStart(this, [this] { LogExitStart(); }).OnComplete(this, [this] {
    LogExitFinish();
    OnExitEnd();
  });
  OnExitBegin();
}

void StandardPanel::OnDestroy() {
  // Tweens are killed by owner, so the group and the body are each named here.
  if (canvasGroup) tween::Kill(engine::Owner(*canvasGroup));
  if (Container) tween::Kill(engine::Owner(Container));
}

}  // namespace dialogs
