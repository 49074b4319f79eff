/*
 * The class and item look-ups take two steps, a row for the string key and then the string table,
 * and a gap at either step ends as nullopt.
 */
#include "lobby/box/card_pack_texts.h"

#include "data/tbl.h"

namespace tavoril {

namespace {
std::optional<std::string> Description(std::string_view key) {
  // The text is copied out, so the result does not lean on the row.
  auto row = TBL::STRINGTABLEDATA_TABLE::FindById(key);
  if (!row) return std::nullopt;
  return std::string(row->Description);
}
}  // namespace

std::string TableText(std::string_view key) { return Description(key).value_or(std::string(key)); }

std::optional<std::string> ClassTextOf(int32_t classId) {
  auto row = TBL::CLASSDATA_TABLE::FindById(classId);
  if (!row) return std::nullopt;
  return Description(row->ClassTextString);
}

std::optional<std::string> ItemNameOf(int32_t itemId) {
  auto row = TBL::ITEMDATA_TABLE::FindById(itemId);
  if (!row) return std::nullopt;
  return Description(row->Name);
}

}  // namespace tavoril
