// The battle screen's templates: the canvas "UI/BattleUI" with its frame, the hand and board slots,
// the effect card and cell markers, the overhead bar, the floating text, the card tooltip and the
// card popup. The child names are the ones the screen and the battle look up; the layout is this
// client's own.
#include <fmt/format.h>

#include <array>
#include <memory>

#include "battle/flow/cards/card.h"
#include "battle/flow/cards/card_drag_manager.h"
#include "battle/flow/cards/skill_checker.h"
#include "battle/flow/cards/slot.h"
#include "battle/flow/cards/trash_can.h"
#include "battle/field/effect_unit.h"
#include "battle/screen/battle_card_info_popup.h"
#include "battle/screen/battle_scene.h"
#include "battle/screen/battle_ui.h"
#include "battle/screen/battle_ui_build.h"
#include "battle/screen/card_info_tooltip.h"
#include "battle/screen/hud.h"
#include "battle/screen/hud_text.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/scene/camera.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/layout_group.h"

namespace tavoril {

namespace ui = engine::ui;

namespace {

template <typename T>
engine::Handle<T> H(T& component) {
  return engine::HandleOf(&component);
}

engine::Object* Place(engine::Object* o, engine::Vec2 at, engine::Vec2 size) {
  ui::RectOf(*o).SetAnchoredPosition(at);
  ui::RectOf(*o).SetSize(size);
  return o;
}

ui::Image& Decor(engine::Object* parent, std::string_view name) {
  ui::Image& image = ui::MakeImage(parent, name);
  image.raycastTarget = false;
  return image;
}

// The avatar models' animator: the triggers the battle and its versus intro set on them.
std::shared_ptr<const engine::anim::AnimatorController> AvatarController() {
  static const auto controller = [] {
    engine::anim::AnimatorController c{{}, {engine::anim::AnimatorState("Idle", 1).Looping()}, {}};
    for (const char* trigger : {"Start", "Create", "Delete", "MatchRound_Win", "MatchRound_lose",
                                "NormalRound_Win", "NormalRound_lose", "Game_Win", "Game_lose"})
      c.parameters.emplace_back(trigger, engine::anim::AnimatorParameterType::Trigger);
    return std::make_shared<const engine::anim::AnimatorController>(std::move(c));
  }();
  return controller;
}

// A switched-off camera with its avatar one level below an intermediate object.
engine::Camera* AvatarCamera(engine::Object* parent, std::string_view name, std::string_view model) {
  engine::Object* root = engine::Object::Create(std::string(name), parent);
  auto* camera = root->AddComponent<engine::Camera>();
  camera->SetEnabled(false);
  engine::Object* stage = engine::Object::Create("Avatar", root);
  engine::Object::Create(std::string(model), stage)
      ->AddComponent<engine::anim::Animator>()
      ->SetController(AvatarController());
  return camera;
}

ui::GridLayoutGroup& Grid(engine::Object* parent, std::string_view name) {
  engine::Object* o = ui::MakePanel(parent, name);
  auto* grid = o->AddComponent<ui::GridLayoutGroup>();
  grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 5;
  return *grid;
}

// The hand grid along the bottom, the parking place of hidden hand cards, the production row, the
// placeholder, the card count and the trash can.
void BuildCardDrag(engine::Object* safeArea) {
  CardDragManager* drag = BuildCardDragManager(safeArea)->GetComponent<CardDragManager>();
  engine::Object* gridObject = Place(ui::MakePanel(safeArea, "HandGrid"), {0, -1000}, {1000, 280});
  auto* grid = gridObject->AddComponent<ui::GridLayoutGroup>();
  grid->cellSize = {99, 270};
  engine::Object* parking = Place(ui::MakePanel(safeArea, "Waiting"), {-5000, 0}, {100, 100});
  // Between the board and the hand: a lost card shown going must not cover a cell or a hand card.
  engine::Object* production = Place(ui::MakePanel(safeArea, "ProductionCardSlot"), {0, -820}, {600, 200});
  auto& placeholder = Decor(parking, "NullCard");
  auto& count = ui::MakeText(safeArea, "CardCountText");
  Place(&count.GetObject(), {-460, -820}, {120, 60});
  engine::Object* trashObject = Place(&ui::MakeImage(safeArea, "TrashCan").GetObject(), {460, -820}, {150, 150});
  drag->gridLayoutGroup = H(*grid);
  drag->gridRectTransform = H(ui::RectOf(*gridObject));
  drag->waitingTransform = parking->GetHandle();
  drag->productionCardSlot = production->GetHandle();
  drag->nullCard = H(placeholder);
  drag->CardCountText = H(count);
  drag->TrashCan = H(*trashObject->AddComponent<TrashCan>());
}

// The board, its two marker grids over it, and the effect cards' and pivots' parent (the board).
void BuildBoard(engine::Object* safeArea, BattleUI& screen) {
  engine::Object* board = Place(ui::MakePanel(safeArea, "Board"), {0, 0}, {1000, 1200});
  screen.UIWorldSlotPanel = Grid(board, "UIWorldSlotPanel").GetObject().GetHandle();
  screen.SkillCheckerPanel = Grid(board, "SkillCheckerPanel").GetObject().GetHandle();
  screen.AttackRangeCheckerPanel = Grid(board, "AttackRangeCheckerPanel").GetObject().GetHandle();
  screen.tempcard = "Battle/EffectCard";
  screen.SkillChecker = "Battle/SkillChecker";
  screen.AttackRangeChecker = "Battle/AttackRangeChecker";
}

// The frame's own zone parts: the menu backdrop and the emoticon menu. The other player's window,
// the soul bubble, the lamp groups and the avatar menu come from the timer, gauges and buttons'
// builder; the card count goes into that window once it exists.
void BuildZoneParts(engine::Object* safeArea, BattleUI& screen) {
  engine::Object* menuBg = &ui::MakeImage(safeArea, "DozozMenuBG").GetObject();
  ui::RectOf(*menuBg).Stretch();
  menuBg->SetActive(false);
  screen.DozozMenuBG = engine::HandleOf(menuBg->GetComponent<ui::Image>());
  screen.EmoticonMenu = Place(ui::MakePanel(safeArea, "EmoticonMenu"), {-300, -400}, {400, 300})->GetHandle();
}

void BuildEnemyCardCount(BattleUI& screen) {
  engine::Object* enemy = screen.EnemyInfoWindow.get();
  if (!enemy) return;
  auto& count = ui::MakeText(enemy, "EnemyCardCountText");
  Place(&count.GetObject(), {150, 0}, {160, 60});
  screen.EnemyCardCountText = H(count);
}

void BuildPortraits(engine::Object* root, engine::Object* safeArea, BattleUI& screen) {
  screen.UserDozozCam = H(*AvatarCamera(root, "UserDozozCam", "SHR_0001_Dozoz_ingame"));
  screen.EnemyDozozCam = H(*AvatarCamera(root, "EnemyDozozCam", "SHR_0001_Dozoz_P"));
  auto portrait = [&](std::string_view name, engine::Vec2 at) {
    engine::Object* o = Place(ui::MakePanel(safeArea, name), at, {300, 300});
    o->AddComponent<ui::RawImage>()->raycastTarget = false;
    return o;
  };
  screen.UserDozoz = portrait("UserDozoz", {-380, -560})->GetHandle();
  screen.EnemyDozoz = portrait("Top/EnemyDozoz", {-380, 1000})->GetHandle();
  screen.StartUIUserDozoz = engine::HandleOf(portrait("StartUI/UserDozoz", {-300, -300})->GetComponent<ui::RawImage>());
  screen.StartUIEnemyDozoz = engine::HandleOf(portrait("StartUI/EnemyDozoz", {300, 300})->GetComponent<ui::RawImage>());
}

}  // namespace

// The slots' pooled effects, in the order they index them: a card dropped, moved, combined, lost
// from the draw, a monster dropped, a boss dropped.
constexpr std::array<const char*, 6> kCardEffects = {"FX_CardDrop_001",    "FX_CardMove_001",
                                                     "FX_CardCombine_001", "FX_CardLost_001",
                                                     "FX_CardDrop_Monster_001", "FX_CardDrop_Boss_001"};

engine::Object* BuildBattleUI(engine::Object* parent) {
  ui::Canvas& canvas = ui::MakeCanvas(parent, "BattleUI");
  engine::Object* root = &canvas.GetObject();
  auto* screen = root->AddComponent<BattleUI>();
  screen->UICanvas = H(canvas);
  engine::Object* safeArea = ui::MakeStretchedPanel(ui::MakeStretchedPanel(root, "Panel"), "SafeArea");
  screen->UICanvaseSafeArea = safeArea->GetHandle();
  engine::Object* round = Place(ui::MakePanel(safeArea, "Top/Round"), {0, 1120}, {300, 80});
  Decor(round, "bg").Rect().Stretch();
  screen->RoundText = H(ui::MakeText(round, "RoundText"));
  Place(ui::MakePanel(safeArea, "Bottom/CardSlotPanel"), {0, -1000}, {1000, 280});
  BuildBoard(safeArea, *screen);
  BuildZoneParts(safeArea, *screen);
  BuildPortraits(root, safeArea, *screen);
  for (auto [field, name, at] : {std::tuple{&screen->start, "start", engine::Vec2{600, -1000}},
                                 {&screen->wait_, "wait", engine::Vec2{0, -300}},
                                 {&screen->waitEnd, "waitEnd", engine::Vec2{0, -600}},
                                 {&screen->bonusWait, "bonusWait", engine::Vec2{300, -300}}})
    *field = Place(ui::MakePanel(safeArea, name), at, {1, 1})->GetHandle();
  ui::MakeStretchedPanel(safeArea, "HUD_root");
  ui::MakeStretchedPanel(safeArea, "HUD_Test_root");
  BuildCardDrag(safeArea);
  screen->CardEffectPreLoadList.assign(kCardEffects.begin(), kCardEffects.end());
  screen->BattleEtcEffectObject = ui::MakeStretchedPanel(safeArea, "BattleEtcEffect")->GetHandle();
  auto& block = ui::MakeImage(safeArea, "TouchBlock");
  block.color = engine::Color::Clear();
  block.GetObject().SetActive(false);
  screen->TouchBlock = block.GetObject().GetHandle();
  BuildBattleTimerGaugesAndButtons(root, *screen);
  BuildBattleBanners(root, *screen);
  BuildBattleEmoticons(root, *screen);
  BuildEnemyCardCount(*screen);
  return root;
}
REGISTER_TEMPLATE(std::string(kBattleUITemplate), BuildBattleUI);

namespace {

// A hand slot, or (battle) a board cell: its image, its card face and the highlights of a cell.
engine::Object* BuildSlot(engine::Object* parent, bool battle) {
  engine::Object* root = Place(ui::MakePanel(parent, battle ? "CardBattleSlot" : "CardSlot"), {0, 0},
                               battle ? engine::Vec2{140, 90} : engine::Vec2{99, 270});
  auto* slot = root->AddComponent<Slot>();
  root->AddComponent<ui::Image>();
  slot->IsBattleSlot = battle;
  slot->card = BuildCardFace(root)->GetComponent<Card>()->GetHandle<Card>();
  // The battle screen switches a hand slot's own image off: the card's rating frame takes the finger
  // (the tutorial's guided drags switch it off and on).
  if (!battle)
    if (ui::Image* frame = slot->card->CardRating.get()) frame->raycastTarget = true;
  if (battle)
    for (auto [field, name] : {std::pair{&slot->SlotEnableImage, "Enable"}, {&slot->SlotDisableImage, "Disable"},
                               {&slot->SlotPointerImage, "Pointer"}}) {
      ui::Image& image = Decor(root, name);
      image.Rect().Stretch();
      image.GetObject().SetActive(false);
      *field = H(image);
    }
  return root;
}

engine::Object* BuildEffectCard(engine::Object* parent) {
  engine::Object* face = BuildCardFace(parent, "tempcard");
  for (auto* image : face->GetComponentsInChildren<ui::Image>(true)) image->raycastTarget = false;
  return face;
}

// A cell marker: an image over the whole cell, off until the marker shows it.
template <typename Marker>
engine::Object* BuildMarker(engine::Object* parent, std::string_view name,
                            engine::Handle<ui::Image> Marker::*image) {
  engine::Object* root = ui::MakePanel(parent, name);
  auto* marker = root->AddComponent<Marker>();
  ui::Image& shown = Decor(root, "Image");
  shown.Rect().Stretch();
  shown.SetEnabled(false);
  marker->*image = H(shown);
  return root;
}

engine::Object* BuildSkillChecker(engine::Object* parent) {
  return BuildMarker(parent, "SkillChecker", &SkillChecker::image);
}

engine::Object* BuildAttackRangeChecker(engine::Object* parent) {
  return BuildMarker(parent, "AttackRangeChecker", &AttackRangeChecker::AttackRangeSlotImage);
}

ui::Image& Fill(engine::Object* parent, std::string_view name) {
  ui::Image& image = Decor(parent, name);
  image.type = ui::ImageType::Filled;
  image.Rect().Stretch();
  return image;
}

// "UI/HUD": three grade badges, three support icons, a 120-unit health bar with its layers.
engine::Object* BuildHUD(engine::Object* parent) {
  engine::Object* root = Place(ui::MakePanel(parent, "HUD"), {0, 0}, {120, 40});
  auto* hud = root->AddComponent<HUD>();
  engine::Object* bar = Place(ui::MakePanel(root, "HP"), {0, 0}, {120, 14});
  hud->HP_DamageImage = H(Fill(bar, "HP_DamageImage"));
  hud->HP_ShieldImage = H(Fill(bar, "HP_ShieldImage"));
  hud->HP_Image = H(Fill(bar, "HP_Image"));
  hud->Enemy_HP_Image = H(Fill(bar, "Enemy_HP_Image"));
  hud->Alliance_HP_Image = H(Fill(bar, "Alliance_HP_Image"));
  for (auto* image : {hud->HP_Image.get(), hud->Enemy_HP_Image.get(), hud->Alliance_HP_Image.get()})
    image->GetObject().SetActive(false);
  ui::Image& rule = Decor(bar, "rule");
  rule.Rect().SetSize({2, 14});
  rule.GetObject().SetActive(false);
  hud->rule = H(rule);
  hud->SP_Image = H(Fill(Place(ui::MakePanel(root, "SP"), {0, -12}, {120, 6}), "SP_Image"));
  for (int i = 0; i < 3; ++i) {
    engine::Object* badge = Place(ui::MakePanel(root, fmt::format("Grade/{}", i + 1)), {-70, 0}, {20, 20});
    badge->SetActive(false);
    hud->Grade.push_back(badge->GetHandle());
    ui::Image& icon = Decor(root, fmt::format("SupportEffects/{}", i));
    Place(&icon.GetObject(), {-40.0f + 40 * i, 24}, {30, 30});
    icon.GetObject().SetActive(false);
    hud->SupportEffects.push_back(H(icon));
  }
  auto& id = ui::MakeText(root, "CharacterIDText");
  id.GetObject().SetActive(false);
  hud->CharacterIDText = H(id);
  return root;
}

engine::Object* BuildHUDText(engine::Object* parent) {
  engine::Object* root = Place(ui::MakePanel(parent, "HUD_TEXT"), {0, 0}, {200, 60});
  auto* text = root->AddComponent<HUD_Text>();
  text->HudText = H(ui::MakeText(root, "HudText"));
  text->MyDamageSize = text->EnemyDamageSize = text->HealSize = text->AttackBuffSize = 36;
  text->MyCriticalDamageSize = text->EnemyCriticalDamageSize = 48;
  ui::Image& critical = Decor(root, "CriticalImage");
  critical.GetObject().SetActive(false);
  text->CriticalImage = H(critical);
  root->SetActive(false);
  return root;
}

// "UI/CardInfoTooltip": three support slots.
engine::Object* BuildCardInfoTooltip(engine::Object* parent) {
  engine::Object* root = ui::MakePanel(parent, "CardInfoTooltip");
  auto* tooltip = root->AddComponent<CardInfoTooltip>();
  ui::Image& bg = Decor(root, "CardInfo_BG");
  tooltip->CardInfo_BG = H(bg);
  engine::Object* body = &bg.GetObject();
  tooltip->RankImage = H(Decor(body, "RankImage"));
  tooltip->CardNameText = H(ui::MakeText(body, "CardNameText"));
  tooltip->MonsterCardNameText = H(ui::MakeText(body, "MonsterCardNameText"));
  tooltip->DescText = H(ui::MakeText(body, "DescText"));
  tooltip->CardRatingFrame = H(Decor(body, "CardRatingFrame"));
  tooltip->CardClassType = H(Decor(body, "CardClassType"));
  engine::Object* supports = ui::MakePanel(body, "SupportList");
  tooltip->SupportListObject = supports->GetHandle();
  for (int i = 0; i < 3; ++i) {
    ui::Image& slot = Decor(supports, fmt::format("Support_{}", i));
    tooltip->SupportBGList.push_back(H(slot));
    tooltip->SupportIconList.push_back(H(Decor(&slot.GetObject(), "Icon")));
    tooltip->SupportNameList.push_back(H(ui::MakeText(&slot.GetObject(), "Name")));
  }
  return root;
}

// "UI/BattleCardInfoPopup": the card, its name and a horizontal list with one row.
engine::Object* BuildBattleCardInfoPopup(engine::Object* parent) {
  engine::Object* root = ui::MakePanel(parent, "BattleCardInfoPopup");
  root->AddComponent<ui::Image>()->color = {0, 0, 0, 0.5f};
  auto* popup = root->AddComponent<BattleCardInfoPopup>();
  popup->card = BuildCardFace(root)->GetComponent<Card>()->GetHandle<Card>();
  popup->Name = H(ui::MakeText(root, "Name"));
  ui::ScrollRect& view = ui::MakeScrollView(root, "ScrollView");
  view.vertical = false;
  popup->ScrollView = H(view);
  engine::Object* content = view.content ? &view.content->GetObject() : root;
  popup->itemList.push_back(BuildCardSupportItem(content)->GetComponent<CardSupportItem>()->GetHandle<CardSupportItem>());
  auto& close = ui::MakeButton(root, "CloseButton", "닫기");
  close.onClick.AddListener([p = popup->GetHandle<BattleCardInfoPopup>()] {
    if (auto* self = p.get()) self->OnClick_Close();
  });
  return root;
}

// A slot's effect: a short burst that goes back to its pool when it has played.
engine::TemplateBuilder CardEffect(std::string name) {
  return [name](engine::Object* parent) {
    engine::Object* root = engine::Object::Create(name, parent);
    root->AddComponent<engine::anim::ParticleSystem>()->main.duration = 1;
    root->AddComponent<EffectUnit>();
    return root;
  };
}

const bool kCardEffectsRegistered = [] {
  for (const char* name : kCardEffects) engine::Templates::Register(name, CardEffect(name));
  return true;
}();

}  // namespace

REGISTER_TEMPLATE("UI/CardSlot", [](engine::Object* parent) { return BuildSlot(parent, false); });
REGISTER_TEMPLATE("UI/CardBattleSlot", [](engine::Object* parent) { return BuildSlot(parent, true); });
REGISTER_TEMPLATE("Battle/EffectCard", BuildEffectCard);
REGISTER_TEMPLATE("Battle/SkillChecker", BuildSkillChecker);
REGISTER_TEMPLATE("Battle/AttackRangeChecker", BuildAttackRangeChecker);
REGISTER_TEMPLATE("UI/HUD", BuildHUD);
REGISTER_TEMPLATE("UI/HUD_TEXT", BuildHUDText);
REGISTER_TEMPLATE("UI/CardInfoTooltip", BuildCardInfoTooltip);
REGISTER_TEMPLATE("UI/BattleCardInfoPopup", BuildBattleCardInfoPopup);

}  // namespace tavoril
