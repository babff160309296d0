// The system's opener of addresses (browser, mail): the address goes to it as one argument, never through a
// shell. Under test the stand-in only records what would have been opened.
#pragma once

#include <string>
#include <string_view>

namespace device {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the opener could not be started.
  virtual bool Open(std::string_view url) = 0;
};

}  // namespace device
