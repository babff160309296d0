// The map's pieces: path rows with their slots and fill, level buttons, landmarks and city titles. Their looks are
// built in views/map_views.cpp; the rows of the list open them (map_list.cpp).
#include "progression/worldtrip/map_pieces.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/tables.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "progression/star_store.h"
#include "progression/views/views.h"
#include "progression/worldtrip/map.h"
#include "progression/worldtrip/map_dialogs.h"

namespace progression {

namespace {
// Gives null both when no node has this name and when the node lacks a T, so callers must test
// what they keep from it.
template <class T>
T* FindComponent(std::string_view name) {
  engine::Node* node = engine::Scenes::Instance().FindByName(name);
  return node ? node->Get<T>() : nullptr;
}
}  // namespace

// ---- level buttons -------------------------------------------------------------------------------------------------

void WorldTripButtonView::Awake() {
  // Without a "Dialog" node in the scene, DialogTrans keeps whatever was already set on it.
  if (engine::Node* dialog = engine::Scenes::Instance().FindByName("Dialog")) DialogTrans = dialog;
  _controller = FindComponent<WorldTripController>("WorldTripController");
  _animationController = FindComponent<AnimationController>("AnimationController");
  // A tap runs from here through ToLevel to the presenter's OpenInfoView, since the presenter
  // holds the level and its stars.
  if (_btn) _btn->OnClick.Add(this, &WorldTripButtonView::ToLevel);
}

bool WorldTripButtonView::IsPlayingChapter() const {
  return _animationController && _animationController->IsPlayingChapterAnim();
}
bool WorldTripButtonView::IsPlayingUpScrolling() const {
  return _animationController && _animationController->IsUpScrolling;
}
// Without a controller this gives 0, so no button with a positive level counts as the current one.
int32_t WorldTripButtonView::CurrentNode() const { return _controller ? _controller->CurrentNode().Content : 0; }
void WorldTripButtonView::SetLevel(const std::string& text) {
  if (level) level->SetText(text);
}

// All stars go off before the first `count` go on, because a view used again may still show more
// from its last level. With three stars, a count of 2 lights the first two and a count of 5 lights
// all three.
void WorldTripButtonView::SetStarCount(int32_t count) {
  _starCount = count;
  for (auto& star : _stars)
    if (star) star->GetNode().SetActive(false);
  for (int32_t i = 0; i < count && i < int32_t(_stars.size()); ++i)
    if (_stars[size_t(i)]) _stars[size_t(i)]->GetNode().SetActive(true);
}

CatBubble* WorldTripButtonView::GetCatBubble() {
  // The search is repeated on each call until a bubble is found, and the result is kept from then
  // on.
  if (!_catBubble) _catBubble = FindComponent<CatBubble>("CatBubble");
  return _catBubble.Get();
}

// Sprite 0 is the locked look, 1 the unlocked one and 2 the unlocked current level. The choice
// reads IsCurrentIndex, so that flag must be up to date before this call. The current level hides
// its star container even when unlocked.
void WorldTripButtonView::SetButtonState(bool unlock) {
  unlocked_ = unlock;
  if (_btn) _btn->SetInteractable(unlock);
  if (_button && _sprites.size() >= 3)
    _button->SetSprite(unlock ? (IsCurrentIndex ? _sprites[2] : _sprites[1]) : _sprites[0]);
  if (_starContainer) _starContainer->SetActive(unlock && !IsCurrentIndex);
}

void WorldTripButtonView::ToLevel() {
  if (auto* presenter = dynamic_cast<WorldTripButtonPresenter*>(Presenter)) presenter->OpenInfoView();
}

// MoveNext drops before the shake starts and rises again in OnShakeAnimEnd, so whoever waits on it
// can't pass on a value left from an earlier animation.
void WorldTripButtonView::PlayShakeAnim() {
  MoveNext = false;
  Start(Shake());
}

engine::Task<> WorldTripButtonView::Shake() {
  engine::Ref<engine::Node> self(&GetNode());
  co_await engine::tween::PunchScale(self, {0.25f, 0.25f}, 0.8f, 6, 0.6f);
  OnShakeAnimEnd();
}

// Unlocks the button whatever the model says. UpdateView shows the current button locked while the
// map scrolls up, and the end of the shake is what opens it.
void WorldTripButtonView::OnShakeAnimEnd() {
  MoveNext = true;
  SetButtonState(true);
}

void WorldTripButtonPresenter::UpdateView() {
  Presenter::UpdateView();
  WorldTripButtonView* view = ViewOf();
  WorldTripButtonModel* model = Model();
  if (!view || !model) return;
  // While the chapter animation plays, the mark sits one level behind the current node: with the
  // node at 21, button 20 is the current one. Otherwise button 21 is. The bubble, the unlock test
  // and the sprite below all read this flag, so it is set first.
  view->IsCurrentIndex =
      view->IsPlayingChapter() ? view->CurrentNode() == model->Level + 1 : view->CurrentNode() == model->Level;
  CheckCatBubble();
  view->SetLevel(std::to_string(model->Level));
  view->SetLevelValue(model->Level);
  view->SetStarCount(model->StarCount);
  // During the upward scroll the current button stays locked even if its level is open, which
  // leaves the unlocking to the shake. Other buttons follow their model.
  const bool unlock = view->IsPlayingUpScrolling() ? model->Unlock && !view->IsCurrentIndex : model->Unlock;
  view->SetButtonState(unlock);
}

// Only the current button moves the bubble. The others leave it alone, as the buttons find the
// same bubble by name and would pull it away from the right place.
void WorldTripButtonPresenter::CheckCatBubble() {
  WorldTripButtonView* view = ViewOf();
  if (view && view->IsCurrentIndex)
    if (CatBubble* bubble = view->GetCatBubble()) bubble->SetTo(view->CatBubbleHandler(), false);
}

// The current button gives the bubble back when it hides, so that the bubble isn't left on a
// hidden view. IsCurrentIndex here is the value from the last UpdateView.
void WorldTripButtonPresenter::HideView() {
  PresenterBase::HideView();
  WorldTripButtonView* view = ViewOf();
  if (view && view->IsCurrentIndex)
    if (CatBubble* bubble = view->GetCatBubble()) bubble->ReturnBack();
}

void WorldTripButtonPresenter::HideView(engine::Node& parent) {
  HideView();
  if (View) View->GetNode().SetParent(&parent, false);
}

void WorldTripButtonPresenter::SetParent(engine::Node& parent) {
  if (View) View->GetNode().SetParent(&parent, false);
}

void WorldTripButtonPresenter::OpenInfoView() {
  WorldTripButtonView* view = ViewOf();
  WorldTripButtonModel* model = Model();
  if (!view || !model) return;
  WorldTripLevelInfoPresenter::Open(WorldTripLevelInfoModel{model->Level, model->StarCount}, view->DialogTrans.Get());
}

// ---- landmarks -----------------------------------------------------------------------------------------------------

void WorldTripLandmarkView::SetLandmarkState(bool unlock) {
  // Sprite 0 is the locked background and 1 the unlocked one; the picture is greyed while locked.
  if (_bg && _bgSprites.size() >= 2) _bg->SetSprite(unlock ? _bgSprites[1] : _bgSprites[0]);
  if (_content) _content->grey = !unlock;
}

void WorldTripLandmarkView::PlayLandmarkAnim() {
  MoveNext = false;
  Start(LightUp());
}

// The unlocked look is set at the 1.15 peak, between the growth and the punch, and the node then
// settles back to its normal size. The tweens last 0.35, 0.5 and 0.25 seconds, so MoveNext rises
// after about 1.1 seconds.
engine::Task<> WorldTripLandmarkView::LightUp() {
  engine::Ref<engine::Node> self(&GetNode());
  co_await engine::tween::Scale(self, 1.15f, 0.35f).Ease(engine::Ease::OutBack);
  SetLandmarkState(true);
  co_await engine::tween::PunchScale(self, {0.12f, 0.12f}, 0.5f, 5, 0.5f);
  co_await engine::tween::Scale(self, 1.f, 0.25f);
  OnAnimComplete();
}

void WorldTripLandmarkPresenter::UpdateView() {
  Presenter::UpdateView();
  WorldTripLandmarkView* view = ViewOf();
  WorldTripLandmarkModel* model = Model();
  if (!view || !model) return;
  view->SetLandmarkState(model->Unlock);
  SetContentAsync(model->ContentID);
  // A landmark without a table row leaves the label's text as it was.
  if (view->_name)
    if (const auto* row = data::CsvLandMarkMgr::Ins().GetModel(std::to_string(model->ContentID)))
      view->_name->SetText(data::MultilingualExtension::ToMultilingual(row->landmark_name));
}

// An id is remembered only once its picture is found. Repeated updates with the same id therefore
// skip the lookup, while an id without a picture is tried and logged again each time, and the old
// sprite stays up.
void WorldTripLandmarkPresenter::SetContentAsync(int32_t id) {
  if (id == _lastID) return;
  WorldTripLandmarkView* view = ViewOf();
  result = TripPicture(fmt::format("Landmark{}", id));
  if (result.empty()) {
    engine::LogError("WorldTrip", "No such {} landmark!!!!!!", id);
    return;
  }
  _lastID = id;
  if (view && view->Content()) view->Content()->SetSprite(result);
}

void WorldTripLandmarkPresenter::SetParent(engine::Node& parent) {
  if (View) View->GetNode().SetParent(&parent, false);
}

// ---- city titles ---------------------------------------------------------------------------------------------------

void CityTitleItemView::SetState(const std::string& text) {
  // The text goes to both the normal and the locked label, so a change of state needs no new text.
  for (auto* label : {_state.Get(), _stateLock.Get()})
    if (label) label->SetText(text);
}
void CityTitleItemView::SetStateName(const std::string& text) {
  for (auto* label : {_stateName.Get(), _stateNameLock.Get()})
    if (label) label->SetText(text);
}
float CityTitleItemView::ProgressFilled() const { return filled_; }
// The raw amount is kept for ProgressFilled, and only the bar is clamped. An amount of 1.2 reads
// back as 1.2 while the bar stops at its full length.
void CityTitleItemView::SetProgressFilled(float amount) {
  filled_ = amount;
  if (!_progressFill) return;
  _progressFill->anchorMax.x = std::clamp(amount, 0.f, 1.f);
  _progressFill->SetActive(_progressFill->anchorMax.x > 0);  // an empty bar shows no sliver of fill
}
void CityTitleItemView::SetProgressText(const std::string& text) {
  if (_progressText) _progressText->SetText(text);
}

// Sets every part that depends on the state, so it can move from any state to any other. A value
// outside the three is ignored and the old state stays. The progress shows for both Unlock and
// Complete, the piece only for Complete.
void CityTitleItemView::SetUnlockState(CityItemState state) {
  if (state != CityItemState::Lock && state != CityItemState::Unlock && state != CityItemState::Complete) return;
  state_ = state;
  const bool locked = state == CityItemState::Lock;
  auto show = [](const engine::Ref<engine::Node>& node, bool on) {
    if (node) node->SetActive(on);
  };
  show(UnlockText, !locked);
  show(LockText, locked);
  show(_progressHandler, !locked);
  show(_pieceHandler, state == CityItemState::Complete);
  show(_lockImg, locked);
  // The skeleton belongs to the animation alone: Play shows it, and the state set at the end hides
  // it again.
  show(_skeleton, false);
  if (_topBg) {
    _topBg->GetNode().SetActive(true);
    _topBg->SetSprite(locked ? _lockTop : _unlockTop);
  }
  if (_bottomBg) {
    _bottomBg->GetNode().SetActive(true);
    _bottomBg->SetSprite(locked ? _lockBottom : _unlockBottom);
  }
  if (_content) _content->grey = locked;
}

void CityTitleItemView::PlayUnlockAnim() {
  MoveNext = false;
  Start(Play(false));
}
void CityTitleItemView::PlayCompleteAnim() {
  MoveNext = false;
  Start(Play(true));
}

// Shared by both animations. With a skeleton it takes about 1.4 seconds (0.5 growth, 0.6 punch,
// 0.3 pause), without one about 0.9. Backgrounds and greying keep their old state until the ending
// step calls SetUnlockState.
engine::Task<> CityTitleItemView::Play(bool complete) {
  if (_skeleton) {
    _skeleton->SetActive(true);
    _skeleton->scale = {0.2f, 0.2f};
    co_await engine::tween::Scale(_skeleton, 1.f, 0.5f).Ease(engine::Ease::OutBack);
  }
  // Only the unlock swaps its text before the punch; the rest of the title still looks locked at
  // that moment.
  if (!complete) ChangeTextState();  // the unlock animation's text change
  engine::Ref<engine::Node> self(&GetNode());
  co_await engine::tween::PunchScale(self, {0.08f, 0.08f}, 0.6f, 5, 0.5f);
  co_await engine::Seconds(0.3f);
  complete ? OnCompleteAnimEnd() : OnUnlockAnimEnd();
}

// The state is set before MoveNext, so a waiter that goes on finds the title in its final look.
void CityTitleItemView::OnUnlockAnimEnd() {
  SetUnlockState(CityItemState::Unlock);
  MoveNext = true;
}
void CityTitleItemView::OnCompleteAnimEnd() {
  if (_skeleton) _skeleton->scale = {1, 1};
  SetUnlockState(CityItemState::Complete);
  MoveNext = true;
}
void CityTitleItemView::ChangeTextState() {
  if (UnlockText) UnlockText->SetActive(true);
  if (LockText) LockText->SetActive(false);
}

void CityTileItemPresenter::UpdateView() {
  Presenter::UpdateView();
  CityTitleItemView* view = ViewOf();
  CityTileItemModel* model = Model();
  if (!view || !model) return;
  // The pattern is translated first and filled in after, so it is known only at run time and needs
  // fmt::runtime. A translation must keep a valid {0}: fmt throws on a malformed pattern.
  view->SetState(fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("Stage {0}")), model->ChapterID));
  view->SetStateName(data::MultilingualExtension::ToMultilingual(model->ChapterName));
  view->SetUnlockState(model->Unlock);
  // A chapter of no levels has no defined progress: shown empty.
  view->SetProgressFilled(model->AllLevel > 0 ? float(model->CompletedLevel) / float(model->AllLevel) : 0.f);
  // With 3 of 12 levels done the bar gets 0.25 and the text reads "3/12".
  view->SetProgressText(fmt::format("{}/{}", model->CompletedLevel, model->AllLevel));
  SetContent(model->ChapterID);
}

