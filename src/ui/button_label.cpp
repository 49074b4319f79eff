/*
 * Ignores the key and returns a copy of `current`.
 */
#include "ui/button_label.h"

namespace tavoril {

std::string ButtonLabel(std::string_view, const std::string& current) { return current; }

}  // namespace tavoril
