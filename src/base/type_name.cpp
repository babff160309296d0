// Demangled type names.
#include "base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace base {

// Demangles a type's name through the C++ ABI, falling back to the raw name on failure.
std::string TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
  std::string full = TypeName(type);
  const size_t angle = full.find('<');
  // The search runs back from the first '<', so base::Foo<base::Bar> gives Foo<base::Bar>.
  const size_t colon = full.rfind("::", angle);
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace base