void CityTileItemPresenter::SetContent(int32_t id) {
  if (id == _lastChapterID) return;
  const std::string picture = TripPicture(fmt::format("Location{}", id));
  if (picture.empty()) {
    engine::LogError("WorldTrip", "No such {} chapter!!!!!!", id);
    return;
  }
  // Recorded only after the picture was found, so a chapter whose picture is missing is looked up
  // again at the next update.
  _lastChapterID = id;
  if (CityTitleItemView* view = ViewOf(); view && view->Content()) view->Content()->SetSprite(picture);
}

// Returns the title to the locked look as it leaves the list, so the next chapter to use this view
// doesn't start from the old one's state.
void CityTileItemPresenter::HideView(engine::Node& parent) {
  PresenterBase::HideView(parent);
  ResetState();
}
void CityTileItemPresenter::ResetState() {
  if (CityTitleItemView* view = ViewOf()) view->SetUnlockState(CityItemState::Lock);
}
void CityTileItemPresenter::SetParent(engine::Node& parent) {
  if (View) View->GetNode().SetParent(&parent, false);
}

// ---- paths ---------------------------------------------------------------------------------------------------------

void PathView::Awake() {
  PoolController = FindComponent<WorldTripPoolController>("ObjectPools");
  _animationController = FindComponent<AnimationController>("AnimationController");
  StarSystem = &StarStore();
}

