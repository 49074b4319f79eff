#pragma once
// The label of a popup button: the string table's text for its key, else the text it holds.
#include <string>
#include <string_view>

namespace tavoril {

std::string ButtonLabel(std::string_view key, const std::string& current);

}  // namespace tavoril
