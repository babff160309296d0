// Record codec of preference files and the parse of a whole image.
#include "base/archive/preference_format.h"

#include <bit>
#include <cmath>
#include <stdexcept>

#include "base/errors.h"
#include "base/log_anywhere.h"
#include "engine/core/log.h"

namespace base::archive {

namespace {

template <class T>
using Unsigned = std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint8_t>>;

// Fixed-width values: little-endian two's complement or IEEE 754, read back at exactly their width.
template <class T>
std::string EncodeFixed(T value) {
  using U = Unsigned<T>;
  const U bits = std::bit_cast<U>(value);
  std::string out(sizeof(U), '\0');
  for (size_t i = 0; i < sizeof(U); ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}
template <class T>
T DecodeFixed(std::string_view bytes) {
  using U = Unsigned<T>;
  if (bytes.size() != sizeof(U)) throw FormatError("value length does not match its type");
  U bits = 0;
  for (size_t i = 0; i < sizeof(U); ++i) bits |= static_cast<U>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  return std::bit_cast<T>(bits);
}

std::string EncodeData(const Data& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          return std::string(1, v ? '\1' : '\0');
        } else if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, Bytes>) {
          return std::string(v.begin(), v.end());
        } else {
          return EncodeFixed(v);
        }
      },
      value);
}

Data DecodeData(TypeId id, std::string_view bytes) {
  switch (id) {
    case TypeId::Bool:
      if (bytes.size() != 1) throw FormatError("value length does not match its type");
      return bytes[0] != 0;
    case TypeId::Int: return DecodeFixed<int32_t>(bytes);
    case TypeId::Float: return DecodeFixed<float>(bytes);
    case TypeId::Long: return DecodeFixed<int64_t>(bytes);
    case TypeId::Double: return DecodeFixed<double>(bytes);
    case TypeId::String: return std::string(bytes);
    case TypeId::Bytes: return Bytes(bytes.begin(), bytes.end());
  }
  throw NotSupported("Specified method is not supported.");
}

}  // namespace

TypeId DataClient::TypeOf(const Data& value) { return static_cast<TypeId>(value.index() + 1); }

bool DataClient::ValueEquals(const Data& a, const Data& b) {
  if (a.index() != b.index()) return false;
  if (const auto* x = std::get_if<float>(&a)) return std::fabs(*x - std::get<float>(b)) < 0.0001f;
  if (const auto* x = std::get_if<double>(&a)) return std::fabs(*x - std::get<double>(b)) < 9.999999747378752e-05;
  return a == b;
}

void DataClient::Encode(uint32_t value, std::string& out, size_t offset) {
  for (size_t i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t DataClient::Decode(std::string_view bytes, size_t offset) {
  if (offset + 4 > bytes.size()) throw std::out_of_range("read past the end of the file");
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
  return v;
}

std::string DataClient::ToBytes(const std::string& key, const Data& value) {
  const std::string encoded = EncodeData(value);
  const int64_t formatLength = static_cast<int64_t>(key.size()) + static_cast<int64_t>(encoded.size()) + 5;
  if (formatLength >= kDeleteFlag) throw ArgumentError("Value is too long.");
  std::string out(static_cast<size_t>(formatLength) + 4, '\0');
  Encode(static_cast<uint32_t>(formatLength), out, 0);
  out[4] = static_cast<char>(TypeOf(value));
  Encode(static_cast<uint32_t>(key.size()), out, 5);
  out.replace(9, key.size(), key);
  out.replace(9 + key.size(), encoded.size(), encoded);
  return out;
}

std::string DataClient::ToDeleteBytes(int32_t formatLength) {
  if (formatLength < 0 || static_cast<uint32_t>(formatLength) >= kDeleteFlag) throw ArgumentError("Value is too long.");
  std::string out(4, '\0');
  Encode(static_cast<uint32_t>(formatLength) | kDeleteFlag, out, 0);
  return out;
}

std::pair<bool, int32_t> DataClient::ToFlag(std::string_view image, size_t offset) {
  const uint32_t h = Decode(image, offset);
  // Bit 31 stays: a header with it set gives a negative length, which the parse refuses.
  return {(h & kDeleteFlag) != 0, static_cast<int32_t>(h & ~kDeleteFlag)};
}

std::pair<std::string, Value> DataClient::ReadBytes(std::string_view image, size_t offset, int32_t formatLength) {
  if (formatLength < 5 || offset + 4 + static_cast<size_t>(formatLength) > image.size())
    throw std::out_of_range("record runs past the end of the file");
  const uint8_t id = static_cast<uint8_t>(image[offset + 4]);
  if (id < 1 || id > 7) throw NotSupported("Specified method is not supported.");
  const int32_t keyLength = static_cast<int32_t>(Decode(image, offset + 5));
  if (keyLength < 0 || keyLength > formatLength - 5) throw std::out_of_range("key runs past the end of its record");
  std::string key(image.substr(offset + 9, static_cast<size_t>(keyLength)));
  const std::string_view valueBytes =
      image.substr(offset + 9 + static_cast<size_t>(keyLength), static_cast<size_t>(formatLength - keyLength - 5));
  Value v{static_cast<TypeId>(id), static_cast<int32_t>(offset), formatLength,
          DecodeData(static_cast<TypeId>(id), valueBytes)};
  return {std::move(key), std::move(v)};
}

Value DataAction::ToValue() const {
  const int32_t length = bytes.size() >= 4 ? static_cast<int32_t>(bytes.size() - 4) : 0;
  return Value{typeId, offset, length, value};
}

bool DataAction::Compare(const DataAction& a, const DataAction& b) {
  return a.offset == b.offset && a.bytes.size() == b.bytes.size();
}

FileHandle Bytes2FileHandle(std::string_view image) {
  if (image.size() > DataClient::kMaxImage) throw NotSupported("bytes is too large!=>" + std::to_string(image.size()));
  FileHandle handle;
  size_t offset = 0;
  while (offset < image.size()) {
    try {
      const auto [deleted, length] = DataClient::ToFlag(image, offset);
      if (length < 0 || offset + 4 + static_cast<size_t>(length) > image.size())
        throw std::out_of_range("record runs past the end of the file");
      if (deleted) {
        ++handle.garbageCount;
      } else {
        auto [key, value] = DataClient::ReadBytes(image, offset, length);
        handle.dataFromFile.Set(key, std::move(value));
      }
      offset += 4 + static_cast<size_t>(length);
    } catch (const std::exception& e) {
      LogAnywhere(engine::LogLevel::Warning, "Archive",
                  std::string("Load From File failed.") + e.what() + "stacktrace:");
      handle.occurError = true;
      break;
    }
  }
  handle.fileLength = static_cast<int32_t>(offset);
  return handle;
}

}  // namespace base::archive
