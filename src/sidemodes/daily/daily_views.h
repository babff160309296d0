// The daily puzzle's screens over its logic (daily_puzzle_manager.h): the home entry, the daily screen with the
// month's plant, its four-stage progress bar and calendar, the growth it plays after a won day, the plant reward
// that flies the grown plant into the handbook, the help dialog, and the handbook of grown plants (a paging view,
// page_view.h). Templates are in views/daily_templates.cpp.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/language.h"
#include "dialogs/standard_panel.h"
#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "shell/base_panel.h"
#include "sidemodes/daily/page_view.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace sidemodes {

// Template addresses.
inline constexpr std::string_view kPlantItemAddress = "DailyPuzzle/PlantItem";
inline constexpr std::string_view kCalendarItemAddress = "DailyPuzzle/CalendarItem";
inline constexpr std::string_view kBookAddress = "DailyPuzzle/Book";
inline constexpr std::string_view kBookPageAddress = "DailyPuzzle/BookPage";
inline constexpr std::string_view kBookItemAddress = "DailyPuzzle/BookItem";
inline constexpr std::string_view kItemDotAddress = "DailyPuzzle/ItemDot";

// One plant in its pot; also a page of a plant card in the handbook.
class PlantItemView : public engine::Component, public IPageItem<PlantItem> {
 public:
  const PlantItem& Data() const override { return _item; }
  void SetData(PlantItem item) override;
  int32_t PageIndex() const override { return pageIndex_; }
  void SetPageIndex(int32_t index) override { pageIndex_ = index; }
  engine::Node* Parent() const override;
  void SetParent(engine::Node& parent) override;
  // White, or white at alpha 0.
  void SetVisible(bool visible) override;
  void Resize(float width, float height) override;
  void Locate(float x, float y) override;
  // The picture of the item's state; the flower is hidden when there is none.
  void Rerender() override;
  void Destroy() override;

  PlantState State() const { return _item.State; }
  void SetState(PlantState state);
  // True: drawn white; false: grey.
  bool Active() const { return _active; }
  void SetActive(bool active);
  int32_t ID() const { return _item.PlantID; }
  const std::string& Name() const { return _item.Name; }
  void ReScale(float x, float y);
  engine::tween::Tween DoFade(bool visible, float duration, std::function<void()> onComplete = {});
  engine::tween::Tween DoScale(float endScale, float duration);
  void KillAnimation();

  engine::Ref<engine::Node> ViewRect;
  engine::Ref<engine::Image> flower;
  engine::Ref<engine::Image> flowerpot;

 private:
  PlantItem _item;
  bool _active = true;
  int32_t pageIndex_ = 0;
};

// One stage marker of the progress bar: the plant at that stage and its day count.
class DailyProgressStage : public engine::Component {
 public:
  bool Active() const { return stage && stage->Active(); }
  void SetActive(bool active);
  float Offset() const;
  void Rerender(const PlantItem& plantItem, int32_t days);
  // Up to `toScale` over `toDuration` (the star effect shows), then back to `fromScale`.
  engine::Task<> DoUnlock(float fromScale, float toScale, float fromDuration, float toDuration);

  engine::Ref<engine::Node> viewRect;
  engine::Ref<PlantItemView> stage;
  engine::Ref<engine::Node> starEffect;
  engine::Ref<engine::Label> dateText;

 protected:
  void Awake() override;
};

class DailyProgressView : public engine::Component {
 public:
  void Rerender(const PlantItem& plantItem, int32_t completed);
  void UpdatePlant(const PlantItem& plantItem);
  void SetProgress(int32_t completed);
  void InitStage(int32_t completed);
  // Animated: fills, then pops the newly reached markers, then onComplete (awaited as the task).
  engine::Task<> UpdateProgress(int32_t completed, bool anim, float duration, std::function<void()> onComplete = {});
  engine::Task<> DoFillProgress(int32_t completed, float duration, std::function<void()> onComplete = {});
  engine::Task<> UpdateStage(int32_t completed);
  float FillAmount() const { return fillAmount_; }
  DailyProgressStage* Node(int index) const;  // 1 to 4

