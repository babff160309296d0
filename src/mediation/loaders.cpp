// The format loaders: loading into the cache with retries, triggers and shows turned into one result each, the
// rewarded trigger with progress, and the banner loader.
#include "mediation/loaders.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <typeinfo>

#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "mediation/ad_cache.h"
#include "mediation/debugger.h"
#include "mediation/halyard_mediation.h"
#include "mediation/log.h"
#include "mediation/networks/analytics.h"
#include "mediation/networks/consent.h"
#include "mediation/networks/plugin_manager.h"
#include "mediation/threading.h"
#include "mediation/utils.h"

namespace mediation {

// Fills a per-format cache with full-screen ads, shows them, and keeps one banner loaded. A
// trigger checks whether showing is allowed, takes an ad from the cache and shows it; the ad's
// events, or a timer after focus returns, then yield one result through a shared ShowRecord. The
// end of a show, or a trigger that finds no ad, leads back to StartLoad, where a loader with
// auto-load runs a retry loop with growing pauses. Coroutines and event handlers are bound to the
// loader's lifetime, since ads and network callbacks can outlast it.
void HLSyncContextAwaiter::OnCompleted(std::function<void()> continuation) {
  if (!continuation) return;
  // A continuation added after completion runs at once inside this call; an earlier one waits in
  // the list for SyncImpl. An empty one is dropped.
  if (completed_) {
    continuation();
    return;
  }
  continuations_.push_back(std::move(continuation));
}

void HLSyncContextAwaiter::GetResult() const {
  if (!completed_) throw std::logic_error("Can not call [GetResult] method before completed.");
}

void HLSyncContextAwaiter::NotifyCompletion() {
  // The lambda holds a shared pointer, so the awaiter survives until the main thread has run
  // SyncImpl. The object must therefore already be owned by a shared_ptr when this is called.
  MediationBehavior::RunOnMainThread([self = shared_from_this()] { self->SyncImpl(); });
}

void HLSyncContextAwaiter::SyncImpl() {
  // The flag is set before the continuations run, so one that registers another gets it run
  // immediately instead of adding it to a list that has already been taken.
  completed_ = true;
  // Moving the list out first means that nothing a continuation does to the member can disturb the
  // iteration.
  auto continuations = std::move(continuations_);
  continuations_.clear();
  for (auto& c : continuations) c();
}

// --- full-screen loaders --------------------------------------------------------------------------------------

namespace {
// Marks the formats that already have an auto-loading loader; a missing entry reads as false.
engine::RunLocal<std::map<ADStyle, bool>> AutoLoadForFormatDict;
}  // namespace

// The state of one show, shared by the ad's event handlers and the focus timer. Whichever of them
// reports first sets hasCallback, and the later ones find it set.
struct FullScreenLoader::ShowRecord {
  bool hasCallback = false;
  ShowResultFn action;
  // Completed once the result has been reported; FocusCompat listens to it to cancel its timer.
  engine::Completion<> callbackOperation;
  bool hadGetReward = false;
  ADStyle style = ADStyle::UnKnown;
  std::string scene;
  // Serves only as the key that ReleaseRunning looks up; the ownership lies with HoldWhileRunning,
  // not with this pointer.
  const void* shown = nullptr;  // the ad, held while it shows
};

// The cache is looked up by format alone, so readiness is a matter of the format and not of this
// placement.
FullScreenLoader::FullScreenLoader(ADStyle adStyle, std::string placementId, bool autoLoad)
    : cache_(AdCacheHolder::GetInstance(adStyle)),
      adStyle_(adStyle),
      placementId_(std::move(placementId)),
      autoLoad_(autoLoad) {
  if (!autoLoad_) return;
  auto& marked = (*AutoLoadForFormatDict)[adStyle_];
  // Throwing here leaves the existing loader's mark in place, because the destructor does not run
  // for an object whose constructor threw.
  if (marked) throw std::invalid_argument("The same format only support one autoLoad");
  marked = true;
}

FullScreenLoader::~FullScreenLoader() {
  // Frees the format for a later auto-loading loader. Exists is asked first so that a loader
  // destroyed after the run's map does not bring the map back.
  if (autoLoad_ && AutoLoadForFormatDict.Exists()) (*AutoLoadForFormatDict)[adStyle_] = false;
}

void FullScreenLoader::Load(const std::string& scene) {
  CheckMainThread();
  StartLoad(scene, false);
}

bool FullScreenLoader::IsReady() {
  CheckMainThread();
  return cache_.IsReady();
}

FullScreenAdPtr FullScreenLoader::TryGetAd() {
  CheckMainThread();
  return cache_.TryGetAd();
}

FullScreenAdPtr FullScreenLoader::TryGetL1CachedAd() {
  CheckMainThread();
  return cache_.TryGetL1CachedAd();
}

// internalRetryCall is true for the loads this code starts itself after a show or an empty
// trigger. On a loader without auto-load such a call starts nothing, so there only the game's own
// Load fetches an ad.
void FullScreenLoader::StartLoad(const std::string& scene, bool internalRetryCall) {
  // Nothing is queued for later: a call made before initialisation, or while the cache is ready,
  // is simply dropped.
  if (HalyardMediation::Instance().MediationInitializeState() != MediationState::Initialized || IsReady()) return;
  // One load beside a running retry loop, or the game's own call on a loader without auto-load; else the loop.
  if (isAutoRetrying_ || (!autoLoad_ && !internalRetryCall)) {
    engine::Start(engine::Owner(lifetime_), LoadOnce(this, scene, true));
  } else if (autoLoad_) {
    engine::Start(engine::Owner(lifetime_), TryLoadAutoRetry(this, scene));
  }
}

// Ends in a log line instead of an exception, since the task is started on its own and nobody
// awaits it.
engine::Task<> FullScreenLoader::LoadOnce(FullScreenLoader* self, std::string scene, bool callByUser) {
  try {
    co_await LoadFullScreenAdSingle(self, scene, callByUser);
  } catch (const std::exception& e) {
    FunctionLogUtil::LogLoader("LoadOnce", e.what());
  }
}

engine::Task<> FullScreenLoader::TryLoadAutoRetry(FullScreenLoader* self, std::string scene) {
  CheckMainThread();
  // Repeats the checks of StartLoad, so that at most one loop runs per loader.
  if (self->isAutoRetrying_ || self->IsReady()) co_return;
  self->isAutoRetrying_ = true;
  // The first round is marked as called by the user, whoever started the loop; the later rounds
  // are not.
  bool callByUser = true;
  int n = 1;
  try {
    for (;;) {
      // Waits for a network before each attempt, so being offline does not use up steps of the
      // growing pause.
      WaitUntilWithInterval network([] { return NetworkUtils::NetAvailable(); }, 2);
      co_await network.Wait();
      co_await LoadFullScreenAdSingle(self, scene, callByUser);
      callByUser = false;
      if (self->IsReady()) break;
      // The pause doubles from 2 to 4, 8, 16 and 32 seconds and then stays there: n stops at 6,
      // where 1 << 6 is 64 and the minimum takes 32.
      co_await engine::RealSeconds(static_cast<float>(std::min(32, 1 << n)));
      // Asked again after the pause, because a LoadOnce running beside the loop may have filled
      // the cache meanwhile.
      if (self->IsReady()) break;
      if (n <= 5) ++n;
    }
  } catch (const std::exception& e) {
    // A throwing load already counts as failed inside the single load; anything else ends the loop, and the next
    // Load or show starts it again.
    FunctionLogUtil::LogLoader("TryLoadAutoRetry", e.what());
  }
  // Reached after success and after an exception alike; if the flag stayed set, StartLoad would
  // never start the loop again.
  self->isAutoRetrying_ = false;
}

// Finishes when the session callback has come, with or without an ad, or when starting the load
// throws. Callers learn the outcome from IsReady, not from a return value.
engine::Task<> FullScreenLoader::LoadFullScreenAdSingle(FullScreenLoader* self, std::string scene, bool callByUser) {
  CheckMainThread();
  self->isAdRequesting_ = true;
  using Control = MediationDebugger::PlacementRequestStateControl;
  if (HalyardMediation::Instance().TestModeOrNot()) {
    const std::string placement = self->placementId_;
    // In test mode the request is held while the placement is paused. The predicate has its own
    // copy of the id and so does not depend on the loader.
    co_await engine::Until([placement] { return !Control::IsPauseState(placement); });
    // Resume-once lets a single request through: the state goes back to paused before the load
    // starts, so the next request waits again.
    if (Control::IsResumeOnceState(placement)) Control::ChangeToPauseState(placement);
  }
  MediationAnalyticApi::CallLoadAdEventSingle(self->adStyle_);
  engine::Completion<FullScreenAdPtr> result;
  const ExtraParamMap extra{{std::string(RequestParameter::KeyCallByUser), callByUser}};
  const engine::Owner owner(self->lifetime_);
  try {
    self->LoadAdImpl(
        scene,
        [self, owner](const FullScreenAdPtr& ad) {
          // Each loaded ad goes into the cache as it arrives, before the session has to be over;
          // the session result below is not cached a second time.
          if (owner.Alive()) self->cache_.Put(ad);
        },
        [self, owner, result](const SessionResult& session) mutable {
          FullScreenAdPtr ad;
          if (session.Success() && session.GetResult()) {
            ad = std::dynamic_pointer_cast<IFullScreenAd>(session.GetResult());
            if (ad) {
              // The winner is announced even if the loader is gone, because this call needs
              // nothing from it.
              HalyardMediation::InvokeWinnerAdLoaded(ad);
            } else {
              ReportCallbackError(std::make_exception_ptr(std::bad_cast()), "full-screen load result");
            }
          }
          if (owner.Alive()) self->isAdRequesting_ = false;
          // Set on failure too, with a null ad; otherwise the awaiting coroutine, and the retry
          // loop with it, would never go on.
          result.Set(ad);
        },
        &extra);
  } catch (const std::exception& e) {
    // A load that throws counts as a failed one: the loop goes on as after no fill.
    FunctionLogUtil::LogLoader("LoadFullScreenAdSingle", e.what());
    // The session callback may never come after a throw, so the flag is cleared here and the
    // result is not awaited.
    self->isAdRequesting_ = false;
    co_return;
  }
  co_await result;
}

// Fills errorClient when it returns false and clears it when it returns true. Asking can have an
// effect: before initialisation is complete, and while consent does not yet allow requests, it
// starts the consent module.
bool FullScreenLoader::CanTriggerFullscreenAd(ErrorPtr& errorClient, bool ignoreBackgroundTriggerCheck) {
  CheckMainThread();
  auto& facade = HalyardMediation::Instance();
  // Complete includes a failed initialisation. A trigger then passes this check and goes on to
  // look in the cache, while StartLoad still insists on Initialized.
  const bool complete = facade.IsInitialComplete();
  if (!complete && !UmpController::CanRequestAds()) facade.InitializeUmpModule(false);
  if (!complete) {
    errorClient = MakeError(MediationError::BySdkNotInitializeComplete);
    return false;
  }
  if (!BackgroundTriggerChecker::CanTrigger(adStyle_, ignoreBackgroundTriggerCheck)) {
    errorClient = MakeError(Number(MediationError::MayBeTriggeredFromBackground),
                            "The time to return to the foreground is too short and Trigger fails");
    return false;
  }
  errorClient.reset();
  return true;
}

void FullScreenLoader::CallFullScreenTriggerEvent(const std::string& triggerScene, const FullScreenAdPtr& ad) {
  std::string info;
  if (ad) {
    // The ad has already left the cache, so its level is counted up by one to report the stock as
    // the trigger found it. With 0 and 2 left and an ad whose source is Result, the text is "1_2".
    int32_t l1 = cache_.L1CachedCount();
    int32_t l2 = cache_.L2CachedCount();
    (ad->GetDispatchSource() == DispatchSource::Result ? l1 : l2) += 1;
    info = fmt::format("{}_{}", l1, l2);
  } else {
    info = cache_.GetCacheInfo();
  }
  // A running retry loop counts as loading even while it only sleeps between two attempts.
  MediationAnalyticApi::CallFullScreenTriggerEvent(info, isAutoRetrying_ || isAdRequesting_, adStyle_, triggerScene,
                                                   placementId_, ad, extraLocalParams_);
}

ShowResultFn FullScreenLoader::ResultCallbackWrapper(const std::string& scene, int64_t triggerTime,
                                                     ShowResultFn resultCallback) {
  // Captures the style by value and not the loader, so the wrapped callback can still log and
  // report after the loader is gone.
  return [style = adStyle_, scene, triggerTime, resultCallback](bool success, ErrorPtr error) {
    FunctionLogUtil::LogTriggerCallback(style, scene, success, triggerTime, error.get());
    if (resultCallback) resultCallback(success, error);
  };
}

void FullScreenLoader::TriggerInner(const std::string& scene, ShowResultFn resultCallback,
                                    PreProcessingFn preProcessingFunc, TriggerParams triggerParams) {
  CheckMainThread();
  engine::Start(engine::Owner(lifetime_),
                RunTrigger(this, scene, std::move(resultCallback), std::move(preProcessingFunc), triggerParams));
}

// The order is fixed: the trigger event, then the pre-processing, then the show or the refusal.
// The pre-processing step hears whether an ad was found.
engine::Task<> FullScreenLoader::RunTrigger(FullScreenLoader* self, std::string scene, ShowResultFn resultCallback,
                                            PreProcessingFn preProcessingFunc, TriggerParams triggerParams) {
  // Taken before the pre-processing, so the logged time includes whatever that step waited for.
  const int64_t triggerTime = MediationClock::GetTimestamps();
  auto report = self->ResultCallbackWrapper(scene, triggerTime, std::move(resultCallback));
  ErrorPtr refusal;
  if (!self->CanTriggerFullscreenAd(refusal, triggerParams.ignoreBackgroundTriggerCheck)) {
    self->CallFullScreenTriggerEvent(scene, nullptr);
    // The returned awaiter is ignored here, so a refusal is reported without waiting for it.
    if (preProcessingFunc) preProcessingFunc(false);
    report(false, refusal);
    co_return;
  }
  // The ad is taken before the wait below, so another trigger during that wait cannot be given the
  // same one.
  auto ad = self->TryGetAd();
  self->CallFullScreenTriggerEvent(scene, ad);
  if (preProcessingFunc) {
    if (auto awaiter = preProcessingFunc(ad != nullptr)) co_await *awaiter;
  }
  if (ad) {
    // Calls the plain show, because the trigger event was already sent above;
    // ShowFullScreenAdWithTriggerEvent would count it twice.
    self->ShowFullScreenAd(ad, scene, report);
  } else {
    report(false, MakeError(MediationError::ByNoCacheWhenTrigger));
    self->StartLoad(scene, true);
  }
}

void FullScreenLoader::ReportOnce(const std::shared_ptr<ShowRecord>& record, bool success, ErrorPtr error) {
  if (record->hasCallback) return;
  // Set before the callback runs, so a callback that leads to another report for this show cannot
  // be called twice.
  record->hasCallback = true;
  // The ad's events hold the record: once reported it lets go of the caller's callback and what that holds (often
  // the ad itself), or the two would keep each other alive.
  ShowResultFn action = std::move(record->action);
  record->action = nullptr;
  if (action) action(success, std::move(error));
  record->callbackOperation.Set();
}

void FullScreenLoader::EndShow(const std::shared_ptr<ShowRecord>& record) {
  // The page is gone: the next ad loads, and the shown one may go. Until then it stays held, reported or not, so
  // that a close that comes after the focus path's report still reaches this loader. It goes on the next frame, not
  // now: the close or failure that ended the show still has listeners after this one (the analytics and the ads log
  // hear the ad's end through it), and an ad let go of here would be gone before they heard it.
  if (auto keep = ReleaseRunning(std::exchange(record->shown, nullptr)))
    engine::Application::Current().PostNextFrame([keep = std::move(keep)] {});
  StartLoad(record->scene, true);
}

// For callers that took the ad themselves and have not yet sent the trigger event, such as the
// trigger with progress.
void FullScreenLoader::ShowFullScreenAdWithTriggerEvent(const FullScreenAdPtr& ad, const std::string& scene,
                                                        ShowResultFn action) {
  CallFullScreenTriggerEvent(scene, ad);
  ShowFullScreenAd(ad, scene, std::move(action));
}

// Subscribes to everything and takes hold of the ad before calling Show, so an event raised from
// within Show already finds its handlers and a filled record.
void FullScreenLoader::ShowFullScreenAd(const FullScreenAdPtr& ad, const std::string& scene, ShowResultFn action) {
  CheckMainThread();
  ExtraLocalParams::AttachAd(ad, extraLocalParams_);
  auto record = std::make_shared<ShowRecord>();
  record->action = std::move(action);
  record->scene = scene;
  record->style = ad->ReqParam()->Style;
  const engine::Owner owner(lifetime_);
  if (record->style == ADStyle::Reward) {
    ad->OnUserEarnedRewardEvent().Add(owner, [record](std::shared_ptr<const Reward>) { record->hadGetReward = true; });
  } else if (record->style == ADStyle::Interstitial) {
    // An interstitial has no reward to wait for, so it counts as earned from the start and a close
    // reports success.
    record->hadGetReward = true;
  } else {
    const IFullScreenAd& shown = *ad;
    throw std::invalid_argument(fmt::format("Do not support {}", typeid(shown).name()));
  }
  // Whether a rewarded show succeeded is decided at the close: without an earlier reward event it
  // is reported as not rewarded.
  ad->OnAdClosedEvent().Add(owner, [this, record] {
    if (record->hadGetReward) {
      ReportOnce(record, true, nullptr);
    } else {
      ReportOnce(record, false, std::make_shared<ShowNotRewardedErrorClient>(-1, "未等待到获取奖励"));
    }
    EndShow(record);
  });
  ad->OnAdFailedToShowEvent().Add(owner, [this, record](ErrorPtr error) {
    ReportOnce(record, false, MakeError(error ? error->GetCode() : -1, error ? error->GetMessage() : ""));
    EndShow(record);
  });
  FocusAnalysisUtils::SendEventWhenFocusAfterShowAd(ad);
  auto& focus = MediationBehavior::Instance().FocusChangedEvent();
  // The handler must remove itself, but its id is known only once Add has returned; the shared
  // value lets it read the id later.
  auto id = std::make_shared<Action<bool>::Id>(0);
  *id = focus.Add(owner, [this, record, id](bool focused) {
    // Losing focus is ignored. The first return of focus removes the handler and starts the timer,
    // so one show starts it at most once.
    if (!focused) return;
    MediationBehavior::Instance().FocusChangedEvent().Remove(*id);
    engine::Start(engine::Owner(lifetime_), FocusCompat(this, record));
  });
  // Out of the cache, nothing else keeps the ad while its page is up; it is held until the page closes or fails.
  record->shown = ad.get();
  HoldWhileRunning(ad);
  ad->Show(scene);
}

// The fallback for a close event that is late or missing. It only reports and does not call
// EndShow, so the ad stays held until its close or failure arrives.
engine::Task<> FullScreenLoader::FocusCompat(FullScreenLoader* self, std::shared_ptr<ShowRecord> record) {
  (void)self;
  float seconds = 0;
  if (record->style == ADStyle::Interstitial) {
    // The timer gives the ad's own events a head start: half a second for an interstitial, a
    // second and a half for a rewarded ad.
    seconds = 0.5f;
  } else if (record->style == ADStyle::Reward) {
    seconds = 1.5f;
  } else {
    throw std::invalid_argument("Do not support " + Name(record->style));
  }
  auto wait = std::make_shared<CancellationWaitForSeconds>(seconds);
  // A report from the close or the failure event cancels the wait, and the coroutine then ends
  // without reporting.
  record->callbackOperation.OnDone(engine::Owner(self->lifetime_), [wait] { wait->Cancel(); });
  co_await wait->Wait();
  if (wait->Canceled()) co_return;
  FunctionLogUtil::LogTriggerCallbackFromFocus(record->style, record->scene);
  if (record->hadGetReward) {
    ReportOnce(record, true, nullptr);
  } else {
    ReportOnce(record, false,
               std::make_shared<ShowNotRewardedErrorClient>(MediationError::DelayOrMissingCloseCallback));
  }
}

// --- interstitial and rewarded --------------------------------------------------------------------------------

InterstitialLoader::InterstitialLoader(std::string placementId, bool autoLoad)
    : FullScreenLoader(ADStyle::Interstitial, std::move(placementId), autoLoad) {}

void InterstitialLoader::Trigger(const std::string& scene, std::function<void(TriggerResult)> resultCallback,
                                 PreProcessingFn preProcessingFunc, TriggerParams triggerParams) {
  TriggerInner(
      scene,
      [resultCallback](bool success, const ErrorPtr&) {
        if (resultCallback) resultCallback(success ? TriggerResult::Success : TriggerResult::Failure);
      },
      std::move(preProcessingFunc), triggerParams);
}

PopperPtr InterstitialLoader::LoadAdImpl(const std::string& scene, SingleLoadedCallback onSingleLoadedEvent,
                                         SessionCallback onSessionCallback, const ExtraParamMap* extraParams) {
  return HalyardMediation::Instance().LoadInterstitial(scene, placementId_, std::move(onSingleLoadedEvent),
                                                       std::move(onSessionCallback), extraParams);
}

RewardLoader::RewardLoader(std::string placementId, bool autoLoad)
    : FullScreenLoader(ADStyle::Reward, std::move(placementId), autoLoad) {}

PopperPtr RewardLoader::LoadAdImpl(const std::string& scene, SingleLoadedCallback onSingleLoadedEvent,
                                   SessionCallback onSessionCallback, const ExtraParamMap* extraParams) {
  return HalyardMediation::Instance().LoadReward(scene, placementId_, std::move(onSingleLoadedEvent),
                                                 std::move(onSessionCallback), extraParams);
}

void RewardLoader::TransformResult(bool rewarded, const ErrorPtr& errorClient, const ResultFn& resultCallback) {
  if (!resultCallback) return;
  if (rewarded) {
    // The error's type separates the other two results: a ShowNotRewardedErrorClient means the ad
    // was shown without a reward. Anything else, such as an empty cache, a cancel or a null error,
    // becomes ShowFailure.
    resultCallback(TriggerResult::ShowAndRewarded);
  } else if (dynamic_cast<const ShowNotRewardedErrorClient*>(errorClient.get())) {
    resultCallback(TriggerResult::ShowNotRewarded);
  } else {
    resultCallback(TriggerResult::ShowFailure);
  }
}

void RewardLoader::Trigger(const std::string& scene, ResultFn resultCallback) {
  TriggerInner(
      scene, [resultCallback](bool success, const ErrorPtr& error) { TransformResult(success, error, resultCallback); },
      {}, {});
}

// The state of one wait for an ad. deltaTime is the whole time waited so far, while frameTime
// counts from the last look into the cache and is reset there.
struct RewardLoader::Progress {
  std::string scene;
  std::shared_ptr<TriggerWithProgressToken> token;
  ShowResultFn report;
  float deltaTime = 0;
  float frameTime = 0;
  float timeout = 0;
  std::function<void(float)> progressCallback;
};

// Shows a first-level ad at once if there is one; otherwise starts a load and waits up to timeout
// seconds while reporting progress. A token is returned on each path, even when the trigger has
// already been refused.
std::shared_ptr<ICancelToken> RewardLoader::TriggerWithProgress(const std::string& scene, float timeout,
                                                                std::function<void(float)> progressCallback,
                                                                ResultFn resultCallback) {
  CheckMainThread();
  const int64_t triggerTime = MediationClock::GetTimestamps();
  auto token = std::make_shared<TriggerWithProgressToken>();
  auto report = ResultCallbackWrapper(scene, triggerTime, [resultCallback](bool success, const ErrorPtr& error) {
    TransformResult(success, error, resultCallback);
  });
  const engine::Owner owner(lifetime_);
  // Cancelling reports through this callback, which is why RunProgress merely stops when it sees a
  // cancelled token. The owner check comes first because the caller may keep the token longer than
  // the loader lives.
  token->Register([this, owner, scene, report] {
    if (!owner.Alive()) return;
    CallFullScreenTriggerEvent(scene, nullptr);
    report(false, MakeError(MediationError::ByCancelWithUser));
  });
  ErrorPtr refusal;
  if (!CanTriggerFullscreenAd(refusal, false)) {
    token->NotifyComplete();
    CallFullScreenTriggerEvent(scene, nullptr);
    report(false, refusal);
    return token;
  }
  if (auto ad = TryGetL1CachedAd()) {
    // The progress jumps straight to full, since there is nothing to wait for.
    if (progressCallback) progressCallback(1);
    ShowFullScreenAdWithTriggerEvent(ad, scene, report);
    token->NotifyComplete();
    return token;
  }
  StartLoad(scene, true);
  auto progress = std::make_shared<Progress>();
  progress->scene = scene;
  progress->token = token;
  progress->report = report;
  progress->timeout = timeout;
  progress->progressCallback = std::move(progressCallback);
  engine::Start(engine::Owner(lifetime_), RunProgress(this, progress));
  return token;
}

engine::Task<> RewardLoader::RunProgress(RewardLoader* self, std::shared_ptr<Progress> p) {
  for (;;) {
    if (p->token->IsCancelled()) co_return;
    // Unscaled time keeps the wait running while the game's time scale is zero.
    const float dt = engine::Application::Current().Time().unscaledDeltaTime;
    p->deltaTime += dt;
    p->frameTime += dt;
    // With a timeout of 5 and 1.25 seconds waited, the callback hears 0.25; the clamp holds the
    // last frame, which may overshoot, at 1.
    if (p->progressCallback) p->progressCallback(std::clamp(p->deltaTime / p->timeout, 0.f, 1.f));
    // The cache is looked at about once a second, not every frame, and only for a first-level ad
    // as long as time remains.
    if (p->frameTime > 1) {
      p->frameTime = 0;
      if (auto ad = self->TryGetL1CachedAd()) {
        self->ShowFullScreenAdWithTriggerEvent(ad, p->scene, p->report);
        p->token->NotifyComplete();
        co_return;
      }
    }
    if (p->deltaTime < p->timeout) {
      co_await engine::EndOfFrame();
      continue;
    }
    // Time is up, so the ordinary TryGetAd is asked, as in a plain trigger, instead of holding out
    // for the first level.
    if (auto ad = self->TryGetAd()) {
      self->ShowFullScreenAdWithTriggerEvent(ad, p->scene, p->report);
    } else {
      self->CallFullScreenTriggerEvent(p->scene, nullptr);
      p->report(false, MakeError(MediationError::ByNoCacheWhenTrigger));
    }
    p->token->NotifyComplete();
    co_return;
  }
}

// --- banners --------------------------------------------------------------------------------------------------

BannerLoader::BannerLoader(std::string placementId, ADPosition position)
    : placementId_(std::move(placementId)), position_(position) {}

BannerLoader::~BannerLoader() = default;

ADSize BannerLoader::ProvideAdSize() {
  return HalyardMediation::Instance().IsPadDevice() ? ADSize::LeaderBoard : ADSize::Banner;
}

void BannerLoader::Load(const std::string& scene) { Load(scene, ProvideAdSize()); }

void BannerLoader::Load(const std::string& scene, const ADSize& adSize) {
  engine::Start(engine::Owner(lifetime_), TryLoadBanner(this, scene, adSize));
}

engine::Task<> BannerLoader::TryLoadBanner(BannerLoader* self, std::string scene, ADSize adSize) {
  // A loaded banner is kept for good: a further Load only brings its visibility into line and does
  // not request another.
  if (self->bannerAd_) {
    self->SyncBannerState(scene);
    co_return;
  }
  if (HalyardMediation::Instance().MediationInitializeState() != MediationState::Initialized || self->autoRetrying_)
    co_return;
  self->autoRetrying_ = true;
  int n = 1;
  const engine::Owner owner(self->lifetime_);
  for (;;) {
    MediationAnalyticApi::CallLoadAdEventSingle(ADStyle::Banner);
    // Shared with the callback, which may run after this coroutine has been destroyed with the
    // loader.
    auto running = std::make_shared<bool>(true);
    HalyardMediation::Instance().LoadBanner(
        scene, self->placementId_, adSize, self->position_, [self, owner, running](const SessionResult& result) {
          if (owner.Alive() && result.Success() && result.GetResult()) {
            self->bannerAd_ = std::dynamic_pointer_cast<IBannerAd>(result.GetResult());
            if (!self->bannerAd_) ReportCallbackError(std::make_exception_ptr(std::bad_cast()), "banner load result");
          }
          *running = false;
        });
    co_await engine::Until([running] { return !*running; });
    // A result of the wrong type has left bannerAd_ null, so it is retried like a failed load.
    if (self->bannerAd_) break;
    // Pauses 2, 4, 8, 16, 32 and then 64 seconds, staying at 64 because n stops at 6.
    co_await engine::RealSeconds(static_cast<float>(std::min(64, 1 << n)));
    if (self->bannerAd_) break;
    if (n <= 5) ++n;
  }
  // Carries out a ShowBanner or HideBanner that was called while the banner was still loading.
  self->SyncBannerState(scene);
  self->autoRetrying_ = false;
}

void BannerLoader::ShowBanner(const std::string& scene) {
  ExtraLocalParams::AttachAd(bannerAd_, extraLocalParams_);
  // meanBannerShown_ records what the game wants and bannerShown_ what has been done. Without a
  // loaded banner only the wish is kept, and SyncBannerState acts on it later.
  meanBannerShown_ = true;
  if (!bannerShown_ && bannerAd_) {
    bannerAd_->Show(scene);
    bannerShown_ = true;
  }
}

void BannerLoader::HideBanner() {
  meanBannerShown_ = false;
  // Hide reaches the ad only if it was shown through this loader; hiding before the load has
  // finished just withdraws the wish.
  if (bannerShown_ && bannerAd_) {
    bannerAd_->Hide();
    bannerShown_ = false;
  }
}

void BannerLoader::SyncBannerState(const std::string& scene) {
  ExtraLocalParams::AttachAd(bannerAd_, extraLocalParams_);
  // Compares the wish with the actual state. If a show is wanted but no banner exists yet,
  // bannerShown_ stays false, so the next call tries again.
  if (meanBannerShown_ == bannerShown_) return;
  if (!meanBannerShown_) {
    if (bannerAd_) bannerAd_->Hide();
    bannerShown_ = false;
  } else if (bannerAd_) {
    bannerAd_->Show(scene);
    bannerShown_ = true;
  }
}

void BannerLoader::WithExtraLocalParams(std::shared_ptr<ExtraLocalParams> params) {
  extraLocalParams_ = std::move(params);
  // Attached at once so that a banner already loaded gets the new parameters without waiting for
  // the next show.
  ExtraLocalParams::AttachAd(bannerAd_, extraLocalParams_);
}

void BannerLoader::SetVerticalMargins(int32_t top, int32_t bottom) {
  PluginManagerHelper::SetVerticalMargins(ProvideAdSize(), top, bottom);
}

}  // namespace mediation
