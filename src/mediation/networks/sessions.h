// Load sessions: the handle the mediation API gives to one load. A session starts and stops the load's logic,
// passes on its single ads and, at the result, tells the winner's network that it won; a full-screen session also
// marks the winner as the load's result and is the caller's IAdPopper. An open session keeps itself alive until it
// has raised its result, so a caller that drops it loses nothing.
#pragma once

#include <memory>

#include "mediation/core.h"
#include "mediation/mediation_api.h"
#include "mediation/results.h"

namespace mediation {

class IMediationAdSession {
 public:
  virtual ~IMediationAdSession() = default;
  virtual Action<AdPtr>& OnSingleLoadedEvent() = 0;
  virtual Action<SessionResult>& OnSessionCallback() = 0;
  // Any thread; the work runs on the main thread.
  virtual void Open() = 0;
  virtual void Close() = 0;
};

class IFullScreenSession : public IMediationAdSession, public IAdPopper {};
class IBannerSession : public IMediationAdSession {};

std::shared_ptr<IFullScreenSession> NewFullScreenSession(LogicPtr logic);
std::shared_ptr<IBannerSession> NewBannerSession(LogicPtr logic);

}  // namespace mediation
