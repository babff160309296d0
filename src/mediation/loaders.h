// The format loaders, the game's entry to ads: one a placement. A full-screen loader keeps its format's cache
// filled (loading, retrying with growing pauses until it is full), shows the best ready ad when triggered and turns
// the ad's callbacks into exactly one result. The banner loader loads one banner and applies the wanted shown state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/owner.h"
#include "engine/core/task.h"
#include "mediation/core.h"
#include "mediation/mediation_api.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/request.h"
#include "mediation/results.h"

namespace mediation {

class AdCacheHolder;

// The awaitable a trigger's pre-show hook may return; its owner completes it from any thread.
class HLSyncContextAwaiter : public std::enable_shared_from_this<HLSyncContextAwaiter> {
 public:
  // Reads a plain bool, so a waiter sees either the state before completion or the final one; no
  // member shown here sets it back to false.
  bool IsCompleted() const { return completed_; }
  void OnCompleted(std::function<void()> continuation);
  // Throws "Can not call [GetResult] method before completed." before completion.
  void GetResult() const;
  void NotifyCompletion();

  // An awaiter that has already completed does not suspend its waiter: the coroutine runs straight
  // on to await_resume.
  bool await_ready() const { return completed_; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    // A local Completion carries the handle, so the waiting coroutine is resumed through the
    // engine's own mechanism and not directly from inside NotifyCompletion.
    engine::Completion<> resume;
    resume.await_suspend(h);
    // The handle is parked in `resume` before this registration, so a continuation that runs at
    // once already finds a waiter to wake. The lambda takes a copy because the local ends with
    // this function, and it is mutable because Set changes that copy.
    OnCompleted([resume]() mutable { resume.Set(); });
  }
  // Goes through GetResult so that a resume before completion surfaces as its exception in the
  // awaiting coroutine.
  void await_resume() const { GetResult(); }

 private:
  void SyncImpl();
  // A list, because several coroutines or callbacks may wait for the same awaiter.
  std::vector<std::function<void()>> continuations_;
  bool completed_ = false;
};

// The narrow handle a caller gets from TriggerWithProgress: it can cancel and ask, but Register
// and NotifyComplete stay with the loader.
class ICancelToken {
 public:
  virtual ~ICancelToken() = default;
  virtual void Cancel() = 0;
  virtual bool IsCancelled() = 0;
};

class AbsAdLoader {
 public:
  virtual ~AbsAdLoader() = default;
  virtual void WithExtraLocalParams(std::shared_ptr<ExtraLocalParams> params) = 0;
  // Null until WithExtraLocalParams has stored something, so test it before use.
  const std::shared_ptr<ExtraLocalParams>& GetExtraLocalParams() const { return extraLocalParams_; }

 protected:
  std::shared_ptr<ExtraLocalParams> extraLocalParams_;
  engine::Lifetime lifetime_;
};

using ShowResultFn = std::function<void(bool success, ErrorPtr error)>;
using PreProcessingFn = std::function<std::shared_ptr<HLSyncContextAwaiter>(bool hasAd)>;

// Abstract, with a protected constructor: InterstitialLoader and RewardLoader supply the request
// through LoadAdImpl, while caching, retrying and showing are shared here.
class FullScreenLoader : public AbsAdLoader {
 public:
  ~FullScreenLoader() override;

  void Load(const std::string& scene);
  bool IsReady();
  FullScreenAdPtr TryGetAd();
  FullScreenAdPtr TryGetL1CachedAd();
  // Keeps the caller's object and not a copy of its contents, so later changes to it are seen here
  // too. Passing null clears the parameters.
  void WithExtraLocalParams(std::shared_ptr<ExtraLocalParams> params) override { extraLocalParams_ = params; }

  ADStyle Style() const { return adStyle_; }
  const std::string& PlacementId() const { return placementId_; }
  bool IsAutoRetrying() const { return isAutoRetrying_; }
  bool IsAdRequesting() const { return isAdRequesting_; }

