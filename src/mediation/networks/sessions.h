// Load sessions: the handle the mediation API gives to one load. A session starts and stops the load's logic,
// passes on its single ads and, at the result, tells the winner's network that it won; a full-screen session also
// marks the winner as the load's result and is the caller's IAdPopper. An open session keeps itself alive until it
// has raised its result, so a caller that drops it loses nothing.
#pragma once

#include <atomic>
#include <memory>

#include "engine/core/owner.h"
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

class MediationAdSession {
 public:
  explicit MediationAdSession(LogicPtr logic) : _logic(std::move(logic)) {}
  virtual ~MediationAdSession() = default;

 protected:
  LogicPtr _logic;
};

// The result step: the winner is told it won and marked as the load's result, then the callback runs.
class FullScreenSession final : public MediationAdSession,
                                public IFullScreenSession,
                                public std::enable_shared_from_this<FullScreenSession> {
 public:
  explicit FullScreenSession(LogicPtr logic);
  Action<AdPtr>& OnSingleLoadedEvent() override { return onSingleLoaded_; }
  Action<SessionResult>& OnSessionCallback() override { return onSessionCallback_; }
  void Open() override;
  void Close() override;
  void PopOptimalAdNow() override { Close(); }
  bool Waiting() override { return _waiting.load(); }

 private:
  void OnResult(const SessionResult& result);
  Action<AdPtr> onSingleLoaded_;
  Action<SessionResult> onSessionCallback_;
  std::atomic<bool> _waiting{false};
  engine::Lifetime lifetime_;
};

// The result step: the winner is told it won; a banner's dispatch source stays. Single loads are not passed on.
class BannerSession final : public MediationAdSession,
                            public IBannerSession,
                            public std::enable_shared_from_this<BannerSession> {
 public:
  explicit BannerSession(LogicPtr logic);
  Action<AdPtr>& OnSingleLoadedEvent() override { return onSingleLoaded_; }
  Action<SessionResult>& OnSessionCallback() override { return onSessionCallback_; }
  void Open() override;
  void Close() override;

 private:
  void OnResult(const SessionResult& result);
  Action<AdPtr> onSingleLoaded_;  // never raised
  Action<SessionResult> onSessionCallback_;
  engine::Lifetime lifetime_;
};

std::shared_ptr<IFullScreenSession> NewFullScreenSession(LogicPtr logic);
std::shared_ptr<IBannerSession> NewBannerSession(LogicPtr logic);

}  // namespace mediation
