// Single requests: cancellation tokens, the time-out timers and the one-outcome lifecycle of BaseRequest.
#include "mediation/request.h"

#include <fmt/format.h>

#include <chrono>
#include <condition_variable>
#include <thread>
#include <typeinfo>

#include "mediation/ad_cache.h"
#include "mediation/halyard_mediation.h"
#include "mediation/log.h"
#include "mediation/networks/ad_client.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/threading.h"
#include "mediation/utils.h"

namespace mediation {

// --- tokens ---------------------------------------------------------------------------------------------------

CancelTokenPtr CancelToken::Create(const std::vector<CancelTokenPtr>& linked) {
  // The constructor is private, so make_shared cannot reach it and the token is built with new.
  CancelTokenPtr token(new CancelToken());
  for (const auto& other : linked) {
    if (!other) continue;
    // The linked token is captured weakly, so a long-lived outer token does not keep every token
    // made from it alive. If the other token is already cancelled, Register runs this at once and
    // Create returns a token that is cancelled from the start.
    other->Register([weak = std::weak_ptr<CancelToken>(token)] {
      if (auto t = weak.lock()) t->Cancel();
    });
  }
  return token;
}

void CancelToken::Register(std::function<void()> action) {
  if (!action) return;
  if (cancelled_) {
    action();
    return;
  }
  actions_.push_back(std::move(action));
}

void CancelToken::Cancel() {
  if (cancelled_) return;
  // Set before the actions run, so that an action calling Cancel again returns at once.
  cancelled_ = true;
  // An action may drop the last outside reference to this token; this one holds it until the loop
  // ends.
  auto keep = shared_from_this();
  // An action may also call Dispose, as OnCancelled does through its request token. That clears
  // actions_, while the loop goes on over the copy.
  const auto actions = actions_;  // an action may register more
  for (const auto& action : actions) action();
}

TimerCoroutine::TimerCoroutine(std::function<void()> action) : action_(std::move(action)) {}
TimerCoroutine::~TimerCoroutine() { routine_.Stop(); }

namespace {
// The parameters are taken by value, so the waiting routine owns its action and shares the flag
// without pointing back at the timer.
engine::Task<> TimerWait(double seconds, std::shared_ptr<bool> timeout, std::function<void()> action) {
  co_await engine::RealSeconds(static_cast<float>(seconds));
  *timeout = true;
  // Runs only after the flag is up: the action leads through Cancel to OnCancelled, which reads
  // IsTimeout to choose between ByTimeout and ByCancelRequested.
  action();
}
}  // namespace

void TimerCoroutine::CancelAfter(int32_t milliseconds) {
  routine_.Stop();
  routine_ =
      engine::Start(engine::Owner(MediationBehavior::Instance()), TimerWait(milliseconds * 0.001, timeout_, action_));
}

void TimerCoroutine::Dispose() { routine_.Stop(); }

// The system timer runs on a thread of its own that only raises a flag; a routine of the host hears it on the
// main thread, so nothing of the engine is touched off it.
struct TimerToken::State {
  // Guards disposed; expired is atomic instead, because the watching routine polls it without the
  // lock.
  std::mutex lock;
  std::condition_variable wake;
  bool disposed = false;
  std::atomic<bool> expired{false};
};

TimerToken::TimerToken(std::function<void()> action) : state_(std::make_shared<State>()), action_(std::move(action)) {}

TimerToken::~TimerToken() { Dispose(); }

namespace {
engine::Task<> WatchExpiry(std::function<bool()> expired, std::function<void()> action) {
  co_await engine::Until(std::move(expired));
  action();
}
}  // namespace

void TimerToken::CancelAfter(int32_t milliseconds) {
  // A disposed timer cannot be armed again, since the disposed flag in the shared state is never
  // reset.
  if (disposed_) return;
  auto state = state_;
  // The thread is detached and captures the shared state, not the token, so the token may be
  // destroyed while the thread still waits.
  std::thread([state, milliseconds] {
    std::unique_lock lock(state->lock);
    // With a predicate, wait_for returns the predicate's last value: true when Dispose ended the
    // wait, false when the time ran out. A Dispose that comes before the wait begins is seen too.
    const bool disposed =
        state->wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return state->disposed; });
    if (!disposed) state->expired.store(true);
  }).detach();
  watcher_.Stop();
  watcher_ = engine::Start(engine::Owner(MediationBehavior::Instance()),
                           WatchExpiry([state] { return state->expired.load(); }, action_));
}

bool TimerToken::IsTimeout() const { return state_->expired.load(); }

