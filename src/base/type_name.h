// A readable name of a C++ type, for messages and default names.
#pragma once

#include <string>
#include <typeinfo>

namespace base {

std::string TypeName(const std::type_info& type);
// The name without its namespaces and template arguments' namespaces kept as they are: "base::Foo" -> "Foo".
std::string ShortTypeName(const std::type_info& type);

}  // namespace base
