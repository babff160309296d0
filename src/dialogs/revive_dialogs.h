// The failure dialogs: the time-out and bomb revive offers (by rewarded advertisement, or 200 coins in the coin
// layout) with their countdown, and the failed dialog (retry, skip, remove the time limit).
#pragma once

#include <cstdint>

#include "dialogs/fail_type.h"
#include "shell/base_panel.h"

namespace dialogs {

class TimeOutDialog : public shell::BasePanel {
 public:
  static constexpr int32_t CoinPrice = 200;

  // "+" seconds "s", and the countdown bar runs down on real time.
  void Init(int32_t seconds);
  // Not enough coins: the shop (ShopB in economy groups B and C).
  void OnNoGold();

  FailType CurrentFailType = FailType::TimeOver;
};

class BombTriggerDialog : public shell::BasePanel {
 public:
  static constexpr int32_t CoinPrice = 200;

  void Init();
  void OnNoGold();

  FailType CurrentFailType = FailType::Bomb;
};

// PanelType::Fail_B.
class FailedDialog_B : public shell::BasePanel {
 public:
  void Init(FailType type);

  FailType CurrentFailType = FailType::TimeOver;
};

}  // namespace dialogs
