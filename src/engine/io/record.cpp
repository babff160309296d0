// The parts of reading records that do not depend on the type read.
#include "engine/io/record.h"

namespace engine {

// The first failure is kept and later ones are dropped, so the message names the innermost place.
// With path "a[2].b" and what "not a valid key" the error is "a[2].b: not a valid key". The false
// result lets a reader fail with one return statement.
bool ReadContext::Fail(std::string_view what) {
  if (error.empty()) error = path.empty() ? std::string(what) : path + ": " + std::string(what);
  return false;
}

namespace detail {

std::string_view KindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return "true or false";
    case Value::Kind::Int:
    case Value::Kind::UInt: return "an integer";
    case Value::Kind::Real: return "a number";
    case Value::Kind::String: return "text";
    case Value::Kind::Array: return "a list";
    case Value::Kind::Object: return "an object";
  }
  return "?";
}

// The result is a view into the value's own text, not a copy, so it is good while the value lives.
std::string_view TrimmedText(const Value& value) {
  std::string_view text = value.Text();
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool FailExpected(ReadContext& context, std::string_view expected, const Value& found) {
  std::string what = "expected " + std::string(expected) + ", found ";
  if (found.GetKind() == Value::Kind::String) {
    const std::string& text = found.Text();
    // Long text is cut to its first 40 bytes plus "...", so a huge field cannot flood the message.
    what += "'" + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + "'";
  } else {
    what += KindName(found.GetKind());
  }
  return context.Fail(what);
}

// Other spellings, such as "yes", give nullopt, which the bool branch of FromValue reports as an
// error.
std::optional<bool> BoolFromText(std::string_view text) {
  if (text == "true" || text == "True" || text == "TRUE" || text == "1") return true;
  if (text == "false" || text == "False" || text == "FALSE" || text == "0") return false;
  return std::nullopt;
}

}  // namespace detail

}  // namespace engine
