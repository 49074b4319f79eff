#pragma once
// The season start notice on its own canvas: the class and trophies the player ended the last
// season with and where the new one starts, or that the player did not take part.
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "lobby/lobby_screens.h"
#include "ui/widget/class_icon.h"

namespace tavoril {

class SeasonOpenPopup final : public engine::Component {
 public:
  static constexpr const char* kTemplate = "SeasonOpenPopup";

  engine::Handle<engine::Object> NonSeasonInfo;
  engine::Handle<engine::Object> SeasonInfo;
  engine::Handle<ClassIcon> PrevSeason;
  engine::Handle<ClassIcon> NowSeason;
  engine::Handle<engine::ui::Text> PrevSeasonTrophy;
  engine::Handle<engine::ui::Text> NowSeasonTrophy;

  // Makes the notice from its template over the lobby, which it disables, as the current canvas.
  static SeasonOpenPopup* ShowSeasonOpenPopup(const SeasonOpenData& data);

  void SetSeasonOpenPopup(bool join, int32_t prevClass, int32_t prevTrophy, int32_t nowClass, int32_t nowTrophy);
  // Back to the lobby under a dissolve; the notice is destroyed after it.
  void OnClickLobby();
};

}  // namespace tavoril
