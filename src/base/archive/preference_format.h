// The record file of a preference archive: records back to back from offset 0, no header, trailer or checksum.
// A record is a little-endian u32 header (bits 0-29 the format length, bit 30 deleted), a type id byte, an i32 key
// length, the UTF-8 key and the value; format length = key length + value length + 5. Used by
// preference_archive.h, which writes changed records in place or appends them and compacts the file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "base/archive/ordered_map.h"
#include "base/errors.h"
#include "base/type_name.h"

namespace base::archive {

using Bytes = std::vector<uint8_t>;

enum class TypeId : uint8_t { Bool = 1, Int = 2, Float = 3, Long = 4, Double = 5, String = 6, Bytes = 7 };

// A decoded value; the alternative follows the type id.
using Data = std::variant<bool, int32_t, float, int64_t, double, std::string, Bytes>;

// The coder of one value type: its type id, and its value bytes. IDataCoder<> is the untyped face every coder shows.
template <class T = void>
class IDataCoder;

template <>
class IDataCoder<void> {
 public:
  virtual ~IDataCoder() = default;
  virtual TypeId GetTypeId() const = 0;
};

template <class T>
class IDataCoder : public IDataCoder<> {
 public:
  virtual std::string Encode(const T& value) const = 0;
  // Reads the `length` value bytes at `offset`; a length that does not fit the type is a FormatError.
  virtual T Decode(std::string_view bytes, size_t offset, size_t length) const = 0;
  // Whether a new value counts as equal to the stored one.
  virtual bool ValueEquals(const T& a, const T& b) const = 0;
};

class BoolDataCoder final : public IDataCoder<bool> {
 public:
  TypeId GetTypeId() const override { return TypeId::Bool; }
  std::string Encode(const bool& value) const override;
  bool Decode(std::string_view bytes, size_t offset, size_t length) const override;
  bool ValueEquals(const bool& a, const bool& b) const override { return a == b; }
};
class IntDataCoder final : public IDataCoder<int32_t> {
 public:
  TypeId GetTypeId() const override { return TypeId::Int; }
  std::string Encode(const int32_t& value) const override;
  int32_t Decode(std::string_view bytes, size_t offset, size_t length) const override;
  bool ValueEquals(const int32_t& a, const int32_t& b) const override { return a == b; }
};
// Equal below a difference of 0.0001 in binary32 arithmetic; a NaN equals nothing.
class FloatDataCoder final : public IDataCoder<float> {
 public:
  TypeId GetTypeId() const override { return TypeId::Float; }
  std::string Encode(const float& value) const override;
  float Decode(std::string_view bytes, size_t offset, size_t length) const override;
  bool ValueEquals(const float& a, const float& b) const override;
};
class LongDataCoder final : public IDataCoder<int64_t> {
 public:
  TypeId GetTypeId() const override { return TypeId::Long; }
  std::string Encode(const int64_t& value) const override;
  int64_t Decode(std::string_view bytes, size_t offset, size_t length) const override;
  bool ValueEquals(const int64_t& a, const int64_t& b) const override { return a == b; }
};
// Equal below the binary32 value of 0.0001, widened; a NaN equals nothing.
class DoubleDataCoder final : public IDataCoder<double> {
 public:
  TypeId GetTypeId() const override { return TypeId::Double; }
  std::string Encode(const double& value) const override;
  double Decode(std::string_view bytes, size_t offset, size_t length) const override;
  bool ValueEquals(const double& a, const double& b) const override;
};
class TextDataCoder final : public IDataCoder<std::string> {
 public:
  TypeId GetTypeId() const override { return TypeId::String; }
  std::string Encode(const std::string& value) const override { return value; }
  std::string Decode(std::string_view bytes, size_t offset, size_t length) const override;
  bool ValueEquals(const std::string& a, const std::string& b) const override { return a == b; }
};
class BytesDataCoder final : public IDataCoder<Bytes> {
 public:
  TypeId GetTypeId() const override { return TypeId::Bytes; }
  std::string Encode(const Bytes& value) const override { return std::string(value.begin(), value.end()); }
  Bytes Decode(std::string_view bytes, size_t offset, size_t length) const override;
  bool ValueEquals(const Bytes& a, const Bytes& b) const override { return a == b; }
};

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
  static constexpr int32_t MaxLength = kMaxLength;
  static constexpr uint32_t DeleteFlag = kDeleteFlag;

  // The seven coders by value type, filled once.
  static const std::map<std::type_index, std::shared_ptr<const IDataCoder<>>>& DataCoders();
  // The coder of T; NotSupported "Not supported type T." when T has none.
  template <class T>
  static const IDataCoder<T>& GetDataCoder() {
    const auto& coders = DataCoders();
    const auto found = coders.find(std::type_index(typeid(T)));
    if (found == coders.end()) throw NotSupported("Not supported type " + TypeName(typeid(T)) + ".");
    const auto* coder = dynamic_cast<const IDataCoder<T>*>(found->second.get());
    if (!coder) throw ArgumentError("The IDataCoder for type " + TypeName(typeid(T)) + " is not matched. ");
    return *coder;
  }

  // The whole live record; throws ArgumentError "Value is too long." past the largest format length.
  static std::string ToBytes(const std::string& key, const Data& value);
  // The same, by the coder of `typeId`: NotSupported "Not supported for typeId N" outside 1 to 7, and ArgumentError
  // "type not matched." when the value is not of that type.
  static std::string ToBytes(const std::string& key, const Data& value, TypeId typeId);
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
