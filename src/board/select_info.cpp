// Tap statistics of the board for the match analytics.
#include "board/select_info.h"

#include <fmt/format.h>

#include <vector>

#include "base/logging/log_utils.h"
#include "board/neighbours.h"
#include "engine/core/application.h"

namespace board {

using base::logging::LogUtils;

namespace {
double Now() { return engine::Application::Current().Time().time; }
}  // namespace

void SelectInfo::StartTime() { startTime_ = Now(); }
// The subtraction is done in double and only the difference is narrowed, so a long-running clock
// does not cost short durations their precision.
float SelectInfo::GetTime() const { return static_cast<float>(Now() - startTime_); }

// Reads lastTime_ without moving it. Call this before OnMatchOrWrong, which sets lastTime_ to now
// and would make the interval almost zero.
float SelectInfo::GetInterval(bool isSuccess) {
  if (isSuccess) ++successCount_;
  return static_cast<float>(Now() - lastTime_);
}

// Answers 1 before the first success, so the result can be used as a divisor.
float SelectInfo::GetSuccessCount() const { return successCount_ == 0 ? 1.f : static_cast<float>(successCount_); }

void SelectInfo::OnSelectOne(Item& tile) {
  LogUtils::GameMatchLog("On Select One");
  currentSelect_ = &tile;
  lastTime_ = Now();
  count_ = 0;
}

void SelectInfo::OnSameClicked() {
  LogUtils::GameMatchLog("On Same Clicked");
  lastSelect_ = currentSelect_ = nullptr;
  lastTime_ = 0;
  count_ = 0;
}

void SelectInfo::OnMatchOrWrong() {
  LogUtils::GameMatchLog("On Match or Wrong");
  lastTime_ = Now();
  count_ = 0;
  lastSelect_ = currentSelect_ = nullptr;
}

// Counts taps that go back and forth between two tiles. After A is selected, B gives 1, A again
// gives 2 and B again gives 3; a third tile starts over at 1.
void SelectInfo::OnSelectDiff(Item& tile, float duration, int32_t level) {
  if (!lastSelect_) {
    LogUtils::GameMatchLog("Start Diff 1");
    count_ = 1;
  } else if (&tile == lastSelect_) {
    LogUtils::GameMatchLog("Continue Diff 1");
    ++count_;
  } else {
    LogUtils::GameMatchLog("Start Diff 2");
    count_ = 1;
  }
  lastSelect_ = currentSelect_;
  currentSelect_ = &tile;
  lastTime_ = Now();
  // Only odd counts from 3 report, so 3 sends 2 repeats and 5 sends 3.
  if (count_ > 2 && count_ % 2 == 1 && level <= 10)
    neighbours::SendMatchRepeat((count_ + 1) / 2, fmt::format("{:.2f}", duration), level);
}

std::string SelectInfo::GetPosition(const ItemBase& start, const ItemBase& end) {
  // Cells are zero-based and sent one-based: (0,4) to (11,2) gives "01|05|12|03".
  return fmt::format("{:02}|{:02}|{:02}|{:02}", start.X + 1, start.Y + 1, end.X + 1, end.Y + 1);
}

int32_t SelectInfo::GetTurn(const std::vector<Position>* positions) {
  // A missing path gives -2, distinct from 0 for a straight one.
  if (!positions) return -2;
  const auto& path = *positions;
  if (path.size() < 2) return 0;
  // Compress the cells into corners: a turn is a change between a vertical and a horizontal run.
  std::vector<const Position*> corners{&path.front()};
  bool vertical = path[1].X == path[0].X;
  for (size_t i = 1; i < path.size(); ++i) {
    const bool goesOn = vertical ? path[i].X == path[i - 1].X : path[i].Y == path[i - 1].Y;
    if (!goesOn) {
      // The direction broke at cell i, so the corner is the cell before it: (0,0), (0,1), (1,1)
      // has its corner at (0,1).
      corners.push_back(&path[i - 1]);
      vertical = !vertical;
    }
  }
  corners.push_back(&path.back());
  int32_t turns = 0;
  // Skips both end points, which are not turns.
  for (size_t i = 1; i + 1 < corners.size(); ++i)
    if (!corners[i]->Equals(path.front())) ++turns;
  return turns;
}

}  // namespace board
