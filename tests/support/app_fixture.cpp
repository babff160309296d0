/*
 * Gives each test its own application, whose frames run only when the test asks for them; the
 * constructor prepares the data folder and the wall clock before Launch, which hands both to the
 * application it builds.
 */
#include "support/app_fixture.h"

#include <chrono>
#include <cstdlib>

namespace tanglet::testing {

std::filesystem::path RepositoryAssets() { return TANGLET_REPOSITORY_ASSETS; }

AppTest::AppTest() {
  char pattern[] = "/tmp/tanglet-test-XXXXXX";
  if (const char* made = ::mkdtemp(pattern)) dataDir_ = made;
  using namespace std::chrono;
  wall_ = std::make_shared<engine::ManualWallClock>(sys_days{2026y / March / 15} + 9h);
  Launch();
}

AppTest::~AppTest() {
  Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void AppTest::Launch() {
  // The old application is destroyed before its successor is built, so two never use the data
  // folder at once.
  Shutdown();
  engine::AppOptions options;
  options.wallClock = wall_;
  options.manualFrames = true;
  options.seed = seed_;
  options.dataDir = dataDir_;
  options.strict = true;
  app_ = std::make_unique<engine::Application>(std::move(options));
}

void AppTest::Shutdown() { app_.reset(); }

void AppTest::Frames(int count) {
  for (int i = 0; i < count; ++i) app_->Frame(1.f / 60.f);
}

void AppTest::RunFor(float seconds) {
  const double end = app_->Time().realtime + seconds - 1e-6;
  while (app_->Time().realtime < end) app_->Frame(1.f / 60.f);
}

}  // namespace tanglet::testing
