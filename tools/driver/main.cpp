// tanglet-drive: the real game without a window on a manual clock, one command a line from a file or standard input.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "driver.h"
#include "engine/io/data_folder.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseLaunchOptions(app::Program::Driver, args);
  // No options means there is nothing to run: exit code 0 sends the message to standard output,
  // any other code sends it to standard error, and the process ends with that code.
  if (!parsed.options) {
    if (parsed.exitCode == 0)
      std::cout << parsed.message << "\n";
    else
      std::cerr << "tanglet-drive: " << parsed.message << "\n";
    return parsed.exitCode;
  }
  const app::LaunchOptions& o = *parsed.options;
  harness::HarnessOptions h;
  h.dataDir = o.dataDir;
  if (h.dataDir.empty()) {
    auto standard = engine::DataFolder::DefaultPath();
    if (!standard) {
      std::cerr << "tanglet-drive: there is no home folder for the saves; name one with --data-dir\n";
      return 1;
    }
    h.dataDir = *standard;
  }
  // Without a given seed the run uses 1 rather than a random one, so repeated runs start from the
  // same seed.
  h.seed = o.seed.value_or(1);
  // Left alone when no time is given, so the default in HarnessOptions stands.
  if (o.now) h.now = *o.now;
  h.screen = o.screen;
  h.debug = o.debug;
  drive::Driver driver(h, std::cout);
  if (o.script.empty()) return driver.Run(std::cin);
  std::ifstream file(o.script);
  if (!file) {
    std::cerr << "tanglet-drive: cannot read " << o.script.string() << "\n";
    return 1;
  }
  return driver.Run(file);
}
