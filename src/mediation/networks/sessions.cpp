// Load sessions over a controller logic.
#include "mediation/networks/sessions.h"

#include "mediation/logic.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/threading.h"

namespace mediation {

namespace {
// Runs `work` on the main thread (now when called there); a failure is reported, not returned.
void OnMain(std::function<void()> work) {
  // The try block sits inside the posted work, so an exception from the logic's Start or Stop ends
  // in the report and does not reach the caller of Open or Close.
  PostToMainThread([work = std::move(work)] {
    try {
      work();
    } catch (...) {
      ReportCallbackError(std::current_exception(), "load session");
    }
  });
}
}  // namespace

FullScreenSession::FullScreenSession(LogicPtr logic) : MediationAdSession(std::move(logic)) {
  _logic->OnSingleLoadedEvent().Add(engine::Owner(lifetime_), [this](AdPtr ad) { onSingleLoaded_.Invoke(ad); });
  _logic->OnResultEvent().Add(engine::Owner(lifetime_), [this](SessionResult result) { OnResult(result); });
}

void FullScreenSession::Open() {
  // The captured pointer keeps the session alive until the work runs; from then on
  // HoldWhileRunning does, until OnResult.
  OnMain([self = shared_from_this()] {
    HoldWhileRunning(self);
    // Set before Start, because a result raised during Start clears it in OnResult; set
    // afterwards, it would stay true for a finished load.
    self->_waiting = true;
    self->_logic->Start();
  });
}

void FullScreenSession::Close() {
  OnMain([self = shared_from_this()] {
    self->_waiting = false;
    self->_logic->Stop();
  });
}

void FullScreenSession::OnResult(const SessionResult& result) {
  // Holds the session to the end of this method, since the running hold may have been its last
  // owner.
  auto keep = ReleaseRunning(this);
  _waiting = false;
  if (result.Success()) {
    if (const auto& ad = result.GetResult()) {
      ad->NotifyWin();
      ad->SetDispatchSource(DispatchSource::Result);
    }
  }
  // Runs last, so listeners receive a winner already notified and marked. Failures are passed on
  // too.
  onSessionCallback_.Invoke(result);
}

BannerSession::BannerSession(LogicPtr logic) : MediationAdSession(std::move(logic)) {
  _logic->OnResultEvent().Add(engine::Owner(lifetime_), [this](SessionResult result) { OnResult(result); });
}

void BannerSession::Open() {
  OnMain([self = shared_from_this()] {
    HoldWhileRunning(self);
    self->_logic->Start();
  });
}

void BannerSession::Close() {
  OnMain([self = shared_from_this()] { self->_logic->Stop(); });
}

void BannerSession::OnResult(const SessionResult& result) {
  // Kept in a local so that the callback below cannot outlive the session.
  auto keep = ReleaseRunning(this);
  if (result.Success() && result.GetResult()) result.GetResult()->NotifyWin();
  onSessionCallback_.Invoke(result);
}

std::shared_ptr<IFullScreenSession> NewFullScreenSession(LogicPtr logic) {
  return std::make_shared<FullScreenSession>(std::move(logic));
}

std::shared_ptr<IBannerSession> NewBannerSession(LogicPtr logic) {
  return std::make_shared<BannerSession>(std::move(logic));
}

}  // namespace mediation
