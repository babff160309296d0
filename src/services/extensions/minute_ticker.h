// The hidden once-a-minute tickers of the framework's two extensions: a node kept across scenes that raises its
// event every 60 seconds of real time, the first time 60 seconds after it was made. Each extension's ticker is
// made by a load hook at start (Init) and reached through its Instance.
#pragma once

#include <string_view>

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace services::extensions {

class MinuteTicker : public engine::Component {
 public:
  // (sender: the ticker)
  engine::Event<const void*> EveryMinuteEvent;
  // Raises the event when it has listeners.
  void CheckTime();

 protected:
  void Awake() override;

 private:
  engine::Task<> Tick();
};

class CoreEventTicker final : public MinuteTicker {
 public:
  static constexpr std::string_view kName = "CoreEventUtil";
  // Made once; a later call finds the one made.
  static void Init();
  // The ticker, made now when no load hook has made it yet.
  static CoreEventTicker& Instance();
};

class UserValueTicker final : public MinuteTicker {
 public:
  static constexpr std::string_view kName = "UserValueEventUtil";
  static void Init();
  static UserValueTicker& Instance();
};

}  // namespace services::extensions