float PathView::GetProgress() const {
  auto* presenter = dynamic_cast<PathPresenter*>(Presenter);
  return presenter ? presenter->GetProgress() : 0;
}
int32_t PathView::GetIndex() const {
  auto* presenter = dynamic_cast<PathPresenter*>(Presenter);
  return presenter ? presenter->GetIndex() : 0;
}

// Hidden landmark views can stay under their anchors after a row is reused, so finding a view
// isn't enough: it must also be visible.
WorldTripLandmarkView* PathView::GetLandmark() const {
  for (const auto& anchor : LandmarkList)
    if (anchor)
      if (auto* view = anchor->GetInChildren<WorldTripLandmarkView>(); view && view->Visible()) return view;
  return nullptr;
}

// Gives the position in LandmarkList, which is also the slot number in the row's model, or -1 when
// no landmark shows.
int32_t PathView::GetLandmarkIndex() const {
  for (size_t i = 0; i < LandmarkList.size(); ++i)
    if (LandmarkList[i])
      if (auto* view = LandmarkList[i]->GetInChildren<WorldTripLandmarkView>(); view && view->Visible())
        return int32_t(i);
  return -1;
}

// Returns the anchors, not the buttons, in slot order; slots without a visible button are left
// out.
std::vector<engine::Node*> PathView::GetLevelNodes() const {
  std::vector<engine::Node*> out;
  for (const auto& anchor : TransformList)
    if (anchor)
      if (auto* view = anchor->GetInChildren<WorldTripButtonView>(); view && view->Visible())
        out.push_back(anchor.Get());
  return out;
}