  engine::Ref<engine::Node> fillArea;  // the bar's fill, stretched from its start by its amount
  engine::Ref<engine::Node> ProgressNode;
  engine::Ref<engine::Label> ProgressNodeText;
  engine::Ref<DailyProgressStage> Node1, Node2, Node3, Node4;
  float scaleCache = 0.3f;
  float scaleFactor = 0.4f;
  float fromDuration = 0.4f;
  float toDuration = 0.4f;

 private:
  void MoveNode(float fill);
  void SetFill(float fill);
  float fillAmount_ = 0;
  float _offset = 0;
  float _length = 0;
};

// ---- calendar --------------------------------------------------------------------------------------------------

class CalendarItemView : public engine::Component {
 public:
  void Init(std::string content);
  void SetAsCurrent();
  void SetComplete();

  engine::Ref<engine::Label> Content;
  engine::Ref<engine::Node> Complete;
  engine::Ref<engine::Node> Current;
};

// Month arithmetic for one date.
class CalendarUtility {
 public:
  void InitDate(std::chrono::year_month_day date);
  void UpdateYear();
  void UpdateMonth();
  void UpdateDays();
  // The blank cells before day 1: the weekday of the 1st counted from the week's first day (Sunday 0 to Saturday 6
  // when the week starts on Sunday).
  int32_t GetLastMonthDays() const;
  // 35 - blanks before - days of the month.
  int32_t GetNextMonthDays() const;

  static std::string MonthToShortName(int32_t year, int32_t month);
  static std::string MonthToShortName(std::chrono::year_month_day date);
  // The English month name in capitals (MARCH) translated by the text table.
  static std::string MonthToFullName(std::chrono::year_month_day date, data::Language language);
  // The calendar's heading: the month's full name and the year in the order of the language (MARCH 2026, 2026年3月).
  static std::string MonthYearHeading(std::chrono::year_month_day date, data::Language language);
  static std::string_view LanguageToCultureString(data::Language language);
  // The day a week starts on where the language is spoken: 0 Sunday, 1 Monday.
  static int32_t FirstDayOfWeek(data::Language language);

  std::chrono::year_month_day now{};
  int32_t Year = 0;
  int32_t Month = 0;
  int32_t Day = 0;
  int32_t DaysOfMonth = 0;
  int32_t WeekStart = 0;  // the weekday of the first column, 0 Sunday to 6 Saturday
};

class CalendarView : public engine::Component {
 public:
  void Rerender(std::chrono::year_month_day now, const std::vector<int32_t>& completeDays);

  std::string ViewItem{kCalendarItemAddress};  // the cell template
  engine::Ref<engine::Label> YearBarText;
  engine::Ref<engine::Node> Parent;  // the grid the cells go in, seven columns

 private:
  CalendarItemView* AddCell(std::string text);
  CalendarUtility _calendarUtility;
};

// ---- handbook --------------------------------------------------------------------------------------------------

class ItemDot : public engine::Component {
 public:
  bool Active() const { return _active; }
  void SetActive(bool active);

  engine::Ref<engine::Node> active;
  engine::Ref<engine::Node> inactive;

 protected:
  void OnStart() override { SetActive(_active); }

 private:
  bool _active = false;
};

// One plant card: its name, its month and one page for every stage it reached, with a dot a page.
class BookItemView : public BasePageView<PlantItem> {
 public:
  void InitView(int32_t plantId);
  void Initialize(const std::vector<Page*>& pages, ScrollDirection direction, ScrollModule module) override;
  int32_t PlantID() const { return _plantID; }

  engine::Ref<engine::Label> TitleText;
  engine::Ref<engine::Label> DateText;
  engine::Ref<engine::Node> DotParent;
  std::vector<ItemDot*> pageDots;

 private:
  int32_t _plantID = 0;
};

