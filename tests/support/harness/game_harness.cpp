#include "support/harness/game_harness.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/game.h"
#include "engine/io/data_folder.h"
#include "engine/io/settings_store.h"
#include "engine/render/drawing.h"
#include "engine/render/renderer.h"
#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace harness {

namespace {
constexpr float kFrame = 1.f / 60.f;

std::string Format(const engine::SettingValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
  return std::get<std::string>(value);
}

// The stored values as the last run left them, read without touching the files: settings.json, else its last
// good copy; nothing when neither reads.
engine::SettingsStore::Values ReadStored(const std::filesystem::path& dataDir) {
  for (const char* name : {"settings.json", "settings.json.bak"}) {
    std::ifstream file(dataDir / name, std::ios::binary);
    if (!file) continue;
    std::ostringstream text;
    text << file.rdbuf();
    if (auto values = engine::SettingsStore::ParseFile(text.str())) return *values;
  }
  return {};
}

void Apply(const std::string& key, const std::string& value) {
  auto& store = engine::SettingsStore::Instance();
  const engine::SettingValue v = engine::ParseSettingText(value);
  store.Set(key, v);
}
}  // namespace

GameHarness::GameHarness(HarnessOptions options)
    : options_(std::move(options)), wall_(std::make_shared<engine::ManualWallClock>(options_.now)) {
  if (!options_.adsFill) {
    // A folder that cannot be made is told by Start, in the game's own sentence.
    std::error_code ignored;
    std::filesystem::create_directories(options_.dataDir, ignored);
    const auto settings = options_.dataDir / "device.json";
    std::error_code missing;
    if (!std::filesystem::exists(settings, missing) && !missing) std::ofstream(settings) << R"({"ads": {"fill": 0}})";
  }
}

GameHarness::~GameHarness() {
  try {
    Quit();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the game failed while closing: %s\n", e.what());
  }
}

void GameHarness::Start() {
  if (app_) throw std::logic_error("the game is already running");
  std::string error;
  auto assets = app::FindAssets(error);
  if (!assets) throw std::runtime_error(error);
  auto env = engine::Env::Real();
  auto opened = engine::DataFolder::Open(*env, options_.dataDir);
  if (!opened.folder) throw std::runtime_error(opened.error);
  folder_ = std::make_unique<engine::DataFolder>(std::move(*opened.folder));
  engine::AppOptions o;
  o.env = env;
  if (!options_.realTime) {
    o.wallClock = wall_;
    o.manualFrames = true;
  }
  o.seed = options_.seed;
  o.dataDir = options_.dataDir;
  o.assetDir = *assets;
  o.strict = true;
  app_ = std::make_unique<engine::Application>(std::move(o));
  for (auto& [key, value] : pendingSettings_) Apply(key, value);
  pendingSettings_.clear();
  app::LaunchOptions launch;
  launch.dataDir = options_.dataDir;
  launch.screen = options_.screen;
  launch.debug = options_.debug;
  if (!app::StartRun(*app_, launch, error, /*openSound=*/false)) throw std::runtime_error(error);
  if (options_.draw)
    engine::Drawing::Instance().SetRenderer(
        engine::Renderer::Offscreen({options_.screen.width, options_.screen.height}));
  if (options_.realTime) loop_ = std::make_unique<app::FrameLoop>(*app_, nullptr);
  app_->SetFocus(true);
  Frames(1);
}

void GameHarness::Quit() {
  if (!app_) return;
  // The run ends even when its closing frame fails, so that a relaunch or the harness's end finds it gone.
  std::exception_ptr failed;
  try {
    app_->Quit();
    app_->Frame(kFrame);
    engine::SettingsStore::Instance().Flush();
  } catch (...) {
    failed = std::current_exception();
  }
  loop_.reset();
  app_.reset();
  folder_.reset();
  if (failed) std::rethrow_exception(failed);
}

void GameHarness::Pause() {
  app_->SetFocus(false);
  // The frame in which the focus went runs to its end; then the program's loop sleeps (Frames below).
  Frame();
}

void GameHarness::Resume() {
  app_->SetFocus(true);
  Frames(1);
}

void GameHarness::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    if (app::LoopMaySleep(*app_)) {
      // Paused: the program's loop sleeps until the focus returns and runs no frame, while the clocks go on.
      if (loop_)
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
      else
        wall_->Advance(std::chrono::duration<double>(kFrame));
      continue;
    }
    Frame();
  }
}

