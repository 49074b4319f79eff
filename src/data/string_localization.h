#pragma once
// Fills the text element of its object from the string table each time it is shown.
#include <string>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace tavoril {

class StringLocalization final : public engine::Component {
 public:
  engine::Handle<engine::ui::Text> text;  // the text element beside it, found when it is made
  std::string TableID;                    // the string-table key

 protected:
  void Awake() override;
  // Shows the row's text; an empty key, a string table not yet loaded or a key it lacks leave
  // the text as it is.
  void OnEnable() override;
};

}  // namespace tavoril
