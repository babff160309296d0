// One single request: one network unit asked for one ad. BaseRequest owns the request's cancellation and time-out,
// reports exactly one outcome on the main thread and raises the events that groups listen to; the format requests
// of networks/ derive from it. CancelToken is shared with groups and logics; the timers stand behind RequestToken.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/owner.h"
#include "engine/core/task.h"
#include "mediation/core.h"
#include "mediation/parameters.h"
#include "mediation/results.h"

namespace mediation {

// A cancellation flag with actions, optionally linked to other tokens (cancelled when any of them is). Main thread.
class CancelToken : public std::enable_shared_from_this<CancelToken> {
 public:
  static CancelTokenPtr Create(const std::vector<CancelTokenPtr>& linked = {});

  // Appends the action; once cancelled, runs it at once instead and keeps nothing.
  void Register(std::function<void()> action);
  // Sets the flag and runs the actions in order; the second call does nothing. The actions are kept.
  void Cancel();
  bool IsCancellationRequested() const { return cancelled_; }
  void SetCancellationRequested(bool value) { cancelled_ = value; }
  // Drops the actions; the flag stays.
  void Dispose() { actions_.clear(); }

 private:
  CancelToken() = default;
  std::vector<std::function<void()>> actions_;
  bool cancelled_ = false;
};

// The time-out behind a request token.
class ITimerSeed {
 public:
  virtual ~ITimerSeed() = default;
  virtual void CancelAfter(int32_t milliseconds) = 0;
  virtual bool IsTimeout() const = 0;
  virtual void Dispose() = 0;
};

// Waits in real (unscaled) time as a routine of the mediation's host component, then runs its action there.
class TimerCoroutine final : public ITimerSeed {
 public:
  explicit TimerCoroutine(std::function<void()> action);
  ~TimerCoroutine() override;
  void CancelAfter(int32_t milliseconds) override;
  bool IsTimeout() const override { return *timeout_; }
  void Dispose() override;

 private:
  std::function<void()> action_;
  std::shared_ptr<bool> timeout_ = std::make_shared<bool>(false);
  engine::Routine routine_;
};

// A system timer on a thread of its own, for long waits; its action is posted to the main thread.
class TimerToken final : public ITimerSeed {
 public:
  explicit TimerToken(std::function<void()> action);
  ~TimerToken() override;
  void CancelAfter(int32_t milliseconds) override;
  bool IsTimeout() const override;
  void Dispose() override;

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::function<void()> action_;
  engine::Routine watcher_;
  bool disposed_ = false;
};

// A request's own cancellation, linked to the token of whoever made the request, with its time-out.
class RequestToken {
 public:
  explicit RequestToken(CancelTokenPtr outer);
  ~RequestToken();
  RequestToken(const RequestToken&) = delete;
  RequestToken& operator=(const RequestToken&) = delete;

  void Register(std::function<void()> action) { merge_->Register(std::move(action)); }
  void Cancel() { merge_->Cancel(); }
  bool IsCancellationRequested() const { return merge_->IsCancellationRequested(); }
  bool IsTimeout() const { return seed_ && seed_->IsTimeout(); }
  // A system timer from 1800000 ms on, a main-thread wait below.
  void CancelAfter(int32_t milliseconds);
  void Dispose();
  const ITimerSeed* Seed() const { return seed_.get(); }

 private:
  CancelTokenPtr fresh_;
  CancelTokenPtr merge_;
  std::unique_ptr<ITimerSeed> seed_;
};

// The client bridge behind an ad client (networks/ad_client.h).
class IProxyClient {
 public:
  virtual ~IProxyClient() = default;
  virtual ClientPtr GetProxyClient() = 0;
};

class IRequest {
 public:
  virtual ~IRequest() = default;
  virtual Action<>& OnAdRequestEvent() = 0;
  virtual Action<AdPtr>& OnAdBiddingSuccessEvent() = 0;
  virtual Action<ErrorPtr>& OnAdBiddingFailureEvent() = 0;
  virtual Action<AdPtr>& OnAdLoadedEvent() = 0;
  virtual Action<ErrorPtr>& OnAdFailToLoadEvent() = 0;
  virtual Action<>& OnCompletedEvent() = 0;  // once, after the outcome
  virtual const RequestParamPtr& ReqParam() const = 0;
  virtual const AdParamPtr& AdParam() const = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool IsCanceled() const = 0;
  virtual bool IsFinished() const = 0;
};

class BaseRequest : public IRequest, public IProxyClient, public std::enable_shared_from_this<BaseRequest> {
 public:
  static constexpr int32_t kTimeoutMs = 30000;
  static constexpr int32_t kApplovinTimeoutMs = 600000;

