// Stand-ins for what game data asks of folders that are not here yet (see pending.h): they log what they would
// have sent, or answer as outside a daily or event game, until the owning folder replaces them.
#include "data/pending.h"

#include <algorithm>

#include "data/settings_access.h"
#include "engine/core/application.h"
#include "engine/core/log.h"

namespace data::pending {

void SendToolClick(std::string_view sender) { engine::LogInfo("Analytics", "{}", sender); }
void SendBgApply(int32_t background) { engine::LogInfo("Analytics", "bg_apply bg_id={}", background); }
void SendMilestoneUnlock(int32_t userStars, int32_t stage, int32_t level) {
  engine::LogInfo("Analytics", "milestone_unlock user_star={} stage={} rid={}", userStars, stage, level);
}
void SendZenModeSwitch(bool open) { engine::LogInfo("Analytics", "easy_mode_switch status={}", open ? 1 : 0); }
void SendToJsonError(std::string_view path) { engine::LogInfo("Analytics", "to_json_error path={}", path); }
void SendSaveError(std::string_view path, std::string_view error) {
  engine::LogInfo("Analytics", "save_error path={} error={}", path, error);
}
void SetUserProperty(std::string_view name, std::string_view value) {
  engine::LogInfo("Analytics", "user property {}={}", name, value);
}

bool IsDailyGame() { return false; }
bool IsActivityGame() { return false; }
void UpdateActivityLevel(int32_t) {}
bool SaveInAppActivity() { return true; }
bool SaveDailyPuzzle() { return true; }

}  // namespace data::pending
