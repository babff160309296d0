// Stand-in for the experiments folder's record of local tests, ABTestStorage (file "ABTestHold"), which the local
// storage holds and saves. The experiments folder owns it: it moves this file there and data includes it from there.
#pragma once

#include <cstdint>
#include <string>

#include "data/serializable_dictionary.h"

namespace experiments {

// Stored as "<setTest>k__BackingField" and "<TestInfo>k__BackingField".
struct ABTestInfo {
  int32_t setTest = 0;  // above 0: the test was set for this player
  std::string TestInfo;
  bool HaveSetTest() const { return setTest > 0; }
  bool operator==(const ABTestInfo&) const = default;
};
TANGLET_RECORD(ABTestInfo, (setTest, "<setTest>k__BackingField"), (TestInfo, "<TestInfo>k__BackingField"));

struct ABTestStorage {
  void AddTest(const std::string& name);
  bool HaveTest(const std::string& name);  // a missing entry is added empty
  void SetTest(const std::string& name, const std::string& info);
  std::string GetTest(const std::string& name) const;  // "Null" without an entry

  data::SerializableDictionary<std::string, ABTestInfo> testDic;
};
TANGLET_RECORD(ABTestStorage, testDic);

}  // namespace experiments
