#pragma once
// The box popup: what a slot's box holds and the one action that fits the slot's state (start the
// countdown, open at once for cash, receive, or reserve the next countdown). Every action sends
// the slot number; the server decides what it means.
#include <map>
#include <string>

#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class LobbyCardPackSlot;

class CardPackPopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplateName = "CardPackPopup";
  // The pass the reservation needs.
  static constexpr int32_t kSeasonPassTicket = 204;

  engine::Handle<LobbyCardPackSlot> curSlot;
  engine::Handle<engine::Object> ModelAnchor;
  engine::Handle<engine::ui::Text> Class;
  engine::Handle<engine::ui::Text> CardPackName;
  engine::Handle<engine::ui::Text> GoldCount;
  engine::Handle<engine::ui::Text> NormalCardCount;
  engine::Handle<engine::ui::Text> R_Count;
  engine::Handle<engine::ui::Text> SR_Count;
  engine::Handle<engine::ui::Text> SSR_Count;
  engine::Handle<engine::ui::Text> OpenTime;
  engine::Handle<engine::ui::Text> TimeText;
  engine::Handle<engine::ui::Text> GoodsCount;
  engine::Handle<engine::ui::Text> DecText;
  engine::Handle<engine::ui::Image> R_Image;
  engine::Handle<engine::ui::Image> SR_Image;
  engine::Handle<engine::ui::Image> SSR_Image;
  engine::Handle<engine::Object> Sector2;
  engine::Handle<engine::ui::Button> OpenBtn;
  engine::Handle<engine::ui::Button> DirectBtn;
  engine::Handle<engine::ui::Button> ReceiveBtn;
  engine::Handle<engine::Object> TimeObj;
  engine::Handle<engine::Object> Sector_4;
  engine::Handle<engine::ui::Button> Reserve;
  engine::Handle<engine::Object> ReserveOn;
  engine::Handle<engine::Object> SeasonPassBuy;

  static CardPackPopup* ShowCardPackPopup(LobbyCardPackSlot* slot);
  static CardPackPopup* GetPopup();

  void SetPopup(LobbyCardPackSlot* slot);
  void UpdateCardPack();
  static std::string CardPackOpenTime(int32_t seconds);

  void OnClickOpen();
  void OnClickReceive();
  void OnClickDirectOpen();
  void OnClickReserveOpen();

  // The model shown now, from the cache by model path.
  engine::Object* CurrentModel() const { return currentModel_.get(); }

 private:
  static const std::string& TemplatePath();
  void ShowModel(const std::string& path);
  bool AnotherSlotCountsDown() const;
  void SendOpen();

  std::map<std::string, engine::Handle<engine::Object>> models_;
  engine::Handle<engine::Object> currentModel_;
};

}  // namespace tavoril
