// Progression's data assets (the star store, the milestone table and factory), its channels and its templates, by
// address. The app calls RegisterViews once a run.
#include <memory>
#include <string>

#include "base/small_utilities.h"
#include "data/game_asset.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "progression/milestone_views.h"
#include "progression/milestones.h"
#include "progression/star_store.h"
#include "progression/views/views.h"
#include "progression/world_trip.h"
#include "progression/worldtrip/map_dialogs.h"
#include "shell/event_channels.h"

namespace progression {

namespace {

// Fills the asset registry with makers that build progression's data objects by address, then
// offers typed access to them. A maker runs when its address is first loaded and loads what it
// depends on, so one request can build a chain of objects that hold plain pointers to each other.
// The star amount and the factory point at each other; that circle is closed from the star
// amount's side, with a fallback in Factory(). RegisterData has to run before an accessor is used.
std::string ReadAsset(std::string_view relative) {
  auto& app = engine::Application::Current();
  auto text = app.Environment().Read(app.Options().assetDir / std::string(relative));
  if (!text) {
    engine::LogError("Progression", "asset file {} is missing", relative);
    return {};
  }
  // The text is moved out explicitly, since returning a dereferenced value would copy it.
  return std::move(*text);
}

template <class T>
T* Linked(std::string_view address) {
  return engine::Assets::Instance().Load<T>(address);
}

template <class T>
void Channel(std::string_view address) {
  // An address that is already registered keeps its maker, so this can share an address with
  // another registration.
  auto& assets = engine::Assets::Instance();
  if (!assets.Has(address)) assets.RegisterData<T>(std::string(address), [] { return std::make_unique<T>(); });
}

}  // namespace

void RegisterData() {
  auto& assets = engine::Assets::Instance();
  assets.RegisterData<MileStoneDatas>(std::string(kMileStoneDatasAddress), [] {
    auto table = std::make_unique<MileStoneDatas>();
    // A missing file arrives here as empty text, after the error has been logged.
    table->OnGenerateData(ReadAsset("settings/MileStoneDatas.csv"));
    return table;
  });
  assets.RegisterData<NormalStarSO>(std::string(kNormalStarSOAddress), [] {
    auto so = std::make_unique<NormalStarSO>();
    so->_factory = Linked<MileStoneItemFactory>(kMileStoneItemFactoryAddress);
    // The raw pointer stays good after the return: moving the unique_ptr hands over ownership
    // without moving the object.
    if (so->_factory) so->_factory->_starSo = so.get();
    return so;
  });
  assets.RegisterData<MileStoneItemFactory>(std::string(kMileStoneItemFactoryAddress), [] {
    auto factory = std::make_unique<MileStoneItemFactory>();
    factory->_datas = Linked<MileStoneDatas>(kMileStoneDatasAddress);
    return factory;  // the star amount links itself in when it is made (see Factory())
  });
  assets.RegisterData<NormalStarSaveSystem>(std::string(kNormalStarSaveSystemAddress), [] {
    auto store = std::make_unique<NormalStarSaveSystem>();
    store->_starSo = Linked<NormalStarSO>(kNormalStarSOAddress);
    return store;
  });
  assets.RegisterData<MileStoneStageProgressSO>(std::string(kMileStoneStageProgressAddress), [] {
    auto progress = std::make_unique<MileStoneStageProgressSO>();
    progress->_factory = Linked<MileStoneItemFactory>(kMileStoneItemFactoryAddress);
    progress->_starSo = Linked<NormalStarSO>(kNormalStarSOAddress);
    return progress;
  });

  for (auto address : {kWorldTripChapterChannel, kWorldTripLandmarkChannel, kMileStoneItemViewChannel,
                       kMileStoneItemChannel, kMileStoneBottomChannel, kChangeSceneChannel})
    Channel<shell::IntEventChannelSO>(address);
  Channel<shell::BoolEventChannelSO>(kSceneReadyChannel);
  Channel<shell::VoidEventChannelSO>(kChangeSceneEndChannel);
  Channel<shell::VoidEventChannelSO>(kMileStoneCloseChannel);
  Channel<base::StringVariable>(kSceneFromVariable);
  if (!assets.Has(kSceneLevelVariable))
    assets.RegisterData<shell::IntVariable>(std::string(kSceneLevelVariable), [] {
      // Channel only default-constructs, so this variable has its own maker in order to run Reset
      // before anyone gets it.
      auto variable = std::make_unique<shell::IntVariable>();
      variable->Reset();
      return variable;
    });
}

MileStoneItemFactory& Factory() {
  auto* factory = Linked<MileStoneItemFactory>(kMileStoneItemFactoryAddress);
  // When the factory is loaded first, its star amount is still null. Loading NormalStarSO then
  // finds the finished factory and sets the link itself; the assignment stores the same pointer
  // again.
  if (!factory->_starSo) factory->_starSo = Linked<NormalStarSO>(kNormalStarSOAddress);
  return *factory;
}
NormalStarSO& StarAmount() { return *Factory()._starSo; }
// On first use this builds the store, then the star amount, the factory and the milestone table,
// which reads the CSV.
NormalStarSaveSystem& StarStore() { return *Linked<NormalStarSaveSystem>(kNormalStarSaveSystemAddress); }

void RegisterViews() {
  RegisterData();
  RegisterMapViews();
  RegisterMileStoneViews();
}

}  // namespace progression
