#pragma once
#include <string>
#include <typeinfo>

namespace tavoril {
// The type's full name with "." between namespaces, the game's own namespace left out.
std::string TypeTitle(const std::type_info& type);
}  // namespace tavoril
