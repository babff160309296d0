// The ads log: one follower a single request, the parameters that grow with it, and the queue that lets one event
// leave a frame.
#include "mediation/networks/ads_log.h"

#include <fmt/format.h>

#include <deque>
#include <map>
#include <mutex>

#include "engine/core/run_local.h"
#include "mediation/group.h"
#include "mediation/halyard_mediation.h"
#include "mediation/mediation_api.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/networks/analytics.h"
#include "mediation/parameters.h"
#include "mediation/request.h"
#include "mediation/threading.h"
#include "mediation/utils.h"

namespace mediation {

namespace {

// Follows single ad requests from their start to a failure or a click and queues an analytics
// event per step. BeforeGroupRequestListStart subscribes to the groups: a request event creates a
// follower in a shared map, and later bid, load and failure events find it by the same key, so the
// request event has to come first. A follower gathers common parameters and timestamps, and takes
// the show events from the loaded ad itself. Finished events pass through AdsLogAnalyticsExecutor,
// whose frame loop hands them to MediationAnalysisModule one at a time.
int64_t Now() { return MediationClock::GetTimestamps(); }

// The lock guards queue and started, since Execute may run on another thread than the frame loop.
struct ExecutorState {
  std::mutex lock;
  std::deque<std::function<void()>> queue;
  bool started = false;
};
engine::RunLocal<ExecutorState> executor;

// Loops without end, running at most one queued action per frame, so ten waiting events need ten
// frames.
engine::Task<> ExecuteByFrame() {
  for (;;) {
    co_await engine::NextFrame();
    AdsLogAnalyticsExecutor::ExecuteOneActionByFrame();
  }
}

}  // namespace

// --- the queue -----------------------------------------------------------------------------------------------------

void AdsLogAnalyticsExecutor::Execute(std::function<void()> action) {
  auto& state = *executor;
  bool start = false;
  {
    std::lock_guard guard(state.lock);
    state.queue.push_back(std::move(action));
    // The exchange returns the old flag, so the first call gets true and later ones false. Without
    // it a second loop would start and two events would leave per frame.
    start = !std::exchange(state.started, true);
  }
  if (start) PostToMainThread([] { engine::Start(engine::Owner(&MediationBehavior::Instance()), ExecuteByFrame()); });
}

void AdsLogAnalyticsExecutor::ExecuteOneActionByFrame() {
  // The action is moved out under the lock but run after its release. std::mutex is not recursive,
  // so an action that queued another event with the lock held would deadlock.
  std::function<void()> action;
  {
    auto& state = *executor;
    std::lock_guard guard(state.lock);
    if (state.queue.empty()) return;
    action = std::move(state.queue.front());
    state.queue.pop_front();
  }
  // Every queued action runs, whatever it captured.
  if (action) action();
}

size_t AdsLogAnalyticsExecutor::PendingCount() {
  auto& state = *executor;
  std::lock_guard guard(state.lock);
  return state.queue.size();
}

// --- one single request --------------------------------------------------------------------------------------------

struct AdLogInfo {
  // Zero means the step has not happened yet; the click event relies on this for ImpressionTime.
  int64_t RequestTime = 0;
  int64_t BiddingResponseTime = 0;
  int64_t FillTime = 0;
  int64_t ImpressionTime = 0;
};

// The numbers are sent as err_type, so changing one changes the reported data.
enum class AdsErrorType : int64_t { LoadError = 0, BiddingError = 1, ImpressionError = 2 };

// Shared by the handler and its followers, so followers can outlive the handler and still see a
// csConf set after they were created.
struct AdsLogEventHandler::State {
  RequestParamPtr reqParam;
  std::optional<CsConfProvider::Conf> csConf;
};

namespace {

// Must be owned by a shared_ptr, because OnSingleLoadedEvent calls shared_from_this.
class SingleAdLogEventHandler : public std::enable_shared_from_this<SingleAdLogEventHandler> {
 public:
  static constexpr std::string_view AdsLogFilled = "adslog_filled";
  static constexpr std::string_view AdsLogImp = "adslog_imp";

  explicit SingleAdLogEventHandler(std::shared_ptr<AdsLogEventHandler::State> owner) : owner_(std::move(owner)) {
    const auto& req = *owner_->reqParam;
    base_.emplace_back("config_id", req.Controller.conf_id);
    base_.emplace_back("ad_format", int64_t(Number(req.Style)));
    base_.emplace_back("load_method", int64_t(req.Controller.concurrent));
    base_.emplace_back("placement_id", req.PlacementId);
  }

