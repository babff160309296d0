#include "debug/gui_style.h"

#include <imgui.h>

namespace debug {

FontScope::FontScope(float size) : font_(ImGui::GetFont()), previous_(font_->Scale) {
  font_->Scale = size / 14.f;
  ImGui::PushFont(font_);
}

FontScope::~FontScope() {
  // The scale goes back before the pop, which measures the restored font.
  font_->Scale = previous_;
  ImGui::PopFont();
}

int PushWindowLook(WindowLook look) {
  if (look != WindowLook::Dark) return 0;
  // The dark overlay background: deep slate, nearly opaque, with white text.
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(24, 30, 42, 238));
  ImGui::PushStyleColor(ImGuiCol_TitleBg, IM_COL32(36, 48, 68, 255));
  ImGui::PushStyleColor(ImGuiCol_TitleBgActive, IM_COL32(46, 76, 112, 255));
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32_WHITE);
  return 4;
}

void ApplyOverlayStyle() {
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 6;
  style.FrameRounding = 4;
  style.WindowPadding = {6, 6};
  style.ItemSpacing = {5, 4};
  style.FramePadding = {6, 3};
  style.ScrollbarSize = 10;
  style.WindowBorderSize = 1;
}

std::string_view OverlayGlyphs() {
  // The marks of the console and every Chinese label of the overlay and the experiment panel.
  return "✔☑☐【】：！，。（）"
         "叮嘱调试信息警告错误断言系统日志清除正则匹配锁定滚动监听中确定注意提示返回关闭扫描面板出了请检查等待"
         "开发环境设备屏幕内存项目美术品质操作处理器数量显卡类型存标识供应商码模式名称当前页拦截事件解析度分辨率全屏"
         "总已占用空闲卸载未使的资源垃圾回收测试据构建版本公司退程序图形低高最降一级提升"
         "分组实验为空还初始化成功切换但来源更优先远下发目前将无法生效取消强制配置详情操作存档数请注意执行此"
         "会该游戏并且不真正移除在下次启动时重新创建如需往设置是否继续本地远程";
}

}  // namespace debug
