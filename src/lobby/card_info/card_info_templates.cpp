// "UI/NewCardInfoPopup" and "UI/CardLevelUpUI". The child names are the ones the screens bind; the
// layout is this client's own, every button apart from the others.
#include <string>

#include "engine/anim/particle_system.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/layout_group.h"
#include "engine/video/video_player.h"
#include "lobby/card_info/card_info_popup_swipe.h"
#include "lobby/card_info/card_level_up_ui.h"
#include "lobby/card_info/new_card_info_popup.h"
#include "ui/widget/item_icon.h"
#include "ui/widget/template_parts.h"

namespace tavoril {

namespace {

namespace ui = engine::ui;
using namespace template_parts;

// Two rows share a line, so six fill three lines.
constexpr int kSkillRows = 6;
constexpr int kLevelUpExtraRows = 3;

void BuildStats(engine::Object* root, NewCardInfoPopup& popup) {
  engine::Object* info = Place(ui::MakePanel(root, "Info"), {0, -150}, {1000, 500});
  popup.Info = info->GetHandle();
  // Pointers to the popup's members let one loop create a label and store its handle in the right
  // field. A new stat needs an entry in the table below and a matching handle in the popup.
  struct Row {
    engine::Handle<ui::Text> NewCardInfoPopup::*value;
    engine::Handle<ui::Text> NewCardInfoPopup::*next;
    const char* name;
  };
  // A null second pointer marks a stat with no next-level label: only HP, attack, defence and
  // attack speed have one.
  const Row rows[] = {{&NewCardInfoPopup::Info_HP, &NewCardInfoPopup::Info_NextHP, "Info_HP"},
                      {&NewCardInfoPopup::Info_SP, nullptr, "Info_SP"},
                      {&NewCardInfoPopup::Info_ATTACK, &NewCardInfoPopup::Info_NextATTACK, "Info_ATTACK"},
                      {&NewCardInfoPopup::Info_DEFFENCE, &NewCardInfoPopup::Info_NextDEFFENCE, "Info_DEFFENCE"},
                      {&NewCardInfoPopup::Info_ATTACK_SPEED, &NewCardInfoPopup::Info_NextATTACK_SPEED,
                       "Info_ATTACK_SPEED"},
                      {&NewCardInfoPopup::Info_SKILL_DEFFENCE, nullptr, "Info_SKILL_DEFFENCE"},
                      {&NewCardInfoPopup::Info_CRITICAL, nullptr, "Info_CRITICAL"},
                      {&NewCardInfoPopup::Info_ATTACK_RANGE, nullptr, "Info_ATTACK_RANGE"},
                      {&NewCardInfoPopup::Info_CRITICAL_CHANCE, nullptr, "Info_CRITICAL_CHANCE"},
                      {&NewCardInfoPopup::Info_MOVE_SPEED, nullptr, "Info_MOVE_SPEED"}};
  // Ten rows, 50 apart, run from 225 down to -225, which centres them in the panel's height of
  // 500. An eleventh would sit at -275, outside it.
  float y = 225;
  for (const Row& row : rows) {
    popup.*row.value = H(Label(info, row.name, {-150, y}));
    // The next-value label stands on the same line as its stat, 350 to the right, and takes the
    // stat's name with a prefix, such as Next_Info_HP.
    if (row.next) popup.*row.next = H(Label(info, std::string("Next_") + row.name, {200, y}));
    y -= 50;
  }
  engine::Object* skill = Place(ui::MakePanel(root, "Skill"), {0, -650}, {1000, 400});
  popup.Skill = skill->GetHandle();
  popup.SkillInfoBG = H(Shape(skill, "SkillInfoBG", {0, 0}, {1000, 100}).Rect());
  // The rows get a panel of their own, so its children are rows alone and the background stays
  // outside the list.
  engine::Object* list = ui::MakePanel(skill, "SkillList");
  for (int i = 0; i < kSkillRows; ++i) {
    // Even rows go left and odd ones right, and the integer division picks the line: i = 3 gives x
    // = 250 and y = 150 - 85 = 65.
    const engine::Vec2 at{i % 2 == 0 ? -250.0f : 250.0f, 150.0f - 85.0f * static_cast<float>(i / 2)};
    engine::Object* row = Place(ui::MakePanel(list, "Row" + std::to_string(i)), at, {480, 80});
    // These four child names are the ones CardInfoStatusIcon::Of looks up; renaming one here
    // breaks that binding.
    Label(row, "name", {-120, 0}, {200, 60});
    Label(row, "value", {60, 0}, {120, 60});
    Shape(row, "icon", {-210, 0}, {60, 60});
    Label(row, "nextValue", {180, 0}, {100, 60});
  }
}

void BuildLevelUpButtons(engine::Object* root, NewCardInfoPopup& popup) {
  // The button is made without a caption because its texts and icons are separate children, whose
  // handles the popup keeps to fill in.
  auto& on = Bound(root, "LevelupOnBtn", "", {300, -1000}, &popup, &NewCardInfoPopup::OnClickCardUpgrade);
  engine::Object* onObject = &on.GetObject();
  popup.LevelupOnBtn = onObject->GetHandle();
  popup.LevelupOnText = H(Label(onObject, "LevelupOnText", {0, 25}, {200, 40}));
  // The gold icon and the reward icon share one spot beside the cost, so they are meant to be
  // shown one at a time.
  popup.LevelupGoldIcon = Shape(onObject, "LevelupGoldIcon", {-90, -20}, {40, 40}).GetObject().GetHandle();
  popup.LevelupRewardIcon = H(Shape(onObject, "LevelupRewardIcon", {-90, -20}, {40, 40}));
  popup.LevelupOnValueText = H(Label(onObject, "LevelupOnValueText", {20, -20}, {160, 40}));
  engine::Object* off = &Shape(root, "LevelupOffBtn", {300, -1000}, {240, 90}).GetObject();
  popup.LevelupOffBtn = off->GetHandle();
  popup.LevelupOffValueText = H(Label(off, "LevelupOffValueText", {0, 0}, {220, 60}));
}

void BuildPageSwipe(engine::Object* root) {
  engine::Object* area = Place(ui::MakePanel(root, "PageSwipe"), {0, -1150}, {600, 80});
  auto& scroll = ui::MakeScrollView(area, "Scroll");
  // Pages lie side by side, so only sideways movement is left on.
  scroll.vertical = false;
  ui::RectOf(scroll.GetObject()).Stretch();
  // On the scroll view itself: drags stop at the first object that takes them, so a pager on a
  // parent would never see one.
  auto* swipe = scroll.GetObject().AddComponent<CardInfoPopupSwipe>();
  auto* content = scroll.content.get();
  auto* grid = content->GetObject().AddComponent<ui::GridLayoutGroup>();
  // A cell is as large as the area, so one page fills the view. The swipe takes cell width plus
  // spacing as its page width, so a change here carries over to its paging.
  grid->cellSize = {600, 80};
  // One fixed row keeps the pages in a single line, whatever their number.
  grid->constraint = ui::GridLayoutGroup::Constraint::FixedRowCount;
  grid->constraintCount = 1;
  // Two pages of 600 make 1200. The page count in the loop below and this width have to change
  // together.
  content->SetSize({1200, 80});
  engine::Object* toggles = ui::MakePanel(root, "PageToggles");
  auto* group = toggles->AddComponent<ui::ToggleGroup>();
  for (int i = 0; i < 2; ++i) {
    // The swipe counts the content's children as pages, so nothing but pages may be put under it.
    ui::MakePanel(&content->GetObject(), "Page" + std::to_string(i));
    auto& toggle = ui::MakeToggle(toggles, "Page" + std::to_string(i));
    Place(&toggle.GetObject(), {-40.0f + 80.0f * static_cast<float>(i), -1080}, {40, 40});
    // The toggles only show the page: a tap does not change them, while the swipe still sets them
    // from code.
    toggle.interactable = false;
    toggle.SetGroup(group);
    // Pushed in page order, because the swipe uses the page index as the index into this list.
    swipe->toggles.push_back(H(toggle));
  }
  // Set here, so the swipe need not search its children on first use. The cast gives H the base
  // type that the field's handle holds.
  swipe->cachedScrollRect = H(static_cast<ui::ScrollRect&>(scroll));
}

// Builds the popup's tree and fills the component's handles along the way. The component is added
// before the buttons, since each bound click needs it as its target.
engine::Object* BuildNewCardInfoPopup(engine::Object* parent) {
  engine::Object* root = ui::MakePanel(parent, "NewCardInfoPopup");
  // The dimming image sits on the root itself, so every other part is a descendant of it.
  ui::Image& dim = *root->AddComponent<ui::Image>();
  dim.color = {0, 0, 0, 0.8f};
  auto* popup = root->AddComponent<NewCardInfoPopup>();
  Bound(root, "CloseBtn", "닫기", {400, 1050}, popup, &NewCardInfoPopup::OnClickClose);
  popup->CharacterName = H(Label(root, "CharacterName", {0, 950}, {600, 60}));
  popup->LevelText = H(Label(root, "LevelText", {-300, 870}));
  popup->GaugeCount = H(Label(root, "GaugeCount", {250, 870}));
  auto& gauge = Shape(root, "GaugeImage", {250, 820}, {400, 30});
  // The filled type lets the gauge be drawn in part, to show progress.
  gauge.type = ui::ImageType::Filled;
  popup->GaugeImage = H(gauge);
  // Covers exactly the gauge's rectangle, so it can take the gauge's place.
  popup->MAXGauge = Shape(root, "MAXGauge", {250, 820}, {400, 30}).GetObject().GetHandle();
  popup->Card_GradeBG = H(Shape(root, "Card_GradeBG", {-300, 600}, {360, 440}));
  popup->Card_Image = H(Shape(root, "Card_Image", {-300, 600}, {340, 420}));
  popup->Card_Frame = H(Shape(root, "Card_Frame", {-300, 600}, {360, 440}));
  popup->Card_RatingFrame = H(Shape(root, "Card_RatingFrame", {-300, 600}, {360, 440}));
  popup->CardGradeIcon = H(Shape(root, "CardGradeIcon", {-440, 780}, {60, 60}));
  // The class icon is two components on one object: the shape's image and the ItemIcon added to
  // it, and the popup keeps the latter.
  engine::Object* cls = &Shape(root, "Card_ClassType", {-160, 780}, {60, 60}).GetObject();
  popup->Card_ClassType = H(*cls->AddComponent<ItemIcon>());
  engine::Object* video = Place(ui::MakePanel(root, "Video"), {250, 600}, {400, 400});
  // The picture, the player and the cover share one 400 x 400 panel; the cover has the same
  // rectangle as the picture and can hide it completely.
  popup->videoImage = H(Shape(video, "videoImage", {0, 0}, {400, 400}));
  popup->Video = H(*video->AddComponent<engine::video::VideoPlayer>());
  popup->cover = H(Shape(video, "cover", {0, 0}, {400, 400}));
  auto& prefer = Bound(root, "PreferBtn", "", {-300, 300}, popup, &NewCardInfoPopup::OnClickPreferCard);
  // Both marks lie at the button's centre, so the popup has to show one and hide the other.
  popup->RepresentOn = H(Shape(&prefer.GetObject(), "RepresentOn", {0, 0}, {60, 60}));
  popup->RepresentOff = H(Shape(&prefer.GetObject(), "RepresentOff", {0, 0}, {60, 60}));
  auto& starButton = Bound(root, "StarBtn", "", {300, 300}, popup, &NewCardInfoPopup::OnClickStarUP);
  engine::Object* stars = Place(ui::MakePanel(&starButton.GetObject(), "Star"), {0, 0}, {240, 60});
  popup->Star = stars->GetHandle();
  // Five stars, 40 apart, stand at x = -80 to 80. They are pushed from left to right, so Stars[0]
  // is the leftmost.
  for (int i = 0; i < 5; ++i)
    popup->Stars.push_back(H(Shape(stars, "Star_" + std::to_string(i), {-80.0f + 40.0f * static_cast<float>(i), 0},
                                   {36, 36})));
  // A sibling of the star row and not its child, so hiding the row leaves this one as it was.
  popup->AllStars = Shape(&starButton.GetObject(), "AllStars", {0, 0}, {200, 40}).GetObject().GetHandle();
  popup->Battle_Dec = H(Label(root, "Battle_Dec", {0, 180}, {900, 120}));
  BuildStats(root, *popup);
  // Made without a click method, unlike the bound buttons; the popup gets the handle.
  auto& use = ui::MakeButton(root, "UseBtn", "사용");
  Place(&use.GetObject(), {-300, -1000}, {240, 90});
  popup->UseBtn = H(use);
  BuildLevelUpButtons(root, *popup);
  BuildPageSwipe(root);
  return root;
}
// Ties the name to the builder, so the popup is created by asking for this exact string.
REGISTER_TEMPLATE("UI/NewCardInfoPopup", BuildNewCardInfoPopup);

engine::Object* BuildCardLevelUpUI(engine::Object* parent) {
  auto& canvas = ui::MakeCanvas(parent, "CardLevelUpUI", 20);
  engine::Object* root = &canvas.GetObject();
  auto* screen = root->AddComponent<CardLevelUpUI>();
  // Relies on MakeCanvas having put a GraphicRaycaster on the object, since the result is
  // dereferenced without a test.
  screen->raycaster = H(*root->GetComponent<ui::GraphicRaycaster>());
  ui::Image& dim = ui::MakeImage(root, "Dim");
  dim.Rect().Stretch();
  dim.color = {0, 0, 0, 0.8f};
  // Makes an effect that plays once for the given seconds. It returns the object, so a caller can
  // keep either the object or its particle system, and the two calls below do one each.
  auto particles = [&](std::string_view name, float seconds) {
    engine::Object* o = ui::MakePanel(root, name);
    auto* system = o->AddComponent<engine::anim::ParticleSystem>();
    system->main.duration = seconds;
    system->main.loop = false;
    return o;
  };
  screen->Effect = particles("Effect", 1)->GetHandle();
  screen->CardEffect = H(*particles("CardEffect", 0.5f)->GetComponent<engine::anim::ParticleSystem>());
  // The card's parts are children of one panel, so moving or scaling it carries the picture, icon,
  // name and level along.
  engine::Object* card = Place(ui::MakePanel(root, "card"), {0, 500}, {500, 700});
  screen->card = card->GetHandle();
  screen->CardBG = H(Shape(card, "CardBG", {0, 0}, {480, 640}));
  screen->CardImage = H(Shape(card, "CardImage", {0, 0}, {460, 600}));
  screen->CharacterRatingIcon = H(Shape(card, "CharacterRatingIcon", {-200, 300}, {60, 60}));
  screen->CardName = H(Label(card, "CardName", {0, -300}, {480, 60}));
  screen->LevelText = H(Label(card, "LevelText", {0, 300}, {200, 50}));
  screen->CardLevelText = H(Label(root, "CardLevelText", {0, 950}, {400, 60}));
  engine::Object* stats = ui::MakePanel(root, "Stats");
  // Each stat keeps two handles, the row to show or hide it whole and the label to write its
  // value.
  struct Stat {
    engine::Handle<engine::Object> CardLevelUpUI::*row;
    engine::Handle<ui::Text> CardLevelUpUI::*value;
    const char* name;
  };
  // Four rows, 70 apart, end at y = -210, which leaves the extra rows below free to start at -300.
  float y = 0;
  for (const Stat& s : {Stat{&CardLevelUpUI::Info_HP, &CardLevelUpUI::Info_HP_Value, "Info_HP"},
                        Stat{&CardLevelUpUI::Info_ATTACK, &CardLevelUpUI::Info_ATTACK_Value, "Info_ATTACK"},
                        Stat{&CardLevelUpUI::Info_DEFFENCE, &CardLevelUpUI::Info_DEFFENCE_Value, "Info_DEFFENCE"},
                        Stat{&CardLevelUpUI::Info_ATTACKSPEED, &CardLevelUpUI::Info_ATTACKSPEED_Value,
                             "Info_ATTACKSPEED"}}) {
    engine::Object* row = Place(ui::MakePanel(stats, s.name), {0, y}, {600, 60});
    screen->*s.row = row->GetHandle();
    screen->*s.value = H(Label(row, "Value", {0, 0}, {600, 60}));
    y -= 70;
  }
  engine::Object* extra = ui::MakePanel(root, "ETCList");
  for (int i = 0; i < kLevelUpExtraRows; ++i) {
    engine::Object* row = Place(ui::MakePanel(extra, "ETC" + std::to_string(i)),
                                {0, -300.0f - 70.0f * static_cast<float>(i)}, {600, 60});
    // Four lists grow together, one entry each per row, so index i names the same row in all of
    // them; a push left out would shift one list against the others.
    screen->ETC.push_back(row->GetHandle());
    screen->ETC_Name.push_back(H(Label(row, "Name", {-150, 0}, {300, 60})));
    screen->ETC_Value.push_back(H(Label(row, "Value", {150, 0}, {300, 60})));
    screen->ETC_Image.push_back(H(Shape(row, "Image", {-280, 0}, {50, 50})));
  }
  screen->CardCount = H(Label(root, "CardCount", {0, -560}, {400, 50}));
  auto& gauge = Shape(root, "CardCountGauge", {0, -610}, {500, 30});
  gauge.type = ui::ImageType::Filled;
  screen->CardCountGauge = H(gauge);
  screen->LevelUPObj = Shape(root, "LevelUPObj", {280, -610}, {50, 50}).GetObject().GetHandle();
  // Both buttons hang under one panel, so the screen can show or hide them together through Btn.
  engine::Object* buttons = ui::MakePanel(root, "Btn");
  screen->Btn = buttons->GetHandle();
  screen->CloseBtn = H(Bound(buttons, "CloseBtn", "로비", {-250, -900}, screen, &CardLevelUpUI::OnClickLobby));
  // Leads to another level-up from this screen. The caption is empty because the cost label and
  // icon below take its place.
  auto& again = Bound(buttons, "LevelUpBtn", "", {250, -900}, screen, &CardLevelUpUI::OnClickCardUpgrade);
  screen->LevelUpBtn = H(again);
  screen->CardLevelUpCost = H(Label(&again.GetObject(), "CardLevelUpCost", {20, 0}, {160, 60}));
  screen->CostIcon = H(Shape(&again.GetObject(), "CostIcon", {-90, 0}, {40, 40}));
  return root;
}
REGISTER_TEMPLATE("UI/CardLevelUpUI", BuildCardLevelUpUI);

}  // namespace
}  // namespace tavoril