// Depends on the IsCurrentIndex flags set by the buttons' last UpdateView. Callers must expect
// null for a row that doesn't hold the current level.
WorldTripButtonView* PathView::GetLatestButton() const {
  for (const auto& anchor : TransformList)
    if (anchor)
      if (auto* view = anchor->GetInChildren<WorldTripButtonView>(); view && view->Visible() && view->IsCurrentIndex)
        return view;
  engine::LogError("WorldTrip", "No such button!!!");
  return nullptr;
}

// A dot is done when its place on the path is at or before the amount: at 0.5 a dot at 0.5 is lit
// and one at 0.75 is not. The small tolerance keeps rounding from darkening a dot that lies
// exactly at the amount. dotAt needs an entry for each dot.
void PathView::SetFill(float amount, bool enabled) {
  fill_ = amount;
  for (size_t i = 0; i < dots.size(); ++i) {
    if (!dots[i]) continue;
    const bool done = enabled && dotAt[i] <= amount + 1e-4f;
    dots[i]->SetSprite(done ? "trip/path_dot_done" : "trip/path_dot");
  }
}

engine::Task<> PathView::PlayFillAnim(float start, float end) {
  // Sets fill_ to the start first, because the tween reads its current value from there.
  SetFill(start);
  co_await engine::tween::To(this, [this] { return fill_; }, [this](float v) { SetFill(v); }, end, 1.0f);
}

