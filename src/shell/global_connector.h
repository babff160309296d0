// GlobalConnector: the application-lifetime component, one instance kept across scenes (it lives in the loading
// scene and starts before the loading controller). It holds the local storage and its single save-everything step,
// run when the application loses focus and when it closes; the local experiment assignment; the remote fetch,
// revenue recording and the advertising event maps; its answer to every finished purchase; and the interstitial
// pacing.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/singleton.h"
#include "engine/core/task.h"

namespace data {
class LocalConfigUtil;
class LocalStorageUtil;
}  // namespace data
namespace mediation {
class AdvertisingEvents;
class RevenueUtil;
}  // namespace mediation
namespace services {
class RemoteConfigUtil;
}

namespace shell {

class GlobalConnector : public base::SceneSingleton<GlobalConnector> {
 public:
  GlobalConnector();
  ~GlobalConnector() override;

  data::LocalStorageUtil& LocalStorageUtil();
  data::LocalConfigUtil& LocalConfigUtil();

  // True once a minute has passed since the last OnResetReEnterAD.
  bool CanPlayReEnterInterstitialAD();
  void OnResetReEnterAD();
  // True at the first call of the run; afterwards when any time has passed since the last OnResetInterAD.
  bool CanPlayInterPauseAD();
  void OnResetInterAD();
  // Runs `action` (when given) after `delay` seconds of real time, on the connector's routine.
  engine::Routine WaitToDo(std::function<void()> action, float delay);

  // The purchase banner, the starter bundle's bookkeeping, and the re-entry offer allowed again.
  void OnPurchaseEnd(bool succeeded, const std::string& productId);
  // The save-everything step: the error-guide counters, then every record of the local storage.
  void SaveAll();

  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

 protected:
  void Awake() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  using Clock = std::chrono::system_clock;
  Clock::time_point Now() const;

  std::unique_ptr<mediation::RevenueUtil> revenueUtil_;
  std::unique_ptr<mediation::AdvertisingEvents> advertisingEvents_;
  std::unique_ptr<services::RemoteConfigUtil> remoteConfigUtil_;
  std::unique_ptr<data::LocalConfigUtil> localConfig_;
  std::unique_ptr<data::LocalStorageUtil> localStorage_;
  bool started_ = false;  // the services were started, so they are stopped
  bool isFirstInter_ = true;
  Clock::time_point reEnterOldTime_, reEnterNowTime_, interOldTime_, interNowTime_;
};

}  // namespace shell
