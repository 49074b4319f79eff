// The box screens' templates: the slot layout, "UI/CardPackPopup", "UI/CardPackOpenPopup", and the
// models of box 60000 with the box and card animators as data. Child names are the ones the
// components bind; layout and timings are this client's own.
#include "lobby/box/card_pack_templates.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "lobby/box/card_pack.h"
#include "lobby/box/card_pack_ani_state.h"
#include "lobby/box/card_pack_box.h"
#include "lobby/box/card_pack_open_popup.h"
#include "lobby/box/card_pack_popup.h"
#include "lobby/box/lobby_card_pack_slot.h"

namespace tavoril {
namespace {

namespace ui = engine::ui;
namespace anim = engine::anim;

// Sets the position and size of an object and returns the same object, so that making and placing
// it fit in one expression. The object must not be null.
engine::Object* At(engine::Object* o, engine::Vec2 at, engine::Vec2 size) {
  auto& rect = ui::RectOf(*o);
  rect.SetAnchoredPosition(at);
  rect.SetSize(size);
  return o;
}

// Texts and pictures let the pointer through to the buttons under them.
engine::Handle<ui::Text> Label(engine::Object* parent, std::string_view name, engine::Vec2 at) {
  auto& text = ui::MakeText(parent, name);
  text.raycastTarget = false;
  // Labels share one size, 220 by 40; the caller chooses only the position.
  At(&text.GetObject(), at, {220, 40});
  return text.GetHandle<ui::Text>();
}

engine::Handle<ui::Image> Picture(engine::Object* parent, std::string_view name, engine::Vec2 at, engine::Vec2 size) {
  auto& image = ui::MakeImage(parent, name);
  image.raycastTarget = false;
  At(&image.GetObject(), at, size);
  return image.GetHandle<ui::Image>();
}

// Makes a panel that stays hidden until some code switches it on. Children can be added while it
// is inactive, as the slot does with OpenTime.
engine::Handle<engine::Object> Mark(engine::Object* parent, std::string_view name) {
  engine::Object* mark = ui::MakePanel(parent, name);
  mark->SetActive(false);
  return mark->GetHandle();
}

// Makes a button that calls a method of the target. T is deduced from both the target and the
// method pointer, so the method must be declared in T itself: a pointer to an inherited method has
// the base class in its type and would not match.
template <typename T>
ui::Button& Action(engine::Object* parent, std::string_view name, std::string label, engine::Vec2 at, T* target,
                   void (T::*op)()) {
  auto& button = ui::MakeButton(parent, name, std::move(label));
  At(&button.GetObject(), at, {260, 100});
  // Holds a handle instead of the raw pointer, so a click that comes after the component is gone
  // does nothing. The word template is needed because the type of target depends on T.
  button.onClick.AddListener([h = target->template GetHandle<T>(), op] {
    if (auto* t = h.get()) (t->*op)();
  });
  return button;
}

}  // namespace

// Builds one slot on its background image and binds the handles of its component. The slot's own
// position is not set here, so that is left to the caller, who gets the component back.
LobbyCardPackSlot& MakeCardPackSlot(engine::Object* parent, std::string_view name) {
  auto& bg = ui::MakeImage(parent, name);
  engine::Object* node = &bg.GetObject();
  auto* slot = node->AddComponent<LobbyCardPackSlot>();
  slot->BG = bg.GetHandle<ui::Image>();
  auto& button = ui::MakeButton(node, "SlotBtn");
  // The button fills the whole slot. The picture and the labels made after it ignore the pointer,
  // so a tap on them still reaches it.
  ui::RectOf(button.GetObject()).Stretch();
  button.onClick.AddListener([h = slot->GetHandle<LobbyCardPackSlot>()] {
    if (auto* s = h.get()) s->OnClick();
  });
  slot->CardPakcImage = Picture(node, "CardPakcImage", {0, 10}, {120, 120});
  slot->ClassText = Label(node, "ClassText", {0, 80});
  slot->NeedOpen = Mark(node, "NeedOpen");
  // The text hangs under its mark, so switching NeedOpen switches both. The two countdown labels
  // share WaitTimeOBJ in the same way.
  slot->OpenTime = Label(slot->NeedOpen.get(), "OpenTime", {0, -70});
  slot->WaitTimeOBJ = Mark(node, "WaitTimeOBJ");
  slot->WatiTime = Label(slot->WaitTimeOBJ.get(), "WatiTime", {0, -50});
  slot->NeedGoodsCount = Label(slot->WaitTimeOBJ.get(), "NeedGoodsCount", {0, -85});
  slot->CompleteOpen = Mark(node, "CompleteOpen");
  slot->CompleteEffect = Mark(node, "CompleteEffect");
  slot->CompleteEffect_2 = Mark(node, "CompleteEffect_2");
  slot->ReserveOn = Mark(node, "ReserveOn");
  return *slot;
}

namespace {

// "UI/CardPackPopup": a full-screen dimmed root with the box's window.
engine::Object* BuildCardPackPopup(engine::Object* parent) {
  engine::Object* root = ui::MakePanel(parent, "CardPackPopup");
  root->AddComponent<ui::Image>()->color = {0, 0, 0, 0.5f};
  // Sits on the root, because SetPopup stretches the component's own object to the screen size.
  auto* popup = root->AddComponent<CardPackPopup>();
  engine::Object* window = At(ui::MakePanel(root, "Window"), {0, 0}, {900, 1400});
  window->AddComponent<ui::Image>();
  // ShowModel creates the box models under this anchor at local position zero, so the anchor alone
  // decides where they stand.
  popup->ModelAnchor = At(ui::MakePanel(window, "ModelAnchor"), {0, 400}, {10, 10})->GetHandle();
  popup->CardPackName = Label(window, "CardPackName", {0, 640});
  popup->Class = Label(window, "Class", {0, 590});
  popup->GoldCount = Label(window, "GoldCount", {-250, 150});
  popup->NormalCardCount = Label(window, "NormalCardCount", {250, 150});
  // The three guarantee pairs share a parent, so SetPopup can hide the row as a whole as well as
  // each pair by itself.
  engine::Object* grades = At(ui::MakePanel(window, "Sector2"), {0, 50}, {860, 100});
  popup->Sector2 = grades->GetHandle();
  popup->R_Image = Picture(grades, "R_Image", {-300, 0}, {60, 60});
  popup->R_Count = Label(grades, "R_Count", {-200, 0});
  popup->SR_Image = Picture(grades, "SR_Image", {-50, 0}, {60, 60});
  popup->SR_Count = Label(grades, "SR_Count", {50, 0});
  popup->SSR_Image = Picture(grades, "SSR_Image", {200, 0}, {60, 60});
  popup->SSR_Count = Label(grades, "SSR_Count", {300, 0});
  popup->DecText = Label(window, "DecText", {0, -60});
  // The wording is fixed here; UpdateCardPack only shows or hides the label.
  popup->DecText->SetText("다른 상자를 여는 중입니다.");
  popup->OpenTime = Label(window, "OpenTime", {0, -150});

  engine::Object* timeRow = At(ui::MakePanel(window, "TimeObj"), {0, -150}, {860, 60});
  popup->TimeObj = timeRow->GetHandle();
  popup->TimeText = Label(timeRow, "TimeText", {0, 0});

  // OpenBtn, ReceiveBtn and the Sector_4 row share the place at -300. That works because
  // UpdateCardPack shows at most one of them in each state it draws, so a new state must keep to
  // this or move one away.
  popup->OpenBtn = Action(window, "OpenBtn", "열기", {0, -300}, popup, &CardPackPopup::OnClickOpen).GetHandle<ui::Button>();
  auto& direct = Action(window, "DirectBtn", "즉시 열기", {0, -420}, popup, &CardPackPopup::OnClickDirectOpen);
  popup->DirectBtn = direct.GetHandle<ui::Button>();
  popup->GoodsCount = Label(window, "GoodsCount", {200, -420});
  popup->ReceiveBtn =
      Action(window, "ReceiveBtn", "받기", {0, -300}, popup, &CardPackPopup::OnClickReceive).GetHandle<ui::Button>();

  engine::Object* reserveRow = At(ui::MakePanel(window, "Sector_4"), {0, -300}, {860, 120});
  popup->Sector_4 = reserveRow->GetHandle();
  // The button, the ReserveOn mark and the SeasonPassBuy notice share this row. Whenever the row
  // is shown, UpdateCardPack leaves exactly one of them on.
  popup->Reserve = Action(reserveRow, "Reserve", "예약", {0, 0}, popup, &CardPackPopup::OnClickReserveOpen)
                       .GetHandle<ui::Button>();
  popup->ReserveOn = Mark(reserveRow, "ReserveOn");
  popup->SeasonPassBuy = Mark(reserveRow, "SeasonPassBuy");
  // No handle is kept for these two texts: their wording does not change, and they appear and
  // vanish with the mark above them.
  ui::MakeText(popup->SeasonPassBuy.get(), "Text", "시즌 패스가 필요합니다.").raycastTarget = false;
  ui::MakeText(popup->ReserveOn.get(), "Text", "예약됨").raycastTarget = false;

  auto& close = ui::MakeButton(window, "CloseBtn", "X");
  At(&close.GetObject(), {390, 640}, {80, 80});
  // Only the first of the four entries is filled, with the close button; the other buttons of the
  // popup are wired through Action.
  popup->CallbackButtons = UIPopupBase::UIPopupBase_Buttons{close.GetHandle<ui::Button>(), {}, {}, {}};
  return root;
}
// The name must equal the fallback path in CardPackPopup::TemplatePath, which is used when the
// prefab table has no entry.
REGISTER_TEMPLATE("UI/CardPackPopup", BuildCardPackPopup);

// The card animator: a reveal per grade and one for goods, each refreshing the panel and open to
// a skip, then the count (skippable too), then the held card that a tap moves past.
std::shared_ptr<const anim::AnimatorController> CardController() {
  using T = anim::AnimatorParameterType;
  // Built on the first call and shared from then on; being const, it cannot be changed by one user
  // for the others. Left alone, a card passes a reveal of 0.6 and a count of 1.2, so it reaches
  // Shown after 1.8. Action_End cuts one step short at a time: from a reveal it leads to Counting,
  // and only a second one leads on to Shown.
  static const auto controller = std::make_shared<const anim::AnimatorController>(anim::AnimatorController{
      {{"Action_1", T::Trigger},
       {"Action_2", T::Trigger},
       {"Action_3", T::Trigger},
       {"Action_4", T::Trigger},
       {"Action_5", T::Trigger},
       {"Action_End", T::Trigger},
       {"C", T::Bool},
       {"R", T::Bool},
       {"SR", T::Bool},
       {"SSR", T::Bool},
       {"Gold", T::Bool},
       {"First", T::Bool}},
      {anim::AnimatorState("Wait", 1).Looping(),
       anim::AnimatorState("Reveal_C", 0.6f).Then("Counting"),
       anim::AnimatorState("Reveal_R", 0.6f).Then("Counting"),
       anim::AnimatorState("Reveal_SR", 0.6f).Then("Counting"),
       anim::AnimatorState("Reveal_SSR", 0.6f).Then("Counting"),
       anim::AnimatorState("Reveal_Goods", 0.6f).Then("Counting"),
       anim::AnimatorState("Counting", 1.2f).Then("Shown"),
       anim::AnimatorState("Shown", 1).Looping()},
      {{"", "Reveal_C", {{"Action_1"}}},
       {"", "Reveal_R", {{"Action_2"}}},
       {"", "Reveal_SR", {{"Action_3"}}},
       {"", "Reveal_SSR", {{"Action_4"}}},
       {"", "Reveal_Goods", {{"Action_5"}}},
       {"Reveal_C", "Counting", {{"Action_End"}}},
       {"Reveal_R", "Counting", {{"Action_End"}}},
       {"Reveal_SR", "Counting", {{"Action_End"}}},
       {"Reveal_SSR", "Counting", {{"Action_End"}}},
       {"Reveal_Goods", "Counting", {{"Action_End"}}},
       {"Counting", "Shown", {{"Action_End"}}}}});
  return controller;
}

// Adds one component for one animator state, so an object carries several of them, and returns it
// for the caller to set its flags. The name has to be spelled as in the controller; nothing here
// checks it.
CardPackAniState& StateOn(engine::Object* animated, std::string name) {
  auto* state = animated->AddComponent<CardPackAniState>();
  state->stateName = std::move(name);
  return *state;
}

// "UI/CardPackOpenPopup": its own canvas with the box anchor, the reveal panel, the summary row and
// the close button.
engine::Object* BuildCardPackOpenPopup(engine::Object* parent) {
  auto& canvas = ui::MakeCanvas(parent, "CardPackOpenPopup", 5);
  engine::Object* root = &canvas.GetObject();
  root->AddComponent<ui::Image>()->color = {0, 0, 0, 0.9f};  // takes the taps of the reveal
  auto* screen = root->AddComponent<CardPackOpenPopup>();
  screen->BoxAnchor = At(ui::MakePanel(root, "BoxAnchor"), {0, 300}, {10, 10})->GetHandle();
  // Only the position of this panel is used: BoxOpenEnd moves the box model to it, from the anchor
  // at 300 to 700.
  screen->cardPackEndPos = At(ui::MakePanel(root, "cardPackEndPos"), {0, 700}, {10, 10})->GetHandle();

  engine::Object* controller = At(ui::MakePanel(root, "CardPack"), {0, 0}, {1080, 1920});
  auto* pack = controller->AddComponent<CardPack>();
  // Only this direction of the link is made here; SetPopup gives the controller its handle back to
  // the screen.
  screen->cardPack = pack->GetHandle<CardPack>();
  // The animator and the components for its states share this object, and the card hangs below it.
  engine::Object* cardAnimated = ui::MakePanel(controller, "CardAnimator");
  auto* animator = cardAnimated->AddComponent<anim::Animator>();
  animator->SetController(CardController());
  pack->CardAnimator = engine::HandleOf(animator);
  // These names repeat the reveal states of CardController. A further reveal needs its state and
  // transitions there as well as an entry here.
  for (const char* reveal : {"Reveal_C", "Reveal_R", "Reveal_SR", "Reveal_SSR", "Reveal_Goods"}) {
    auto& state = StateOn(cardAnimated, reveal);
    state.cardRefresh = true;
    state.NextAni = true;
  }
  // Sets no cardRefresh, since the reveal that runs before the count has already refreshed the
  // panel.
  auto& count = StateOn(cardAnimated, "Counting");
  count.counting = true;
  count.NextAni = true;
  StateOn(cardAnimated, "Shown").NextItem = true;

  engine::Object* card = At(ui::MakePanel(cardAnimated, "card"), {0, -100}, {600, 900});
  pack->card = card->GetHandle();
  pack->CardImage = Picture(card, "CardImage", {0, 0}, {600, 900});
  pack->CharacterImage = Picture(card, "CharacterImage", {0, 50}, {500, 600});
  // Cards and goods have a panel each, with the names at 400 and the counts at -400 in both, so
  // showing the two together would overlap them. What both kinds use, such as ItemCount, hangs on
  // the card itself.
  engine::Object* cardUI = ui::MakePanel(card, "CardUI");
  pack->CardUI = cardUI->GetHandle();
  pack->CardName = Label(cardUI, "CardName", {0, 400});
  pack->CardLevel = Label(cardUI, "CardLevel", {-200, -300});
  pack->Grade = Picture(cardUI, "Grade", {200, 400}, {60, 60});
  pack->Gauge = Picture(cardUI, "Gauge", {0, -360}, {400, 30});
  // A filled image can be drawn in part, so progress needs no change to the width of 400.
  pack->Gauge->type = ui::ImageType::Filled;
  pack->GaugeComplete = Mark(cardUI, "GaugeComplete");
  pack->Upgrade = Mark(cardUI, "Upgrade");
  pack->CardCount = Label(cardUI, "CardCount", {0, -400});
  engine::Object* goodsUI = ui::MakePanel(card, "GoodsUI");
  pack->GoodsUI = goodsUI->GetHandle();
  pack->GoodsName = Label(goodsUI, "GoodsName", {0, 400});
  pack->GoodsIcon = Picture(goodsUI, "GoodsIcon", {-150, -400}, {60, 60});
  pack->GoodsCount = Label(goodsUI, "GoodsCount", {0, -400});
  pack->ItemCount = Label(card, "ItemCount", {0, -460});
  pack->newCardObj = Mark(card, "newCardObj");
  // Hidden once its children are bound: the screen starts with the closed box, before there is a
  // card to show.
  card->SetActive(false);

  // Hangs on the controller and not on the card, so it can be seen while the card is hidden.
  engine::Object* counter = At(ui::MakePanel(controller, "CountObj"), {400, -800}, {120, 120});
  pack->CountObj = counter->GetHandle();
  pack->CountText = Label(counter, "CountText", {0, 0});
  counter->SetActive(false);

  engine::Object* row = At(ui::MakePanel(root, "DisplayObj"), {0, -300}, {1080, 200});
  screen->DisplayObj = row->GetHandle();
  // Places the display cards side by side as MakeDisplayCards adds them at run time, which is why
  // no positions are set for them.
  auto& layout = *row->AddComponent<ui::HorizontalLayoutGroup>();
  layout.spacing = 8;
  // Stays hidden during the reveal; BoxOpenEnd switches it on for the summary.
  row->SetActive(false);

  auto& close = ui::MakeButton(root, "CloseBtn", "닫기");
  At(&close.GetObject(), {0, -800}, {300, 120});
  close.onClick.AddListener([h = screen->GetHandle<CardPackOpenPopup>()] {
    if (auto* s = h.get()) s->OnClickClose();
  });
  screen->CloseBtn = close.GetHandle<ui::Button>();
  // Not shown until BoxOpenEnd, so the player cannot close the screen, and book the goods, in the
  // middle of the reveal.
  close.GetObject().SetActive(false);
  return root;
}
REGISTER_TEMPLATE("UI/CardPackOpenPopup", BuildCardPackOpenPopup);

// The box animator of the opening screen: an intro, then the closed box that the first tap opens
// (showing how many items are left); each further item replays the open clip.
std::shared_ptr<const anim::AnimatorController> BoxController() {
  using T = anim::AnimatorParameterType;
  // FirstOpen names three separate things here: a trigger, the state it leads to from Idle, and an
  // event inside that state's clip. The clip fires its sound event at 0.1 and the FirstOpen event
  // at 0.5. Both event names must equal the ones CardPackBox::Awake binds, or the sound and the
  // first item would not come.
  static const auto controller = std::make_shared<const anim::AnimatorController>(anim::AnimatorController{
      {{"FirstOpen", T::Trigger}, {"Open", T::Trigger}},
      {anim::AnimatorState("Intro", 0.5f).Then("Idle"),
       anim::AnimatorState("Idle", 1).Looping(),
       anim::AnimatorState("FirstOpen", 1, {{0.1f, "OnCardPackSound", "", 100032}, {0.5f, "FirstOpen"}}).Then("Opened"),
       anim::AnimatorState("Open", 0.5f).Then("Opened"),
       anim::AnimatorState("Opened", 1).Looping()},
      {{"Idle", "FirstOpen", {{"FirstOpen"}}}, {"", "Open", {{"Open"}}}}});
  return controller;
}

// The opening screen's model of box 60000 (ITEMIMAGEDATA's "CardPack").
engine::Object* BuildCardPackOpenModel(engine::Object* parent) {
  engine::Object* model = ui::MakePanel(parent, "CardPack_Open_1");
  // The box component and the animator belong on the model's root, because
  // CardPackOpenPopup::SetPopup looks for both on the object it has just instantiated.
  model->AddComponent<CardPackBox>();
  model->AddComponent<anim::Animator>()->SetController(BoxController());
  // Idle is the only box state that gets such a component, and the name must match the state in
  // BoxController.
  auto& idle = StateOn(model, "Idle");
  idle.FirstOpen = true;
  idle.OnCountingUI = true;
  return model;
}
// The name has to equal the path in the image table's CardPack column, since SetPopup instantiates
// the model by that string.
REGISTER_TEMPLATE("CardPack/CardPack_Open_1", BuildCardPackOpenModel);

// The box popup's model of box 60000 (ITEMIMAGEDATA's "CardPack_Popup").
engine::Object* BuildCardPackPopupModel(engine::Object* parent) { return ui::MakePanel(parent, "CardPack_Popup_1"); }
// A bare panel is enough for ShowModel, which places, shows and hides the model but looks for no
// component on it.
REGISTER_TEMPLATE("CardPack_Popup_1", BuildCardPackPopupModel);

}  // namespace
}  // namespace tavoril