// One handbook page: up to four plant cards.
class BookPageView : public engine::Component, public IPageItem<std::vector<PlantItem>> {
 public:
  const std::vector<PlantItem>& Data() const override { return _datas; }
  void SetData(std::vector<PlantItem> data) override { _datas = std::move(data); }
  int32_t PageIndex() const override { return pageIndex_; }
  void SetPageIndex(int32_t index) override { pageIndex_ = index; }
  engine::Node* Parent() const override;
  void SetParent(engine::Node& parent) override;
  void SetVisible(bool visible) override;
  void Resize(float width, float height) override;
  void Locate(float x, float y) override;
  void Rerender() override;
  void Destroy() override;

  engine::Ref<engine::Node> Rect;
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  std::vector<engine::Ref<BookItemView>> BookItems;
  int32_t ItemCount = 4;

 private:
  std::vector<PlantItem> _datas;
  int32_t pageIndex_ = 0;
};

class BookView : public BasePageView<std::vector<PlantItem>> {
 public:
  void CloseView();
  int32_t PlantsShown() const { return plantsShown_; }

  engine::Ref<engine::CanvasGroup> CanvasGroup;
  engine::Ref<engine::Button> Left, Right, Close;
  engine::Ref<engine::Node> NoCollect;

 protected:
  void OnStart() override;

 private:
  void SendBookPv();
  void InitPages();
  void InitButtons();
  int32_t plantsShown_ = 0;
};

// ---- panels ----------------------------------------------------------------------------------------------------

class DailyPuzzleView : public shell::BasePanel {
 public:
  void Enter(Callback begin, Callback end) override;
  void Exit(Callback begin, Callback end) override;

  void HomeBack();
  void OpenHelpDialog();
  void ToHandbook();
  void ToGame();
  void Initialize();
  void SendMainPv();
  void SetRemind(bool remind);
  void CheckShouldUpdate();
  void InitMainPlant();
  void InitProgress();
  void InitCalendar();
  // The growth since it was last shown; nothing unless days were won since.
  engine::Task<> DoUpdate();
  bool ShouldUpdate() const { return _shouldUpdate; }
  bool Growing() const { return growing_; }

  engine::Ref<engine::Node> Rect;
  engine::Ref<PlantItemView> MainPlantItem;
  engine::Ref<DailyProgressView> DailyProgress;
  engine::Ref<CalendarView> Calendar;
  engine::Ref<engine::Button> BackIcon, HelpIcon, PlayButton, BackButton, FinishedButton, HandbookIcon;
  engine::Ref<engine::Node> Kettle;
  engine::Ref<engine::Node> HandbookRemind;
  engine::Ref<engine::Node> NoPlantText;
  std::string BookTemplate{kBookAddress};
  float fadeDuration = 0.3f;
  float showDuration = 0.4f;
  float progressDuration = 0.8f;

 protected:
  void Awake() override;
  void OnStart() override;

 private:
  bool _shouldUpdate = false;
  bool growing_ = false;
};

class PlantRewardPanel : public shell::BasePanel {
 public:
  void Enter(Callback begin, Callback end) override;
  void Exit(Callback begin, Callback end) override;
  void OnEnterEnd() override;
  void Init(const PlantItem& rewardItem, engine::Vec2 targetPos);
  void ClaimReward();
  PlantItemView* Item() const { return _item.Alive(); }

  engine::Ref<engine::Node> ItemParent;
  engine::Ref<engine::Node> LightingRing;
  engine::Ref<engine::Node> Mask;
  engine::Ref<engine::Button> ClaimButton;
  float duration = 0.7f;
  engine::Vec2 target;  // in the canvas root's space

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<PlantItemView> _item;
};

class DailyHelpDialog : public dialogs::StandardPanel {
 public:
  void OnClose();

 protected:
  void OnStart() override;
};

// The home screen's entry: shown while the daily puzzle is on and the month has a plant.
class HomeDailyPuzzleButton : public engine::Component {
 public:
  void ToDailyPuzzleView();
  void SetRemind();

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Node> remindIcon;
  engine::Ref<engine::Label> text;
  engine::Ref<engine::Node> debugView;

 protected:
  void OnStart() override;

 private:
  void SetUp();
};

}  // namespace sidemodes