// progressArray has five entries, one for each count of reached slots from 0 to 4. Three reached
// slots give 0.9 on shapes One and Three but 0.75 on the others. The list is chosen from the
// parameter, not from shape_, which isn't set yet at that point.
PathPresenter::PathPresenter(PathShape shape)
    : progressArray(shape == PathShape::One || shape == PathShape::Three
                        ? std::vector<float>{0, 0.6f, 0.72f, 0.9f, 1}
                        : std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}),
      shape_(shape) {
  // The loader captures this, so the presenter must stay at its address for as long as the loader
  // may run. It gives null when the prefab yields no node or the node has no PathView.
  OnLoadView = [this]() -> PathView* {
    engine::Node* parent = Controller ? &Controller->GetNode() : nullptr;
    engine::Node* node = InstantiateView(std::string(Address(shape_)), parent);
    return node ? node->Get<PathView>() : nullptr;
  };
}

PathPresenter::~PathPresenter() = default;

std::string_view PathPresenter::Address(PathShape shape) {
  switch (shape) {
    case PathShape::One: return PathView::kOne;
    case PathShape::Two: return PathView::kTwo;
    case PathShape::Three: return PathView::kThree;
    case PathShape::Four: return PathView::kFour;
  }
  // Reached only by a value outside the enum, which falls back to the first shape.
  return PathView::kOne;
}

