// The daily screen's month calendar and the handbook of grown plants (daily_views.h).
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/logging/log_utils.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/layout.h"
#include "services/analysis_util.h"
#include "sidemodes/daily/daily_views.h"

namespace sidemodes {

namespace chr = std::chrono;
using engine::Node;

namespace {

constexpr std::array<const char*, 12> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kFullMonths = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                                     "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                     "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
constexpr std::array<const char*, 7> kWeekDays = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

DailyPuzzleManager& Daily() { return DailyPuzzleManager::Instance(); }

}  // namespace

// ---- calendar --------------------------------------------------------------------------------------------------

void CalendarItemView::Init(std::string content) {
  if (Content) Content->SetText(std::move(content));
  if (Complete) Complete->SetActive(false);
  if (Current) Current->SetActive(false);
}
void CalendarItemView::SetAsCurrent() {
  if (Current) Current->SetActive(true);
}
void CalendarItemView::SetComplete() {
  if (Complete) Complete->SetActive(true);
}

void CalendarUtility::InitDate(chr::year_month_day date) {
  now = date;
  UpdateYear();
  UpdateMonth();
  UpdateDays();
}
void CalendarUtility::UpdateYear() { Year = int32_t(now.year()); }
void CalendarUtility::UpdateMonth() { Month = int32_t(unsigned(now.month())); }
void CalendarUtility::UpdateDays() {
  DaysOfMonth = DailyPuzzleManager::GetDaysOfMonth(Year, Month);
  Day = int32_t(unsigned(now.day()));
}
int32_t CalendarUtility::GetLastMonthDays() const {
  const chr::weekday first{chr::sys_days{chr::year(Year) / chr::month(unsigned(Month)) / 1}};
  return int32_t((first.c_encoding() + 7 - unsigned(WeekStart % 7)) % 7);
}
int32_t CalendarUtility::GetNextMonthDays() const { return 35 - GetLastMonthDays() - DaysOfMonth; }

std::string CalendarUtility::MonthToShortName(int32_t year, int32_t month) {
  (void)year;
  return month >= 1 && month <= 12 ? kShortMonths[size_t(month - 1)] : "";
}
std::string CalendarUtility::MonthToShortName(chr::year_month_day date) {
  return MonthToShortName(int32_t(date.year()), int32_t(unsigned(date.month())));
}
std::string CalendarUtility::MonthToFullName(chr::year_month_day date, data::Language language) {
  const unsigned month = unsigned(date.month());
  base::logging::LogUtils::DailyPuzzleLog("month to full name : {}-{}", int(date.year()), month);
  if (month < 1 || month > 12) return {};
  const char* key = kFullMonths[month - 1];
  const auto* asset = data::GameInstance::Exists() ? data::GameInstance::Instance().GameAsset : nullptr;
  if (!asset) return key;
  return asset->MultilingualTextDatas.GetText(key, language);
}

std::string CalendarUtility::MonthYearHeading(chr::year_month_day date, data::Language language) {
  constexpr std::string_view kHeading = "{0} {1}";  // the text table's pattern: month, then year
  const auto* asset = data::GameInstance::Exists() ? data::GameInstance::Instance().GameAsset : nullptr;
  const std::string pattern = asset ? asset->MultilingualTextDatas.GetText(kHeading, language) : std::string(kHeading);
  return fmt::format(fmt::runtime(pattern), MonthToFullName(date, language), int(date.year()));
}

std::string_view CalendarUtility::LanguageToCultureString(data::Language language) {
  using data::Language;
  switch (language) {
    case Language::Portuguese: return "pt-PT";
    case Language::Spanish: return "es-ES";
    case Language::Indonesian: return "id-ID";
    case Language::Russian: return "ru-RU";
    case Language::Vietnamese: return "vi-VN";
    case Language::German: return "de-DE";
    case Language::French: return "fr-FR";
    case Language::Japanese: return "ja-JP";
    case Language::Korean: return "ko-KR";
    case Language::Turkish: return "tr-TR";
    case Language::Ukrainian: return "uk-UA";
    case Language::Dutch: return "nl-NL";
    case Language::Malay: return "ms-MY";
    case Language::Italian: return "it-IT";
    case Language::ChineseTraditional: return "zh-TW";
    default: return "en-US";  // English, Thai, Arabic and anything else
  }
}

int32_t CalendarUtility::FirstDayOfWeek(data::Language language) {
  using data::Language;
  switch (language) {
    // Spain, Russia, Vietnam, Germany, France, Turkey, Ukraine, the Netherlands, Malaysia and Italy count from
    // Monday; the United States, Portugal and Brazil, Indonesia, Thailand, Japan, Korea, Taiwan and the Arab
    // countries whose culture the game uses, from Sunday.
    case Language::Spanish:
    case Language::Russian:
    case Language::Vietnamese:
    case Language::German:
    case Language::French:
    case Language::Turkish:
    case Language::Ukrainian:
    case Language::Dutch:
    case Language::Malay:
    case Language::Italian: return 1;
    default: return 0;
  }
}

CalendarItemView* CalendarView::AddCell(std::string text) {
  Node* parent = Parent.Alive();
  if (!parent) return nullptr;
  auto* cell = engine::Assets::Instance().Instantiate<CalendarItemView>(ViewItem, parent);
  if (cell) cell->Init(std::move(text));
  return cell;
}

void CalendarView::Rerender(chr::year_month_day now, const std::vector<int32_t>& completeDays) {
  const auto language =
      data::GameInstance::Exists() ? data::GameInstance::Instance().UserLanguage.Value() : data::Language::English;
  _calendarUtility = CalendarUtility{};
  _calendarUtility.InitDate(now);
  _calendarUtility.WeekStart = CalendarUtility::FirstDayOfWeek(language);
  if (YearBarText) YearBarText->SetText(CalendarUtility::MonthYearHeading(now, language));
  for (size_t i = 0; i < kWeekDays.size(); ++i)
    AddCell(data::MultilingualExtension::ToMultilingual(
        kWeekDays[(i + size_t(_calendarUtility.WeekStart)) % kWeekDays.size()]));
  const int32_t before = _calendarUtility.GetLastMonthDays();
  for (int32_t i = 0; i < before; ++i) AddCell("");
  for (int32_t day = 1; day <= _calendarUtility.DaysOfMonth; ++day) {
    CalendarItemView* cell = AddCell(fmt::format("{}", day));
    if (!cell) continue;
    if (day == _calendarUtility.Day) cell->SetAsCurrent();
    if (std::find(completeDays.begin(), completeDays.end(), day) != completeDays.end()) cell->SetComplete();
  }
  for (int32_t i = 0; i < _calendarUtility.GetNextMonthDays(); ++i) AddCell("");
  if (Node* parent = Parent.Alive())
    if (auto* grid = parent->Get<engine::GridLayout>()) {
      // In Arabic the week runs from the right, as the player reads it.
      grid->rightToLeft =
          data::GameInstance::Exists() && data::GameInstance::Instance().UserLanguage.Value() == data::Language::Arabic;
      grid->Rebuild();
    }
}

// ---- handbook --------------------------------------------------------------------------------------------------

void ItemDot::SetActive(bool on) {
  _active = on;
  if (active) active->SetActive(on);
  if (inactive) inactive->SetActive(!on);
}

void BookItemView::InitView(int32_t plantId) {
  _plantID = plantId;
  const auto plant = Daily().GetPlantItem(plantId);
  if (!plant) return;
  if (TitleText) TitleText->SetText(data::MultilingualExtension::ToMultilingual(plant->Name));
  const auto [year, month] = Daily().GetPlantDate(plantId);
  if (DateText) DateText->SetText(CalendarUtility::MonthToShortName(year, month) + " " + std::to_string(year));
  auto states = Daily().Progress2States(plantId);
  std::sort(states.begin(), states.end());
  std::vector<Page*> pages;
  auto& assets = engine::Assets::Instance();
  for (PlantState state : states) {
    if (auto* view = assets.Instantiate<PlantItemView>(kPlantItemAddress, ContentRect.Alive())) {
      view->SetData(plant->Variant(state));
      view->ReScale(0.5f, 0.5f);
      pages.push_back(view);
    }
    if (Node* dots = DotParent.Alive())
      if (auto* dot = assets.Instantiate<ItemDot>(kItemDotAddress, dots)) pageDots.push_back(dot);
  }
  if (Node* dots = DotParent.Alive())
    if (auto* row = dots->Get<engine::RowLayout>()) row->Rebuild();
  Initialize(pages, ScrollDirection::HORIZONTAL, ScrollModule::REBOUND);
}

void BookItemView::Initialize(const std::vector<Page*>& pages, ScrollDirection direction, ScrollModule module) {
  BasePageView::Initialize(pages, direction, module);
  OnPageEnd.Add(this, [this](int32_t index) {
    for (size_t i = 0; i < pageDots.size(); ++i) pageDots[i]->SetActive(int32_t(i) == index);
  });
  PageEnd();
  OnPageStart.Add(this, [this](int32_t) { services::AnalysisUtil::Instance().SendDcBookItemClick(_plantID); });
}

Node* BookPageView::Parent() const { return GetNode().Parent(); }
void BookPageView::SetParent(Node& parent) { GetNode().SetParent(&parent); }
void BookPageView::SetVisible(bool visible) {
  if (CanvasGroup) CanvasGroup->alpha = visible ? 1.f : 0.f;
}
void BookPageView::Resize(float width, float height) {
  if (Node* rect = Rect.Alive()) {
    rect->size = {width, height};
    rect->scale = {1, 1};
  }
}
void BookPageView::Locate(float x, float y) {
  if (Node* rect = Rect.Alive()) rect->position = {x, y};
}
void BookPageView::Rerender() {
  for (auto& slot : BookItems)
    if (slot) slot->GetNode().SetActive(false);
  for (size_t k = 0; k < BookItems.size() && k < _datas.size(); ++k) {
    if (!BookItems[k]) continue;
    BookItems[k]->GetNode().SetActive(true);
    BookItems[k]->InitView(_datas[k].PlantID);
  }
}
void BookPageView::Destroy() { GetNode().Destroy(); }

void BookView::OnStart() {
  SendBookPv();
  InitPages();
  InitButtons();
}

void BookView::SendBookPv() {
  services::AnalysisUtil::Instance().SendDcBookPv(Daily().GetCurrentProgress(), Daily().TotalMonths(),
                                                  Daily().TotalWins());
}

void BookView::InitPages() {
  const auto plants = Daily().GetAllSavedPlants();
  plantsShown_ = int32_t(plants.size());
  if (plants.empty()) {
    if (NoCollect) NoCollect->SetActive(true);
    return;
  }
  if (NoCollect) NoCollect->SetActive(false);
  std::vector<Page*> pages;
  for (size_t start = 0; start < plants.size(); start += 4) {
    auto* page = engine::Assets::Instance().Instantiate<BookPageView>(kBookPageAddress, ContentRect.Alive());
    if (!page) continue;
    page->SetData({plants.begin() + long(start), plants.begin() + long(std::min(plants.size(), start + 4))});
    pages.push_back(page);
  }
  Initialize(pages, ScrollDirection::HORIZONTAL, ScrollModule::NORMAL);
}

void BookView::InitButtons() {
  const bool paged = PageCount() > 1;
  if (Left) {
    Left->GetNode().SetActive(paged);
    Left->OnClick.Add(this, [this] { PageLast(); });
  }
  if (Right) {
    Right->GetNode().SetActive(paged);
    Right->OnClick.Add(this, [this] { PageNext(); });
  }
  if (Close) Close->OnClick.Add(this, &BookView::CloseView);
}

void BookView::CloseView() { GetNode().Destroy(); }

}  // namespace sidemodes
