// The milestone ladder: the stage rows, the stage of a star amount, the claimable count, the victory bar's fractions
// and the record of each stage's flags. Neighbours: star_store.cpp (the amount), milestone_screen.cpp (the screen).
#include "progression/milestones.h"

#include <fmt/format.h>

#include <charconv>
#include <utility>

#include "board/tile_factory.h"
#include "data/settings_access.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/io/settings_store.h"
#include "engine/render/svg.h"
#include "engine/scene/node.h"
#include "progression/star_store.h"
#include "shell/theme_factory.h"

namespace progression {

namespace {

// Turns table rows into MileStoneItemData, finds the row of a star amount and keeps flags for each
// stage. Parse fills the rows; the factory maps an amount to a stage and adds Unlock flags to the
// record, and the progress object reads its thresholds through the factory. The flags live in one
// shared MileStoneSaveManager and are reached through _data(), whose first call also settles a
// claim left in the settings store. The picture loader and the frame animation work apart from
// this, on a row passed in and on the node's own image.
int32_t ParseInt(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t')) text.remove_suffix(1);
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number that fits int32_t: "12" gives 12, while "12x", an empty cell
  // or an overflowing value gives 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Empty pieces are kept, so there is at least one: "4|6" gives "4" and "6", "4|" gives "4" and "",
// an empty cell gives one empty piece. The pieces are views into the cell's text and must not
// outlive it.
std::vector<std::string_view> SplitBar(std::string_view cell) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t bar = cell.find('|', start);
    pieces.push_back(cell.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return pieces;
}

}  // namespace

// ---- rows ----------------------------------------------------------------------------------------------------------

BonusType MileStoneItemData::GetBonusType() const {
  if (!HasMultiReward) return base::TypeConvertUtil::Int2BonusType(MileStoneBonusType);
  // The kinds of a box are joined as bits, so the result may match no single BonusType; code that
  // switches on one kind tests HasMultiReward first, as the picture loader does.
  int32_t flags = 0;
  for (int32_t kind : MultiMileStoneBonusType) flags |= int32_t(base::TypeConvertUtil::Int2BonusType(kind));
  return BonusType(flags);
}

dialogs::ItemType BonusType2ItemType(BonusType type) {
  return dialogs::ItemType(base::TypeConvertUtil::BonusType2ItemType(type));
}

std::vector<dialogs::ItemData> MileStoneItemData::RewardList() const {
  std::vector<dialogs::ItemData> list;
  if (IsBox()) {
    // Kinds and amounts are paired by position. A kind without an amount gets 0, and surplus
    // amounts are ignored.
    for (size_t i = 0; i < MultiMileStoneBonusType.size(); ++i)
      list.push_back({BonusType2ItemType(base::TypeConvertUtil::Int2BonusType(MultiMileStoneBonusType[i])),
                      i < MultiBonusAmount.size() ? MultiBonusAmount[i] : 0});
  } else {
    list.push_back({BonusType2ItemType(GetBonusType()), BonusAmount});
  }
  return list;
}

MileStoneItemData MileStoneDatas::Parse(const data::Cells& cells) {
  auto cell = [&](size_t i) -> std::string_view { return i < cells.size() ? std::string_view(cells[i]) : ""; };
  MileStoneItemData row;
  row.Stage = ParseInt(cell(0));
  row.Start = ParseInt(cell(1));
  row.End = ParseInt(cell(2));
  row.NeedStars = ParseInt(cell(3));
  // A cell without a bar fills the single field and one with bars fills the list: "4|6" leaves
  // MileStoneBonusType at 0 and the list holds 4 and 6.
  auto kinds = SplitBar(cell(4));
  if (kinds.size() == 1)
    row.MileStoneBonusType = ParseInt(kinds[0]);
  else
    for (auto piece : kinds) row.MultiMileStoneBonusType.push_back(ParseInt(piece));
  auto amounts = SplitBar(cell(5));
  if (amounts.size() == 1)
    row.BonusAmount = ParseInt(amounts[0]);
  else
    for (auto piece : amounts) row.MultiBonusAmount.push_back(ParseInt(piece));
  row.HasMultiReward = row.MultiMileStoneBonusType.size() > 1;
  row.Type = row.HasMultiReward ? MileStoneItemData::BonusShowType::Box
                                : MileStoneItemData::BonusShowType(row.MileStoneBonusType);
  return row;
}

const MileStoneItemData* MileStoneDatas::GetDataByStage(int32_t stage) const {
  for (const auto& row : DataList)
    if (row.Stage == stage) return &row;
  return nullptr;
}

int32_t MileStoneDatas::GetAllCounts() const { return int32_t(DataList.size()); }

// ---- the record ----------------------------------------------------------------------------------------------------

MileStoneSaveManager& MileStoneSaveManager::Instance() {
  static engine::RunLocal<MileStoneSaveManager> instance;
  return *instance;
}

CollectState MileStoneSaveManager::GetMIUnlockState(int32_t stage) {
  auto& flags = _data().MileStoneCollectDic.Dictionary();
  auto [it, added] = flags.try_emplace(stage, CollectState::None);
  return it->second;
}

void MileStoneSaveManager::SetMIUnlockState(int32_t stage, CollectState state) {
  auto& flags = _data().MileStoneCollectDic.Dictionary();
  auto [it, added] = flags.try_emplace(stage, state);
  // Flags are joined, not replaced: Unlock (1) and Collect (2) give 3, and passing None leaves a
  // stored stage as it is.
  if (!added) it->second = it->second | state;
}

bool MileStoneSaveManager::IsFirstAchieveFinal() { return data::settings::GetInt(kFirstAchieveFinalKey, 0) == 0; }
void MileStoneSaveManager::SetFirstAchieveFinal() { data::settings::SetInt(kFirstAchieveFinalKey, 1); }
bool MileStoneSaveManager::SaveData() { return UnlockStorage.Save(); }

MileStoneItemUnlockData& MileStoneSaveManager::_data() {
  MileStoneItemUnlockData& record = UnlockStorage.Data();
  if (std::exchange(checked_, true)) return record;
  auto& settings = engine::SettingsStore::Instance();
  if (!settings.HasKey(kCollectingKey)) return record;
  const int32_t stage = settings.GetInt(kCollectingKey, -1);
  settings.DeleteKey(kCollectingKey);
  // A negative number marks nothing. Collect is joined to the stored flags, so settling a claim
  // that had already reached the record changes no flag.
  if (stage >= 0) {
    auto [it, added] = record.MileStoneCollectDic.Dictionary().try_emplace(stage, CollectState::Collect);
    if (!added) it->second = it->second | CollectState::Collect;
    engine::LogInfo("MileStone", "the claim of stage {} was paid and not yet marked; marked now", stage);
    SaveData();
  }
  return record;
}

bool MileStoneSaveManager::SaveCollected(int32_t stage) {
  // The order matters. SetMIUnlockState goes through _data(), which settles a leftover claim
  // before its key is overwritten below. The new claim is then flushed to the settings store ahead
  // of the record write, so a process that ends between the two leaves the key for its next start.
  SetMIUnlockState(stage, CollectState::Collect);
  auto& settings = engine::SettingsStore::Instance();
  settings.SetInt(kCollectingKey, stage);
  settings.Flush();
  const bool saved = SaveData();
  // After a failed write the key stays, and the first _data() of the next start marks the stage
  // again.
  if (saved) settings.DeleteKey(kCollectingKey);
  return saved;
}

// ---- the factory ---------------------------------------------------------------------------------------------------

int32_t MileStoneItemFactory::IndexOf(int32_t amount, int32_t& cache) const {
  if (amount > kFinalStars - 1) return cache = 98;
  // Bands are half open: with bands 0 to 100 and 100 to 250, an amount of 100 belongs to the
  // second. The scan goes on after a match, so of overlapping bands the last one listed wins.
  // Without a match the cache keeps its value, 0 at first.
  if (_datas)
    for (const auto& row : _datas->DataList)
      if (row.Start <= amount && amount < row.End) cache = row.Stage;
  return cache;
}

int32_t MileStoneItemFactory::CurrentIndex() { return IndexOf(_starSo ? _starSo->CurrentAmount() : 0, _currentIndex); }
int32_t MileStoneItemFactory::LastIndex() { return IndexOf(_starSo ? _starSo->LastAmount() : 0, _lastIndex); }

const MileStoneItemData* MileStoneItemFactory::Get(int32_t index) const {
  return _datas ? _datas->GetDataByStage(index) : nullptr;
}

// One row is taken off for the final prize: 100 rows give 99, for stages 0 to 98. An empty table
// gives -1, and the loop in GetUnlockCount then doesn't run.
int32_t MileStoneItemFactory::GetAllCounts() const { return _datas ? _datas->GetAllCounts() - 1 : 0; }

int32_t MileStoneItemFactory::GetUnlockCount() {
  auto& record = MileStoneSaveManager::Instance();
  const int32_t amount = _starSo ? _starSo->CurrentAmount() : 0;
  for (int32_t i = 0; i < GetAllCounts(); ++i) {
    const MileStoneItemData* row = Get(i);
    // Testing for None keeps a collected stage from being marked again. The marks go into the
    // record in memory without a save; a lost one is made again from the star amount.
    if (row && record.GetMIUnlockState(i) == CollectState::None && amount >= row->NeedStars)
      record.SetMIUnlockState(i, CollectState::Unlock);
  }
  int32_t count = 0;
  for (const auto& [stage, state] : record._data().MileStoneCollectDic.Dictionary())
    if (stage != 0 && Has(state, CollectState::Unlock) && !Has(state, CollectState::Collect)) ++count;
  return count;
}

// ---- the row's picture loads ---------------------------------------------------------------------------------------

namespace {

// A picture by its address, looked up on the next frame.
engine::AssetLoad<std::string> LoadPicture(std::string address) {
  // The callback holds its own completion and address, since this function has returned when it
  // runs. A missing picture still completes, with an empty string.
  engine::Completion<std::string> done;
  engine::Application::Current().PostNextFrame([done, address = std::move(address)]() mutable {
    done.Set(engine::Art::Instance().Find(address) ? address : std::string());
  });
  return engine::AssetLoad<std::string>(done);
}

}  // namespace

std::optional<engine::AssetLoad<std::string>> MileStoneLoader::GetLoadBonusRewardSpriteAsync(
    const MileStoneItemData& row) {
  Slot slot = SlotCount;
  std::string address;
  if (row.HasMultiReward) {
    slot = BoxSlot;
    address = "Item/MileStoneBox";
  } else {
    switch (row.GetBonusType()) {
      case BonusType::Theme: slot = ThemeSlot; break;
      case BonusType::Gold: slot = GoldSlot, address = "Shop/ShowImage/8"; break;
      case BonusType::Shuffle: slot = ShuffleSlot, address = "Function/Shuffle"; break;
      case BonusType::Cloth: slot = ChangeSlot, address = "Function/Change"; break;
      case BonusType::Hint: slot = HintSlot, address = "Function/Find"; break;
      default: return std::nullopt;
    }
  }
  // Loads are kept by slot, not by amount: a second theme row asked of the same loader would get
  // the first one's picture, so a loader must stay with one row.
  if (loads_[slot]) return loads_[slot];
  if (slot == ThemeSlot) {
    // A theme's small picture is a data asset that names its art.
    engine::Completion<std::string> done;
    const std::string theme = fmt::format("Theme/Small/{0}", row.BonusAmount);
    if (engine::Assets::Instance().Has(theme)) {
      engine::Assets::Instance().LoadAsync<shell::ThemeSprite>(theme).OnCompleted(
          alive_,
          [done](shell::ThemeSprite* const& sprite) mutable { done.Set(sprite ? sprite->art : std::string()); });
    } else {
      engine::Application::Current().PostNextFrame([done]() mutable { done.Set(std::string()); });
    }
    loads_[slot] = engine::AssetLoad<std::string>(done);
  } else {
    loads_[slot] = LoadPicture(std::move(address));
  }
  return loads_[slot];
}

engine::AssetLoad<std::vector<std::string>> MileStoneLoader::GetLoadBonusRewardSpritesAsync(
    const MileStoneItemData& row) {
  const std::string address = fmt::format("Tile/Img{0}", row.BonusAmount);
  engine::LogInfo("Milestone", "Load {}", address);
  if (!tiles_) {
    engine::Completion<std::vector<std::string>> done;
    if (engine::Assets::Instance().Has(address)) {
      engine::Assets::Instance().LoadAsync<board::TileSheet>(address).OnCompleted(
          alive_, [done](board::TileSheet* const& sheet) mutable {
            std::vector<std::string> pictures;
            if (sheet)
              for (const auto& [name, text] : sheet->pictures) pictures.push_back(text);
            done.Set(std::move(pictures));
          });
    } else {
      engine::Application::Current().PostNextFrame([done]() mutable { done.Set(std::vector<std::string>{}); });
    }
    tiles_ = engine::AssetLoad<std::vector<std::string>>(done);
  }
  return *tiles_;
}

// ---- the victory bar -----------------------------------------------------------------------------------------------

namespace {
// A part of a band; a band of no width (the next row clamped to the stage itself in a table shorter than the
// ladder) is full once its threshold is reached and empty before, instead of an infinite or undefined fraction.
float Fraction(int64_t part, int64_t width) {
  if (width == 0) return part >= 0 ? 1.f : 0.f;
  return float(part) / float(width);
}
}  // namespace

// Up to its threshold a stage measures from the previous threshold, past it toward the next. With
// thresholds 100, 200 and 400 around stage i, 150 gives 50 / 100 = 0.5, 200 gives 1 and 300 gives
// 100 / 200 = 0.5. The test is strict, so reaching the threshold exactly shows a full bar, not an
// empty one.
float MileStoneStageProgressSO::Progress(int32_t i, int32_t a, int32_t nextLimit) {
  if (!_factory) return cached_ = 0;
  const MileStoneItemData* cur = _factory->Get(i);
  const MileStoneItemData* prev = _factory->Get(std::max(i - 1, 0));
  const MileStoneItemData* next = _factory->Get(std::min(i + 1, nextLimit));
  if (!cur || !prev || !next) return cached_ = 0;
  const int64_t amount = a;
  // Stage 0 has no threshold before it, so its width is its own band plus the next band's stretch
  // from Start to NeedStars. With a band of 0 to 100, NeedStars 0, and a next row of Start 100 and
  // NeedStars 150, the width is 150 and 75 stars give 0.5.
  if (i == 0)
    cached_ =
        Fraction(amount - cur->NeedStars, int64_t(cur->End - cur->Start) + (int64_t(next->NeedStars) - next->Start));
  else if (i != 98 && cur->NeedStars < a)  // the last stage always measures from the one before it
    cached_ = Fraction(amount - cur->NeedStars, int64_t(next->NeedStars) - cur->NeedStars);
  else
    cached_ = Fraction(amount - prev->NeedStars, int64_t(cur->NeedStars) - prev->NeedStars);
  return cached_;
}

float MileStoneStageProgressSO::LastProgress() {
  if (!_factory || !_starSo) return 0;
  return Progress(_factory->LastIndex(), _starSo->LastAmount(), _factory->GetAllCounts());
}

float MileStoneStageProgressSO::NewProgress() {
  if (!_factory || !_starSo) return 0;
  return Progress(_factory->CurrentIndex(), _starSo->CurrentAmount(), _factory->GetAllCounts() - 1);
}

bool MileStoneStageProgressSO::IsSameProgress() {
  if (!_factory || !_starSo) return true;
  const int32_t index = _factory->CurrentIndex();
  const MileStoneItemData* cur = _factory->Get(index);
  if (!cur) return true;
  const int64_t current = _starSo->CurrentAmount();
  const int64_t last = _starSo->LastAmount();
  // Within one stage the signs tell whether the threshold was crossed. With NeedStars 100, going
  // from 80 to 90 gives 10 * 20, so true; from 90 to 120 gives -20 * 10, so false. Landing on 100
  // gives 0, so true.
  if (index == _factory->LastIndex()) return (cur->NeedStars - current) * (cur->NeedStars - last) >= 0;
  return cur->NeedStars - cur->Start >= current - last;
}

// ---- the frame animation -------------------------------------------------------------------------------------------

void SpriteFrameAnimation::Awake() { _imageSource = GetNode().Get<engine::Image>(); }

void SpriteFrameAnimation::OnStart() {
  if (autoPlay)
    Play();
  else
    isPlaying = false;
}

void SpriteFrameAnimation::Play() {
  isPlaying = true;
  forward = true;
}
void SpriteFrameAnimation::PlayReverse() {
  isPlaying = true;
  forward = false;
}
void SpriteFrameAnimation::Stop() {
  _mCurFrame = 0;
  SetSprite(0);
  isPlaying = false;
}
void SpriteFrameAnimation::Rewind() {
  _mCurFrame = 0;
  SetSprite(0);
  Play();
}

void SpriteFrameAnimation::SetSprite(int32_t frame) {
  if (_imageSource && frame >= 0 && frame < FrameCount()) _imageSource->SetSprite(spriteFrames[size_t(frame)]);
}

void SpriteFrameAnimation::Update() {
  if (!isPlaying || spriteFrames.empty() || fps <= 0) return;
  // A frame every 1 / fps seconds of scaled time.
  _mDelta += engine::Application::Current().Time().deltaTime;
  // Leftover time is carried over, so a long frame takes several steps: at 5 fps a step is 0.2 s,
  // and a delta of 0.5 s gives two steps and keeps 0.1 s. isPlaying is tested again because Step
  // can end the animation.
  while (isPlaying && _mDelta >= 1 / fps) {
    _mDelta -= 1 / fps;
    Step();
  }
}

void SpriteFrameAnimation::Step() {
  const int32_t last = FrameCount() - 1;
  _mCurFrame += forward ? 1 : -1;
  if (_mCurFrame > last || _mCurFrame < 0) {
    _mCurFrame = _mCurFrame > last ? 0 : last;
    // loopCount is the number of repeats after the first pass, so 2 gives three passes. When the
    // last pass ends, _mCurFrame has wrapped but SetSprite isn't called, so the final picture
    // stays up.
    if (loopCount > 0) {
      --loopCount;
      SetSprite(_mCurFrame);
    } else {
      --loopCount;
      isPlaying = false;
    }
    return;
  }
  SetSprite(_mCurFrame);
}

}  // namespace progression
