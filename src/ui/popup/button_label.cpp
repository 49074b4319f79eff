/*
 * Looks the key up on each call; an unknown key returns `current`.
 */
#include "ui/popup/button_label.h"

#include "data/tbl.h"

namespace tavoril {

std::string ButtonLabel(std::string_view key, const std::string& current) {
  auto row = TBL::STRINGTABLEDATA_TABLE::FindById(key);
  return row ? row->Description : current;
}

}  // namespace tavoril
