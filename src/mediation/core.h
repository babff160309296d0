// The ad mediation layer's central header: who owns whom, the pointer names every other header uses, and Action,
// the thread-safe multicast callback of its events. A library inside the game: nothing here includes game code.
//
// Ownership. Ads, requests, groups and logics refer to each other and are read long after their load, so every one
// of them is held by std::shared_ptr and every reference back up the chain is weak or owned by a Lifetime:
//   - RequestParameter (one load) and AdParameter (one unit tried in it) are shared by everything made for that
//     load: the logic, its groups and requests, the ads, the session result. Their few mutable fields (floor
//     price, controller, local parameters, request type tag) change on the main thread only.
//   - An ad owns its request strongly (a finished request holds no ad, so there is no cycle) and its client.
//     Whoever keeps the ad keeps it alive: a group result, a session result, the ad cache; a shown ad holds itself
//     until its loader has reported the show.
//   - A logic owns its groups; a group owns the requests it made; a request refers to its group weakly and a group
//     to its logic weakly. A session owns its logic. A logic's generators live for one group list and refer to it
//     weakly too.
//   - Anything started keeps itself alive until it has reported its one outcome: a running routine holds its
//     object as a coroutine argument, an event-driven request holds a self reference that it drops at its outcome.
//     So a caller that drops its handle never loses a result, and nothing outlives the run: every routine is owned
//     by the mediation's host component (MediationBehavior) or by a Lifetime.
//   - Event handlers capture no strong reference to their subscriber: they name an Owner (a Lifetime embedded in
//     the subscriber) and end silently with it.
//   - Process-wide state (the facade, the caches, the loaders of the game's glue) is engine::RunLocal: one a run.
//     A run's values are looked up on the main thread only.
//   - Across threads: a worker gets copies of plain data and shared state that is its own (the fill records'
//     connection, behind its lock; a detached job's result slot); an outcome from a network's thread is claimed
//     there with an atomic flag and carried to the main thread with a strong reference. The event worker and its
//     ids belong to the process, since they are reached from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/owner.h"

namespace mediation {

class IMediationAd;
class IFullScreenAd;
class IBannerAd;
class IAdErrorClient;
class RequestParameter;
class BannerRequestParameter;
class AdParameter;
class IRequest;
class IGroupRequest;
class IControllerLogic;
class IPlatformClient;
class IAccessProtocol;
class IRequestTransformer;
class CancelToken;

using AdPtr = std::shared_ptr<IMediationAd>;
using FullScreenAdPtr = std::shared_ptr<IFullScreenAd>;
using BannerAdPtr = std::shared_ptr<IBannerAd>;
using ErrorPtr = std::shared_ptr<const IAdErrorClient>;
using RequestParamPtr = std::shared_ptr<RequestParameter>;
using AdParamPtr = std::shared_ptr<AdParameter>;
using RequestPtr = std::shared_ptr<IRequest>;
using GroupPtr = std::shared_ptr<IGroupRequest>;
using LogicPtr = std::shared_ptr<IControllerLogic>;
using PlatformClientPtr = std::shared_ptr<IPlatformClient>;
using ClientPtr = std::shared_ptr<IAccessProtocol>;
using TransformerPtr = std::shared_ptr<IRequestTransformer>;
using CancelTokenPtr = std::shared_ptr<CancelToken>;

void ReportCallbackError(std::exception_ptr error, const char* where);

// A multicast callback. Adding and removing is safe from any thread (the list is replaced whole under a lock);
// raising runs over a snapshot, in the order of adding. A handler with an owner ends silently with it. A handler
// that throws is reported and the others still run.
template <class... Args>
class Action {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = uint64_t;

  Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  Id Add(Handler handler) { return Insert(std::nullopt, std::move(handler)); }
  Id Add(engine::Owner owner, Handler handler) { return Insert(std::move(owner), std::move(handler)); }
  void Remove(Id id) {
    std::lock_guard guard(lock_);
    if (!entries_) return;
    auto next = std::make_shared<std::vector<Entry>>(*entries_);
    std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
    entries_ = std::move(next);
  }
  void Clear() {
    std::lock_guard guard(lock_);
    entries_.reset();
  }
  bool Empty() const { return Count() == 0; }
  size_t Count() const {
    std::lock_guard guard(lock_);
    return entries_ ? entries_->size() : 0;
  }

  void Invoke(Args... args) const {
    std::shared_ptr<const std::vector<Entry>> snapshot;
    {
      std::lock_guard guard(lock_);
      snapshot = entries_;
    }
    if (!snapshot) return;
    for (const Entry& e : *snapshot) {
      if (e.owner && !e.owner->Alive()) continue;
      try {
        e.handler(args...);
      } catch (...) {
        ReportCallbackError(std::current_exception(), "mediation callback");
      }
    }
  }

 private:
  struct Entry {
    Id id;
    std::optional<engine::Owner> owner;
    Handler handler;
  };
  Id Insert(std::optional<engine::Owner> owner, Handler handler) {
    std::lock_guard guard(lock_);
    auto next = entries_ ? std::make_shared<std::vector<Entry>>(*entries_) : std::make_shared<std::vector<Entry>>();
    std::erase_if(*next, [](const Entry& e) { return e.owner && !e.owner->Alive(); });
    next->push_back(Entry{++last_, std::move(owner), std::move(handler)});
    entries_ = std::move(next);
    return last_;
  }

  mutable std::mutex lock_;
  std::shared_ptr<const std::vector<Entry>> entries_;
  Id last_ = 0;
};

}  // namespace mediation
