#pragma once
// The red notification dot of a lobby button, with an optional count.
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace tavoril {

enum class RedDotType : int32_t {
  None = 0,
  Quest = 1,
  Mail = 2,
  Hamburger = 3,
  LobbyMenu_Deck_New = 4,
  LobbyMenu_Deck_MasteryPoint = 5,
  LobbyMenu_Deck_Levelup = 6,
  DeckPage_CardTab_New = 7,
};

class RedDot final : public engine::Component {
 public:
  void UpdateRedDot(bool active, int count);

  engine::Handle<engine::ui::Image> redotImage;
  RedDotType type = RedDotType::None;
  engine::Handle<engine::ui::Text> CountText;
  int CountValue = 0;
};

}  // namespace tavoril
