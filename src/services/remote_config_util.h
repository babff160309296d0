// RemoteConfigUtil: the game's reader of remote keys. It fetches once at start-up, reads the game's keys into the
// player state (a key that cannot be read leaves its value at the fallback) and runs the game's key-event tracker.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/player_config.h"
#include "engine/core/task.h"

namespace services::remote_config {
class IRemoteConfig;
}

namespace services {

class CoreEvents;

class RemoteConfigUtil {
 public:
  RemoteConfigUtil();
  ~RemoteConfigUtil();

  // True once the first fetch of the run has been handled; never reset.
  static bool FetchEnd();

  // Resolves the remote configuration and starts the key-event tracker; Destroy stops the tracker.
  void Start();
  void Destroy();
  // Awaits the fetch ("remote_config_fetch" on success), then reads the keys and sets FetchEnd in every case.
  engine::Task<> Fetch();

  // The readers that Fetch runs, in its order.
  void FetchABTest();
  void FetchCoreEvent();
  void FetchCS_V2Test();
  void Pre20LevelTest();
  void Bidding_Inter_Test();
  void Bidding_Reward_Test();
  void FetchPausePageTest();

  // The common readers: the symbol takes the value, or the fallback when the key cannot be read.
  void GetKeyWithoutSetProperty(std::string_view key, data::Symbol symbol, int32_t defaultValue = 0);
  void GetKeyWithoutSetProperty(std::string_view key, engine::Observable<std::string>& symbol,
                                std::string_view defaultValue);

  CoreEvents& Tracker() { return *coreEvents_; }

 private:
  // The key's integer; throws when it cannot be read or does not fit 32 bits.
  int32_t ReadInt(std::string_view key);
  // The key's text; throws when the module answers with no text at all.
  std::string ReadText(std::string_view key);

  std::unique_ptr<CoreEvents> coreEvents_;
  remote_config::IRemoteConfig* RemoteConfig = nullptr;
};

}  // namespace services