  // Completes base_ with what is known once the request starts. It must run before the other
  // events and once per follower, as a second run would append the same keys again.
  void OnSingleRequestEvent(const RequestPtr& request) {
    info_.RequestTime = Now();
    const auto& adParam = *request->AdParam();
    base_.emplace_back("request_id", fmt::format("{}_{}", request->ReqParam()->RequestKey, adParam.AdStep));
    base_.emplace_back("platform", int64_t(adParam.Medium().platform_id));
    base_.emplace_back("step", int64_t(adParam.AdStep));
    base_.emplace_back("sdk_app_id", adParam.SdkAppID());
    base_.emplace_back("sdk_unit_id", adParam.SdkUnitId());
    if (adParam.RequestType) base_.emplace_back("request_type", *adParam.RequestType);
    // Working on a copy keeps the tier and order out of base_, so they appear on the request event
    // alone.
    EventParams params = base_;
    const auto& cs = owner_->csConf;
    if (cs && cs->CsPlatform == Platform::Admob && adParam.GetPlatform() == Platform::Admob) {
      params.emplace_back("admob_cs_tier", int64_t(cs->Level));
      // Stays -1 when the request's parameters are not in the list; a match in third place gives
      // 2.
      int64_t order = -1;
      const auto& list = cs->OptimizedSelectCsPlatformRequests;
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == request->AdParam()) order = int64_t(i);
      params.emplace_back("cs_order", order);
    }
    SendEvent("adslog_request", std::move(params), nullptr);
  }

  // A request at 1000 and a bid at 1350 give a duration of 350. The creative callback captures a
  // copy of base_, so it does not need this follower to stay alive.
  void OnSingleBiddingSuccessEvent(const AdPtr& ad) {
    info_.BiddingResponseTime = Now();
    EventParams params = base_;
    params.emplace_back("duration", info_.BiddingResponseTime - info_.RequestTime);
    SendEvent("adslog_bidding_response", std::move(params), nullptr);
    ad->OnBiddingCreativeRequestEvent().Add([copy = base_](RequestFacebookCreativeReason reason) {
      std::string opportunity;
      switch (reason) {
        case RequestFacebookCreativeReason::AfterWaiting: opportunity = "after_waiting"; break;
        case RequestFacebookCreativeReason::WinBeforeWaiting: opportunity = "win_before_waiting"; break;
        default: throw std::invalid_argument(fmt::format("Unknown reason: {}", static_cast<int32_t>(reason)));
      }
      EventParams params = copy;
      params.emplace_back("request_opportunity", opportunity);
      SendEvent("adslog_bidding_ad_request", std::move(params), nullptr);
    });
  }

  // The duration counts from the request and not from the bid: request at 1000, bid at 1350 and
  // fill at 2500 give 1500.
  void OnSingleLoadedEvent(const AdPtr& ad) {
    info_.FillTime = Now();
    EventParams params = base_;
    params.emplace_back("duration", info_.FillTime - info_.RequestTime);
    SendEvent(std::string(AdsLogFilled), std::move(params), ad);
    std::weak_ptr<SingleAdLogEventHandler> weakSelf = weak_from_this();
    // Weak, because the ad holds the subscription below; a shared pointer to the ad inside it
    // would form a cycle and keep the ad alive.
    std::weak_ptr<IMediationAd> weakAd = ad;
    auto self = shared_from_this();  // the ad's subscriptions keep the follower
    ad->OnCallShowMethodEvent().Add([self, weakAd] {
      auto ad = weakAd.lock();
      if (!ad) return;
      auto* fullScreen = dynamic_cast<IFullScreenAd*>(ad.get());
      if (!fullScreen) throw std::invalid_argument("Only support interstitial and reward.");
      std::weak_ptr<SingleAdLogEventHandler> weak = self;
      fullScreen->OnAdFailedToShowEvent().Add([weak](ErrorPtr error) {
        if (auto s = weak.lock()) s->OnAdsError(AdsErrorType::ImpressionError, error);
      });
      fullScreen->OnAdImpressionEvent().Add([weak, weakAd] {
        auto s = weak.lock();
        auto ad = weakAd.lock();
        if (!s || !ad) return;
        s->info_.ImpressionTime = Now();
        EventParams params = s->base_;
        params.emplace_back("scene", ad->GetImpressionScene());
        params.emplace_back("duration", s->info_.ImpressionTime - s->info_.FillTime);
        if (s->owner_->reqParam->Controller.Concurrent() == ConcurrentMode::CsMax)
          params.emplace_back("upward", int64_t(static_cast<int32_t>(ad->GetExtraData().MaxAdImpressionType4CsMax)));
        SendEvent(std::string(AdsLogImp), std::move(params), ad);
      });
      fullScreen->OnAdClickedEvent().Add([weak, weakAd] {
        auto s = weak.lock();
        auto ad = weakAd.lock();
        if (!s || !ad) return;
        EventParams params = s->base_;
        params.emplace_back("scene", ad->GetImpressionScene());
        // The click is timed from the impression, with -1 when no impression was recorded.
        params.emplace_back("duration", s->info_.ImpressionTime > 0 ? Now() - s->info_.ImpressionTime : int64_t(-1));
        SendEvent("adslog_click", std::move(params), nullptr);
      });
    });
  }

