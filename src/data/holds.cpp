// Ownership of backgrounds and picture sets by id; asking about an id records it.
#include "data/holds.h"

#include "engine/core/log.h"

namespace data {

// Rewrites the parsed JSON in place, so that an entry with true reads as the integer 1 in
// ThemeInfo. Members of an unexpected kind are passed over unchanged.
void AcceptBooleanFlags(engine::Value& hold, std::string_view dictionaryKey) {
  if (hold.GetKind() != engine::Value::Kind::Object) return;
  for (auto& [key, dictionary] : hold.AsMembers()) {
    if (key != dictionaryKey || dictionary.GetKind() != engine::Value::Kind::Object) continue;
    for (auto& [listKey, list] : dictionary.AsMembers()) {
      if (listKey != "values" || list.GetKind() != engine::Value::Kind::Array) continue;
      for (auto& entry : list.AsItems()) {
        if (entry.GetKind() != engine::Value::Kind::Object) continue;
        // Every boolean field of an entry is converted, whatever its name.
        for (auto& [field, value] : entry.AsMembers())
          if (value.GetKind() == engine::Value::Kind::Bool) value = engine::Value::Int(value.AsBool() ? 1 : 0);
      }
    }
  }
}

void OwnershipHold::Add(SerializableDictionary<int32_t, ThemeInfo>& dic, int32_t id) {
  // Only the ownership changes; a highlight already set on the entry stays.
  dic.Dictionary()[id].UnLock = 1;
}

bool OwnershipHold::Have(SerializableDictionary<int32_t, ThemeInfo>& dic, int32_t id) {
  // The [] inserts a missing id with UnLock 0, which is why a mere question needs a mutable
  // dictionary.
  return dic.Dictionary()[id].UnLock > 0;
}

void OwnershipHold::SetFlash(SerializableDictionary<int32_t, ThemeInfo>& dic, int32_t id, bool shown,
                             std::string_view missing) {
  // Uses find because [] would create the entry and hide the unknown id from the log.
  auto it = dic.Dictionary().find(id);
  if (it == dic.Dictionary().end()) {
    engine::LogError("Theme", "{}", missing);
    return;
  }
  it->second.FlashShowed = shown ? 1 : 0;
}

void ThemeStorage::SetFlashShown(int32_t id, bool shown) {
  OwnershipHold::SetFlash(themeDic, id, shown, "没有相应的主题展示");
}

void TileStorage::SetFlashShown(int32_t id, bool shown) {
  OwnershipHold::SetFlash(tileDic, id, shown, "没有相应的图块展示");
}

}  // namespace data
