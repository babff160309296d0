// A run for progression's tests: the game data run (manual clock, fresh data folder, the repository's assets) with
// the configuration asset and progression's own data assets and channels registered, and small helpers to set the
// player's level and stars.
#pragma once

#include <string>

#include "data/data_fixture.h"
#include "data/game_asset.h"
#include "data/player_config.h"
#include "data/settings_access.h"
#include "engine/io/env.h"
#include "progression/milestones.h"
#include "progression/star_store.h"
#include "progression/views/views.h"
#include "progression/world_trip.h"
#include "shop/consumables.h"

namespace progression::testing {

class ProgressionTest : public data::testing::DataTest {
 protected:
  ProgressionTest() { Register(); }

  // A fresh run on the same data folder, registered again.
  void Restart() {
    Relaunch();
    Register();
  }
  static void Register() {
    data::GameAsset::Register();
    RegisterData();
  }

  static void SetLevel(int32_t level) { data::settings::SetInt("key_level", level); }
  static int32_t Count(data::Counter counter) { return data::PlayerConfig::Count(counter).Count(); }
  std::string FileText(std::string_view name) {
    auto text = App().Environment().Read(DataFile(name));
    return text ? *text : std::string();
  }
};

}  // namespace progression::testing
