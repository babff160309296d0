/*
 * Draws a row of tab buttons and, below it, the page of the chosen tab. The constructor creates
 * the pages, OnInitialized caches their titles, and OnDraw runs once per GUI frame, handing over
 * to the selected page. The device, screen and memory pages read their facts anew at each draw, so
 * the values stay current without a refresh step. Buttons act at once, within the same draw call.
 */
#include "debug/environment_panel.h"

#include <fmt/format.h>
#include <imgui.h>

#include "base/dispatch/main_thread_context.h"
#include "debug/gui_style.h"
#include "device/system_info.h"
#include "engine/core/application.h"
#include "engine/render/bitmap.h"
#include "engine/render/space.h"

namespace debug {

namespace {

// Draws the text as it is, so a percent sign in a device name isn't taken for a format.
void Line(const std::string& text) { ImGui::TextUnformatted(text.c_str()); }
void Heading(const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 200, 255, 255));
  ImGui::TextUnformatted(text);
  // Each pushed colour must be popped, or it would tint whatever is drawn next.
  ImGui::PopStyleColor();
}
// Decimal megabytes, rounded down: 1,999,999 bytes show as 1MB.
std::string Mb(uint64_t bytes) { return std::to_string(bytes / 1000000) + "MB"; }

class SystemDump final : public ISubPanel {
 public:
  std::string Title() override { return "设备信息"; }
  void DrawGUI() override {
    Heading("System Information");
    const device::SystemFacts f = device::SystemInfo::Instance().Read();
    // The part after ## is just an identifier and isn't drawn; size 0 by 0 takes the space that is
    // left.
    ImGui::BeginChild("##system", {0, 0}, true);
    Line("操作系统：" + f.operatingSystem);
    Line("系统内存：" + std::to_string(f.systemMemoryMb) + "MB");
    Line("处理器：" + f.processorType);
    Line("处理器数量：" + std::to_string(f.processorCount));
    Line("显卡：" + f.graphicsDeviceName);
    Line("显卡类型：" + f.graphicsDeviceType);
    Line("显存：" + std::to_string(f.graphicsMemoryMb) + "MB");
    Line("显卡标识：" + f.graphicsDeviceId);
    Line("显卡供应商：" + f.graphicsVendor);
    Line("显卡供应商标识码：" + f.graphicsVendorId);
    Line("设备模式：" + f.deviceModel);
    Line("设备名称：" + f.deviceName);
    Line("设备类型：" + f.deviceType);
    Line("设备标识：" + f.deviceUniqueIdentifier);
    // ImGui requires EndChild after every BeginChild, whatever that returned, so there is no test
    // around it.
    ImGui::EndChild();
  }
};

class ScreenDump final : public ISubPanel {
 public:
  std::string Title() override { return "屏幕信息"; }
  void DrawGUI() override {
    Heading("Screen Information");
    for (const std::string& line : EnvironmentPanel::ScreenLines()) Line(line);
    if (ImGui::Button("全屏")) {
      const device::SystemFacts f = device::SystemInfo::Instance().Read();
      // Passing the negated state makes the button a toggle. The display's size is passed in both
      // directions, and without a setMode handler the press does nothing.
      if (auto& set = device::SystemInfo::Instance().setMode) set(f.displayWidth, f.displayHeight, !f.fullScreen);
    }
  }
};

class MemoryDump final : public ISubPanel {
 public:
  std::string Title() override { return "内存信息"; }
  void DrawGUI() override {
    Heading("Memory Information");
    const device::SystemFacts f = device::SystemInfo::Instance().Read();
    Line("总内存：" + Mb(f.reservedBytes));
    Line("已占用内存：" + Mb(f.allocatedBytes));
    Line("空闲中内存：" + Mb(f.freeReservedBytes));
    // There is no managed script heap here, so its two lines and the collection button are left out.
    if (ImGui::Button("卸载未使用的资源"))
      engine::RasterCache::Instance().DropUnused(engine::Application::Current().Time().frameCount - 1);
  }
};

