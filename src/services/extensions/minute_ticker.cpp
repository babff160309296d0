// The extensions' minute tickers.
#include "services/extensions/minute_ticker.h"

#include "engine/core/run_local.h"
#include "engine/scene/node.h"

namespace services::extensions {

// Starts an endless loop that waits 60 real seconds before raising the event, and builds one
// ticker per type on demand.
void MinuteTicker::Awake() { Start(Tick()); }

engine::Task<> MinuteTicker::Tick() {
  for (;;) {
    co_await engine::RealSeconds(60);
    CheckTime();
  }
}

void MinuteTicker::CheckTime() {
  if (EveryMinuteEvent.Count() > 0) EveryMinuteEvent.Raise(this);
}

namespace {
template <class T>
T& Made() {
  static engine::RunLocal<engine::Ref<T>> ticker;
  // A reference that is no longer alive falls through, so the next call builds a new node instead
  // of handing out a dead ticker.
  if (T* live = ticker->Alive()) return *live;
  engine::Node& host = engine::Node::Create(std::string(T::kName));
  host.MakePersistent();
  auto& made = host.template Add<T>();
  *ticker = engine::Ref<T>(made);
  return made;
}
}  // namespace

void CoreEventTicker::Init() { (void)Made<CoreEventTicker>(); }
CoreEventTicker& CoreEventTicker::Instance() { return Made<CoreEventTicker>(); }
void UserValueTicker::Init() { (void)Made<UserValueTicker>(); }
UserValueTicker& UserValueTicker::Instance() { return Made<UserValueTicker>(); }

}  // namespace services::extensions
