// The ownership holds of backgrounds and picture sets: ThemeStorage (file "ThemeHold") and TileStorage (file
// "TileHold"), twin records of id -> {owned, highlight still to show}, held by LocalStorageUtil and written by its
// save-everything step.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/serializable_dictionary.h"
#include "engine/io/value.h"

namespace data {

// One theme's or picture set's state. Stored as "<UnLock>k__BackingField" and "<FlashShowed>k__BackingField", 1 or
// 0 (true and false are accepted on reading).
struct ThemeInfo {
  int32_t UnLock = 0;       // 1 when owned
  int32_t FlashShowed = 0;  // above 0 while the unlock highlight is still to show
  bool NeedShowFlash() const { return FlashShowed > 0; }
  bool operator==(const ThemeInfo&) const = default;
};
TANGLET_RECORD(ThemeInfo, (UnLock, "<UnLock>k__BackingField"), (FlashShowed, "<FlashShowed>k__BackingField"));
using TileInfo = ThemeInfo;

// The flags of a hold's entries may be written true and false: those read as 1 and 0.
void AcceptBooleanFlags(engine::Value& hold, std::string_view dictionaryKey);

// What the twins share: an id asked about gets an entry, so that it is written at the next save.
class OwnershipHold {
 public:
  // Marks the id owned, adding its entry when missing.
  static void Add(SerializableDictionary<int32_t, ThemeInfo>& dic, int32_t id);
  // Whether the id is owned; an unknown id gets a locked entry.
  static bool Have(SerializableDictionary<int32_t, ThemeInfo>& dic, int32_t id);
  // Sets the highlight of a known id; an unknown one is logged with `missing` and left.
  static void SetFlash(SerializableDictionary<int32_t, ThemeInfo>& dic, int32_t id, bool shown,
                       std::string_view missing);
};

struct ThemeStorage {
  void AddTheme(int32_t id) { OwnershipHold::Add(themeDic, id); }
  bool HaveTheme(int32_t id) { return OwnershipHold::Have(themeDic, id); }
  void SetFlashShown(int32_t id, bool shown);
  static void AdaptJson(engine::Value& file) { AcceptBooleanFlags(file, "themeDic"); }

  SerializableDictionary<int32_t, ThemeInfo> themeDic;
};
TANGLET_RECORD(ThemeStorage, themeDic);

struct TileStorage {
  void AddTile(int32_t id) { OwnershipHold::Add(tileDic, id); }
  bool HaveTile(int32_t id) { return OwnershipHold::Have(tileDic, id); }
  void SetFlashShown(int32_t id, bool shown);
  static void AdaptJson(engine::Value& file) { AcceptBooleanFlags(file, "tileDic"); }

  SerializableDictionary<int32_t, TileInfo> tileDic;
};
TANGLET_RECORD(TileStorage, tileDic);

}  // namespace data
