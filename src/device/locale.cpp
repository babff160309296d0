// The desktop's locale from the environment, in the order the C library itself consults it.
#include "device/locale.h"

#include <cstdlib>

namespace device {

std::string SystemLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

}  // namespace device
