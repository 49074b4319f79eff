// The quest screens' templates: "UI/QuestUI", "UI/QuesetSlot" (spelled as the game names it) and
// "UI/QuestPopup". Child names are the ones the components bind; the layout is this client's own.
// Decorations let the pointer through to the buttons under them.
#include <string>

#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "lobby/popup_template_parts.h"
#include "lobby/quest/quest_popup.h"
#include "lobby/quest/quest_reward_icon.h"
#include "lobby/quest/quest_slot.h"
#include "lobby/quest/quest_ui.h"
#include "ui/tween/tween_scale.h"
#include "ui/widget/template_parts.h"
#include "ui/widget/widget_templates.h"

namespace tavoril {
namespace {

namespace ui = engine::ui;
using template_parts::H;
using template_parts::Label;
using template_parts::Place;
using template_parts::Shape;

// T is deduced from both target and op, so the method must be declared in the target's own class:
// one inherited from a base would name another type and not compile. The listener keeps a handle
// and looks the component up at each press, so a press after it is gone does nothing.
template <typename T>
ui::Button& Bound(engine::Object* parent, std::string_view name, std::string label, engine::Vec2 at,
                  engine::Vec2 size, T& target, void (T::*op)()) {
  auto& button = ui::MakeButton(parent, name, std::move(label));
  Place(&button.GetObject(), at, size);
  button.onClick.AddListener([h = target.template GetHandle<T>(), op] {
    if (auto* t = h.get()) (t->*op)();
  });
  return button;
}

// The panel is switched off before its handle is returned, so whatever is built under it starts
// out of sight until something activates the panel.
engine::Handle<engine::Object> Hidden(engine::Object* parent, std::string_view name, engine::Vec2 at) {
  engine::Object* o = Place(ui::MakePanel(parent, name), at, {100, 100});
  o->SetActive(false);
  return o->GetHandle();
}

// A tappable reward: picture, amount, quest points, its state text and the cover of a claimed one.
QuestRewardIcon& MakeRewardIcon(engine::Object* parent, std::string_view name, engine::Vec2 at) {
  // The picture is the root of the icon and also the button's target graphic, so the whole 160 by
  // 160 square is one tap area.
  auto& image = ui::MakeImage(parent, name);
  engine::Object* root = Place(&image.GetObject(), at, {160, 160});
  auto& button = *root->AddComponent<ui::Button>();
  button.targetGraphic = image.GetHandle<ui::Graphic>();
  auto& icon = *root->AddComponent<QuestRewardIcon>();
  button.onClick.AddListener([h = icon.GetHandle<QuestRewardIcon>()] {
    if (auto* i = h.get()) i->OnClick();
  });
  icon.ItemImageBG = H(Shape(root, "ItemImageBG", {0, 0}, {160, 160}));
  // At 170 against the 160 of the plain background, this one reaches 5 units past it on each side.
  // It starts hidden.
  auto& success = Shape(root, "ItemImageSuccessBG", {0, 0}, {170, 170});
  success.GetObject().SetActive(false);
  icon.ItemImageSuccessBG = H(success);
  icon.ItemImage = H(Shape(root, "ItemImage", {0, 10}, {110, 110}));
  icon.itemCountText = H(Label(root, "itemCountText", {0, -50}, {160, 40}));
  icon.questPoint = Hidden(root, "QuestPoint", {60, 60});
  // The text is a child of the QuestPoint panel, so switching that panel switches both. The panel
  // has to be made first, since its handle gives the parent here.
  icon.rewardQuestPointText = H(Label(icon.questPoint.get(), "rewardQuestPointText", {0, 0}, {80, 40}));
  icon.RewardText = H(Label(root, "RewardText", {0, -100}, {240, 40}));
  icon.Cover = Hidden(root, "Cover", {0, 0});
  // Icons start hidden; QuestUI::SetQuestUI also hides each one again before it fills it.
  root->SetActive(false);
  return icon;
}

// The texts and the gauge sit under "contents", so one switch covers them all. The refresh button,
// the reward icon and the two covers hang from the root instead and have to be shown or hidden on
// their own.
engine::Object* BuildQuestSlot(engine::Object* parent) {
  auto& bg = ui::MakeImage(parent, "QuesetSlot");
  engine::Object* root = Place(&bg.GetObject(), {0, 0}, {960, 220});
  auto& slot = *root->AddComponent<QuestSlot>();
  auto& button = *root->AddComponent<ui::Button>();
  button.targetGraphic = bg.GetHandle<ui::Graphic>();
  button.onClick.AddListener([h = slot.GetHandle<QuestSlot>()] {
    if (auto* s = h.get()) s->OnClick();
  });
  engine::Object* body = Place(ui::MakePanel(root, "contents"), {0, 0}, {960, 220});
  slot.contents = body->GetHandle();
  slot.QuestNameText = H(Label(body, "QuestNameText", {-80, 60}, {500, 50}));
  slot.QuestDec = H(Label(body, "QuestDec", {-80, 10}, {500, 50}));
  // The fill starts at 0 because the gauge is built before there is a count to show. GaugeComplete
  // takes the same place and size and starts hidden, so showing it does not shift the layout.
  auto& gauge = Shape(body, "Gauge", {-80, -50}, {500, 30});
  gauge.type = ui::ImageType::Filled;
  gauge.SetFillAmount(0);
  slot.Gauge = H(gauge);
  auto& complete = Shape(body, "GaugeComplete", {-80, -50}, {500, 30});
  complete.GetObject().SetActive(false);
  slot.GaugeComplete = H(complete);
  slot.GaugeText = H(Label(body, "GaugeText", {-80, -50}, {200, 40}));
  slot.RefreshBtn = H(Bound(root, "RefreshBtn", "변경", {-410, 0}, {110, 110}, slot, &QuestSlot::OnClickRefresh));
  slot.Icon = H(MakeRewardIcon(root, "RewardIcon", {370, 0}));

  auto& cover = Shape(root, "CoverImage", {0, 0}, {960, 220});
  cover.GetObject().SetActive(false);
  slot.CoverImage = H(cover);
  // A child of the cover, so it comes and goes with it; LockImage and LockText hang from the lock
  // cover in the same way.
  slot.CoverText = H(Label(&cover.GetObject(), "CoverText", {0, 0}, {800, 50}));
  auto& lock = Shape(root, "CoverLockImage", {0, 0}, {960, 220});
  lock.GetObject().SetActive(false);
  slot.CoverLockImage = H(lock);
  slot.LockImage = H(Shape(&lock.GetObject(), "LockImage", {0, 30}, {80, 80}));
  slot.LockText = H(Label(&lock.GetObject(), "LockText", {0, -50}, {800, 50}));
  return root;
}
// The part after "UI/" has to stay equal to QuestUI::kSlotTemplateName, spelling included, because
// SetPopup builds its path from that constant.
REGISTER_TEMPLATE("UI/QuesetSlot", BuildQuestSlot);

engine::Object* BuildQuestUI(engine::Object* parent) {
  // Null until DimmedPopup sets it through its last argument; everything below is parented to it,
  // so that call has to come first.
  engine::Object* window = nullptr;
  auto& screen = popup_parts::DimmedPopup<QuestUI>(parent, "QuestUI", {1040, 1800}, window);

  engine::Object* pack = Place(ui::MakePanel(window, "CardPack"), {0, 700}, {1000, 320});
  screen.cardPackImage = H(Shape(pack, "cardPackImage", {-350, 20}, {200, 200}));
  screen.QuestCardPackName = H(Label(pack, "QuestCardPackName", {0, 100}));
  screen.QuestCardPackClass = H(Label(pack, "QuestCardPackClass", {0, 50}));
  auto& gaugeBack = Shape(pack, "cardPackGage", {0, -40}, {500, 40});
  screen.cardPackGageText = H(Label(&gaugeBack.GetObject(), "cardPackGageText", {0, 0}, {300, 40}));
  auto& gauge = Shape(&gaugeBack.GetObject(), "cardPackGageImage", {0, 0}, {500, 40});
  gauge.type = ui::ImageType::Filled;
  gauge.SetFillAmount(0);
  screen.cardPackGageImage = H(gauge);
  // The pulse shrinks the gauge's back from 1.1 to full size in 0.2 seconds, and the fill and the
  // text scale with it as its children. It is built disabled; QuestPointUpdate enables it when
  // points arrive.
  auto& pulse = *gaugeBack.GetObject().AddComponent<TweenScale>();
  pulse.To = engine::Vec3::One();
  pulse.From = {1.1f, 1.1f, 1};
  pulse.duration = 0.2f;
  pulse.SetEnabled(false);
  screen.questPointAction = H(pulse);
  // The target of the quest-point particles, placed at the gauge's own centre. Without it
  // QuestPointUpAction skips the flight and counts up at once.
  screen.QuestPoint_ParticleEnd = Place(ui::MakePanel(pack, "QuestPoint_ParticleEnd"), {0, -40}, {10, 10})->GetHandle();
  auto& icon = MakeQuestCardPackIcon(pack, "cardPackIcon");
  Place(&icon.GetObject(), {-350, 20}, {60, 60});
  screen.cardPackIcon = H(icon);
  auto& claim = Bound(pack, "CardPackBtn", "상자 받기", {350, 20}, {220, 120}, screen, &QuestUI::OnClickCardPack);
  // Both backgrounds cover the whole button; SetRewardCardPack shows one and hides the other.
  screen.cardPackButtonBG_ON = H(Shape(&claim.GetObject(), "cardPackButtonBG_ON", {0, 0}, {220, 120}));
  screen.cardPackButtonBG_OFF = H(Shape(&claim.GetObject(), "cardPackButtonBG_OFF", {0, 0}, {220, 120}));

  engine::Object* daily = Place(ui::MakePanel(window, "DailyReward"), {0, 400}, {1000, 260});
  // The icons land at x = -300, 0 and 300. Their order in DailyRewardIcon matters: SetQuestUI
  // gives icon i the reward whose SlotID is i.
  for (int i = 0; i < 3; ++i) {
    QuestRewardIcon& reward = MakeRewardIcon(daily, "DailyRewardIcon" + std::to_string(i), {-300.0f + 300 * i, 0});
    screen.DailyRewardIcon.push_back(H(reward));
  }

  // Four slots of height 220 take 880 of the column's 960, which leaves 80 for the gaps between
  // them.
  screen.QuestSlotContent = popup_parts::Column(window, "QuestSlotContent", {0, -350}, {960, 960}, 20)->GetHandle();
  popup_parts::CloseButton(screen, window, {460, 860});
  return &screen.GetObject();
}
REGISTER_TEMPLATE("UI/QuestUI", BuildQuestUI);

engine::Object* BuildQuestPopup(engine::Object* parent) {
  engine::Object* window = nullptr;
  auto& popup = popup_parts::DimmedPopup<QuestPopup>(parent, "QuestPopup", {900, 700}, window);
  popup.Title = H(Label(window, "Title", {0, 280}, {800, 60}));
  popup.Dec = H(Label(window, "Dec", {0, 120}, {800, 120}));
  popup.Notice = H(Label(window, "Notice", {0, -40}, {800, 60}));
  popup.OkBtn = H(Bound(window, "OkBtn", "확인", {180, -240}, {280, 110}, popup, &QuestPopup::OnClick_OK));
  // Same place, size and handler as OkBtn, but with a picture and a text of its own in place of a
  // label, so pressing either one runs OnClick_OK.
  auto& goods = Bound(window, "OKBtnGoods", "", {180, -240}, {280, 110}, popup, &QuestPopup::OnClick_OK);
  popup.OKBtnGoods = H(goods);
  popup.GoodsImage = H(Shape(&goods.GetObject(), "GoodsImage", {-90, 0}, {60, 60}));
  popup.GoodsBtnText = H(Label(&goods.GetObject(), "GoodsBtnText", {30, 0}, {180, 50}));
  // No listener is added here; the button is handed to the popup base through CallbackButtons
  // instead.
  auto& cancel = ui::MakeButton(window, "CancelBtn", "취소");
  Place(&cancel.GetObject(), {-180, -240}, {280, 110});
  popup.CancelBtn = H(cancel);
  // Cancel is the close button.
  popup.CallbackButtons = UIPopupBase::UIPopupBase_Buttons{H(cancel), {}, {}, {}};
  return &popup.GetObject();
}
REGISTER_TEMPLATE("UI/QuestPopup", BuildQuestPopup);

}  // namespace
}  // namespace tavoril
