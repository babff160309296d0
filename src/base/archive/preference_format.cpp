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

// Turns typed values into length-prefixed byte records and back. On the way out, ToBytes picks a
// coder by the variant's type and wraps its bytes with header, type id and key. On the way in,
// Bytes2FileHandle walks the image from offset 0, ToFlag reads each header, and ReadBytes passes
// live records to DecodeData, which selects the coder from the type byte. The coder table is the
// only shared state and is not changed after it is built. The variant order, the TypeId numbers,
// the table and the switch in DecodeData must agree.
template <class T>
using Unsigned = std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint8_t>>;

// Fixed-width values: little-endian two's complement or IEEE 754, read back at exactly their width.
template <class T>
std::string EncodeFixed(T value) {
  using U = Unsigned<T>;
  const U bits = std::bit_cast<U>(value);
  std::string out(sizeof(U), '\0');
  // Lowest byte first whatever the host's byte order: int32 300 (0x12C) becomes 2C 01 00 00.
  for (size_t i = 0; i < sizeof(U); ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}
template <class T>
T DecodeFixed(std::string_view bytes) {
  using U = Unsigned<T>;
  if (bytes.size() != sizeof(U)) throw FormatError("value length does not match its type");
  U bits = 0;
  // The step through uint8_t stops a signed char of 0x80 or above from sign-extending over the
  // higher bytes.
  for (size_t i = 0; i < sizeof(U); ++i) bits |= static_cast<U>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  return std::bit_cast<T>(bits);
}

template <class T>
T DecodeAt(std::string_view bytes, size_t offset, size_t length) {
  // Without this test substr would clamp the length at the end of the image, and a cut-off value
  // would be reported as a wrong width instead.
  if (offset + length > bytes.size()) throw std::out_of_range("value runs past the end of the file");
  return DecodeFixed<T>(bytes.substr(offset, length));
}

std::string EncodeData(const Data& value) {
  return std::visit([](const auto& v) { return DataClient::GetDataCoder<std::decay_t<decltype(v)>>().Encode(v); },
                    value);
}

// The typed reader of one coder: the record's type id must be the coder's.
template <class T>
Data ReadTyped(std::string_view image, size_t recordOffset, size_t valueOffset, size_t valueLength) {
  const IDataCoder<T>& coder = DataClient::GetDataCoder<T>();
  // DecodeData has already switched on this same byte, so this fails only if the table holds a
  // coder whose id differs from the case that chose it.
  if (static_cast<uint8_t>(image[recordOffset + 4]) != static_cast<uint8_t>(coder.GetTypeId()))
    throw ArgumentError("type not matched.");
  return coder.Decode(image, valueOffset, valueLength);
}

// Indexes the type byte unchecked; ReadBytes proves that the record lies inside the image before
// calling.
Data DecodeData(std::string_view image, size_t recordOffset, size_t valueOffset, size_t valueLength) {
  switch (static_cast<TypeId>(image[recordOffset + 4])) {
    case TypeId::Bool: return ReadTyped<bool>(image, recordOffset, valueOffset, valueLength);
    case TypeId::Int: return ReadTyped<int32_t>(image, recordOffset, valueOffset, valueLength);
    case TypeId::Float: return ReadTyped<float>(image, recordOffset, valueOffset, valueLength);
    case TypeId::Long: return ReadTyped<int64_t>(image, recordOffset, valueOffset, valueLength);
    case TypeId::Double: return ReadTyped<double>(image, recordOffset, valueOffset, valueLength);
    case TypeId::String: return ReadTyped<std::string>(image, recordOffset, valueOffset, valueLength);
    case TypeId::Bytes: return ReadTyped<Bytes>(image, recordOffset, valueOffset, valueLength);
  }
  throw NotSupported("Specified method is not supported.");
}

}  // namespace