 protected:
  // Throws "The same format only support one autoLoad" for a second auto-loading loader of a format.
  FullScreenLoader(ADStyle adStyle, std::string placementId, bool autoLoad);
  // The one step that differs by format. It is still pure virtual while FullScreenLoader's own
  // constructor or destructor runs, so neither may start a load that reaches it.
  virtual PopperPtr LoadAdImpl(const std::string& scene, SingleLoadedCallback onSingleLoadedEvent,
                               SessionCallback onSessionCallback, const ExtraParamMap* extraParams) = 0;

  void StartLoad(const std::string& scene, bool internalRetryCall);
  bool CanTriggerFullscreenAd(ErrorPtr& errorClient, bool ignoreBackgroundTriggerCheck);
  void CallFullScreenTriggerEvent(const std::string& triggerScene, const FullScreenAdPtr& ad);
  // The common trigger: refused, no ad, or a show; `resultCallback` hears it once.
  void TriggerInner(const std::string& scene, ShowResultFn resultCallback, PreProcessingFn preProcessingFunc,
                    TriggerParams triggerParams);
  void ShowFullScreenAd(const FullScreenAdPtr& ad, const std::string& scene, ShowResultFn action);
  void ShowFullScreenAdWithTriggerEvent(const FullScreenAdPtr& ad, const std::string& scene, ShowResultFn action);
  ShowResultFn ResultCallbackWrapper(const std::string& scene, int64_t triggerTime, ShowResultFn resultCallback);

  // A reference, so the loader does not own the cache, must bind it in the constructor and cannot
  // be reassigned.
  AdCacheHolder& cache_;
  ADStyle adStyle_;
  std::string placementId_;
  bool autoLoad_;

 private:
  // Defined in the source file; the shared_ptr uses below need only this declaration. Everything
  // that takes part in one show shares one record.
  struct ShowRecord;
  // These routines are static coroutines that take their strings and callbacks by value: the frame
  // then owns them, whereas a reference could dangle after the first suspension. `self` is a raw
  // pointer that the frame does not keep alive, so a routine must not touch it once the loader is
  // gone.
  static engine::Task<> TryLoadAutoRetry(FullScreenLoader* self, std::string scene);
  static engine::Task<> LoadFullScreenAdSingle(FullScreenLoader* self, std::string scene, bool callByUser);
  static engine::Task<> LoadOnce(FullScreenLoader* self, std::string scene, bool callByUser);
  static engine::Task<> RunTrigger(FullScreenLoader* self, std::string scene, ShowResultFn resultCallback,
                                   PreProcessingFn preProcessingFunc, TriggerParams triggerParams);
  static engine::Task<> FocusCompat(FullScreenLoader* self, std::shared_ptr<ShowRecord> record);
  // Works from the record alone and takes no loader, so the result of a show does not depend on
  // the loader still being there.
  static void ReportOnce(const std::shared_ptr<ShowRecord>& record, bool success, ErrorPtr error);
  void EndShow(const std::shared_ptr<ShowRecord>& record);

  bool isAutoRetrying_ = false;
  bool isAdRequesting_ = false;
};

class InterstitialLoader final : public FullScreenLoader {
 public:
  enum class TriggerResult : int32_t { Success = 0, Failure = 1 };
  InterstitialLoader(std::string placementId, bool autoLoad);
  // An empty preProcessingFunc means there is no hook; it has to be tested before the call,
  // because calling an empty std::function throws.
  void Trigger(const std::string& scene, std::function<void(TriggerResult)> resultCallback,
               PreProcessingFn preProcessingFunc = {}, TriggerParams triggerParams = {});

 protected:
  PopperPtr LoadAdImpl(const std::string& scene, SingleLoadedCallback onSingleLoadedEvent,
                       SessionCallback onSessionCallback, const ExtraParamMap* extraParams) override;
};

class RewardLoader final : public FullScreenLoader {
 public:
  // Three outcomes where the interstitial has two: an ad that was shown without earning the reward
  // is kept apart from one that failed to show.
  enum class TriggerResult : int32_t { ShowAndRewarded = 0, ShowNotRewarded = 1, ShowFailure = 2 };
  using ResultFn = std::function<void(TriggerResult)>;