  // Serves bid, load and show failures; the duration counts from the request in all three cases.
  void OnAdsError(AdsErrorType errorType, const ErrorPtr& errorClient) {
    EventParams params = base_;
    params.emplace_back("duration", Now() - info_.RequestTime);
    params.emplace_back("err_type", static_cast<int64_t>(errorType));
    // Code 3 with the message "No fill" becomes "3_No fill"; a null error gives an empty err_msg.
    std::string message = errorClient ? fmt::format("{}_{}", errorClient->GetCode(), errorClient->GetMessage()) : "";
    if (Utf8Prefix(message, 99) != message) message = Utf8Prefix(message, 99);  // 100 characters or more
    params.emplace_back("err_msg", message);
    SendEvent("adslog_error", std::move(params), nullptr);
  }

  // Adds filled_value to fill and impression events when an Applovin or Admob ad has a value above
  // zero. The value is read here, so a change while the event waits in the queue has no effect.
  static void SendEvent(const std::string& eventName, EventParams parameters, const AdPtr& mediationAd) {
    if ((eventName == AdsLogFilled || eventName == AdsLogImp) && mediationAd && mediationAd->AdParam()) {
      const Platform platform = mediationAd->AdParam()->GetPlatform();
      const double value = mediationAd->GetValue();
      if ((platform == Platform::Applovin || platform == Platform::Admob) && value > 0)
        parameters.emplace_back("filled_value", value);
    }
    AdsLogAnalyticsExecutor::Execute([eventName, parameters = std::move(parameters)]() mutable {
      MediationAnalysisModule::SendEvent(eventName, std::move(parameters));
    });
  }

 private:
  std::shared_ptr<AdsLogEventHandler::State> owner_;
  EventParams base_;
  AdLogInfo info_;
};

}  // namespace

// --- one logic's handler -------------------------------------------------------------------------------------------

AdsLogEventHandler::AdsLogEventHandler(RequestParamPtr reqParam) : state_(std::make_shared<State>()) {
  state_->reqParam = std::move(reqParam);
}
AdsLogEventHandler::~AdsLogEventHandler() = default;

// Followers read this when their request starts, so a later call does not alter an adslog_request
// already queued.
void AdsLogEventHandler::SetCsConf(const CsConfProvider::Conf& csConf) { state_->csConf = csConf; }
const std::optional<CsConfProvider::Conf>& AdsLogEventHandler::csConf() const { return state_->csConf; }

// The address keeps equal steps and units of different groups apart: a group at 4096 with step 2
// and unit u1 gives "4096_2_u1".
std::string AdsLogEventHandler::GenerateKey(const IGroupRequest* groupRequest, const AdParameter& adParam) {
  return fmt::format("{}_{}_{}", reinterpret_cast<uintptr_t>(groupRequest), adParam.AdStep, adParam.SdkUnitId());
}

void AdsLogEventHandler::BeforeGroupRequestListStart(
    const std::vector<std::shared_ptr<BasicGroupRequest>>& groupRequests) {
  if (!state_->reqParam || state_->reqParam->Style == ADStyle::Banner) return;
  using Followers = std::map<std::string, std::shared_ptr<SingleAdLogEventHandler>>;
  // The callbacks below share this map and keep it alive after the function returns.
  auto followers = std::make_shared<Followers>();
  auto state = state_;
  for (const auto& group : groupRequests) {
    if (!group) continue;
    // The pointer serves as a number in the key and is not dereferenced by the callbacks.
    const IGroupRequest* g = group.get();
    group->OnSingleRequestEvent().Add([followers, state, g](RequestPtr request) {
      auto follower = std::make_shared<SingleAdLogEventHandler>(state);
      (*followers)[GenerateKey(g, *request->AdParam())] = follower;
      follower->OnSingleRequestEvent(request);
    });
    // at() throws std::out_of_range if no request event stored this key before.
    group->OnSingleBiddingSuccessEvent().Add(
        [followers, g](AdPtr ad) { followers->at(GenerateKey(g, *ad->AdParam()))->OnSingleBiddingSuccessEvent(ad); });
    group->OnSingleBiddingFailureEvent().Add([followers, g](RequestPtr request, ErrorPtr error) {
      followers->at(GenerateKey(g, *request->AdParam()))->OnAdsError(AdsErrorType::BiddingError, error);
    });
    group->OnSingleLoadedEvent().Add(
        [followers, g](AdPtr ad) { followers->at(GenerateKey(g, *ad->AdParam()))->OnSingleLoadedEvent(ad); });
    group->OnSingleFailToLoadEvent().Add([followers, g](RequestPtr request, ErrorPtr error) {
      followers->at(GenerateKey(g, *request->AdParam()))->OnAdsError(AdsErrorType::LoadError, error);
    });
  }
}

}  // namespace mediation
