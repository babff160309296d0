// The consent string of the Transparency and Consent Framework, version 2: base64url segments joined by '.', the
// first the core segment. Only what the consent signals need is kept: the header fields, the special feature
// opt-ins, the purpose consents and legitimate interests, and the vendor consents and legitimate interests (bit
// field or range encoded). Publisher restrictions and the later segments are not read.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace mediation {

struct TcString {
  int32_t version = 0;
  int64_t created = 0;      // deciseconds since 1970-01-01 UTC
  int64_t lastUpdated = 0;  // deciseconds
  int32_t cmpId = 0;
  int32_t cmpVersion = 0;
  int32_t consentScreen = 0;
  std::string consentLanguage;  // two letters
  int32_t vendorListVersion = 0;
  int32_t tcfPolicyVersion = 0;
  bool isServiceSpecific = false;
  bool useNonStandardTexts = false;
  std::set<int32_t> specialFeatureOptIns;
  std::set<int32_t> purposesConsent;  // purpose numbers from 1
  std::set<int32_t> purposesLITransparency;
  bool purposeOneTreatment = false;
  std::string publisherCC;
  std::set<int32_t> vendorConsents;  // vendor ids from 1
  std::set<int32_t> vendorLegitimateInterests;

  bool PurposeConsented(int32_t purpose) const { return purposesConsent.count(purpose) > 0; }
  bool VendorConsented(int32_t vendor) const { return vendorConsents.count(vendor) > 0; }
};

// Parses the string; throws base::FormatError for a string that is empty, not base64url, cut short or not of
// version 2.
TcString ParseTcString(std::string_view text);

}  // namespace mediation
