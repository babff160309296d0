// GlobalConnector: the application-lifetime component, one instance kept across scenes. It holds the local storage
// (and its single save-everything step on pause and close), the local experiment assignment, the remote fetch,
// revenue recording and the advertising event maps, and the interstitial pacing.
#pragma once

#include <functional>

#include "engine/core/task.h"
#include "engine/scene/component.h"

namespace data {
class LocalConfigUtil;
class LocalStorageUtil;
}  // namespace data

namespace shell {

class GlobalConnector : public engine::Component {
 public:
  // The live connector, or nullptr before it is made.
  static GlobalConnector* Instance();

  data::LocalStorageUtil& LocalStorageUtil();
  data::LocalConfigUtil& LocalConfigUtil();

  bool CanPlayReEnterInterstitialAD();
  void OnResetReEnterAD();
  // True at the first call; afterwards when time has passed since the last OnResetInterAD.
  bool CanPlayInterPauseAD();
  void OnResetInterAD();
  // Runs `action` (when given) after `delay` seconds of real time, on the connector's routine.
  engine::Routine WaitToDo(std::function<void()> action, float delay);
};

}  // namespace shell