void GameHarness::Frame() {
  std::chrono::steady_clock::duration took{};
  const auto started = std::chrono::steady_clock::now();
  if (loop_ && app_->HasFocus()) {
    loop_->Step(&took);
  } else {
    // A frame without focus: the pause's own, or one while a shown ad holds the focus (the program runs those).
    if (!loop_) wall_->Advance(std::chrono::duration<double>(kFrame));
    app_->Frame(kFrame);
    took = std::chrono::steady_clock::now() - started;
  }
  if (options_.onFrame) options_.onFrame(started, took);
}

void GameHarness::Wait(float seconds) {
  // At least one frame; a span too long (or not a number) to count in frames is refused, not cast.
  const float frames = std::ceil(seconds / kFrame);
  if (!(frames < 1e9f)) throw std::invalid_argument(fmt::format("cannot wait {} seconds", seconds));
  Frames(std::max(1, static_cast<int>(frames)));
}

void GameHarness::Advance(double hours) {
  if (options_.realTime) throw std::logic_error("a game on the real clocks cannot move its wall clock");
  wall_->Advance(std::chrono::duration<double>(hours * 3600.0));
}

void GameHarness::Set(const std::string& key, const std::string& value) {
  if (!app_) {
    pendingSettings_.emplace_back(key, value);
    return;
  }
  Apply(key, value);
}

std::string GameHarness::Get(const std::string& key) const {
  if (app_) {
    const auto value = engine::SettingsStore::Instance().Get(key);
    return value ? Format(*value) : "(none)";
  }
  // Before start: what was set for the next start, else what the saves hold.
  for (auto it = pendingSettings_.rbegin(); it != pendingSettings_.rend(); ++it)
    if (it->first == key) return Format(engine::ParseSettingText(it->second));
  const auto stored = ReadStored(options_.dataDir);
  const auto found = stored.find(key);
  return found == stored.end() ? "(none)" : Format(found->second);
}

void GameHarness::TapAt(engine::Vec2 screen) {
  auto& events = engine::EventSystem::Instance();
  events.PointerDown(screen);
  Frames(1);
  events.PointerUp(screen);
  Frames(1);
}