std::string BoolDataCoder::Encode(const bool& value) const { return std::string(1, value ? '\1' : '\0'); }
bool BoolDataCoder::Decode(std::string_view bytes, size_t offset, size_t length) const {
  if (length != 1) throw FormatError("value length does not match its type");
  if (offset + 1 > bytes.size()) throw std::out_of_range("value runs past the end of the file");
  return bytes[offset] != 0;  // any non-zero byte reads as true
}
std::string IntDataCoder::Encode(const int32_t& value) const { return EncodeFixed(value); }
int32_t IntDataCoder::Decode(std::string_view bytes, size_t offset, size_t length) const {
  return DecodeAt<int32_t>(bytes, offset, length);
}
std::string FloatDataCoder::Encode(const float& value) const { return EncodeFixed(value); }
float FloatDataCoder::Decode(std::string_view bytes, size_t offset, size_t length) const {
  return DecodeAt<float>(bytes, offset, length);
}
// 1.0 and 1.00005 count as equal. Two equal infinities do not, since their difference is NaN and
// the comparison is then false.
bool FloatDataCoder::ValueEquals(const float& a, const float& b) const { return std::fabs(a - b) < 0.0001f; }
std::string LongDataCoder::Encode(const int64_t& value) const { return EncodeFixed(value); }
int64_t LongDataCoder::Decode(std::string_view bytes, size_t offset, size_t length) const {
  return DecodeAt<int64_t>(bytes, offset, length);
}
std::string DoubleDataCoder::Encode(const double& value) const { return EncodeFixed(value); }
double DoubleDataCoder::Decode(std::string_view bytes, size_t offset, size_t length) const {
  return DecodeAt<double>(bytes, offset, length);
}
bool DoubleDataCoder::ValueEquals(const double& a, const double& b) const {
  return std::fabs(a - b) < 9.999999747378752e-05;
}
std::string TextDataCoder::Decode(std::string_view bytes, size_t offset, size_t length) const {
  // substr alone would quietly return a shortened string. A zero length is valid and gives an
  // empty text.
  if (offset + length > bytes.size()) throw std::out_of_range("value runs past the end of the file");
  return std::string(bytes.substr(offset, length));
}
Bytes BytesDataCoder::Decode(std::string_view bytes, size_t offset, size_t length) const {
  // Must come before the iterator arithmetic, which would otherwise step beyond the view.
  if (offset + length > bytes.size()) throw std::out_of_range("value runs past the end of the file");
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
               bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

const std::map<std::type_index, std::shared_ptr<const IDataCoder<>>>& DataClient::DataCoders() {
  // A function-local static, so the first call builds it exactly once even when threads race. A
  // type missing here still compiles and makes GetDataCoder throw at run time.
  static const std::map<std::type_index, std::shared_ptr<const IDataCoder<>>> coders = {
      {typeid(bool), std::make_shared<BoolDataCoder>()},     {typeid(int32_t), std::make_shared<IntDataCoder>()},
      {typeid(float), std::make_shared<FloatDataCoder>()},   {typeid(int64_t), std::make_shared<LongDataCoder>()},
      {typeid(double), std::make_shared<DoubleDataCoder>()}, {typeid(std::string), std::make_shared<TextDataCoder>()},
      {typeid(Bytes), std::make_shared<BytesDataCoder>()},
  };
  return coders;
}

// Relies on Data listing its alternatives in TypeId order: bool has index 0 and id 1, Bytes index
// 6 and id 7. Reordering the variant would change the ids written to files.
TypeId DataClient::TypeOf(const Data& value) { return static_cast<TypeId>(value.index() + 1); }

bool DataClient::ValueEquals(const Data& a, const Data& b) {
  // An int32 1 and an int64 1 are therefore different values. The test also keeps std::get below
  // from throwing.
  if (a.index() != b.index()) return false;
  return std::visit(
      [&b](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        return DataClient::GetDataCoder<T>().ValueEquals(x, std::get<T>(b));
      },
      a);
}

// Overwrites four bytes that must already exist in `out`; it neither grows the string nor checks
// the range.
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
  // The 5 is the type byte plus the four-byte key length; the header itself is not counted. Key
  // "hp" with an int gives 2 + 4 + 5 = 11, a record of 15 bytes. The sum is 64-bit so that it
  // cannot wrap before the limit test.
  const int64_t formatLength = static_cast<int64_t>(key.size()) + static_cast<int64_t>(encoded.size()) + 5;
  // A length reaching bit 30 would read back as a deleted record.
  if (formatLength >= kDeleteFlag) throw ArgumentError("Value is too long.");
  std::string out(static_cast<size_t>(formatLength) + 4, '\0');
  Encode(static_cast<uint32_t>(formatLength), out, 0);
  out[4] = static_cast<char>(TypeOf(value));
  Encode(static_cast<uint32_t>(key.size()), out, 5);
  out.replace(9, key.size(), key);
  out.replace(9 + key.size(), encoded.size(), encoded);
  return out;
}

