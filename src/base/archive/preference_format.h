// The record file of a preference archive: records back to back from offset 0, no header, trailer or checksum.
// A record is a little-endian u32 header (bits 0-29 the format length, bit 30 deleted), a type id byte, an i32 key
// length, the UTF-8 key and the value; format length = key length + value length + 5. Used by
// preference_archive.h, which writes changed records in place or appends them and compacts the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/archive/ordered_map.h"

namespace base::archive {

using Bytes = std::vector<uint8_t>;

enum class TypeId : uint8_t { Bool = 1, Int = 2, Float = 3, Long = 4, Double = 5, String = 6, Bytes = 7 };

// A decoded value; the alternative follows the type id.
using Data = std::variant<bool, int32_t, float, int64_t, double, std::string, Bytes>;

// The in-memory entry of one key: where its live record lies and what it holds.
struct Value {
  TypeId typeId = TypeId::Bool;
  int32_t offset = 0;
  int32_t formatLength = 0;
  Data data;
};

// One queued write: a whole record, or the 4-byte deleted header over an old one.
struct DataAction {
  bool isDelete = false;
  int32_t offset = 0;
  std::string bytes;
  std::string key;
  Data value;
  TypeId typeId = TypeId::Bool;

  Value ToValue() const;
  // The coalescing test: same offset, same length of data.
  static bool Compare(const DataAction& a, const DataAction& b);
};

// The parse of a whole image.
struct FileHandle {
  OrderedMap<Value> dataFromFile;
  int32_t fileLength = 0;  // where the next record goes
  int32_t garbageCount = 0;
  bool occurError = false;
};

class DataClient {
 public:
  static constexpr int32_t kMaxLength = 0x3FFFFFFF;
  static constexpr uint32_t kDeleteFlag = 0x40000000;
  static constexpr size_t kMaxImage = 1048576;

  // The whole live record; throws ArgumentError "Value is too long." past the largest format length.
  static std::string ToBytes(const std::string& key, const Data& value);
  static std::string ToDeleteBytes(int32_t formatLength);
  // (deleted, format length) of the header at `offset`.
  static std::pair<bool, int32_t> ToFlag(std::string_view image, size_t offset);
  // The key and entry of the live record at `offset`; every length is checked against the image.
  static std::pair<std::string, Value> ReadBytes(std::string_view image, size_t offset, int32_t formatLength);

  static void Encode(uint32_t value, std::string& out, size_t offset);
  static uint32_t Decode(std::string_view bytes, size_t offset);

  static TypeId TypeOf(const Data& value);
  // Whether a new value counts as equal to the stored one (floats within a tolerance).
  static bool ValueEquals(const Data& a, const Data& b);
};

// Parses a whole preference image; a damaged record stops the parse and keeps what came before it.
FileHandle Bytes2FileHandle(std::string_view image);

}  // namespace base::archive
