// The run's journal of simulated traffic, opened at the first line.
#include "device/desktop/standin_journal.h"

#include <algorithm>
#include <charconv>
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

// The line through the JSON library: the shape that the fast writer below must match byte for byte.
std::string LibraryLine(std::string_view service, std::string_view kind, std::string_view name,
                        const JournalParams& params) {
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
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Printable ASCII, where JSON escapes only the quote and the backslash.
bool Plain(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

void Quoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

// Whether the fast writer can take the message: plain texts only (the library replaces broken UTF-8 and escapes
// control characters by rules of its own), and no key twice (the library keeps the first place and the last value).
bool Simple(std::string_view service, std::string_view kind, std::string_view name, const JournalParams& params) {
  if (!Plain(service) || !Plain(kind) || !Plain(name)) return false;
  for (size_t i = 0; i < params.size(); ++i) {
    if (!Plain(params[i].first)) return false;
    if (const auto* text = std::get_if<std::string>(&params[i].second); text && !Plain(*text)) return false;
    for (size_t j = 0; j < i; ++j)
      if (params[j].first == params[i].first) return false;
  }
  return true;
}

void Value(std::string& out, const JournalValue& value) {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int64_t>) {
          char digits[24];
          out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
        } else if constexpr (std::is_same_v<T, double>) {
          out += nlohmann::ordered_json(v).dump();  // the library's own shortest form, and null for what is not finite
        } else {
          Quoted(out, v);
        }
      },
      value);
}
}  // namespace

std::string JournalLine(std::string_view service, std::string_view kind, std::string_view name,
                        const JournalParams& params) {
  if (!Simple(service, kind, name, params)) return LibraryLine(service, kind, name, params);
  // Written out directly: building the document and dumping it cost several times more than the line itself.
  std::string line = "{\"service\":";
  line.reserve(128);
  Quoted(line, service);
  line += ",\"kind\":";
  Quoted(line, kind);
  line += ",\"name\":";
  Quoted(line, name);
  line += ",\"params\":{";
  for (size_t i = 0; i < params.size(); ++i) {
    if (i > 0) line += ',';
    Quoted(line, params[i].first);
    line += ':';
    Value(line, params[i].second);
  }
  line += "}}";
  return line;
}

void NoteSent(std::string_view service, std::string_view kind, std::string_view name, const JournalParams& params) {
  static engine::RunLocal<RunJournal> run;
  const std::string line = JournalLine(service, kind, name, params);
  const auto result = run->journal.Append(line);
  if (!result && !run->failing) engine::LogWarning("device", "journal: {}", result.error);
  run->failing = !result;
}

void AnswerLater(std::function<void()> answer) { engine::Application::Current().PostNextFrame(std::move(answer)); }

}  // namespace device
