// Records as XML: an element a field, named after it, holding its value as text, its fields, or its items.
// List items are <item> elements, map entries <entry key="...">, an absent optional is an element with
// null="true", and enumerations are written by name. Names that XML does not allow are escaped as _xHHHH_.
//
//   <ThemeHold><m_curTheme>2</m_curTheme><m_ownThemes><item>0</item><item>2</item></m_ownThemes></ThemeHold>
#pragma once

#include <string>
#include <string_view>

#include "engine/io/parse_result.h"
#include "engine/io/record.h"

namespace engine {

namespace detail {
std::string ValueToXml(const Value& value, const Shape& shape, std::string_view root);
ParseResult<Value> XmlToValue(std::string_view text, const Shape& shape);
}  // namespace detail

// The root element is named `root`, or after the record's type.
template <class T>
  requires Record<std::remove_cvref_t<T>>
std::string ToXml(T&& record, std::string_view root = {}) {
  using R = std::remove_cvref_t<T>;
  return detail::ValueToXml(ToValue(record, {.enumNames = true}), ShapeOf<R>(),
                            root.empty() ? RecordInfoOf<R>().name : root);
}

// Empty for blank text; the root element's name is not checked.
template <Record T>
ParseResult<T> FromXml(std::string_view text) {
  auto parsed = detail::XmlToValue(text, ShapeOf<T>());
  if (parsed.IsEmpty()) return ParseResult<T>::Empty();
  if (parsed.IsError()) return ParseResult<T>::Error(parsed.Error());
  T out{};
  ReadContext context(ReadStyle{.textScalars = true});
  if (!FromValue(*parsed, out, context)) return ParseResult<T>::Error(context.error);
  return ParseResult<T>::Ok(std::move(out));
}

}  // namespace engine
