// RemoteConfigUtil: the game's reader of remote keys. It fetches once at start-up, reads the game's keys into the
// player state (a key that cannot be read leaves its value at the fallback) and runs the game's key-event tracker.
#pragma once

#include "engine/core/task.h"

namespace services {

class RemoteConfigUtil {
 public:
  // True once the first fetch of the run has been handled; never reset.
  static bool FetchEnd();

  // Resolves the remote configuration and starts the key-event tracker; Destroy stops the tracker.
  void Start();
  void Destroy();
  // Awaits the fetch ("remote_config_fetch" on success), then reads the keys and sets FetchEnd in every case.
  engine::Task<> Fetch();
};

}  // namespace services
