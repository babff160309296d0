// JsonClient: the user-value extension's own small JSON reader. It turns a text into a tree of generic values with
// no schema: lenient about commas and stray words (which read as absent), strict about where the text may end (an
// error). The extension reads its remote rule list again with it, to learn which elements name "target_platforms".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace services::extensions {

struct JsonNode;
using JsonArray = std::vector<JsonNode>;
// Keys are unique, in the order first seen: a later duplicate replaces the earlier value in place.
struct JsonObject {
  std::vector<std::u16string> keys;
  std::vector<JsonNode> values;
};

struct JsonNode {
  using Array = JsonArray;
  using Object = JsonObject;
  // monostate: absent (null, or nothing readable); texts are UTF-16 code units, as the escapes give them.
  std::variant<std::monostate, bool, int64_t, double, std::u16string, Array, Object> value;

  bool IsAbsent() const { return std::holds_alternative<std::monostate>(value); }
  const Array* AsArray() const { return std::get_if<Array>(&value); }
  const Object* AsObject() const { return std::get_if<Object>(&value); }
  // The member `key` of an object; nullptr when this is no object or has no such key.
  const JsonNode* Find(std::u16string_view key) const;
};

enum class Token {
  None,
  CurlyOpen,
  CurlyClose,
  SquaredOpen,
  SquaredClose,
  Colon,
  Comma,
  String,
  Number,
  True,
  False,
  Null
};

struct JsonClient {
  // The first complete value of the text; text after it is not looked at. Throws std::overflow_error where the
  // text ends in the middle of a value (an empty text included).
  static JsonNode Deserialize(std::string_view utf8);
};

}  // namespace services::extensions
