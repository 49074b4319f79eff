/*
 * Turns a type's compiler-given name into a readable dotted title by demangling it, dropping the
 * leading game namespace and rewriting the scopes.
 */
#include "app/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace tavoril {

std::string TypeTitle(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free. `name` views this buffer, so the buffer
  // must live until the copy is done.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  std::string_view name = status == 0 && demangled ? demangled.get() : type.name();
  constexpr std::string_view kGame = "tavoril::", kAnonymous = "(anonymous namespace)::", kScope = "::";
  if (name.starts_with(kGame)) name.remove_prefix(kGame.size());
  // Built in one pass into a new string: replacing inside the same string trips GCC's overlap check.
  std::string title;
  title.reserve(name.size());
  while (!name.empty()) {
    // Tested before the plain scope, and takes its own "::" along: "tavoril::(anonymous
    // namespace)::Foo" gives "Foo" without a stray dot.
    if (name.starts_with(kAnonymous)) {
      name.remove_prefix(kAnonymous.size());
    } else if (name.starts_with(kScope)) {
      title += '.';
      name.remove_prefix(kScope.size());
    } else {
      title += name.front();
      name.remove_prefix(1);
    }
  }
  return title;
}

}  // namespace tavoril
