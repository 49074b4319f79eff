#pragma once
// Texts taken from the string table when their object is enabled. TextChanger reloads the string
// table from its text asset first; UIText only reads the loaded table.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace tavoril {

class TextChanger final : public engine::Component {
 public:
  // The text asset of a name, none when it is missing; loads through ResourceManager unless
  // replaced.
  static std::function<std::optional<std::string>(std::string_view name)> LoadTextAsset;

  // Loads a string-table text in place of the current table, unless it is the text already
  // loaded. A text that fails to load leaves the table as it was: false.
  static bool ReloadStringTable(const std::string& json);

  std::string ID;

 protected:
  void OnEnable() override;
};

class UIText final : public engine::ui::Text {
 public:
  std::string TableID;

 protected:
  void OnEnable() override;
};

}  // namespace tavoril
