#pragma once
// One emoticon cell of the deck page's emoticon tab: a collection cell or an in-use slot. It plays
// the player's record of the emoticon (shared with the player state) as its animation and hands
// its taps and drags to the page.
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/selectable.h"
#include "user/user_records.h"

namespace tavoril {

class EmoticonAni;
class LobbyDeckInfo;

class LobbyEmoticon final : public engine::Component,
                            public engine::ui::IDragHandler,
                            public engine::ui::IBeginDragHandler,
                            public engine::ui::IEndDragHandler,
                            public engine::ui::IPointerEnterHandler,
                            public engine::ui::IPointerExitHandler {
 public:
  engine::Handle<engine::ui::Image> BG;
  engine::Handle<EmoticonAni> emoticonAni;
  engine::Handle<engine::Object> SelectObjPos;
  engine::Handle<engine::ui::Button> button;
  bool IsUsedList = false;
  bool IsDragging = false;
  bool PossibleDrag = false;
  std::shared_ptr<EmoticonDataInfo> EmoticonData;
  engine::Handle<engine::Object> UseCheckObj;
  engine::Handle<engine::Object> AniPos;
  engine::Color UsedColor{0.45f, 0.45f, 0.45f, 1};

  // The page whose taps and drags these are; set by the page that made the cell.
  engine::Handle<LobbyDeckInfo> page;

  // An absent record, id 0 or an emoticon without its row changes nothing.
  void SetEmoticon(std::shared_ptr<EmoticonDataInfo> data);
  void DrwaEmoticon();
  void RefreshEmoticon();

  void OnDrag(engine::ui::PointerEventData& data) override;
  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnEndDrag(engine::ui::PointerEventData& data) override;
  void OnPointerEnter(engine::ui::PointerEventData& data) override;
  void OnPointerExit(engine::ui::PointerEventData& data) override;

 private:
  void Tint(engine::Color color);
};

}  // namespace tavoril
