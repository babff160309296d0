// The preference record format: exact bytes of records, and parses of whole, damaged and cut images.
#include "base/archive/preference_format.h"

#include <gmock/gmock.h>

#include "base/base_fixture.h"
#include "base/errors.h"

namespace base::archive {
namespace {

using PreferenceFormatTest = testing::BaseTest;  // records the parse warnings instead of printing them

// Each byte is taken as unsigned char, so values from 0x80 up stay positive and print as exactly
// two digits, such as FE.
std::string Hex(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) out += fmt::format("{:02X}", c);
  return out;
}

// A record is a 4-byte little-endian length, one type id byte, a 4-byte key length, the key and
// the value. The first length leaves itself out: for "ab" with an int it is 1 + 4 + 2 + 4 = 11,
// written 0B000000. The value has no length of its own; it is what remains after the key, so an
// empty string under "k" gives 1 + 4 + 1 = 6.
TEST_F(PreferenceFormatTest, RecordsHaveTheirExactBytes) {
  struct Row {
    std::string key;
    Data value;
    std::string hex;
  };
  const Row rows[] = {
      {"ab", int32_t{5},
       "0B000000"
       "02"
       "02000000"
       "6162"
       "05000000"},
      {"k", true,
       "07000000"
       "01"
       "01000000"
       "6B"
       "01"},
      {"k", std::string(),
       "06000000"
       "06"
       "01000000"
       "6B"},
      {"f", 1.5f,
       "0A000000"
       "03"
       "01000000"
       "66"
       "0000C03F"},
      {"l", int64_t{-2},
       "0E000000"
       "04"
       "01000000"
       "6C"
       "FEFFFFFFFFFFFFFF"},
      {"d", 0.5,
       "0E000000"
       "05"
       "01000000"
       "64"
       "000000000000E03F"},
      {"b", Bytes{1, 2},
       "08000000"
       "07"
       "01000000"
       "62"
       "0102"},
  };
  for (const auto& row : rows) EXPECT_EQ(Hex(DataClient::ToBytes(row.key, row.value)), row.hex) << row.key;
  // The deletion bytes are just a length field: 0x4000000B is length 11 with the delete flag
  // added, so the size of the dead record stays readable.
  EXPECT_EQ(Hex(DataClient::ToDeleteBytes(11)), "0B000040");
}

TEST_F(PreferenceFormatTest, FloatsAndDoublesAreEqualWithinTheTolerance) {
  EXPECT_TRUE(DataClient::ValueEquals(1.0f, 1.00005f));
  EXPECT_FALSE(DataClient::ValueEquals(1.0f, 1.0002f));
  // NaN compares equal to nothing, itself included, so two NaN values count as different.
  EXPECT_FALSE(DataClient::ValueEquals(std::nanf(""), std::nanf("")));
  EXPECT_TRUE(DataClient::ValueEquals(2.0, 2.00009));
  // The limit for doubles lies here: 0.00009 apart is still equal, 0.0001 apart is not.
  EXPECT_FALSE(DataClient::ValueEquals(2.0, 2.0001));
  // The held type counts before the number: an int 1 and a long 1 differ.
  EXPECT_FALSE(DataClient::ValueEquals(int32_t{1}, int64_t{1}));
}

// Each value type has its coder under its type id; other types and ids are refused with their messages.
TEST_F(PreferenceFormatTest, CodersByValueTypeAndById) {
  EXPECT_EQ(DataClient::GetDataCoder<bool>().GetTypeId(), TypeId::Bool);
  EXPECT_EQ(DataClient::GetDataCoder<int32_t>().GetTypeId(), TypeId::Int);
  EXPECT_EQ(DataClient::GetDataCoder<float>().GetTypeId(), TypeId::Float);
  EXPECT_EQ(DataClient::GetDataCoder<int64_t>().GetTypeId(), TypeId::Long);
  EXPECT_EQ(DataClient::GetDataCoder<double>().GetTypeId(), TypeId::Double);
  EXPECT_EQ(DataClient::GetDataCoder<std::string>().GetTypeId(), TypeId::String);
  EXPECT_EQ(DataClient::GetDataCoder<Bytes>().GetTypeId(), TypeId::Bytes);
  EXPECT_EQ(DataClient::DataCoders().size(), 7u);
  // Decode takes an offset and a length after the bytes. The explicit size 2 is needed because a
  // plain literal would end at its leading zero byte.
  EXPECT_TRUE(DataClient::GetDataCoder<bool>().Decode(std::string("\x00\x02", 2), 1, 1));  // any non-zero byte is true
  EXPECT_EQ(DataClient::GetDataCoder<int32_t>().Decode(std::string("xx\x05\0\0\0", 6), 2, 4), 5);
  // The buffer has bytes enough, but an int needs a length of exactly 4, so 3 is a format error.
  EXPECT_THROW(DataClient::GetDataCoder<int32_t>().Decode(std::string(8, '\0'), 0, 3), FormatError);
  // Offset 2 plus length 5 ends at 7, past the 3 bytes there are; the string coder throws instead
  // of returning a shorter text.
  EXPECT_THROW(DataClient::GetDataCoder<std::string>().Decode("abc", 2, 5), std::out_of_range);

  EXPECT_THAT([] { DataClient::GetDataCoder<char>(); },
              ::testing::ThrowsMessage<NotSupported>(::testing::StartsWith("Not supported type ")));
  EXPECT_EQ(DataClient::ToBytes("ab", int32_t{5}, TypeId::Int), DataClient::ToBytes("ab", int32_t{5}));
  EXPECT_THAT([] { DataClient::ToBytes("ab", int32_t{5}, static_cast<TypeId>(9)); },
              ::testing::ThrowsMessage<NotSupported>("Not supported for typeId 9"));
  // Long is a known id, so this is not the unsupported case above: the id is refused because the
  // value holds an int.
  EXPECT_THAT([] { DataClient::ToBytes("ab", int32_t{5}, TypeId::Long); },
              ::testing::ThrowsMessage<ArgumentError>("type not matched."));
}

TEST_F(PreferenceFormatTest, LaterLiveRecordWinsAndDeletedOnesAreSteppedOver) {
  std::string deleted = DataClient::ToBytes("gone", int32_t{1});
  // Marks the record deleted in place. Its length, 17 - 4 = 13, must survive beside the flag, or
  // the parser could not find the record that follows.
  DataClient::Encode(static_cast<uint32_t>(deleted.size() - 4) | DataClient::kDeleteFlag, deleted, 0);
  deleted[4] = 99;  // a damaged type id: never read, since the record is deleted
  const std::string image = DataClient::ToBytes("a", int32_t{1}) + deleted + DataClient::ToBytes("a", int32_t{2});
  const FileHandle h = Bytes2FileHandle(image);
  EXPECT_FALSE(h.occurError);
  // The image holds one deleted and one superseded record, yet the count is one, so the two kinds
  // are not both counted.
  EXPECT_EQ(h.garbageCount, 1);
  EXPECT_EQ(h.fileLength, static_cast<int32_t>(image.size()));
  ASSERT_TRUE(h.dataFromFile.Find("a"));
  EXPECT_EQ(std::get<int32_t>(h.dataFromFile.Find("a")->data), 2);
  // The offset points at the length field of the winning record. A record of "a" with an int takes
  // 4 + 1 + 4 + 1 + 4 = 14 bytes, so it starts 14 before the end.
  EXPECT_EQ(h.dataFromFile.Find("a")->offset, static_cast<int32_t>(image.size() - 14));

  const FileHandle empty = Bytes2FileHandle("");
  EXPECT_EQ(empty.fileLength, 0);
  EXPECT_FALSE(empty.occurError);
  // One byte over the limit throws, unlike damage inside an image, which is reported through
  // occurError.
  EXPECT_THROW(Bytes2FileHandle(std::string(DataClient::kMaxImage + 1, '\0')), NotSupported);
}

// Every cut keeps the records wholly before it; every flipped byte parses without a crash, and whatever it keeps
// lies inside the image.
TEST_F(PreferenceFormatTest, CutOrFlippedImagesParseSafely) {
  std::vector<std::string> records = {DataClient::ToBytes("level", int32_t{12}),
                                      DataClient::ToBytes("name", std::string("Ada")), DataClient::ToBytes("pi", 3.25),
                                      DataClient::ToBytes("blob", Bytes{9, 8, 7}), DataClient::ToBytes("on", true)};
  std::string image;
  std::vector<size_t> ends;
  // Collects where each record ends in the joined image: 18, 34, 53, 69 and 81.
  for (const auto& r : records) ends.push_back((image += r).size());

  // Cut at 40, for example, two records are whole (18 and 34), fileLength is 34 and not 40, and
  // the leftover 6 bytes raise occurError. Cut at exactly 34 or at 0 nothing is left over, so no
  // error is raised.
  for (size_t cut = 0; cut <= image.size(); ++cut) {
    const FileHandle h = Bytes2FileHandle(std::string_view(image).substr(0, cut));
    const size_t whole =
        static_cast<size_t>(std::count_if(ends.begin(), ends.end(), [&](size_t e) { return e <= cut; }));
    EXPECT_EQ(h.dataFromFile.Size(), whole) << "cut at " << cut;
    EXPECT_EQ(h.occurError, cut != 0 && cut != (whole ? ends[whole - 1] : 0)) << "cut at " << cut;
    EXPECT_EQ(h.fileLength, static_cast<int32_t>(whole ? ends[whole - 1] : 0));
  }
  for (size_t at = 0; at < image.size(); ++at)
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = image;
      flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
      const FileHandle h = Bytes2FileHandle(flipped);
      EXPECT_LE(h.fileLength, static_cast<int32_t>(flipped.size()));
      // formatLength leaves out the 4-byte length field, hence the extra 4. A flipped bit in a
      // length can claim far more bytes than exist, and such a record must not be kept.
      for (const auto& [key, v] : h.dataFromFile)
        EXPECT_LE(static_cast<size_t>(v.offset) + 4 + static_cast<size_t>(v.formatLength), flipped.size());
    }
}

}  // namespace
}  // namespace base::archive
