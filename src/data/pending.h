// What game data asks of folders that are not here yet: analytics, the side modes and the save
// steps of other records. Each function's body in pending.cpp is a stand-in that the owning
// folder replaces by a call to its single instance (and then deletes the line here).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace data::pending {

// analytics: the event catalogue's senders and the user properties
void SendToolClick(std::string_view sender);  // send_gamecloth_click ... send_next_click
void SendBgApply(int32_t background);
void SendMilestoneUnlock(int32_t userStars, int32_t stage, int32_t level);
void SendZenModeSwitch(bool open);
void SendToJsonError(std::string_view path);
void SendSaveError(std::string_view path, std::string_view error);
void SetUserProperty(std::string_view name, std::string_view value);

// side modes
bool IsDailyGame();
bool IsActivityGame();
void UpdateActivityLevel(int32_t level);

// the records of folders not here yet that the save-everything step writes, in its order; each answers whether
// it saved
bool SaveInAppActivity();
bool SaveDailyPuzzle();

}  // namespace data::pending
