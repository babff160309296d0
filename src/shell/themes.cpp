// The theme catalogue and its pictures (theme_factory.h) and the background switcher (theme_switch.h). The catalogue
// is authored in settings/ThemeBase.csv (id, name, order, big art, small art, top art) and settings/ThemeTypes.csv
// (the kind rows); every picture is registered as its own addressed asset.
#include <charconv>

#include "data/game_instance.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"
#include "shell/theme_factory.h"
#include "shell/theme_switch.h"

namespace shell {

namespace {
constexpr std::string_view kChannel = "Theme";

// Strips blanks, tabs and a trailing '\r', then demands that the whole rest be one int32: " 12\r"
// gives 12, while "12a", "+5", an empty cell and a value out of range give 0. A caller cannot tell
// a real 0 from a bad cell.
int32_t Number(const data::Cells& cells, size_t i) {
  if (i >= cells.size()) return 0;
  std::string_view text = cells[i];
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Splits on '|' and keeps empty pieces as 0, so positions are preserved and the result has at
// least one element: "1|4" gives {1, 4}, "1|" gives {1, 0} and an empty cell gives {0}. The <= in
// the loop is what admits the empty last piece.
std::vector<int32_t> Numbers(std::string_view cell) {
  std::vector<int32_t> out;
  size_t start = 0;
  while (start <= cell.size()) {
    size_t bar = cell.find('|', start);
    if (bar == std::string_view::npos) bar = cell.size();
    out.push_back(Number({std::string(cell.substr(start, bar - start))}, 0));
    start = bar + 1;
  }
  return out;
}

// A missing file is logged and read as empty text, so callers go on without a special case.
std::string ReadSettings(std::string_view name) {
  auto& app = engine::Application::Current();
  auto text = app.Environment().Read(app.Options().assetDir / "settings" / std::string(name));
  if (!text) {
    engine::LogError(kChannel, "settings/{} is missing", name);
    return {};
  }
  return std::move(*text);
}

// A '\r' left at a line's end would otherwise become part of the last column, the top art name,
// and make an empty one look filled.
std::string Trimmed(const data::Cells& cells, size_t i) {
  if (i >= cells.size()) return {};
  std::string text = cells[i];
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  return text;
}

// One catalogue line: id, name, order, big art, small art, top art (empty for none).
struct CatalogueLine {
  ThemeBase base;
  std::string bigArt, smallArt, topArt;
};

std::vector<CatalogueLine> ReadCatalogue() {
  std::vector<CatalogueLine> lines;
  for (const data::Cells& cells : data::TextAssetExtension::GetDatas(ReadSettings("ThemeBase.csv"))) {
    CatalogueLine line;
    line.base.ID = Number(cells, 0);
    line.base.Name = Trimmed(cells, 1);
    line.base.DisplaySort = Number(cells, 2);
    // Picture addresses come from the id, not from the file: id 7 gets "Theme/Big/7" and
    // "Theme/Small/7". The art columns are kept apart for RegisterSprite.
    line.base.BigSprite = ThemeBigAddress(line.base.ID);
    line.base.SmallSprite = ThemeSmallAddress(line.base.ID);
    line.bigArt = Trimmed(cells, 3);
    line.smallArt = Trimmed(cells, 4);
    line.topArt = Trimmed(cells, 5);
    lines.push_back(std::move(line));
  }
  return lines;
}

// Keeps the tables and the factory that points at them in one object, so those pointers live as
// long as it does. It must stay in place once they are set, because a move would leave them aimed
// at the old tables.
struct Catalogue {
  ThemeBaseSo bases;
  ThemeTypeDataSo types;
  ThemeFactory factory;
};

// The builder owns the art name and copies it into each ThemeSprite it makes, so it can be run
// more than once.
void RegisterSprite(std::string address, std::string art) {
  engine::Assets::Instance().RegisterData<ThemeSprite>(
      std::move(address), [art = std::move(art)] { return std::make_unique<ThemeSprite>(ThemeSprite{art}); });
}
}  // namespace

std::string ThemeBigAddress(int32_t index) { return "Theme/Big/" + std::to_string(index); }
std::string ThemeTopAddress(int32_t index) { return "Theme/Top/" + std::to_string(index); }
std::string ThemeSmallAddress(int32_t index) { return "Theme/Small/" + std::to_string(index); }

// Has is asked first, so an unregistered address gives empty text without reaching Load.
std::string LoadThemeSprite(std::string_view address) {
  auto& assets = engine::Assets::Instance();
  if (!assets.Has(address)) return {};
  const ThemeSprite* sprite = assets.Load<ThemeSprite>(address);
  return sprite ? sprite->art : std::string();
}

// --- the catalogue ---------------------------------------------------------------------------------------------

std::string ThemeBase::GetBigImg() {
  // Uses the row's kept load when it has finished, starting one if there is none. If it is
  // unfinished or gave null, the synchronous Load below fetches the same address, provided it is
  // registered.
  const ThemeSprite* sprite = GetBigImgAsync().IsDone() ? GetBigImgAsync().Result() : nullptr;
  if (!sprite)
    sprite =
        engine::Assets::Instance().Has(BigSprite) ? engine::Assets::Instance().Load<ThemeSprite>(BigSprite) : nullptr;
  return sprite ? sprite->art : std::string();
}

std::string ThemeBase::GetSmallImg() {
  const ThemeSprite* sprite = GetSmallImgAsync().IsDone() ? GetSmallImgAsync().Result() : nullptr;
  if (!sprite)
    sprite = engine::Assets::Instance().Has(SmallSprite) ? engine::Assets::Instance().Load<ThemeSprite>(SmallSprite)
                                                         : nullptr;
  return sprite ? sprite->art : std::string();
}

// The first call starts the load and later calls get a copy of the same handle, so a change to
// BigSprite after that has no effect here.
engine::AssetLoad<ThemeSprite*> ThemeBase::GetBigImgAsync() {
  if (!big_) big_ = engine::Assets::Instance().LoadAsync<ThemeSprite>(BigSprite);
  return *big_;
}

engine::AssetLoad<ThemeSprite*> ThemeBase::GetSmallImgAsync() {
  if (!small_) small_ = engine::Assets::Instance().LoadAsync<ThemeSprite>(SmallSprite);
  return *small_;
}

ThemeBase ThemeBaseSo::Parse(const data::Cells&) { return {}; }

// A short row throws instead of being filled with zeros; Register catches the exception around
// OnGenerateData and logs it.
ThemeTypeData ThemeTypeDataSo::Parse(const data::Cells& cells) {
  if (cells.size() < 5) throw std::invalid_argument("a theme kind row needs five cells");
  ThemeTypeData row;
  row.ID = Number(cells, 0);
  const std::vector<int32_t> kinds = Numbers(cells[1]);
  // Kinds "1|4" give Type 5. With conditions "10|20" the list becomes {10, 20}, where position i
  // belongs to the i-th kind as written, not to a bit number.
  for (int32_t kind : kinds) row.Type |= kind;
  // Exactly one of the two condition fields is filled: several kinds leave UnlockCondidion at 0,
  // and a single kind leaves the list empty, so GetTileMultiCondition answers -2 for it.
  if (kinds.size() > 1) {
    row.UnlockCondidionList = Numbers(cells[2]);
  } else {
    row.UnlockCondidion = Number(cells, 2);
  }
  row.Extra = Number(cells, 4);
  return row;
}

void ThemeFactory::Register() {
  auto lines = std::make_shared<std::vector<CatalogueLine>>();
  auto& assets = engine::Assets::Instance();
  // The builder reads the base table for itself, apart from the loop at the end of this method
  // that reads it to register the pictures.
  assets.RegisterData<Catalogue>("Data/ThemeCatalogue", [] {
    auto catalogue = std::make_unique<Catalogue>();
    for (CatalogueLine& line : ReadCatalogue()) {
      catalogue->bases.BigRefs.push_back(line.base.BigSprite);
      catalogue->bases.SmallRefs.push_back(line.base.SmallSprite);
      // The row is moved last because the two lines above still copy its addresses.
      catalogue->bases.DataList.push_back(std::move(line.base));
    }
    // A bad kind table is logged and the catalogue is still returned, so names, orders and
    // pictures keep working.
    try {
      catalogue->types.OnGenerateData(ReadSettings("ThemeTypes.csv"));
    } catch (const std::exception& e) {
      engine::LogError(kChannel, "settings/ThemeTypes.csv: {}", e.what());
    }
    // Set only now that the catalogue is on the heap: returning the unique_ptr moves the pointer,
    // not the tables.
    catalogue->factory.ThemeBaseSo = &catalogue->bases;
    catalogue->factory.ThemeTypeSo = &catalogue->types;
    return catalogue;
  });
  assets.RegisterData<ThemeFactory>(std::string(kAddress), [] {
    auto factory = std::make_unique<ThemeFactory>();
    // The copy has lookup maps of its own but shares the catalogue's tables through its two
    // pointers, so the catalogue must outlive it. If the catalogue cannot be loaded, both pointers
    // stay null and lookups report an unknown id.
    if (auto* catalogue = engine::Assets::Instance().Load<Catalogue>("Data/ThemeCatalogue"))
      *factory = catalogue->factory;
    return factory;
  });
  for (const CatalogueLine& line : ReadCatalogue()) {
    RegisterSprite(line.base.BigSprite, line.bigArt);
    // A theme without small art shows its big art in the small slot. One without top art gets no
    // top address at all.
    RegisterSprite(line.base.SmallSprite, line.smallArt.empty() ? line.bigArt : line.smallArt);
    if (!line.topArt.empty()) RegisterSprite(ThemeTopAddress(line.base.ID), line.topArt);
  }
}

// Scans the table once per id and remembers the row's address; with duplicate ids the first row
// wins. DataList must not grow or be reordered after a lookup, or the remembered pointers would
// dangle. A miss is not remembered.
ThemeBase* ThemeFactory::FindBase(int32_t id) {
  if (auto it = bases_.find(id); it != bases_.end()) return it->second;
  if (!ThemeBaseSo) return nullptr;
  for (ThemeBase& row : ThemeBaseSo->DataList)
    if (row.ID == id) return bases_[id] = &row;
  return nullptr;
}

ThemeTypeData* ThemeFactory::FindType(int32_t id) {
  if (auto it = types_.find(id); it != types_.end()) return it->second;
  if (!ThemeTypeSo) return nullptr;
  for (ThemeTypeData& row : ThemeTypeSo->DataList)
    if (row.ID == id) return types_[id] = &row;
  return nullptr;
}

std::string ThemeFactory::GetThemeName(int32_t id) {
  if (ThemeBase* row = FindBase(id)) return row->Name;
  engine::LogError(kChannel, "Dont Match Name!!!!");
  return "Error";
}

int32_t ThemeFactory::GetTileOrder(int32_t id) {
  if (ThemeBase* row = FindBase(id)) return row->DisplaySort;
  engine::LogError(kChannel, "Dont Match Order!!!!");
  // Unknown ids give -1 here, but -2 from the condition getters and 0 from GetThemeType.
  return -1;
}

std::string ThemeFactory::LoadBigImg(int32_t id) {
  if (auto it = big_.find(id); it != big_.end()) return it->second;
  ThemeBase* row = FindBase(id);
  // The result is kept even when empty, so an unknown id or a picture that failed to load is not
  // tried again by this factory.
  return big_[id] = row ? row->GetBigImg() : std::string();
}

std::string ThemeFactory::LoadSmallImg(int32_t id) {
  if (auto it = small_.find(id); it != small_.end()) return it->second;
  ThemeBase* row = FindBase(id);
  return small_[id] = row ? row->GetSmallImg() : std::string();
}

namespace {
// Takes the load by value, so the coroutine keeps its own copy and needs neither the row nor the
// factory once started.
engine::Task<std::string> AwaitSprite(engine::AssetLoad<ThemeSprite*> load) {
  const ThemeSprite* sprite = co_await load;
  co_return sprite ? sprite->art : std::string();
}
}  // namespace

// A plain function, not a coroutine, so that an unknown id can return a task that is not Valid.
// Results do not go into big_, which only LoadBigImg fills.
engine::Task<std::string> ThemeFactory::LoadBigImgAsync(int32_t id) {
  ThemeBase* row = FindBase(id);
  if (!row) return {};
  return AwaitSprite(row->GetBigImgAsync());
}

engine::Task<std::string> ThemeFactory::LoadSmallImgAsync(int32_t id) {
  ThemeBase* row = FindBase(id);
  if (!row) return {};
  return AwaitSprite(row->GetSmallImgAsync());
}

int32_t ThemeFactory::GetThemeType(int32_t id) {
  if (ThemeTypeData* row = FindType(id)) return row->Type;
  engine::LogError(kChannel, "Dont Match Type!!!!");
  return 0;
}

// For a theme of several kinds this gives 0, the field's default; its conditions are read through
// GetTileMultiCondition.
int32_t ThemeFactory::GetThemeCondition(int32_t id) {
  if (ThemeTypeData* row = FindType(id)) return row->UnlockCondidion;
  engine::LogError(kChannel, "Dont Match Condition!!!!");
  return -2;
}

// With the list {10, 20}, index 1 gives 20, while index 2 or -1 logs and gives -2, as do an
// unknown id and a missing table.
int32_t ThemeFactory::GetTileMultiCondition(int32_t id, int32_t index) {
  if (!ThemeTypeSo) {
    engine::LogError(kChannel, "Dont Match Condition!!!!");
    return -2;
  }
  for (ThemeTypeData& row : ThemeTypeSo->DataList) {
    if (row.ID != id) continue;
    if (index < 0 || static_cast<size_t>(index) >= row.UnlockCondidionList.size()) {
      engine::LogError(kChannel, "Out of Index!!!!");
      return -2;
    }
    types_[id] = &row;
    return row.UnlockCondidionList[static_cast<size_t>(index)];
  }
  engine::LogError(kChannel, "Dont Match Condition!!!!");
  return -2;
}

void ThemeFactory::Dispose() {}

// --- the switcher ----------------------------------------------------------------------------------------------

void ThemeSwitch::Load(int32_t index) {
  LoadBig(index);
  LoadTop(index);
}

void ThemeSwitch::Check(int32_t index) {
  CheckBig(index);
  CheckTop(index);
}

// A held picture is announced again whatever index is passed; the index counts only when nothing
// is held, which includes a last load that failed.
void ThemeSwitch::CheckBig(int32_t index) {
  if (BigReference.empty()) {
    LoadBig(index);
  } else {
    OnSwitchBig.Raise(BigReference);
  }
}

void ThemeSwitch::CheckTop(int32_t index) {
  if (TopReference.empty()) {
    LoadTop(index);
  } else {
    OnSwitchTop.Raise(TopReference);
  }
}

void ThemeSwitch::Take(const std::string& address, const ThemeSprite* sprite, std::string& held,
                       std::string& heldAddress, engine::Event<const std::string&>& announce) {
  auto& assets = engine::Assets::Instance();
  // The art is copied out before anything is released, so the text announced and held does not
  // depend on the sprite staying loaded.
  const std::string art = sprite ? sprite->art : std::string();
  // Listeners switch to the new art before the old address is released. Going from theme 2 to
  // theme 5, they hear theme 5's art, and then "Theme/Big/2" is let go.
  announce.Raise(art);
  if (!heldAddress.empty()) assets.Release(heldAddress);
  held = art;
  // A null sprite leaves no address held, so the next Take does not release something that was
  // never loaded.
  heldAddress = sprite ? address : std::string();
}

void ThemeSwitch::LoadBig(int32_t index) {
  // Loads are not cancelled: the last to complete wins.
  std::string address = ThemeBigAddress(index);
  // The address is captured by value because the callback runs after this method has returned;
  // lifetime_ ties that callback to the switcher.
  engine::Assets::Instance().LoadAsync<ThemeSprite>(address).OnCompleted(
      lifetime_,
      [this, address](ThemeSprite* sprite) { Take(address, sprite, BigReference, bigAddress_, OnSwitchBig); });
}

void ThemeSwitch::LoadTop(int32_t index) {
  // Theme 4, for instance, is not in TopIndex. Its empty announcement tells screens to drop the
  // overlay of the theme before, and clearing both fields sends the next CheckTop through LoadTop
  // again.
  if (std::find(TopIndex.begin(), TopIndex.end(), index) == TopIndex.end()) {
    OnSwitchTop.Raise(std::string());
    if (!topAddress_.empty()) engine::Assets::Instance().Release(topAddress_);
    TopReference.clear();
    topAddress_.clear();
    return;
  }
  std::string address = ThemeTopAddress(index);
  engine::Assets::Instance().LoadAsync<ThemeSprite>(address).OnCompleted(
      lifetime_,
      [this, address](ThemeSprite* sprite) { Take(address, sprite, TopReference, topAddress_, OnSwitchTop); });
}

}  // namespace shell
