// The run's journal of simulated traffic, opened at the first line.
#include "device/desktop/standin_journal.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/io/data_folder.h"

namespace device {

namespace {
struct RunJournal {
  engine::Journal journal{engine::Application::Current().Environment(),
                          engine::Application::Current().Options().dataDir / "journal.jsonl"};
  bool failing = false;
};
}  // namespace

void NoteSent(std::string_view service, std::string_view kind, std::string_view name, const JournalParams& params) {
  static engine::RunLocal<RunJournal> run;
  nlohmann::ordered_json line;
  line["service"] = service;
  line["kind"] = kind;
  line["name"] = name;
  auto& out = line["params"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params)
    std::visit(
        [&out, &key](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
            out[key] = nullptr;
          else
            out[key] = v;
        },
        value);
  const auto result = run->journal.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (!result && !run->failing) engine::LogWarning("device", "journal: {}", result.error);
  run->failing = !result;
}

void AnswerLater(std::function<void()> answer) { engine::Application::Current().PostNextFrame(std::move(answer)); }

}  // namespace device