std::string DataClient::ToBytes(const std::string& key, const Data& value, TypeId typeId) {
  const auto id = static_cast<uint8_t>(typeId);
  if (id < 1 || id > 7) throw NotSupported("Not supported for typeId " + std::to_string(id));
  // Nothing is converted: an int32 value with TypeId::Long is refused.
  if (TypeOf(value) != typeId) throw ArgumentError("type not matched.");
  return ToBytes(key, value);
}

std::string DataClient::ToDeleteBytes(int32_t formatLength) {
  if (formatLength < 0 || static_cast<uint32_t>(formatLength) >= kDeleteFlag) throw ArgumentError("Value is too long.");
  std::string out(4, '\0');
  // The old length stays in the header so that a parse can step over the dead body. Length 11
  // becomes 0x4000000B.
  Encode(static_cast<uint32_t>(formatLength) | kDeleteFlag, out, 0);
  return out;
}

std::pair<bool, int32_t> DataClient::ToFlag(std::string_view image, size_t offset) {
  const uint32_t h = Decode(image, offset);
  // Bit 31 stays: a header with it set gives a negative length, which the parse refuses.
  return {(h & kDeleteFlag) != 0, static_cast<int32_t>(h & ~kDeleteFlag)};
}

std::pair<std::string, Value> DataClient::ReadBytes(std::string_view image, size_t offset, int32_t formatLength) {
  // The test against 5 comes first, so a negative length never reaches the cast to size_t, where
  // it would turn huge.
  if (formatLength < 5 || offset + 4 + static_cast<size_t>(formatLength) > image.size())
    throw std::out_of_range("record runs past the end of the file");
  const uint8_t id = static_cast<uint8_t>(image[offset + 4]);
  if (id < 1 || id > 7) throw NotSupported("Specified method is not supported.");
  const int32_t keyLength = static_cast<int32_t>(Decode(image, offset + 5));
  // A stored key length of 2^31 or more turns negative in the cast and is caught here. An empty
  // key passes.
  if (keyLength < 0 || keyLength > formatLength - 5) throw std::out_of_range("key runs past the end of its record");
  std::string key(image.substr(offset + 9, static_cast<size_t>(keyLength)));
  // For "hp" with an int at offset 0, the value starts at 0 + 9 + 2 = 11 and has 11 - 2 - 5 = 4
  // bytes.
  Value v{static_cast<TypeId>(id), static_cast<int32_t>(offset), formatLength,
          DecodeData(image, offset, offset + 9 + static_cast<size_t>(keyLength),
                     static_cast<size_t>(formatLength - keyLength - 5))};
  return {std::move(key), std::move(v)};
}

Value DataAction::ToValue() const {
  // Removes the header from the count, so a 15-byte record gives 11 and a bare deleted header
  // gives 0.
  const int32_t length = bytes.size() >= 4 ? static_cast<int32_t>(bytes.size() - 4) : 0;
  return Value{typeId, offset, length, value};
}

bool DataAction::Compare(const DataAction& a, const DataAction& b) {
  // Neither key nor content is compared. A deleted header (4 bytes) cannot match a live record at
  // the same offset, which has at least 9.
  return a.offset == b.offset && a.bytes.size() == b.bytes.size();
}

FileHandle Bytes2FileHandle(std::string_view image) {
  // Thrown outside the loop's try, so an oversized image reaches the caller as an exception, not
  // as occurError. The limit also keeps offsets within int32_t.
  if (image.size() > DataClient::kMaxImage) throw NotSupported("bytes is too large!=>" + std::to_string(image.size()));
  FileHandle handle;
  size_t offset = 0;
  while (offset < image.size()) {
    try {
      const auto [deleted, length] = DataClient::ToFlag(image, offset);
      // ReadBytes repeats this for live records, but deleted ones are checked only here.
      if (length < 0 || offset + 4 + static_cast<size_t>(length) > image.size())
        throw std::out_of_range("record runs past the end of the file");
      if (deleted) {
        ++handle.garbageCount;
      } else {
        auto [key, value] = DataClient::ReadBytes(image, offset, length);
        handle.dataFromFile.Set(key, std::move(value));
      }
      // Reached only after the record was accepted, so on an error `offset` still marks the start
      // of the damaged record, and that becomes fileLength. One to three stray bytes at the end
      // also count as damage, because the header read throws.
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
