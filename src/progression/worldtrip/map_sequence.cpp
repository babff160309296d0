// The map's reward sequence: after the curtain opens, a new landmark lights up with its dialog, a finished chapter
// completes its title, shows the city dialog, scrolls up to the next city and back, the next level button shakes and
// the cat bubble moves to it; last, a new theme is announced. AnimationController plays the steps and covers the
// screen meanwhile; WorldTripDialogController orders them.
#include <algorithm>

#include "data/game_instance.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene.h"
#include "progression/star_store.h"
#include "progression/views/views.h"
#include "progression/worldtrip/map.h"
#include "progression/worldtrip/map_dialogs.h"
#include "shell/event_channels.h"
#include "shell/new_themes_panel.h"

namespace progression {

namespace {
// Coroutines hand control to each other through polled flags. Prepare, started by OnStart, puts
// the map back to how it looked before the reward and raises prepared_; PlayAllDialogs, started by
// the scene-change event, waits for that and runs its steps in a fixed order. The landmark
// animation reports its end through movenext, the chapter animations through ChapterMoveNext, and
// views and dialogs through their own MoveNext. WorldTripSaveSystem tells what is due, and
// HasPlayedLandmark and HasPlayedChapter tell the later steps what has played. A step with an
// absent view must still raise its flag, or the sequence stops with the cover up.
int32_t HighestLevel() { return data::GameInstance::Instance().NormalMaxLevel(); }
WorldTripSaveSystem& Trip() { return WorldTripSaveSystem::Instance(); }
}  // namespace

// ---- the cat bubble
// --------------------------------------------------------------------------------------------------

void CatBubble::SetTo(engine::Node* anchor, bool isPlayingAnim) {
  // Without an anchor the bubble keeps its parent, place and alpha.
  if (!anchor) return;
  GetNode().SetParent(anchor, false);
  GetNode().position = {0, 0};
  // When a fade is about to follow, the alpha is left alone: CatMove hides the bubble first, and
  // showing it here would make it pop up before PlayShowAnim.
  if (!isPlayingAnim)
    if (auto* group = GetNode().Get<engine::CanvasGroup>()) group->alpha = 1;
}

void CatBubble::ReturnBack() {
  if (Root) GetNode().SetParent(Root.Get(), false);
  // Waiting under its own root, away from the current level's button, the bubble is not seen.
  if (auto* group = GetNode().Get<engine::CanvasGroup>()) group->alpha = 0;
}

void CatBubble::PlayShowAnim() {
  // Lowered before the task starts, so that a caller polling MoveNext right after this call does
  // not see the value left by the last fade.
  MoveNext = false;
  Start(Fade(true));
}
void CatBubble::PlayHideAnim() {
  MoveNext = false;
  Start(Fade(false));
}

// Fades from the present alpha to 1 or 0 and raises MoveNext at the end, which CatMove waits for.
// The group is added when absent, since the tween needs one to work on.
engine::Task<> CatBubble::Fade(bool show) {
  auto& group = GetNode().GetOrAdd<engine::CanvasGroup>();
  engine::Ref<engine::CanvasGroup> g(&group);
  co_await engine::tween::To(
      this, [g] { return g ? g->alpha : 0.f; },
      [g](float a) {
        // The tween runs over many frames, so both lambdas hold their own reference and test it at
        // each use.
        if (g) g->alpha = a;
      },
      show ? 1.f : 0.f, 0.3f);
  MoveNext = true;
}

// ---- animations
// ------------------------------------------------------------------------------------------------------

void AnimationController::SetIsPlayingAnim(bool value) {
  isPlayingAnim_ = value;
  ShowCover();
}

// The hold is kept apart from the playing flag, so a step that ends and clears its own flag does
// not uncover the screen while the whole sequence is still running.
void AnimationController::HoldCover(bool hold) {
  coverHeld_ = hold;
  ShowCover();
}

void AnimationController::ShowCover() {
  // Either flag is enough: with the hold on and no animation playing the cover stays, and it goes
  // only when both are false.
  if (CoverPanel) CoverPanel->SetActive(isPlayingAnim_ || coverHeld_);
}

// The two-piece form is used only when the landmark and the current level lie on different pieces
// and the second piece is there; otherwise the first piece alone carries the animation.
void AnimationController::PlayLandmark(PathView* first, PathView* second, bool needInverse) {
  if (needInverse && second)
    Start(LandmarkTwoPieces(first, second));
  else
    Start(LandmarkOnePiece(first));
}

// Shared middle part of both landmark forms. A piece without a landmark skips the lighting but
// still opens the dialog.
engine::Task<> AnimationController::LandmarkMiddle(engine::Ref<PathView> piece) {
  // The landmark lights up, then its dialog opens and is waited for.
  if (piece)
    if (WorldTripLandmarkView* landmark = piece->GetLandmark()) {
      landmark->PlayLandmarkAnim();
      engine::Ref<WorldTripLandmarkView> l(landmark);
      // An empty reference also ends the wait, so a landmark that goes away does not hold up the
      // sequence.
      co_await engine::Until([l] { return !l || l->MoveNext; });
    }
  if (_dialogController) {
    _dialogController->OpenLandmarkDialog();
    // When no dialog could be opened, DialogDone does not wait for one, and the road goes on
    // filling.
    co_await engine::Until([this] { return !_dialogController || _dialogController->DialogDone(); });
  }
}

engine::Task<> AnimationController::LandmarkOnePiece(engine::Ref<PathView> p) {
  SetIsPlayingLandmarkAnim(true);
  if (p) {
    // The final fill is read before the road moves, as the target of the last stretch.
    const float end = p->GetProgress();
    // Each of the four slots covers a quarter of the road. A landmark in slot 1 gives m = 0.5: the
    // gold runs from 0.25 to 0.5, the landmark plays, then the gold runs on from 0.5 to end.
    // Prepare cut the fill at the same 0.25, so there is no jump.
    const float m = float(p->GetLandmarkIndex() + 1) * 0.25f;
    co_await p->PlayFillAnim(m - 0.25f, m);
    co_await LandmarkMiddle(p);
    // The piece is tested again because the dialog may have stayed open for many frames.
    if (p) co_await p->PlayFillAnim(m, end);
  }
  // Raised outside the test for the piece, so PlayAllDialogs goes on even when there was nothing
  // to animate.
  if (_dialogController) _dialogController->movenext = true;
  SetIsPlayingLandmarkAnim(false);
}

engine::Task<> AnimationController::LandmarkTwoPieces(engine::Ref<PathView> p1, engine::Ref<PathView> p2) {
  SetIsPlayingLandmarkAnim(true);
  const float e2 = p2 ? p2->GetProgress() : 0;
  const float k = p1 ? float(p1->GetLandmarkIndex()) : 0;
  // Fills move in quarters, and 0.25 and 0.5 are exact as floats, so comparing with == works here.
  // At 0.5 the first piece is filled to its end and the next to 0.25 before the landmark plays;
  // the last quarter follows it.
  if (e2 == 0.5f) {
    if (p1) co_await p1->PlayFillAnim(k * 0.25f, 1);
    if (p2) co_await p2->PlayFillAnim(0, 0.25f);
    co_await LandmarkMiddle(p1);
    if (p2) co_await p2->PlayFillAnim(0.25f, 0.5f);
  } else if (e2 == 0.25f) {
    // Here only the landmark's own quarter is filled before it plays: slot 3 runs from 0.75 to 1,
    // and the next piece then gets its first quarter.
    if (p1) co_await p1->PlayFillAnim(k * 0.25f, k * 0.25f + 0.25f);
    co_await LandmarkMiddle(p1);
    if (p2) co_await p2->PlayFillAnim(0, 0.25f);
  } else {
    // Any other fill of the next piece: the landmark still plays, so that the sequence goes on.
    co_await LandmarkMiddle(p1);
  }
  if (_dialogController) _dialogController->movenext = true;
  SetIsPlayingLandmarkAnim(false);
}

void AnimationController::PlayRemainPath(PathView* first, PathView* second) { Start(RemainPath(first, second)); }

// Completes the finished chapter's road. The first piece goes on from its present fill, where the
// landmark step may have left it; the second starts at 0, as Prepare emptied it.
engine::Task<> AnimationController::RemainPath(engine::Ref<PathView> first, engine::Ref<PathView> second) {
  ChapterMoveNext = false;
  if (first) co_await first->PlayFillAnim(first->Fill(), 1);
  if (second) co_await second->PlayFillAnim(0, 1);
  ChapterMoveNext = true;
}

void AnimationController::PlayCityTitle(CityTitleItemView* view) { Start(CityTitle(view, true)); }
void AnimationController::PlayCityTitleUnlock(CityTitleItemView* view) { Start(CityTitle(view, false)); }

engine::Task<> AnimationController::CityTitle(engine::Ref<CityTitleItemView> view, bool complete) {
  // One flag serves all the chapter animations, so they must run one at a time: a second one would
  // raise it for a caller still waiting on the first.
  ChapterMoveNext = false;
  if (view) {
    complete ? view->PlayCompleteAnim() : view->PlayUnlockAnim();
    co_await engine::Until([view] { return !view || view->MoveNext; });
  }
  ChapterMoveNext = true;
}

void AnimationController::PlayScroll(WorldTripListView* list, float, float to) { Start(Scroll(list, to)); }

engine::Task<> AnimationController::Scroll(engine::Ref<WorldTripListView> list, float to) {
  ChapterMoveNext = false;
  if (list) co_await list->PlayScrollAnim(0, to, 3);
  ChapterMoveNext = true;
}

void AnimationController::PlayNextChapterPath(PathView* piece) { Start(NextChapterPath(piece)); }

engine::Task<> AnimationController::NextChapterPath(engine::Ref<PathView> piece) {
  ChapterMoveNext = false;
  if (piece) co_await piece->PlayFillAnim(0, 0.6f);
  ChapterMoveNext = true;
}

void AnimationController::PlayButtonShake(WorldTripButtonView* button) {
  // No task is started here: the view runs its own shake, and ButtonShake polls the view's
  // MoveNext.
  if (button) button->PlayShakeAnim();
}

// ---- the sequence
// ----------------------------------------------------------------------------------------------------

void WorldTripDialogController::Awake() {
  auto& assets = engine::Assets::Instance();
  if (assets.Has(kChangeSceneEndChannel))
    _changeSceneEndChannel = assets.Load<shell::VoidEventChannelSO>(kChangeSceneEndChannel);
  // A star store that is already set is kept; the shared one is only the default.
  if (!_starSaveSystem) _starSaveSystem = &StarStore();
}

void WorldTripDialogController::OnEnable() {
  if (_changeSceneEndChannel) _changeSceneEndChannel->OnEventRaised.Add(listening_, [this] { CheckAllRewardDialog(); });
}
void WorldTripDialogController::OnDisable() { listening_.EndAll(); }
void WorldTripDialogController::OnStart() { Start(Prepare()); }

// Counts as done when there is no dialog, when the view is not a TripDialogView, or when the view
// has raised MoveNext. The first two cases keep a dialog that failed to open from blocking the
// sequence.
bool WorldTripDialogController::DialogDone() const {
  auto* view = dynamic_cast<TripDialogView*>(dialog_.Get());
  return !dialog_ || !view || view->MoveNext;
}

void WorldTripDialogController::CheckAllRewardDialog() {
  // The event may be raised again while the sequence runs; a second run would compete for the same
  // flags and pieces.
  if (playing_) return;
  if (Trip().NeedPlayLandmark() || Trip().NeedPlayChapter()) Start(PlayAllDialogs());
}

// A missing path is logged but still returned as null, so callers must test the result.
PathView* WorldTripDialogController::GetPathContent(int32_t row) {
  PathView* view = _controller ? _controller->GetPathView(row) : nullptr;
  if (!view) engine::LogError("WorldTrip", "No such Path!!!!!");
  return view;
}

CityTitleItemView* WorldTripDialogController::GetCityTitleContent(int32_t row) {
  WorldTripListView* list = _controller ? _controller->GetListView() : nullptr;
  WorldTripContentController* content = list ? list->RowOf(row) : nullptr;
  CityTitleItemView* view = content ? content->CityTitle() : nullptr;
  if (!view) engine::LogError("WorldTrip", "No such CityContent!!!!!");
  return view;
}

engine::Task<> WorldTripDialogController::Prepare() {
  // Polls until the controller is set and its list is built, as the row lookups below need the
  // rows.
  co_await engine::Until([this] { return _controller && _controller->ListInit; });
  co_await engine::NextFrame();  // the rows are laid out at the end of the frame that built the list
  const bool landmark = Trip().NeedPlayLandmark();
  const bool chapter = Trip().NeedPlayChapter();
  if (landmark || chapter) {
    const int32_t level = _controller->LatestLevelContentIndex();
    const int32_t landmarkRow = _controller->LatestLandmarkContentIndex();
    if (!_latestContent) _latestContent = GetPathContent(level);
    if (!_content) _content = GetPathContent(landmarkRow);
    // Asks the controller directly rather than through GetPathContent: the row after the landmark
    // may not be a path, and that is no error worth logging.
    if (!_nextContent) _nextContent = _controller->GetPathView(landmarkRow + 1);
    if (landmark && _content) {
      // Different rows mean that the road from the landmark to the current level crosses into
      // another piece.
      _needInverse = level != landmarkRow;
      if (auto* view = _content->GetLandmark()) view->SetLandmarkState(false);
      // The gold stops at the start of the landmark's quarter: slot 2 gives 0.5, and the animation
      // later starts from there.
      const float cut = float(_content->GetLandmarkIndex()) * 0.25f;
      _content->SetFill(cut);
      if (_needInverse && _nextContent) _nextContent->SetFill(0);
      // With a chapter also due, the button to lock is handled in the chapter branch below.
      if (!chapter && _latestContent)
        if (auto* button = _latestContent->GetLatestButton()) button->SetButtonState(false);
    }
    if (chapter) {
      const int32_t titleRow = _controller->LatestChapterContentIndex();
      // True when exactly one row lies between the landmark and the title: landmark row 10 and
      // title row 12 leave row 11, which is emptied here and filled by PlayRemainPath.
      _hasNullPath = landmarkRow + 2 == titleRow;
      if (_hasNullPath && _nextContent) _nextContent->SetFill(0);
      if (!_cityItemContent) _cityItemContent = GetCityTitleContent(titleRow);
      // The title goes back from complete to merely unlocked, so that PlayCompleteAnim has a
      // change to show.
      if (_cityItemContent) _cityItemContent->SetUnlockState(CityItemState::Unlock);
      if (!_nextChapterContent) _nextChapterContent = GetPathContent(level);
      if (_nextChapterContent) {
        _nextChapterContent->SetFill(0);
        if (auto* button = _nextChapterContent->GetLatestButton()) button->SetButtonState(false);
      }
    }
    // The bubble waits on the button before the current one until the sequence moves it.
    std::vector<engine::Node*> nodes =
        _controller->GetListView() ? _controller->GetListView()->GetActiveNodes() : std::vector<engine::Node*>{};
    for (size_t i = 0; i < nodes.size(); ++i) {
      auto* button = nodes[i]->GetInChildren<WorldTripButtonView>();
      if (!button || !button->IsCurrentIndex) continue;
      _currentNode = button;
      // Earlier levels lie lower on the map: the nearest visible one with a smaller level.
      WorldTripButtonView* best = nullptr;
      for (engine::Node* other : nodes)
        if (auto* b = other->GetInChildren<WorldTripButtonView>(); b && b->Visible() &&
                                                                   b->LevelValue() < button->LevelValue() &&
                                                                   (!best || b->LevelValue() > best->LevelValue()))
          best = b;
      // Stays null when no lower level is visible; the bubble then keeps its place. With current
      // level 21 and visible levels 18, 20 and 23, the button of 20 is taken.
      _lastNode = best;
      break;
    }
    if (_lastNode && _catBubble) _catBubble->SetTo(_lastNode->CatBubbleHandler(), false);
  }
  // Raised even when nothing was due, since PlayAllDialogs waits for it without a limit.
  prepared_ = true;
}

engine::Task<> WorldTripDialogController::MoveLevelButton(engine::Vec2 to) {
  if (LevelButton) co_await engine::tween::Move(LevelButton, to, 1.f);
}

engine::Task<> WorldTripDialogController::PlayAllDialogs() {
  playing_ = true;
  // From the curtain's end on, what is due plays before the map takes a tap: the frames before the first step and
  // between two steps are covered too.
  if (_animationController) _animationController->HoldCover(true);
  // The curtain may open before the list is built, and the steps need the pieces and fills that
  // Prepare sets.
  co_await engine::Until([this] { return prepared_; });
  // The landmark step.
  Start(MoveLevelButton(_endTrans));
  // Must come before PlayLandmark, whose coroutine raises the flag at its end.
  movenext = false;
  if (!Trip().NeedPlayLandmark()) {
    movenext = true;
  } else {
    HasPlayedLandmark = true;
    // When a chapter is also due, the landmark plays on its own piece only, because ChapterStep
    // fills the rest of the road up to the title.
    const bool chapter = Trip().NeedPlayChapter();
    if (_animationController)
      _animationController->PlayLandmark(_content.Get(), chapter ? nullptr : _nextContent.Get(),
                                         chapter ? false : _needInverse);
    else
      movenext = true;
  }
  co_await engine::Until([this] { return movenext; });
  co_await ChapterStep();
  co_await ButtonShake();
  Start(MoveLevelButton(_startTrans));
  co_await CatMove();
  CheckThemeReward();
  if (_animationController) _animationController->HoldCover(false);
  playing_ = false;
}

engine::Task<> WorldTripDialogController::ChapterStep() {
  movenext = false;
  if (!Trip().NeedPlayChapter() || !_animationController) {
    movenext = true;
    co_return;
  }
  auto& anim = *_animationController;
  auto wait = [this] {
    return engine::Until([this] { return !_animationController || _animationController->ChapterMoveNext; });
  };
  // Cleared before anything plays, so the saved state no longer asks for this step; from here on
  // HasPlayedChapter carries the fact to ButtonShake and CatMove.
  Trip().SetNeedPlayChapter(false);
  HasPlayedChapter = true;
  anim.SetIsPlayingChapterAnim(true);
  anim.IsUpScrolling = true;
  anim.PlayRemainPath(_content.Get(), _hasNullPath ? _nextContent.Get() : nullptr);
  co_await wait();
  anim.PlayCityTitle(_cityItemContent.Get());
  co_await wait();
  OpenCityCompleteDialog();
  co_await engine::Until([this] { return DialogDone(); });
  anim.IsUpScrolling = false;
  const int32_t c = WorldTripUtil::GetCurrentChapter(HighestLevel());
  WorldTripListView* list = _controller ? _controller->GetListView() : nullptr;
  // Without a current chapter there is no next city to show, and the step goes straight on to the
  // path.
  if (c != -1 && list && _dataController) {
    int32_t target = 0;
    for (const auto& row : _dataController->DataHandler().ContentList())
      if (row.Chapter() == c && row.ContentType() == WorldTripContentType::CityTitle) {
        target = row.GlobalIndex();
        break;
      }
    // The next city's title sits at the top of the view; the map grows first when the title is its last row.
    float position = list->GetVerticalNormalize(target - 3);
    if (position >= 0.99f) {
      list->AddExtraContent(true);
      // Computed again because added rows change the content's height, and with it the normalized
      // position of the same row.
      position = list->GetVerticalNormalize(target - 3);
    }
    anim.PlayScroll(list, list->Position(), position);
    co_await wait();
    // The title of the next city unlocks where the list now shows it.
    if (WorldTripContentController* row = list->RowOf(target))
      if (CityTitleItemView* next = row->CityTitle()) {
        anim.PlayCityTitleUnlock(next);
        co_await wait();
      }
    // Back down to the player's place, where the map rests when it opens: the finished city's title and the next
    // chapter's first level in view, that level's button whole under the title ribbon.
    anim.PlayScroll(list, list->Position(), list->GetVerticalNormalize(_controller->NodeScrollIndex()));
    co_await wait();
  }
  // Pieces may have been recycled by the scrolls: the path of the highest level is looked up again.
  if (_controller) _nextChapterContent = _controller->GetPathView(_controller->LatestLevelContentIndex());
  anim.PlayNextChapterPath(_nextChapterContent.Get());
  co_await wait();
  anim.SetIsPlayingChapterAnim(false);
  // The pieces drawn for the chapter animation (the level before as the current one) show the player's place again.
  if (list) list->UpdateScrollView(true);
  movenext = true;
}

engine::Task<> WorldTripDialogController::ButtonShake() {
  movenext = false;
  // Nothing shakes unless a landmark or a chapter has played in this sequence.
  if ((!HasPlayedChapter && !HasPlayedLandmark) || !_animationController || !_controller) {
    movenext = true;
    co_return;
  }
  _animationController->SetIsPlayingShakeAnim(true);
  WorldTripButtonView* button = nullptr;
  if (PathView* piece = _controller->GetPathView(_controller->LatestLevelContentIndex())) {
    // After a chapter the button is the first anchor's on the piece, where the new chapter begins;
    // after a landmark alone it is the current level's.
    if (HasPlayedChapter) {
      auto nodes = piece->GetLevelNodes();
      if (!nodes.empty()) button = nodes.front()->GetInChildren<WorldTripButtonView>();
    } else {
      button = piece->GetLatestButton();
    }
  }
  if (button) {
    _animationController->PlayButtonShake(button);
    engine::Ref<WorldTripButtonView> b(button);
    co_await engine::Until([b] { return !b || b->MoveNext; });
  }
  _animationController->SetIsPlayingShakeAnim(false);
  movenext = true;
}

engine::Task<> WorldTripDialogController::CatMove() {
  movenext = false;
  if ((!HasPlayedChapter && !HasPlayedLandmark) || !_catBubble || !_animationController) {
    movenext = true;
    co_return;
  }
  // The order matters: fade out at the old button, change parent while unseen, then fade in at the
  // new one.
  _animationController->SetIsPlayingCatAnim(true);
  _catBubble->PlayHideAnim();
  co_await engine::Until([this] { return _catBubble->MoveNext; });
  // The current button is looked up again: rows may have been rebuilt meanwhile.
  if (_controller)
    if (PathView* piece = _controller->GetPathView(_controller->LatestLevelContentIndex()))
      for (engine::Node* anchor : piece->GetLevelNodes())
        if (auto* b = anchor->GetInChildren<WorldTripButtonView>(); b && b->IsCurrentIndex) _currentNode = b;
  // Passing true keeps the alpha at 0, so the fade that follows starts from nothing. If the lookup
  // above found no current button, the one remembered by Prepare is used.
  if (_currentNode) _catBubble->SetTo(_currentNode->CatBubbleHandler(), true);
  _catBubble->PlayShowAnim();
  co_await engine::Until([this] { return _catBubble->MoveNext; });
  _animationController->SetIsPlayingCatAnim(false);
  movenext = true;
}

void WorldTripDialogController::CheckThemeReward() {
  movenext = false;
  // Without a notice on this map the flag waits for the next start: a cover with nothing to close it would lock
  // the map.
  if (!data::GameInstance::Instance().CheckMapAmount() || !Trip().NeedPlayTheme() || !newThemesPanel) return;
  Trip().SetNeedPlayTheme(false);
  if (_animationController) _animationController->SetIsPlayingNewThemeAnim(true);
  newThemesPanel->SetActive(true);
  if (auto* panel = newThemesPanel->Get<shell::NewThemesPanel>()) {
    // The index is read after the flag was cleared, so SetNeedPlayTheme must leave the index
    // alone.
    panel->Init(Trip().NeedPlayThemeIndex());
    panel->Show();
  }
}

void WorldTripDialogController::OpenLandmarkDialog() {
  // The dialog is for the id one below the saved one: a saved 8 looks up the row with key "7".
  const int32_t id = Trip().GetUnlockLandmarkID() - 1;
  const data::CsvLandMark* row = data::CsvLandMarkMgr::Ins().GetModel(std::to_string(id));
  if (!row) {
    engine::LogError("WorldTrip", "没找到对应Landmark信息");
    return;
  }
  auto presenter = std::make_unique<LandmarkRewardPresenter>();
  dialog_ = presenter->OpenView(LandmarkRewardModel{id, row->landmark_name}, _dialogTrans.Get());
  // The list takes ownership, as the presenter must outlive this method while its view is open.
  dialogs_.push_back(std::move(presenter));
}

void WorldTripDialogController::OpenCityCompleteDialog() {
  if (!_dataController) return;
  const auto& chapters = _dataController->ChapterList();
  int32_t chapter = Trip().LatestChapter() - 1;
  // With LatestChapter at 3 the finished chapter is 2; at 0 the result is -1, and the last chapter
  // of the list is taken instead.
  if (chapter < 0 && !chapters.empty()) chapter = chapters.back().Chapter;
  auto found =
      std::find_if(chapters.begin(), chapters.end(), [chapter](const auto& c) { return c.Chapter == chapter; });
  if (found == chapters.end()) {
    engine::LogError("WorldTrip", "没找到对应Chapter信息");
    return;
  }
  const auto& landmarks = _dataController->LandmarkDatas();
  // Takes the first match in list order. A chapter without a landmark opens no dialog, and the
  // sequence goes on.
  auto first =
      std::find_if(landmarks.begin(), landmarks.end(), [chapter](const auto& l) { return l.ChapterInfo == chapter; });
  if (first == landmarks.end()) {
    engine::LogError("WorldTrip", "没找到对应Landmark信息");
    return;
  }
  CityCompleteDialogModel model;
  model.Chapter = found->Chapter;
  model.LandmarkCount = found->LandMarkCount;
  model.ChapterName = found->ChapterName;
  model.FirstLandmarkID = first->LandmarkID;
  // Both end levels count; without a star system the sum stays 0.
  for (int32_t level = found->StartLevel; level <= found->EndLevel; ++level)
    model.GetStarCount += _starSaveSystem ? _starSaveSystem->GetLevelStars(level) : 0;
  // Three stars a level, both ends included: levels 21 to 40 give 19 * 3 + 3 = 60.
  model.AllStarCount = (found->EndLevel - found->StartLevel) * 3 + 3;
  auto presenter = std::make_unique<CityCompleteDialogPresenter>();
  dialog_ = presenter->OpenView(std::move(model), _dialogTrans.Get());
  dialogs_.push_back(std::move(presenter));
}

}  // namespace progression