void TimerToken::Dispose() {
  disposed_ = true;
  watcher_.Stop();
  {
    // Changing the flag under the lock keeps the thread from missing it between its check and its
    // sleep; the notify below then ends the thread early.
    std::lock_guard guard(state_->lock);
    state_->disposed = true;
  }
  state_->wake.notify_all();
}

RequestToken::RequestToken(CancelTokenPtr outer) : fresh_(CancelToken::Create()) {
  // The link runs one way: cancelling the outer token cancels merge_, but cancelling merge_ leaves
  // the outer token, and the other requests linked to it, untouched.
  merge_ = outer ? CancelToken::Create({fresh_, outer}) : fresh_;
}

RequestToken::~RequestToken() {
  if (seed_) seed_->Dispose();
}

void RequestToken::CancelAfter(int32_t milliseconds) {
  if (seed_) seed_->Dispose();
  seed_.reset();
  // Captures the merged token rather than this, so the action stays valid if the RequestToken goes
  // away while it runs.
  auto action = [merge = merge_] { merge->Cancel(); };
  // Both time-outs of BaseRequest, 30000 and 600000 ms, lie below this limit and so take the
  // routine.
  if (milliseconds >= 1800000) {
    seed_ = std::make_unique<TimerToken>(action);
  } else {
    seed_ = std::make_unique<TimerCoroutine>(action);
  }
  seed_->CancelAfter(milliseconds);
}

void RequestToken::Dispose() {
  merge_->Dispose();
  // The seed is stopped but kept, so IsTimeout still answers after Dispose.
  if (seed_) seed_->Dispose();
}

// --- requests -------------------------------------------------------------------------------------------------

BaseRequest::BaseRequest(ClientPtr client, RequestParamPtr reqParam, AdParamPtr adParam, CancelTokenPtr outerToken)
    : outerToken_(std::move(outerToken)),
      client_(std::move(client)),
      reqParam_(std::move(reqParam)),
      adParam_(std::move(adParam)) {
  // A null client is accepted and leaves proxyClient_ null; the two parameter helpers below return
  // early for it.
  if (client_) {
    const IAccessProtocol& client = *client_;
    auto* proxy = dynamic_cast<IProxyClient*>(client_.get());
    if (!proxy)
      throw std::logic_error(fmt::format("{} must be Implement the interface of IProxyClient!", typeid(client).name()));
    proxyClient_ = proxy->GetProxyClient();
  }
  SetApplovinApsParams();
}

BaseRequest::~BaseRequest() = default;

void BaseRequest::SetApplovinApsParams() {
  if (!client_ || !adParam_ || adParam_->GetPlatform() != Platform::Applovin) return;
  // Entries are matched by SdkUnitId, but the parameter is set under ReqSdkUnitId.
  for (const auto& entry : reqParam_->GlobalConfig.ApsUnitId())
    if (entry.unit_id == adParam_->SdkUnitId())
      client_->SetExtraParameter(adParam_->ReqSdkUnitId, "aps_unit_id", entry.aps_unit_id);
}

void BaseRequest::TrySupportDynamicBids4Max() {
  if (!client_ || !Utils::IsCsV10Plus(reqParam_->Controller.Concurrent())) return;
  if (adParam_->GetPlatform() != Platform::Applovin) return;
  if (reqParam_->Style != ADStyle::Interstitial && reqParam_->Style != ADStyle::Reward) return;
  // The floor is passed on only while an ad of the same style is already cached.
  if (AdCacheHolder::GetInstance(reqParam_->Style).CachedCount() <= 0) return;
  if (reqParam_->FloorPrice > 0)
    client_->SetExtraParameter(adParam_->ReqSdkUnitId, "dH5Re", fmt::format("{}", reqParam_->FloorPrice));
}

void BaseRequest::Start() {
  CheckMainThread();
  if (started_) throw std::logic_error("Request had already started!");
  L::Do("In", "onAdRequest", reqParam_.get(), adParam_.get());
  finished_ = false;
  HoldWhileRunning(shared_from_this());
  // Raised before the token exists and while started_ is false, so a handler that calls Stop here
  // has no effect.
  onRequest_.Invoke();
  token_ = std::make_unique<RequestToken>(outerToken_);
  // The request owns the token, so a strong capture would be a cycle that keeps both alive.
  token_->Register([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->OnCancelled();
  });
  // If the outer token was already cancelled, Register has just run OnCancelled and the outcome is
  // dispatched; the network is not asked.
  if (token_->IsCancellationRequested()) return;
  TrySupportDynamicBids4Max();
  try {
    RequestImpl();
  } catch (const std::exception& e) {
    // A network call that throws is a failed load: the group goes on with its other units.
    OnFailed(MakeError(-1, e.what()));
  }
  // Armed even if RequestImpl has already reported, as EmptyRequest does; when the time runs out,
  // OnCancelled finds the outcome and reports nothing more.
  token_->CancelAfter(adParam_->GetPlatform() == Platform::Applovin ? kApplovinTimeoutMs : kTimeoutMs);
  started_ = true;
}

