// What the desktop stand-ins would have sent: one JSON line {"service","kind","name","params"} a message, in the
// size-capped journal.jsonl of the data folder; and the rule that a stand-in answers on a later frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace device {

using JournalValue = std::variant<std::monostate, bool, int64_t, double, std::string>;
using JournalParams = std::vector<std::pair<std::string, JournalValue>>;

// The journal's line of one message: {"service","kind","name","params"} in compact JSON, parameters in their order.
std::string JournalLine(std::string_view service, std::string_view kind, std::string_view name,
                        const JournalParams& params = {});

// Appends the line to the current run's journal; parameters keep their order.
void NoteSent(std::string_view service, std::string_view kind, std::string_view name, const JournalParams& params = {});

// Runs `answer` on the main thread during the next frame, never inside the call that asked.
void AnswerLater(std::function<void()> answer);

}  // namespace device