void PathPresenter::UpdateView() {
  Presenter::UpdateView();
  InitAttachments();
  InitProgress();
}

// Button and landmark presenters are kept by slot and reused when the row takes another model. For
// LEVEL, LANDMARK, LEVEL, slots 0 and 2 get buttons and slot 1 a landmark. NULL_ and LANDMARK_END
// slots get neither.
void PathPresenter::InitAttachments() {
  PathModel* model = Model();
  if (!model) return;
  // Slots that hold nothing now hide what an earlier row left on them.
  for (auto& [slot, button] : _buttonDic)
    if (size_t(slot) >= model->TypeList.size() || model->TypeList[size_t(slot)] != LevelNodeType::LEVEL)
      button->HideView();
  for (auto& [slot, landmark] : _landmarkDic)
    if (size_t(slot) >= model->TypeList.size() || model->TypeList[size_t(slot)] != LevelNodeType::LANDMARK)
      landmark->HideView();
  for (int32_t i = 0; i < int32_t(model->TypeList.size()); ++i) {
    if (model->TypeList[size_t(i)] == LevelNodeType::LANDMARK) InitLandmark(i);
    if (model->TypeList[size_t(i)] == LevelNodeType::LEVEL) InitButton(i);
  }
}

void PathPresenter::InitButton(int32_t slot) {
  PathView* view = ViewOf();
  // This test comes before the map access below, which would add an empty entry. The loops that
  // hide buttons call through every entry without a null test, so none may be left empty.
  if (!view || size_t(slot) >= view->TransformList.size()) return;
  auto& button = _buttonDic[slot];
  if (!button) button = std::make_unique<WorldTripButtonPresenter>();
  engine::Node* anchor = view->TransformList[size_t(slot)].Get();
  button->OpenView(GetButtonModel(slot), anchor);
  if (anchor) button->SetParent(*anchor);
}

// Works like InitButton, with the same slot number used as the index into LandmarkList.
void PathPresenter::InitLandmark(int32_t slot) {
  PathView* view = ViewOf();
  if (!view || size_t(slot) >= view->LandmarkList.size()) return;
  auto& landmark = _landmarkDic[slot];
  if (!landmark) landmark = std::make_unique<WorldTripLandmarkPresenter>();
  engine::Node* anchor = view->LandmarkList[size_t(slot)].Get();
  landmark->OpenView(GetLandmarkModel(slot), anchor);
  if (anchor) landmark->SetParent(*anchor);
}

// Reads the model without a test, relying on InitAttachments having checked it. ContentList runs
// parallel to TypeList and must be at least as long. Without a star store the level shows no
// stars.
WorldTripButtonModel PathPresenter::GetButtonModel(int32_t slot) {
  const int32_t level = Model()->ContentList[size_t(slot)];
  PathView* view = ViewOf();
  const int32_t stars = view && view->StarSystem ? view->StarSystem->GetLevelStars(level) : 0;
  return {IsLevelUnlock(level), level, stars};
}

WorldTripLandmarkModel PathPresenter::GetLandmarkModel(int32_t slot) {
  const int32_t id = Model()->ContentList[size_t(slot)];
  return {IsLandmarkUnlock(id), id};
}

