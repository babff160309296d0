// Asking about a test that has no entry leaves an empty one, which is saved with the record.
#include "experiments/ab_test_storage.h"

namespace experiments {

void ABTestStorage::AddTest(const std::string& name) { testDic.Dictionary()[name].setTest = 1; }

bool ABTestStorage::HaveTest(const std::string& name) { return testDic.Dictionary()[name].HaveSetTest(); }

void ABTestStorage::SetTest(const std::string& name, const std::string& info) {
  testDic.Dictionary()[name].TestInfo = info;
}

std::string ABTestStorage::GetTest(const std::string& name) const {
  auto it = testDic.Dictionary().find(name);
  return it == testDic.Dictionary().end() ? "Null" : it->second.TestInfo;
}

}  // namespace experiments
