// The driver's commands, each a few calls on the harness; the run ends at the first one that fails.
#include "driver.h"

#include <fmt/format.h>

#include <cmath>
#include <istream>
#include <ostream>

#include "board/board_probe.h"
#include "board/item.h"
#include "board/item_manager.h"
#include "debug/debug_box.h"
#include "engine/core/random.h"
#include "engine/render/space.h"
#include "support/harness/fit_check.h"

namespace drive {

namespace {
// The whole text has to be the number. std::stof stops at the first character it can't use, so
// "12px" gives 12 with `used` at 2 of 4 and is refused. "nan" and "inf" do parse, and isfinite
// turns them away. What stof throws for empty or oversized input is swallowed, so every bad text
// ends in the same CommandFailed.
float Number(const std::string& text, const char* what) {
  try {
    size_t used = 0;
    const float v = std::stof(text, &used);
    if (used == text.size() && std::isfinite(v)) return v;
  } catch (const std::exception&) {
  }
  throw CommandFailed(std::string(what) + " wants a number, not \"" + text + "\"");
}

// A count, a cell or a span of seconds, refused outside its range rather than cast into nonsense.
float Bounded(const std::string& text, const char* what, float min, float max, bool whole) {
  const float v = Number(text, what);
  // Both ends of the range are allowed. A whole number is judged by value, not spelling: "3.0"
  // passes as 3, "2.5" doesn't.
  if (v >= min && v <= max && (!whole || v == std::floor(v))) return v;
  throw CommandFailed(fmt::format("{} wants {} from {} to {}, not \"{}\"", what, whole ? "a whole number" : "a number",
                                  min, max, text));
}
// The limits pass through float, which holds every integer exactly only up to 16777216. The
// largest limit used here is 10000000; one beyond 16777216 could be rounded.
int Whole(const std::string& text, const char* what, int max, int min = 0) {
  return static_cast<int>(Bounded(text, what, static_cast<float>(min), static_cast<float>(max), true));
}
constexpr float kLongestWait = 24 * 3600;      // seconds of frames that one line may ask for
constexpr float kLongestAdvance = 100 * 8766;  // hours the wall clock may move, either way: a century
}  // namespace

// `out` is kept as a reference, so the stream must outlive the driver.
Driver::Driver(harness::HarnessOptions options, std::ostream& out) : game_(std::move(options)), out_(out) {}

// Execute calls this at the top of each branch, before it indexes c.args, because operator[]
// checks nothing.
void Driver::Need(const Command& c, size_t min, size_t max) const {
  if (c.args.size() < min || c.args.size() > max)
    throw CommandFailed(c.name + " takes " +
                        (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
                        (min == 1 && max == 1 ? " argument" : " arguments"));
  // Only these three work without a running game, so a second `quit` in a row fails here.
  if (c.name != "set" && c.name != "get" && c.name != "start" && !game_.Running())
    throw CommandFailed(c.name + " needs a running game (start it first)");
}

void Driver::Execute(const Command& c) {
  const std::string& name = c.name;
  if (name == "set") {
    Need(c, 2, 2);
    game_.Set(c.args[0], c.args[1]);
  } else if (name == "get") {
    Need(c, 1, 1);
    out_ << c.args[0] << " = " << game_.Get(c.args[0]) << "\n";
  } else if (name == "start") {
    Need(c, 0, 0);
    game_.Start();
  } else if (name == "quit") {
    Need(c, 0, 0);
    game_.Quit();
  } else if (name == "pause") {
    Need(c, 0, 0);
    game_.Pause();
  } else if (name == "resume") {
    Need(c, 0, 0);
    game_.Resume();
  } else if (name == "wait") {
    Need(c, 1, 1);
    game_.Wait(Bounded(c.args[0], "wait", 0, kLongestWait, false));
  } else if (name == "advance") {
    Need(c, 1, 1);
    game_.Advance(Bounded(c.args[0], "advance", -kLongestAdvance, kLongestAdvance, false));
  } else if (name == "until") {
    Need(c, 1, 2);
    // Without a second argument the text gets 10 seconds to show.
    const float seconds = c.args.size() > 1 ? Bounded(c.args[1], "until", 0, kLongestWait, false) : 10.f;
    if (!game_.Until(c.args[0], seconds)) throw CommandFailed("\"" + c.args[0] + "\" did not show");
  } else if (name == "tap") {
    Need(c, 1, 2);
    // Two arguments are a point and one is a name, so `tap 40 60` taps at that position while `tap
    // 40` looks for something called "40".
    if (c.args.size() == 2) {
      game_.TapAt({Number(c.args[0], "tap"), Number(c.args[1], "tap")});
    } else if (!game_.Tap(c.args[0])) {
      throw CommandFailed("nothing visible is called \"" + c.args[0] + "\"");
    }
  } else if (name == "drag") {
    Need(c, 4, 4);
    game_.Drag({Number(c.args[0], "drag"), Number(c.args[1], "drag")},
               {Number(c.args[2], "drag"), Number(c.args[3], "drag")});
  } else if (name == "back") {
    Need(c, 0, 0);
    game_.Back();
  } else if (name == "texts") {
    Need(c, 0, 0);
    for (const auto& t : game_.Texts()) out_ << t << "\n";
  } else if (name == "tree") {
    Need(c, 0, 0);
    out_ << game_.Tree();
  } else if (name == "fits") {
    // Every fault is listed and the run goes on, so that one run names them all; the run then ends non-zero.
    Need(c, 0, 1);
    // The argument is only a label put in front of each misfit line; it doesn't choose what is
    // checked.
    const std::string screen = c.args.empty() ? "" : c.args[0] + ": ";
    for (const auto& misfit : harness::FindMisfits(harness::DrawnNow(), engine::Screen::Instance().Size())) {
      out_ << "misfit " << screen << misfit.what << "\n";
      // The count adds up over every `fits` in the script and is read by Run once the input has
      // ended.
      ++misfits_;
    }
  } else if (name == "shot") {
    Need(c, 1, 1);
    if (!game_.Shot(c.args[0])) throw CommandFailed("could not write " + c.args[0]);
  } else if (name == "play") {
    Need(c, 1, 1);
    Play(Whole(c.args[0], "play", 100000));
  } else if (name == "overlay") {
    Need(c, 0, 0);
    debug::DebugBox::Run();
  } else if (name == "board") {
    Need(c, 0, 0);
    const std::string text = board::probe::BoardText();
    if (text.empty()) throw CommandFailed("no board on screen");
    out_ << text;
  } else if (name == "cell") {
    Need(c, 2, 2);
    // Cells may be negative, hence the explicit lower limit in place of the default 0.
    const int column = Whole(c.args[0], "cell", 1000, -1000), row = Whole(c.args[1], "cell", 1000, -1000);
    if (!board::probe::TapCell(column, row))
      throw CommandFailed("no cell " + c.args[0] + " " + c.args[1] + " on a board");
  } else if (name == "solve") {
    Need(c, 0, 1);
    // -1 stands for no limit and can't be typed, since Whole refuses anything below 0. `solve 0`
    // still needs a board but matches nothing.
    Solve(c.args.empty() ? -1 : Whole(c.args[0], "solve", 100000));
  } else if (name == "monkey") {
    Need(c, 1, 1);
    Monkey(Whole(c.args[0], "monkey", 10000000));
  } else {
    throw CommandFailed("no command \"" + name + "\"");
  }
}

void Driver::Solve(int pairs) {
  if (!board::ItemManager::Current()) throw CommandFailed("no board on screen");
  int matched = 0, idle = 0;
  while (pairs < 0 || matched < pairs) {
    // Fetched anew each round, because the waits below run frames in which the board can go away.
    board::ItemManager* board = board::ItemManager::Current();
    if (!board) throw CommandFailed("the board went away after " + std::to_string(matched) + " pairs");
    if (board->IsVictory()) break;
    // Gives up waiting after 120 frames and taps anyway; a round that fails for this reason just
    // counts as idle.
    for (int i = 0; i < 120 && board::Item::InMove(); ++i) game_.Frames(1);  // taps land where the tiles stand
    // A fall in this count is the only proof of a match; the results of the taps are not looked
    // at.
    const int before = board->NoPairsLeft();
    const auto joinable = board::probe::JoinablePairs();
    // Each pair in turn: on a tutorial board only the pair the hand shows takes taps.
    for (const auto& [a, b] : joinable) {
      board::probe::TapCell(a.X, a.Y);
      board::probe::TapCell(b.X, b.Y);
      // The list was made before this match and no longer describes the board, so the next round
      // asks for a new one.
      if (board->NoPairsLeft() < before) break;
      // A pair that didn't match can leave a tile selected, which would mix with the taps of the
      // next pair. It is tapped once more first.
      if (const board::Item* selected = board->SelectedItem()) board::probe::TapCell(selected->X, selected->Y);
    }
    if (board->NoPairsLeft() < before) {
      ++matched;
      // Only rounds in a row without a match count towards being stuck.
      idle = 0;
      game_.Wait(0.1f);
      continue;
    }
    // No pair, or none took: the board reshuffles itself half a second later.
    if (++idle > 20)
      throw CommandFailed("stuck after " + std::to_string(matched) + " pairs:\n" + board::probe::BoardText());
    // Slightly longer than the reshuffle takes. Twenty idle rounds wait here, about 12 seconds in
    // all, and the twenty-first throws.
    game_.Wait(0.6f);
  }
  out_ << "solved " << matched << " pairs\n";
}

void Driver::Monkey(int steps) {
  // Its own generator, from the run's seed: the game's randomness stays the game's.
  engine::Random random(game_.Options().seed * 7919 + 17);
  const engine::Vec2 size = engine::Screen::Instance().Size();
  // The upper limit is one less than the size, to keep points on the screen.
  auto point = [&] { return engine::Vec2{random.Range(0.f, size.x - 1), random.Range(0.f, size.y - 1)}; };
  // A step may end the game; the loop then stops without an error.
  for (int i = 0; i < steps && game_.Running(); ++i) {
    // The thresholds below are cumulative: a roll of 75 drags, 83 goes back, 88 pauses and 95
    // waits.
    const int roll = random.Range(0, 100);
    if (roll < 70) {
      game_.TapAt(point());
    } else if (roll < 80) {
      game_.Drag(point(), point(), random.Range(0.05f, 0.5f));
    } else if (roll < 86) {
      game_.Back();
    } else if (roll < 90) {
      // Paused and resumed within one step, so that later steps don't act on a paused game.
      game_.Pause();
      game_.Resume();
    } else {
      game_.Wait(random.Range(0.1f, 2.f));
    }
  }
}

// Returns 2 for a line that doesn't parse and 1 for a command, a closing or a layout that failed.
// Lines are parsed as they are reached, so the commands above a malformed line have already run.
int Driver::Run(std::istream& in) {
  auto fail = [this](int number, const std::string& what) {
    out_ << "line " << number << ": " << what << "\n";
    if (game_.Running()) {
      out_ << "visible:";
      // Listing the texts may throw too, perhaps for the same reason as the failure being
      // reported. That is dropped so the report and the exit code still come out.
      try {
        for (const auto& t : game_.Texts()) out_ << " \"" << t << "\"";
      } catch (const std::exception&) {
      }
      out_ << "\n";
    }
  };
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    ParsedLine parsed = ParseLine(line, number);
    if (!parsed.error.empty()) {
      fail(number, parsed.error);
      return 2;
    }
    // A line with neither a command nor an error is skipped, but it was counted, so reported
    // numbers match the script.
    if (!parsed.command) continue;
    try {
      // Any std::exception fails the line, not just CommandFailed, so what the harness or the game
      // throws is reported in the same way.
      Execute(*parsed.command);
    } catch (const std::exception& e) {
      fail(number, parsed.command->name + ": " + e.what());
      return 1;
    }
  }
  // The end of input quits; what fails while closing fails the run too.
  try {
    // A script that ended with its own `quit` has nothing left to close.
    if (game_.Running()) game_.Quit();
  } catch (const std::exception& e) {
    out_ << "end of input (line " << number << "): quit: " << e.what() << "\n";
    return 1;
  }
  // Reached only when every command and the closing succeeded, so misfits never hide an earlier
  // failure.
  if (misfits_ > 0) {
    out_ << "end of input: " << misfits_ << (misfits_ == 1 ? " misfit\n" : " misfits\n");
    return 1;
  }
  return 0;
}

}  // namespace drive
