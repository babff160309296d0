// The journal's lines: written out by hand for speed, they must come out exactly as the JSON library writes them,
// whatever the texts and numbers.
#include "device/desktop/standin_journal.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace device {
namespace {

// Builds the expected line. ordered_json keeps keys in the order they were added (service, kind,
// name, params); the plain json type would sort them by name and the comparison would fail.
std::string ByTheLibrary(std::string_view service, std::string_view kind, std::string_view name,
                         const JournalParams& params) {
  nlohmann::ordered_json line{{"service", service}, {"kind", kind}, {"name", name}};
  // Starts as an empty object, so a line without parameters still ends in "params":{}. The
  // reference points into line, so add no key to line while it is in use.
  auto& out = line["params"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params)
    std::visit(
        [&out, &key](const auto& v) {
          // std::monostate has no JSON form of its own, hence the explicit null. Assigning by key
          // lets a repeated key keep its first place but take its last value: k=1, other=true,
          // k="last" gives {"k":"last","other":true}.
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
            out[key] = nullptr;
          else
            out[key] = v;
        },
        value);
  // The false leaves non-ASCII text unescaped. The default handler would throw on broken UTF-8,
  // while replace writes U+FFFD for the bad bytes.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TEST(JournalLine, IsWhatTheJsonLibraryWrites) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Row {
    const char* what;
    std::string name;
    JournalParams params;
  };
  // NaN and infinity have no JSON number, so the library writes both as null.
  const Row rows[] = {
      {"no parameters", "app_launch", {}},
      {"every kind of value",
       "level_end",
       {{"none", std::monostate{}},
        {"won", true},
        {"lost", false},
        {"rid", int64_t{-42}},
        {"big", std::numeric_limits<int64_t>::min()},
        {"value", 0.1},
        {"whole", 100.0},
        {"text", std::string("Simulated banner: unit 7")}}},
      {"doubles at their edges",
       "revenue",
       {{"a", 1e21}, {"b", -0.0}, {"c", 5e-324}, {"d", 1.0 / 3}, {"e", std::nan("")}, {"f", kInf}, {"g", 123456789.0}}},
      {"quotes and backslashes", R"(say "hi")", {{R"(a\b)", std::string(R"({"json":"inside"})")}}},
      {"control characters", "tab\there", {{"line", std::string("one\ntwo\x01\x7f")}}},
      {"non-ASCII text", "ünïcode", {{"word", std::string("日本語 ✓")}}},
      {"broken UTF-8", "bad\xff", {{"cut", std::string("\xe6\x97")}, {"lone", std::string("\x80x")}}},
      {"a key twice", "twice", {{"k", int64_t{1}}, {"other", true}, {"k", std::string("last")}}},
  };
  for (const auto& row : rows)
    EXPECT_EQ(JournalLine("analytics", "event", row.name, row.params),
              ByTheLibrary("analytics", "event", row.name, row.params))
        << row.what;
  // Spelled out in full, this pins key order and spacing without relying on the helper.
  EXPECT_EQ(JournalLine("ads", "load", "banner", {{"unit", std::string("u1")}, {"delay", 1.5}}),
            R"({"service":"ads","kind":"load","name":"banner","params":{"unit":"u1","delay":1.5}})");
}

}  // namespace
}  // namespace device