class EnvironmentDump final : public ISubPanel {
 public:
  std::string Title() override { return "项目信息"; }
  void DrawGUI() override {
    Heading("Project Information");
    Line("项目名称：Tanglet");
    Line("项目ID：" + base::dispatch::AppRuntime::ApplicationIdentifier());
    Line("项目版本：" + base::dispatch::AppRuntime::ApplicationVersion());
    Line("测试数据：False");
#ifdef NDEBUG
    // Fixed at compile time: a build with NDEBUG defined shows False.
    Line("开发构建：False");
#else
    Line("开发构建：True");
#endif
    Line("Gunwale版本：1.0");
    Line("公司名称：Gunwale");
    if (ImGui::Button("退出程序")) engine::Application::Current().Quit();
  }
};

// The engine draws at one quality: the line shows that one level.
class QualityOperator final : public ISubPanel {
 public:
  std::string Title() override { return "美术品质"; }
  void DrawGUI() override {
    Heading("Quality Information");
    Line(EnvironmentPanel::QualityLine(level_, 1, "Default"));
    // With a single level both limits are 0: max(0, -1) and min(0, 1) each give 0, so neither
    // button changes the level.
    if (ImGui::Button("降低一级图形质量")) level_ = std::max(0, level_ - 1);
    ImGui::SameLine();
    if (ImGui::Button("提升一级图形质量")) level_ = std::min(0, level_ + 1);
  }

 private:
  int level_ = 0;
};

}  // namespace

EnvironmentPanel::EnvironmentPanel() {
  // This order is the tab order, and an index into _subPanels is also the index of its title.
  // OnDraw divides the width for exactly five tabs, so a new page means changing that sum too.
  _subPanels.push_back(std::make_unique<SystemDump>());
  _subPanels.push_back(std::make_unique<ScreenDump>());
  _subPanels.push_back(std::make_unique<MemoryDump>());
  _subPanels.push_back(std::make_unique<EnvironmentDump>());
  _subPanels.push_back(std::make_unique<QualityOperator>());
}

void EnvironmentPanel::OnInitialized() {
  _selected = 0;
  // Cleared first, so a second call doesn't list the titles twice.
  _titles.clear();
  for (auto& p : _subPanels) _titles.push_back(p->Title());
}

std::vector<std::string> EnvironmentPanel::ScreenLines() {
  const engine::ScreenInfo screen = engine::Screen::Instance().Info();
  const device::SystemFacts f = device::SystemInfo::Instance().Read();
  // Density is relative to Android's 160 dpi baseline, so 320 dpi gives 2. The third line
  // describes the display, the fourth the engine's own screen size.
  return {
      fmt::format("DPI：{}", screen.dpi),
      fmt::format("Density:{}", screen.dpi / 160),
      fmt::format("解析度：{} x {} @ {}Hz", f.displayWidth, f.displayHeight, f.refreshRate),
      fmt::format("分辨率：{}x{}", screen.width, screen.height),
  };
}

std::string EnvironmentPanel::QualityLine(int level, int count, const std::string& name) {
  std::string line = "图形质量：" + name;
  // The lowest mark is tested first, so with a count of 1 level 0 is marked lowest, not highest.
  // With a count of 3, level 1 gets no mark and level 2 the highest.
  if (level == 0) {
    line += " [最低]";
  } else if (level == count - 1) {
    line += " [最高]";
  }
  return line;
}

void EnvironmentPanel::OnDraw() {
  // Covers a draw that comes before OnInitialized; without titles there would be no tabs.
  if (_titles.empty()) OnInitialized();
  FontScope size(14);
  // Five tabs leave four gaps: 520 wide with a spacing of 5 gives (520 - 20) / 5 = 100 each.
  const float width = (ImGui::GetContentRegionAvail().x - 4 * ImGui::GetStyle().ItemSpacing.x) / 5;
  for (size_t i = 0; i < _titles.size(); ++i) {
    if (i > 0) ImGui::SameLine();
    // Kept in a local because the click below may change _selected, and the push and the pop must
    // agree.
    const bool chosen = i == _selected;
    if (chosen) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    if (ImGui::Button(_titles[i].c_str(), {width, 0})) _selected = i;
    if (chosen) ImGui::PopStyleColor();
  }
  ImGui::Checkbox("当前页卡拦截事件", &intercept_);
  // Select accepts any index; one out of range draws the tabs without a page.
  if (_selected < _subPanels.size()) _subPanels[_selected]->DrawGUI();
}

}  // namespace debug