  // Throws "{client} must be Implement the interface of IProxyClient!" for a client without a bridge.
  BaseRequest(ClientPtr client, RequestParamPtr reqParam, AdParamPtr adParam, CancelTokenPtr outerToken);
  ~BaseRequest() override;

  Action<>& OnAdRequestEvent() override { return onRequest_; }
  Action<AdPtr>& OnAdBiddingSuccessEvent() override { return onBiddingSuccess_; }
  Action<ErrorPtr>& OnAdBiddingFailureEvent() override { return onBiddingFailure_; }
  Action<AdPtr>& OnAdLoadedEvent() override { return onLoaded_; }
  Action<ErrorPtr>& OnAdFailToLoadEvent() override { return onFailToLoad_; }
  Action<>& OnCompletedEvent() override { return onCompleted_; }
  const RequestParamPtr& ReqParam() const override { return reqParam_; }
  const AdParamPtr& AdParam() const override { return adParam_; }

  // Main thread only. A second Start throws "Request had already started!".
  void Start() override;
  void Stop() override;
  bool IsCanceled() const override { return canceled_; }
  bool IsFinished() const override { return finished_; }
  ClientPtr GetProxyClient() override { return proxyClient_; }

  void AttachGroupRequest(std::weak_ptr<IGroupRequest> group) { group_ = std::move(group); }
  std::shared_ptr<IGroupRequest> GetGroupRequest() const { return group_.lock(); }
  const ClientPtr& Client() const { return client_; }

 protected:
  // Starts the network load; the derived class later reports exactly one of OnSuccess and OnFailed.
  virtual void RequestImpl() = 0;
  // Any thread. The first outcome wins; the events are raised on the main thread.
  void OnSuccess(AdPtr ad);
  virtual void OnFailed(ErrorPtr error);
  void OnBiddingSuccess(AdPtr ad);
  void OnBiddingFailure(ErrorPtr error);
  // At cancellation or time-out: an ad the client nevertheless holds.
  virtual std::pair<bool, AdPtr> TryGenerateAd() { return {false, nullptr}; }

 private:
  void OnCancelled();
  void Dispatch(bool success, AdPtr ad, ErrorPtr error);
  void Report(bool success, const AdPtr& ad, const ErrorPtr& error);
  void LogOutcome(bool success, const AdPtr& ad, const ErrorPtr& error) const;
  void SetApplovinApsParams();
  void TrySupportDynamicBids4Max();

  Action<> onRequest_;
  Action<AdPtr> onBiddingSuccess_;
  Action<ErrorPtr> onBiddingFailure_;
  Action<AdPtr> onLoaded_;
  Action<ErrorPtr> onFailToLoad_;
  Action<> onCompleted_;
  bool canceled_ = false;
  bool finished_ = false;
  bool started_ = false;  // Start armed the time-out: the request token is its merged token
  std::unique_ptr<RequestToken> token_;
  CancelTokenPtr outerToken_;
  enum Dispatched : int { kNone, kSuccess, kFailure };
  std::atomic<int> dispatched_{kNone};
  ClientPtr client_;
  ClientPtr proxyClient_;
  std::weak_ptr<IGroupRequest> group_;
  RequestParamPtr reqParam_;
  AdParamPtr adParam_;
  engine::Lifetime lifetime_;
};

// The request of a network or format the layer cannot serve: fails at once with code -1.
class EmptyRequest final : public BaseRequest {
 public:
  using BaseRequest::BaseRequest;

 protected:
  void RequestImpl() override;
};

}  // namespace mediation
