// The value tree's few out-of-line parts.
#include "engine/io/value.h"

#include "engine/io/text.h"

namespace engine {

Value Value::Real(float f) { return RealText(text::FormatFloat(f)); }
Value Value::Real(double d) { return RealText(text::FormatDouble(d)); }

// Other kinds than string and real throw std::bad_variant_access from the second std::get.
const std::string& Value::Text() const {
  if (auto* real = std::get_if<RealNumber>(&data_)) return real->text;
  return std::get<std::string>(data_);
}

const Value* Value::Find(std::string_view key) const {
  const auto& members = AsMembers();
  // Walks from the back so the last duplicate wins: {a: 1, a: 2} gives 2 for a.
  for (auto it = members.rbegin(); it != members.rend(); ++it)
    if (it->first == key) return &it->second;
  return nullptr;
}

}  // namespace engine
