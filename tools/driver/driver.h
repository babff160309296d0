// The driver's commands over the harness: each script line is one command; a failed command or a logged
// exception ends the run non-zero, naming the line and what was visible.
#pragma once

#include <iosfwd>
#include <string>

#include "script.h"
#include "support/harness/game_harness.h"

namespace drive {

class Driver {
 public:
  Driver(harness::HarnessOptions options, std::ostream& out);
  // Runs every line of `in`; returns the exit code (0: every command succeeded).
  int Run(std::istream& in);
  // One command; throws CommandFailed.
  void Execute(const Command& command);

 private:
  void Need(const Command& c, size_t min, size_t max = 99) const;
  void Monkey(int steps);
  // Taps joinable pairs by their cells until the board is won, or `pairs` of them when not negative.
  void Solve(int pairs);
  // Wins `levels` levels through whatever stands between them (play.cpp).
  void Play(int levels);
  void Progress();
  harness::GameHarness game_;
  std::ostream& out_;
  bool started_ = false;
  int misfits_ = 0;  // the faults that `fits` found
};

class CommandFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace drive