void GameHarness::Drag(engine::Vec2 from, engine::Vec2 to, float seconds) {
  auto& events = engine::EventSystem::Instance();
  events.PointerDown(from);
  Frames(1);
  const int steps = std::max(2, static_cast<int>(seconds / kFrame));
  for (int i = 1; i <= steps; ++i) {
    events.PointerMove(engine::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Frames(1);
  }
  events.PointerUp(to);
  Frames(1);
}

void GameHarness::Back() {
  engine::EventSystem::Instance().Back();
  Frames(1);
}

std::vector<Seen> GameHarness::Visible() const { return VisibleNow(); }

std::vector<Seen> VisibleNow() {
  std::vector<Seen> seen;
  const engine::Rect screen{{0, 0}, engine::Screen::Instance().Size()};
  for (const auto& item : engine::Drawing::Instance().Items()) {
    engine::Graphic* g = item.graphic.Alive();
    if (!g || item.alpha <= 0.01f || !item.screenRect.Overlaps(screen)) continue;
    const engine::Node& n = g->GetNode();
    if (auto* label = dynamic_cast<engine::Label*>(g); label && !label->Text().empty()) {
      seen.push_back({label->Text(), item.screenRect, true, &n});
      // A button of words alone draws only its label: the label also answers to the button's name, which
      // stays the same in every language.
      if (const engine::Node* parent = n.Parent())
        if (auto* button = parent->GetInParent<engine::Button>(); button && !button->GetNode().Name().empty())
          seen.push_back({button->GetNode().Name(), item.screenRect, false, &button->GetNode()});
    }
    if (!n.Name().empty()) seen.push_back({n.Name(), item.screenRect, false, &n});
  }
  return seen;
}

std::vector<std::string> GameHarness::Texts() const {
  std::vector<std::string> texts;
  for (const auto& s : Visible())
    if (s.label) texts.push_back(s.text);
  return texts;
}

std::string GameHarness::Tree() const {
  // The scenes' nodes, indented by depth, each with what it shows: a label's text in quotes, the rectangle drawn in
  // screen pixels and the size its text is laid out at. An inactive node is named but not opened.
  std::map<const engine::Node*, engine::Rect> drawn;
  for (const auto& item : engine::Drawing::Instance().Items())
    if (engine::Graphic* g = item.graphic.Alive()) drawn.emplace(&g->GetNode(), item.screenRect);
  std::ostringstream out;
  auto walk = [&](auto& self, const engine::Node& node, int depth) -> void {
    if (!node.IsAlive()) return;
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << (node.Name().empty() ? "(unnamed)" : node.Name());
    if (const auto* label = node.Get<engine::Label>(); label && !label->Text().empty())
      out << " \"" << label->Text() << "\"";
    if (auto it = drawn.find(&node); it != drawn.end()) {
      const engine::Rect& r = it->second;
      out << " [" << static_cast<int>(r.min.x) << "," << static_cast<int>(r.min.y) << " " << static_cast<int>(r.Width())
          << "x" << static_cast<int>(r.Height()) << "]";
    }
    // A label's size as drawn against the size it asks for, in units: "44/56" shrank to fit or to share.
    if (const auto* label = node.Get<engine::Label>(); label && !label->Text().empty())
      if (const auto layout = label->Layout())
        out << " " << std::lround(layout->FontSize()) << "/" << std::lround(label->size);
    if (!node.ActiveSelf()) {
      out << " (inactive)\n";
      return;
    }
    out << "\n";
    for (const auto& child : node.Children()) self(self, *child, depth + 1);
  };
  auto& scenes = engine::Scenes::Instance();
  for (const engine::Scene* scene : {scenes.Active(), &scenes.Persistent()}) {
    if (!scene) continue;
    out << "scene " << scene->Name() << "\n";
    for (const auto& root : scene->Roots()) walk(walk, *root, 1);
  }
  return out.str();
}

std::optional<Seen> GameHarness::Find(const std::string& text) const {
  // The topmost match: the draw list runs bottom to top.
  std::optional<Seen> found;
  for (const auto& s : Visible())
    if (s.text == text) found = s;
  return found;
}

bool GameHarness::Reaches(const Seen& seen) const {
  auto* raycaster = engine::EventSystem::Instance().GetRaycaster();
  if (!raycaster) return false;
  const auto hits = raycaster->Raycast(seen.rect.Center());
  if (hits.empty()) return false;
  // What the tap would press: the button around the topmost hit, else that hit itself.
  const engine::Node* pressed = hits.front();
  if (auto* button = pressed->GetInParent<engine::Button>()) pressed = &button->GetNode();
  for (const engine::Node* n = seen.node; n; n = n->Parent())
    if (n == pressed) return true;
  return false;
}

std::optional<Seen> GameHarness::FindTappable(const std::string& text) const {
  // Of the copies drawn (bottom to top), the topmost that a tap at its centre would reach; else the topmost whose
  // centre is on the screen; else the topmost. A copy scrolled or slid out of sight, or lying under a dialog, loses
  // to one that a player could tap.
  const engine::Rect screen{{0, 0}, engine::Screen::Instance().Size()};
  auto onScreen = [&](const Seen& s) {
    const engine::Vec2 c = s.rect.Center();
    return c.x >= screen.min.x && c.x < screen.max.x && c.y >= screen.min.y && c.y < screen.max.y;
  };
  std::optional<Seen> top, shown, reached;
  for (const auto& s : Visible()) {
    if (s.text != text) continue;
    top = s;
    if (!onScreen(s)) continue;
    shown = s;
    if (Reaches(s)) reached = s;
  }
  return reached ? reached : shown ? shown : top;
}

bool GameHarness::Tap(const std::string& text) {
  auto seen = FindTappable(text);
  if (!seen) return false;
  TapAt(seen->rect.Center());
  return true;
}

bool GameHarness::TapReachable(const std::string& text) {
  auto seen = FindTappable(text);
  if (!seen || !Reaches(*seen)) return false;
  TapAt(seen->rect.Center());
  return true;
}

bool GameHarness::Until(const std::string& text, float seconds) {
  const int frames = static_cast<int>(seconds / kFrame);
  for (int i = 0; i <= frames; ++i) {
    if (Find(text)) return true;
    Frames(1);
  }
  return false;
}

bool GameHarness::Shot(const std::filesystem::path& png) const {
  const auto& s = options_.screen;
  return engine::Drawing::Instance().SaveScreenshot(png, engine::PixelSize{s.width, s.height});
}

}  // namespace harness
