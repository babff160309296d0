// Reading the consent string's core segment bit by bit (most significant bit first).
#include "mediation/networks/tc_string.h"

#include <vector>

#include "base/errors.h"

namespace mediation {

namespace {

// Decodes the text before the first '.' into a flat list of bits, then reads the fields off it in
// sequence. ParseTcString makes one BitReader whose position only moves forward, so the order and
// widths of its calls must match the format: a field left out shifts all that follow. Malformed
// input ends in base::FormatError, never in a partly filled TcString.
int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-' || c == '+') return 62;
  if (c == '_' || c == '/') return 63;
  return -1;
}

class BitReader {
 public:
  explicit BitReader(std::string_view segment) {
    for (char c : segment) {
      if (c == '=') break;
      const int sextet = SextetOf(c);
      if (sextet < 0) throw base::FormatError("the consent string is not base64url");
      // Six bits a character, highest first: 'C' is 2, so it adds 000010, which Int32(6) reads
      // back as version 2.
      for (int b = 5; b >= 0; --b) bits_.push_back(((sextet >> b) & 1) != 0);
    }
  }
  int64_t Int(int width) {
    // Checked before any bit is taken, so a read past the end throws instead of indexing outside
    // bits_.
    if (position_ + static_cast<size_t>(width) > bits_.size())
      throw base::FormatError("the consent string is cut short");
    int64_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 1) | (bits_[position_++] ? 1 : 0);
    return value;
  }
  int32_t Int32(int width) { return static_cast<int32_t>(Int(width)); }
  bool Bool() { return Int(1) != 0; }
  std::string Letters(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out.push_back(static_cast<char>('A' + Int(6)));
    return out;
  }
  // A field of `width` flags; flag i stands for the number i + 1.
  std::set<int32_t> Flags(int width) {
    std::set<int32_t> out;
    for (int i = 0; i < width; ++i)
      if (Bool()) out.insert(i + 1);
    return out;
  }
  // A vendor section: the highest id, then a bit field or a list of single ids and ranges.
  std::set<int32_t> Vendors() {
    const int32_t maxVendorId = Int32(16);
    // The highest id doubles as the field's width: with 5, the bits 01001 give vendors 2 and 5.
    if (!Bool()) return Flags(maxVendorId);
    std::set<int32_t> out;
    const int32_t entries = Int32(12);
    for (int32_t e = 0; e < entries; ++e) {
      const bool range = Bool();
      const int32_t start = Int32(16);
      const int32_t end = range ? Int32(16) : start;
      // Checked before inserting, which bounds the loop below by the highest id: with 10, the
      // range 3 to 5 adds three ids, while 9 to 12 throws.
      if (end < start || end > maxVendorId) throw base::FormatError("the consent string has a bad vendor range");
      for (int32_t id = start; id <= end; ++id) out.insert(id);
    }
    return out;
  }

 private:
  std::vector<bool> bits_;
  size_t position_ = 0;
};

}  // namespace

TcString ParseTcString(std::string_view text) {
  if (text.empty()) throw base::FormatError("the consent string is empty");
  // Without a '.', find gives npos and substr keeps the whole text.
  BitReader in(text.substr(0, text.find('.')));
  TcString tc;
  tc.version = in.Int32(6);
  if (tc.version != 2) throw base::FormatError("the consent string is not of version 2");
  tc.created = in.Int(36);
  tc.lastUpdated = in.Int(36);
  tc.cmpId = in.Int32(12);
  tc.cmpVersion = in.Int32(12);
  tc.consentScreen = in.Int32(6);
  tc.consentLanguage = in.Letters(2);
  tc.vendorListVersion = in.Int32(12);
  tc.tcfPolicyVersion = in.Int32(6);
  tc.isServiceSpecific = in.Bool();
  tc.useNonStandardTexts = in.Bool();
  tc.specialFeatureOptIns = in.Flags(12);
  tc.purposesConsent = in.Flags(24);
  tc.purposesLITransparency = in.Flags(24);
  tc.purposeOneTreatment = in.Bool();
  tc.publisherCC = in.Letters(2);
  tc.vendorConsents = in.Vendors();
  // Vendor sections vary in length, so this one starts wherever the consents ended.
  tc.vendorLegitimateInterests = in.Vendors();
  return tc;
}

}  // namespace mediation
