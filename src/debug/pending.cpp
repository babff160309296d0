// Temporary bodies until the developer tools' own are written.
#include "board/level_data.h"
#include "debug/debug_box.h"
#include "debug/debug_controller.h"
#include "debug/log_cache.h"
#include "engine/core/run_local.h"

namespace debug {

// DebugController, DebugMap
bool DebugController::isDebugMode() { return false; }
// Both Update overloads ignore their arguments, so the level and the item stay as they were.
void DebugController::Update(board::LevelData&) {}
void DebugController::Update(int32_t, int32_t, board::Item&) {}
// Handed out by reference, so a caller can set or reset the level in place.
std::optional<board::LevelData>& DebugController::DebugLevel() {
  static engine::RunLocal<std::optional<board::LevelData>> level;
  return *level;
}
bool& DebugMap::IgnoreToGame() {
  static engine::RunLocal<bool> flag;
  return *flag;
}

// MessageSlice
MessageSlice::MessageSlice(MessageType type, std::string message, std::string, std::function<void()>)
    : Type(type), Message(std::move(message)) {}
// The entry is dropped, which is why Menus returns an empty list even after a call here.
void MessageSlice::AddMenu(std::string, std::function<void()>) {}
const std::vector<MenuAction>& MessageSlice::Menus() const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::vector<MenuAction> none;
  return none;
}

// DebugBox
void DebugBox::Alert(std::string_view, MessageType) {}
void DebugBox::Message(MessageSlice) {}
// The factory is not called, so no panel is created and the caller is told that none opened.
bool DebugBox::OpenPanel(std::type_index, std::function<std::unique_ptr<IDebugPanel>()>) { return false; }

// LogCache
void LogCache::PushLog(int32_t, std::string_view, std::string_view, std::string_view) {}
bool LogCache::IsEnable() { return false; }

}  // namespace debug