void BaseRequest::Stop() {
  CheckMainThread();
  if (started_) token_->Cancel();
}

void BaseRequest::OnCancelled() {
  // token_ is still used after OnFailed, whose handlers may drop the other references to this
  // request.
  auto self = shared_from_this();
  if (dispatched_.load() != kNone) {
    if (dispatched_.load() == kFailure) token_->Dispose();
    return;
  }
  // Asked before any error is chosen: an ad the client already holds turns a time-out or a
  // cancellation into a success.
  if (auto [ok, ad] = TryGenerateAd(); ok) {
    OnSuccess(std::move(ad));
    return;
  }
  const bool timeout = token_->IsTimeout();
  // Stays false for a time-out, so IsCanceled tells a stopped request from one that took too long.
  if (!timeout) canceled_ = true;
  OnFailed(MakeError(timeout ? MediationError::ByTimeout : MediationError::ByCancelRequested));
  token_->Dispose();
}

void BaseRequest::OnSuccess(AdPtr ad) { Dispatch(true, std::move(ad), nullptr); }

void BaseRequest::OnFailed(ErrorPtr error) { Dispatch(false, nullptr, std::move(error)); }

void BaseRequest::LogOutcome(bool success, const AdPtr& ad, const ErrorPtr& error) const {
  if (success) {
    L::Do("In", "onAdLoaded", reqParam_.get(), adParam_.get(), ad ? ad->GetValue() : 0);
  } else {
    L::Do("In", "onAdFailedToLoad", reqParam_.get(), adParam_.get(), 0, nullptr, error.get());
  }
}

void BaseRequest::Dispatch(bool success, AdPtr ad, ErrorPtr error) {
  int expected = kNone;
  // The exchange lets one caller through, whatever the thread. A load that arrives after the
  // time-out finds kFailure here and is dropped without a log line or event.
  if (!dispatched_.compare_exchange_strong(expected, success ? kSuccess : kFailure)) return;
  if (IsMainThread()) {
    LogOutcome(success, ad, error);
    Report(success, ad, error);
    return;
  }
  // The log is read on the main thread, so the line is written there, just before the events.
  PostToMainThread([self = shared_from_this(), success, ad = std::move(ad), error = std::move(error)] {
    self->LogOutcome(success, ad, error);
    self->Report(success, ad, error);
  });
}

void BaseRequest::Report(bool success, const AdPtr& ad, const ErrorPtr& error) {
  // Holds the request until this method returns, though its running hold is released here.
  auto keep = ReleaseRunning(this);
  if (success) {
    onLoaded_.Invoke(ad);
    if (ad) AdLifecycle::OnAdLoaded(*ad);
  } else {
    onFailToLoad_.Invoke(error);
  }
  // started_ is still false when the outcome comes from inside RequestImpl; the token is then left
  // for Start to arm.
  if (started_) token_->Dispose();
  if (!finished_) {
    onCompleted_.Invoke();
    onCompleted_.Clear();
    finished_ = true;
  }
  // The outcome is reported once: its handlers go with it, since they may hold what they were given (the ad, which
  // owns this request).
  onLoaded_.Clear();
  onFailToLoad_.Clear();
}

void BaseRequest::OnBiddingSuccess(AdPtr ad) {
  // Bidding results bypass dispatched_, so they do not settle the request; its load outcome is
  // still to come.
  auto run = [self = shared_from_this(), ad = std::move(ad)] {
    L::Do("In", "OnAdBiddingSuccess", self->reqParam_.get(), self->adParam_.get(), ad ? ad->GetValue() : 0);
    self->onBiddingSuccess_.Invoke(ad);
  };
  if (IsMainThread()) {
    run();
  } else {
    PostToMainThread(std::move(run));
  }
}

void BaseRequest::OnBiddingFailure(ErrorPtr error) {
  auto run = [self = shared_from_this(), error = std::move(error)] {
    L::Do("In", "OnAdBiddingFailure", self->reqParam_.get(), self->adParam_.get(), 0, nullptr, error.get());
    self->onBiddingFailure_.Invoke(error);
  };
  if (IsMainThread()) {
    run();
  } else {
    PostToMainThread(std::move(run));
  }
}

void EmptyRequest::RequestImpl() {
  // Reported on the main thread inside Start, so listeners hear the failure before Start returns.
  OnFailed(
      MakeError(-1, fmt::format("{} {} is not support.", Name(ReqParam()->Style), Name(AdParam()->GetPlatform()))));
}

}  // namespace mediation
