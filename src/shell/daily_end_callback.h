// IDailyEndCallback: what the daily-bonus dialogs call once their claimed reward has closed (the home controller).
#pragma once

namespace shell {

class IDailyEndCallback {
 public:
  virtual ~IDailyEndCallback() = default;
  virtual void EndToHome() = 0;
};

}  // namespace shell
