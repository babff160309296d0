// Records and values as JSON. A record is one object with its fields in declaration order, compact, numbers as
// written by text.h, enumerations as numbers, non-finite numbers as the strings NaN, Infinity and -Infinity.
// Reading tells empty text (or a bare null: no record at all) from a parse error; keys the record lacks are ignored.
//
//   std::string text = ToJson(hold);                        // {"m_curTheme":2,"m_ownThemes":[0,2]}
//   ParseResult<ThemeHold> back = FromJson<ThemeHold>(text);
//   if (back.IsEmpty()) ...  else if (back.IsError()) Log(back.Error()) ...
#pragma once

#include <string>
#include <string_view>

#include "engine/io/parse_result.h"
#include "engine/io/record.h"
#include "engine/io/value.h"

namespace engine {

// No file of the game nests more than a few levels. Deeper text is refused before it is read: the writers and the
// copies of a value walk it recursively, and a hostile file nested a hundred thousand levels deep would overflow
// the stack. ParseJson keeps to this limit by itself; text for the JSON library goes through outside_json.h.
inline constexpr int kJsonDepthLimit = 512;
std::string JsonTooDeepError();  // the error told for such text
// Whether arrays and objects in `text` nest deeper than `levels` (strings are skipped; the text need not be JSON).
bool JsonDeeperThan(std::string_view text, int levels = kJsonDepthLimit);

// Compact with indent 0; otherwise one member or item a line, indented by `indent` spaces a level. Text that is
// not valid UTF-8 has its bad bytes replaced, so that what is written can always be read back.
std::string WriteJson(const Value& value, int indent = 0);
// Empty for text that holds nothing but blanks.
ParseResult<Value> ParseJson(std::string_view text);

template <class T>
std::string ToJson(T&& value, int indent = 0) {
  return WriteJson(ToValue(value), indent);
}

template <class T>
ParseResult<T> FromJson(std::string_view text) {
  auto parsed = ParseJson(text);
  if (parsed.IsEmpty() || (parsed.IsOk() && parsed->IsNull())) return ParseResult<T>::Empty();
  if (parsed.IsError()) return ParseResult<T>::Error(parsed.Error());
  T out{};
  ReadContext context;
  if (!FromValue(*parsed, out, context)) return ParseResult<T>::Error(context.error);
  return ParseResult<T>::Ok(std::move(out));
}

}  // namespace engine
