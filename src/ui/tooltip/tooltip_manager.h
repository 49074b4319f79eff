#pragma once
// Keeps one tooltip of each kind, made on first use under its own object, with at most one on
// screen: the first press after a tooltip opened closes it, and an open one is held within the
// overlay canvas's width.
#include <optional>
#include <string>
#include <string_view>

#include "app/csingleton_mono.h"
#include "engine/core/handle.h"
#include "ui/tooltip/card_pack_tooltip.h"
#include "ui/tooltip/tooltip.h"
#include "ui/tooltip/tooltip_kinds.h"

namespace tavoril {

// What the tooltips read of the signed-in player; the player's state implements it.
class ITooltipUserInfo {
 public:
  struct CardIcons {
    std::string ratingIconPath;
    std::string classIconPath;
  };
  virtual ~ITooltipUserInfo() = default;
  virtual int CurrentClass() const = 0;
  // The icons of a card the player owns; none for one the player does not own.
  virtual std::optional<CardIcons> FindCard(int cardId) const = 0;
};

class TooltipManager final : public CSingletonMono<TooltipManager> {
 public:
  static constexpr std::string_view kTitle = "TooltipManager";

  // Set by the player's state once it exists; without it the player has class 0 and no cards.
  static inline ITooltipUserInfo* userInfo = nullptr;
  static int UserClass() { return userInfo ? userInfo->CurrentClass() : 0; }
  static std::optional<ITooltipUserInfo::CardIcons> FindUserCard(int cardId) {
    return userInfo ? userInfo->FindCard(cardId) : std::nullopt;
  }

  // How far to move a tooltip along x so that it lies within the canvas; one wider than the
  // canvas is held at the canvas's left edge.
  static float ClampShift(float tooltipMin, float tooltipMax, float canvasMin, float canvasMax);

  TextTooltip* GetTextTooltip();
  CardTooltip* GetCardTooltip();
  tavoril::CardClassTooltip* GetCardClassTooltip();
  MonsterTooltip* GetMonsterTooltip();
  CardPackTooltip* GetCardPackTooltip();
  void CheckTooltipPos();

  engine::Handle<CardPackTooltip> cardPackTooltip;
  engine::Handle<TextTooltip> textTooltip;
  engine::Handle<MonsterTooltip> monsterTooltip;
  engine::Handle<CardTooltip> cardTooltip;
  engine::Handle<tavoril::CardClassTooltip> CardClassTooltip;
  engine::Handle<Tooltip> activeTooltip;
  bool CheckTooltip = false;

 protected:
  void Update() override;

 private:
  template <typename T>
  T* Get(engine::Handle<T>& slot, const std::string& templateName, bool identityRotation);

  int64_t activatedFrame_ = -1;
};

}  // namespace tavoril