  // Cancel reports ByCancelWithUser once, while the trigger has not completed.
  class TriggerWithProgressToken final : public ICancelToken {
   public:
    // Each token creates its own cancel token, so cancelling one trigger leaves the others
    // running.
    TriggerWithProgressToken() : cancelToken_(CancelToken::Create()) {}
    void Register(std::function<void()> action) { cancelToken_->Register(std::move(action)); }
    // One-way: nothing resets complete_, so a token serves a single trigger.
    void NotifyComplete() { complete_ = true; }
    void Cancel() override {
      // After completion this does nothing, and IsCancelled keeps the answer it had. A trigger
      // that completes first and is cancelled later therefore still reads as not cancelled.
      if (!complete_) cancelToken_->Cancel();
    }
    bool IsCancelled() override { return cancelToken_->IsCancellationRequested(); }
    bool IsComplete() const { return complete_; }

   private:
    CancelTokenPtr cancelToken_;
    bool complete_ = false;
  };

  RewardLoader(std::string placementId, bool autoLoad);
  void Trigger(const std::string& scene, ResultFn resultCallback);
  // Shows a load's result at once; otherwise looks for one about once a second and, at `timeout` seconds, takes
  // any ready ad.
  std::shared_ptr<ICancelToken> TriggerWithProgress(const std::string& scene, float timeout,
                                                    std::function<void(float)> progressCallback,
                                                    ResultFn resultCallback);
  static void TransformResult(bool rewarded, const ErrorPtr& errorClient, const ResultFn& resultCallback);

 protected:
  PopperPtr LoadAdImpl(const std::string& scene, SingleLoadedCallback onSingleLoadedEvent,
                       SessionCallback onSessionCallback, const ExtraParamMap* extraParams) override;

 private:
  struct Progress;
  static engine::Task<> RunProgress(RewardLoader* self, std::shared_ptr<Progress> progress);
};

class BannerLoader : public AbsAdLoader {
 public:
  BannerLoader(std::string placementId, ADPosition position);
  ~BannerLoader() override;

  void Load(const std::string& scene);
  void Load(const std::string& scene, const ADSize& adSize);
  void ShowBanner(const std::string& scene);
  void HideBanner();
  void SetVerticalMargins(int32_t top, int32_t bottom);
  void WithExtraLocalParams(std::shared_ptr<ExtraLocalParams> params) override;
  // Virtual so that a subclass can fix the size. Called from BannerLoader's constructor it would
  // still run this class's version.
  virtual ADSize ProvideAdSize();

  // Returns a reference to the member, null until a banner is stored; copy the pointer to hold the
  // ad across a change of banner.
  const BannerAdPtr& Banner() const { return bannerAd_; }
  bool BannerShown() const { return bannerShown_; }
  bool MeanBannerShown() const { return meanBannerShown_; }
  bool AutoRetrying() const { return autoRetrying_; }

 private:
  static engine::Task<> TryLoadBanner(BannerLoader* self, std::string scene, ADSize adSize);
  void SyncBannerState(const std::string& scene);

  BannerAdPtr bannerAd_;
  std::string placementId_;
  bool bannerShown_ = false;
  // The state the caller wants, while bannerShown_ is the one applied. They can differ, for
  // example when a show is asked for before a banner exists, and SyncBannerState brings them
  // together.
  bool meanBannerShown_ = false;
  ADPosition position_;
  bool autoRetrying_ = false;
};

class MRecLoader final : public BannerLoader {
 public:
  using BannerLoader::BannerLoader;
  // The only difference from BannerLoader; constructors, loading and showing are inherited.
  ADSize ProvideAdSize() override { return ADSize::MediumRectangle; }
};

}  // namespace mediation
