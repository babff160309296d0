// The device's interface language as a POSIX locale name ("pt_BR.UTF-8"). On the desktop it comes from the
// environment: LC_ALL, then LC_MESSAGES, then LANG; on a phone the port answers the system language here.
#pragma once

#include <string>

namespace device {

// The locale name, empty when none is set.
std::string SystemLocale();

}  // namespace device