// The highest level itself counts as unlocked: at 35, level 35 is open and 36 is not.
bool PathPresenter::IsLevelUnlock(int32_t level) { return data::GameInstance::Instance().NormalMaxLevel() >= level; }
bool PathPresenter::IsLandmarkUnlock(int32_t id) { return WorldTripSaveSystem::Instance().GetLandmarkUnlockState(id); }
// The content of such a slot is the chapter's id negated, so -3 looks up row "3". The highest
// level must be past the chapter's last one: a chapter ending at 40 is complete at 41, not at 40.
// An unknown chapter counts as not complete.
bool PathPresenter::IsChapterUnlockComplete(int32_t content) {
  const auto* row = CsvWorldTripChapterMgr::Ins().GetModel(std::to_string(-content));
  return row && row->end_lv < data::GameInstance::Instance().NormalMaxLevel();
}

void PathPresenter::InitProgress() {
  PathModel* model = Model();
  if (!model) return;
  index = 0;
  for (size_t i = 0; i < model->TypeList.size() && i < 4; ++i) {
    const int32_t content = model->ContentList[i];
    bool reached = false;
    switch (model->TypeList[i]) {
      case LevelNodeType::LEVEL: reached = IsLevelUnlock(content); break;
      case LevelNodeType::LANDMARK:
      case LevelNodeType::LANDMARK_END: reached = IsLandmarkUnlock(content); break;
      case LevelNodeType::NULL_: reached = IsChapterUnlockComplete(content); break;
    }
    if (!reached) break;
    ++index;
  }
  float value = progressArray[size_t(index)];
  PathView* view = ViewOf();
  // During the chapter animation a big path shows a fixed 0.1 instead of its real fill; index
  // still holds the true count.
  if (IsBig() && view && view->AnimController() && view->AnimController()->IsPlayingChapterAnim()) value = 0.1f;
  SetProgress(value);
}

// Hiding the fill matters for a dot at position 0, which SetFill would otherwise light even at
// zero progress.
void PathPresenter::SetProgress(float p) {
  PathView* view = ViewOf();
  if (!view) return;
  // An empty small path hides its fill; the first big path keeps an empty one.
  view->SetFill(p, !(p == 0 && shape_ != PathShape::One));
}

void PathPresenter::HideView(engine::Node& parent) {
  PresenterBase::HideView(parent);
  HideButtonLandmarks();
  ResetFillState();
}

// Only hides the views. The presenters stay in their maps, so the next row in this path can reuse
// them.
void PathPresenter::HideButtonLandmarks() {
  for (auto& [slot, button] : _buttonDic) button->HideView();
  for (auto& [slot, landmark] : _landmarkDic) landmark->HideView();
}

void PathPresenter::ResetFillState() {
  if (PathView* view = ViewOf()) view->SetFill(0, true);
}

void PathPresenter::SetParent(engine::Node& parent) {
  if (View) View->GetNode().SetParent(&parent, false);
}

// ---- the fill clip -------------------------------------------------------------------------------------------------

void PathFillRunner::OnFrame(float seconds) {
  // A negative StartProgress switches the runner off, and so does a missing path view.
  if (!FillImage || StartProgress < 0) return;
  t += speed * seconds;
  // The clamp holds the fill at EndProgress once t passes 1. From 0.25 to 0.75, t at 0.5 gives
  // 0.5.
  FillImage->SetFill(StartProgress + (EndProgress - StartProgress) * std::clamp(t, 0.f, 1.f));
}

std::shared_ptr<PathFillRunner> PathFillClip::CreatePlayable(PathView* resolved) const {
  // Each playable gets its own copy of the clip's behaviour, so running one advances its own t and
  // leaves the clip's template unchanged.
  auto runner = std::make_shared<PathFillRunner>(pathBehaviour);
  runner->FillImage = resolved;
  runner->StartProgress = StartProgress;
  runner->EndProgress = EndProgress;
  return runner;
}

}  // namespace progression
