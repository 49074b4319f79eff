#include "app/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tavoril {

std::string TypeTitle(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  if (name.rfind("tavoril::", 0) == 0) name.erase(0, 9);
  for (size_t at; (at = name.find("(anonymous namespace)::")) != std::string::npos;) name.erase(at, 23);
  for (size_t at; (at = name.find("::")) != std::string::npos;) name.replace(at, 2, ".");
  return name;
}

}  // namespace tavoril
