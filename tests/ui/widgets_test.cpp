/*
 * Drives tooltips, item icons, red dots, a scrolling notice, table-backed texts and a nested
 * scroll area through queued input and stepped frames, then checks what is shown. Apart from two
 * pure placement checks, the cases share a fixture that builds one 1080x1920 canvas and hands it
 * to the UI manager; a case typically loads JSON rows into static tables, makes a widget under the
 * shared panel, and calls or taps it. Input and some tooltip work take effect only when the world
 * steps, so the number of steps between an action and its check is part of what is tested. The
 * tooltip player pointer and the template name map are static state, which the fixture resets
 * after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/system_def.h"
#include "data/tbl.h"
#include "engine/anim/tween.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_dump.h"
#include "testing/test_world.h"
#include "tests/ui/screen_test_support.h"
#include "ui/screen/ui_manager.h"
#include "ui/tooltip/card_pack_tooltip.h"
#include "ui/tooltip/tooltip_manager.h"
#include "ui/widget/flow_ui.h"
#include "ui/widget/monster_icon.h"
#include "ui/widget/swipe.h"
#include "ui/widget/text_changer.h"
#include "ui/widget/widget_templates.h"

namespace tavoril {
namespace {

using engine::Vec2;
using engine::Vec3;

using testing_support::Load;

// A 1080x1920 screen with the overlay canvas and the current screen canvas both at scale 1, and
// the global routine host the tooltips' next-frame step needs.
struct WidgetFixture : ::testing::Test {
  engine::TestWorld world;
  // Both pointers are borrowed: SetUp fills them in and nothing here deletes them.
  engine::ui::Canvas* canvas = nullptr;
  engine::Object* panel = nullptr;

  void SetUp() override {
    // TearDown empties the name map, so the names are loaded afresh for each test. That lets a
    // test redirect or erase an entry without affecting the next one.
    testing_support::LoadSampleTemplateNames();
    engine::ui::Screen::SetSize(1080, 1920);
    SystemDef::monoCoroutineExcute = world.Spawn("Root");
    canvas = &engine::ui::MakeCanvas(nullptr, "ScreenCanvas");
    panel = engine::ui::MakeStretchedPanel(&canvas->GetObject(), "Panel");
    auto* ui = UIManager::Instance();
    // One canvas fills both roles, so the icons under the panel and the tooltips placed over them
    // share one coordinate space and one scale.
    ui->UnderCanvas = canvas->GetHandle<engine::ui::Canvas>();
    ui->NowUICanvas = canvas->GetHandle<engine::ui::Canvas>();
    world.Step();
  }
  void TearDown() override {
    // Some tests point this at a player that is a static local of the test body. Left set, it
    // would carry that player's class and cards into the next test.
    TooltipManager::userInfo = nullptr;
    PrefabConstData::dic.clear();
  }

  // A press in one frame and its release in the next, as a finger does.
  void Tap(engine::Object* target) {
    auto& rect = engine::ui::RectOf(*target);
    // The press goes to the middle of the target's rect, converted to screen space, so the tap
    // follows the target wherever a test has moved it.
    Vec2 at = engine::ui::LocalPointToScreenPoint(rect, rect.GetRect().Center());
    // Press and release get a frame each because they do different work: a press closes an open
    // tooltip, and the release on an icon opens one. The two-tap case further down depends on that
    // order.
    engine::ui::EventSystem::QueuePointerDown(at);
    world.Step();
    engine::ui::EventSystem::QueuePointerUp(at);
    world.Step();
  }
  // A null component counts as not shown, so EXPECT_FALSE(Shown(x)) also passes when x was never
  // made. The hierarchy check means that a switched-off parent hides the component too.
  static bool Shown(const engine::Component* c) { return c && c->GetObject().ActiveInHierarchy(); }
};

TEST(TooltipPlacement, ClampShiftKeepsTheTooltipInsideTheCanvas) {
  struct Case {
    // tMin and tMax are the tooltip's two edges along the axis; shift is the amount expected to be
    // added to both. The last two cases belong together: -100..1200 shifted by 100 becomes
    // 0..1300, and that range then asks for no further shift, so repeated clamping settles.
    float tMin, tMax, shift;
  };
  // Canvas from 0 to 1080.
  for (auto [tMin, tMax, shift] : std::initializer_list<Case>{
           {-30, 370, 30},      // left edge 30 units out: 30 to the right
           {710, 1110, -30},    // right edge 30 units out: 30 to the left
           {100, 500, 0},       // inside: stays
           {0, 1080, 0},        // exactly as wide
           {-100, 1200, 100},   // wider than the canvas: held at the left edge
           {0, 1300, 0},        // ... and stays there instead of swinging back
       }) {
    SCOPED_TRACE(tMin);
    EXPECT_FLOAT_EQ(TooltipManager::ClampShift(tMin, tMax, 0, 1080), shift);
  }
}

// The anchor is the icon's position plus the offset from its pivot to the wanted point, times size
// and canvas scale. For TopLeft, x is 500 + (0 - 0.5) * 100 * 2 = 400 and y is 500 + (1 - 0.5) *
// 50 * 2 = 550. The z of 7 passes through unchanged, and Custom gives the icon's own position.
TEST(TooltipPlacement, IconAnchorIsThePointOfTheIconScaledByTheCanvas) {
  struct Case {
    PivotAlignment at;
    Vec3 anchor;
  };
  // A 100x50 icon with a centre pivot at (500, 500) on a canvas of scale 2.
  for (auto [at, anchor] : std::initializer_list<Case>{{PivotAlignment::TopLeft, {400, 550, 7}},
                                                       {PivotAlignment::Center, {500, 500, 7}},
                                                       {PivotAlignment::BottomRight, {600, 450, 7}},
                                                       {PivotAlignment::RightCenter, {600, 500, 7}},
                                                       {PivotAlignment::Custom, {500, 500, 7}}}) {
    SCOPED_TRACE(static_cast<int>(at));
    EXPECT_TRUE(engine::Approximately(Icon::TooltipAnchor({0.5f, 0.5f}, {100, 50}, {500, 500, 7}, {2, 2}, at), anchor));
  }
}

TEST_F(WidgetFixture, OpenTooltipIsMovedBackInsideTheOverlayCanvas) {
  Load<TBL::STRINGTABLEDATA_TABLE>(R"([{"ID":"Tip_Key","Description":"설명"}])");
  auto* tooltip = TooltipManager::Instance()->GetTextTooltip();
  // A fatal check, since the lines below dereference the pointer.
  ASSERT_NE(tooltip, nullptr);
  // 400 wide with a bottom-left pivot: placed at x = -30 it starts 30 units left of the canvas.
  tooltip->SetToolTip("Tip_Key", {-30, 500, 0}, PivotAlignment::BottomLeft);
  EXPECT_EQ(tooltip->Text->GetText(), "설명");
  // The text tooltip is visible as soon as it is set, before any step; only the correction of its
  // position waits for the next frame.
  EXPECT_NE(engine::ui::DumpVisibleTree().find("설명"), std::string::npos);
  world.Step();
  // Corner 0 is the bottom-left one: -30 has been shifted by 30.
  EXPECT_FLOAT_EQ(tooltip->TooltipRectTransform->WorldCorners()[0].x, 0);
  // The same tooltip object is placed again. Its right edge would lie at 710 + 400 = 1110, so it
  // must move 30 to the left, which puts the top-right corner (index 2) at 1080.
  tooltip->SetToolTip("Tip_Key", {710, 500, 0}, PivotAlignment::BottomLeft);
  world.Step();
  EXPECT_FLOAT_EQ(tooltip->TooltipRectTransform->WorldCorners()[2].x, 1080);
  // The correction was sideways: the height asked for is kept.
  EXPECT_FLOAT_EQ(tooltip->GetObject().Position().y, 500);
}

// A tooltip template under another path, as a pack may carry it.
REGISTER_TEMPLATE("Test/Packed/TextTooltip", [](engine::Object* parent) {
  engine::Object* made = engine::Templates::Instantiate("TextTooltip", parent);
  // The new name is the mark by which the test can tell this template from the plain one it wraps.
  made->SetName("PackedTextTooltip");
  return made;
});

TEST_F(WidgetFixture, TooltipsAreMadeFromTheTemplateTheNameTableGives) {
  // The key is the name the manager asks for and the value is the template path it instantiates,
  // so this entry redirects the text tooltip while the erased one leaves the card tooltip with no
  // path at all.
  PrefabConstData::dic["TextTooltip"] = "Test/Packed/TextTooltip";
  PrefabConstData::dic.erase("CardTooltip");
  auto& tooltips = *TooltipManager::Instance();
  auto* text = tooltips.GetTextTooltip();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetObject().Name(), "PackedTextTooltip");
  EXPECT_EQ(tooltips.GetCardTooltip(), nullptr);  // a name the table lacks has no tooltip
  // Getting a tooltip makes it the active one even before it has any content, and the failed get
  // of the card tooltip leaves that record as it was.
  EXPECT_EQ(tooltips.activeTooltip.get(), text);
}

TEST_F(WidgetFixture, AtMostOneTooltipAndTheFirstPressAfterItClosesIt) {
  Load<TBL::STRINGTABLEDATA_TABLE>(R"([{"ID":"Tip_Key","Description":"설명"}])");
  Load<TBL::CARDCLASSDATA_TABLE>(R"([{"CardClassID":3,"ClassName":"Tip_Key","Tooltip":"Tip_Key","ImagePath":"cls3"}])");
  auto& textIcon = MakeItemIcon(panel, "TextIcon");
  textIcon.string_ID = "Tip_Key";
  auto& classIcon = MakeItemIcon(panel, "ClassIcon");
  // Icons are 120 wide and centred by default, so 300 units of offset keep the two from
  // overlapping and each tap reaches the icon it is meant for.
  engine::ui::RectOf(classIcon.GetObject()).SetAnchoredPosition({300, 0});
  classIcon.SetCardClassIcon(3, PivotAlignment::TopLeft, PivotAlignment::BottomLeft, false);
  auto& tooltips = *TooltipManager::Instance();

  Tap(&textIcon.GetObject());
  auto* text = tooltips.textTooltip.get();
  ASSERT_TRUE(Shown(text));
  world.Step();
  EXPECT_TRUE(Shown(text));  // the tap that opened it does not close it

  // A press on the other icon closes the first tooltip; its release opens the second.
  Tap(&classIcon.GetObject());
  EXPECT_FALSE(Shown(text));
  EXPECT_TRUE(Shown(tooltips.CardClassTooltip.get()));
  // ClassName in the class row is itself a string key, so the tooltip shows the text found under
  // Tip_Key and not the key.
  EXPECT_EQ(tooltips.CardClassTooltip->ClassName->GetText(), "설명");

  // Two quick taps on the same icon: closed by the press, open again on the release.
  Tap(&classIcon.GetObject());
  EXPECT_TRUE(Shown(tooltips.CardClassTooltip.get()));
  EXPECT_EQ(tooltips.activeTooltip.get(), tooltips.CardClassTooltip.get());

  // A press anywhere closes it on the next frame.
  engine::ui::EventSystem::QueuePointerDown({1000, 100});
  world.Step();
  world.Step();
  EXPECT_FALSE(Shown(tooltips.CardClassTooltip.get()));
  EXPECT_EQ(tooltips.activeTooltip.get(), nullptr);
}

// A click passes several gates in turn: the hidden flag, the kind of icon, the key and the
// TooltipOn switch. What matters is whether the click gets a tooltip from the manager at all,
// because getting one closes whichever is open, even if nothing is shown afterwards.
TEST_F(WidgetFixture, IconClicksOpenOnlyWhatTheirKindAllows) {
  auto& tooltips = *TooltipManager::Instance();
  auto& icon = MakeItemIcon(panel, "Icon");
  auto* textTip = tooltips.GetTextTooltip();
  // An open text tooltip serves as the probe: it stays up as long as a click gets nothing from the
  // manager.
  textTip->SetToolTip("None", {500, 500, 0}, PivotAlignment::BottomLeft);
  ASSERT_TRUE(Shown(textTip));

  icon.SetCardClassIcon(3, PivotAlignment::TopLeft, PivotAlignment::BottomLeft, true);
  icon.OnClick();  // a hidden class has no tooltip: nothing is got, the text tooltip stays
  EXPECT_TRUE(Shown(textTip));

  icon.iconType = IconType::None;
  icon.string_ID.clear();
  icon.OnClick();  // no key: the text tooltip is still got first, which closes the open one
  EXPECT_FALSE(Shown(textTip));

  // The kind and the hidden flag are set back to values that allow a class tooltip, so the switch
  // is what stops this click.
  icon.TooltipOn = false;
  icon.iconType = IconType::CardClass;
  icon.unknown = false;
  icon.OnClick();
  // The handle is still empty, so neither this click nor the one on the hidden class even created
  // the class tooltip.
  EXPECT_FALSE(tooltips.CardClassTooltip);
}

// For these two item types the picture comes from the count and not from the row's ImagePath.
// Coins change at 1000 and 3000, crystals at 400 and 1000, and a count equal to a limit already
// takes the larger picture. The item type, 1 or 2, selects both the set of pictures and the icon
// type.
TEST_F(WidgetFixture, CoinAndCrystalPicturesFollowTheCount) {
  Load<TBL::ITEMDATA_TABLE>(R"([{"ItemID":1,"ItemType":1,"ImagePath":"gold","Name":"Gold"},
                                {"ItemID":2,"ItemType":2,"ImagePath":"cash","Name":"Cash"}])");
  struct Case {
    int item, count;
    const char* picture;
  };
  auto& icon = MakeItemIcon(panel, "Icon");
  // The counts sit on both sides of each limit, for example 999 and 1000 for coins. Paths are
  // compared exactly, including the capital B of the last one.
  for (auto [item, count, picture] : std::initializer_list<Case>{
           {1, 999, "ImageResource/Item/icon_coin_handful"},
           {1, 1000, "ImageResource/Item/icon_coin_pocket"},
           {1, 2999, "ImageResource/Item/icon_coin_pocket"},
           {1, 3000, "ImageResource/Item/icon_coin_box"},
           {2, 399, "ImageResource/Item/icon_crystal_handful"},
           {2, 400, "ImageResource/Item/icon_crystal_pocket"},
           {2, 999, "ImageResource/Item/icon_crystal_pocket"},
           {2, 1000, "ImageResource/Item/icon_crystal_Box"},
       }) {
    SCOPED_TRACE(count);
    icon.SetIcon(item, count, PivotAlignment::TopLeft, PivotAlignment::BottomLeft);
    EXPECT_EQ(icon.Image->sprite, picture);
    EXPECT_EQ(icon.iconType, item == 1 ? IconType::Gold : IconType::Cash);
  }
}

TEST_F(WidgetFixture, CountTextHidesOnlyForACountOfOne) {
  Load<TBL::ITEMDATA_TABLE>(R"([{"ItemID":1,"ItemType":1,"ImagePath":"gold","Name":"Gold"}])");
  auto& icon = MakeItemIcon(panel, "Icon");
  icon.SetIcon(1, 1, PivotAlignment::TopLeft, PivotAlignment::BottomLeft);
  EXPECT_FALSE(Shown(icon.CountText.get()));
  // Zero is written out like any larger count; the text is hidden for one alone.
  icon.SetIcon(1, 0, PivotAlignment::TopLeft, PivotAlignment::BottomLeft);
  EXPECT_TRUE(Shown(icon.CountText.get()));
  EXPECT_EQ(icon.CountText->GetText(), "0");
  // An item without a row changes nothing but the stored id and count.
  icon.SetIcon(77, 5, PivotAlignment::TopLeft, PivotAlignment::BottomLeft);
  // The 5 was not written: the text still comes from the call before, as does the icon type below.
  EXPECT_EQ(icon.CountText->GetText(), "0");
  EXPECT_EQ(icon.iconType, IconType::Gold);
}

// The card row decides where the pictures come from. Type 0 reads ImagePathBattle from the
// character grades and type 1 reads ImagePathBox from the support grades, in both cases from the
// row whose ID is one above the card's, such as 1006001 for 1006000. The rating is the ID of the
// frame row.
TEST_F(WidgetFixture, CardIconsTakeTheGradePictureOfTheirKindAndTheRatingFrame) {
  Load<TBL::ITEMDATA_TABLE>(R"([{"ItemID":1006000,"ItemType":101,"ImagePath":"","Name":"Knight"},
                                {"ItemID":2001000,"ItemType":101,"ImagePath":"","Name":"Shield"}])");
  Load<TBL::CARDDATA_TABLE>(R"([{"CardID":1006000,"CardType":0,"CardRating":2},
                                {"CardID":2001000,"CardType":1,"CardRating":9}])");
  Load<TBL::CHARACTERGRADEDATA_TABLE>(R"([{"ID":1006001,"ImagePathBattle":"knight_battle"}])");
  Load<TBL::SUPPORTGRADEDATA_TABLE>(R"([{"ID":2001001,"ImagePathBox":"shield_box"}])");
  Load<TBL::CARDRATINGFRAMEDATA_TABLE>(R"([{"ID":2,"BattleCardRatingBG":"rating2_bg"}])");
  auto& icon = MakeItemIcon(panel, "Icon");
  // The second argument is the level. It appears as text but does not pick the grade row: level 3
  // here and level 0 below both use the row at card ID + 1.
  icon.SetRecordCardIcon(1006000, 3, PivotAlignment::TopLeft, PivotAlignment::BottomLeft);
  EXPECT_EQ(icon.Image->sprite, "knight_battle");
  EXPECT_EQ(icon.BackImage->sprite, "rating2_bg");
  EXPECT_TRUE(Shown(icon.LevelText.get()));
  EXPECT_EQ(icon.LevelText->GetText(), "Lv3");
  EXPECT_FALSE(Shown(icon.CountText.get()));
  // Reuses the icon, so the level text shown by the first call has to be hidden again for level 0.
  icon.SetRecordCardIcon(2001000, 0, PivotAlignment::TopLeft, PivotAlignment::BottomLeft);
  EXPECT_EQ(icon.Image->sprite, "shield_box");
  EXPECT_EQ(icon.BackImage->sprite, "rating2_bg");  // rating 9 has no frame row
  EXPECT_FALSE(Shown(icon.LevelText.get()));
}

struct CardPackCase {
  // The order is ssr, r, sr, the same as in the JSON format string below. All three are ints, so
  // cases written in another order would compile and test the wrong card.
  int ssr, r, sr;
  bool emptyCard, bar;
  engine::ui::GridLayoutGroup::Constraint constraint;
};

// With all three guarantees set, the grid is held to two rows and the empty card fills in; with
// only r set, the grid is flexible and there is no filler; with none, the bar goes as well.
TEST_F(WidgetFixture, CardPackTooltipLayoutFollowsTheGuarantees) {
  static struct Player : ITooltipUserInfo {  // static: the manager holds its address
    // The class is added to the pack ID given to the tooltip: 500 + 3 finds the row 503 loaded
    // below.
    int CurrentClass() const override { return 3; }
    std::optional<CardIcons> FindCard(int) const override { return std::nullopt; }
  } player;
  TooltipManager::userInfo = &player;
  using C = engine::ui::GridLayoutGroup::Constraint;
  for (auto [ssr, r, sr, emptyCard, bar, constraint] : std::initializer_list<CardPackCase>{
           {1, 2, 3, true, true, C::FixedRowCount},
           {0, 2, 0, false, true, C::Flexible},
           {0, 0, 0, false, false, C::Flexible},
       }) {
    SCOPED_TRACE(r);
    // Doubled braces are how fmt writes a literal brace; the three single pairs take the
    // guarantees. The row keeps the ID 503 in each round while its guarantees change.
    Load<TBL::CARDPACKDATA_TABLE>(fmt::format(
        R"([{{"PackOpenID":503,"GoldAmount":120,"MaxCardAmount":0,"GuaranteeCardSSR":{},"GuaranteeCardR":{},"GuaranteeCardSR":{}}}])",
        ssr, r, sr));
    auto* tooltip = TooltipManager::Instance()->GetCardPackTooltip();
    ASSERT_NE(tooltip, nullptr);
    tooltip->SetToolTip(500, {500, 500, 0}, PivotAlignment::BottomCenter);  // pack 500 for class 3
    EXPECT_TRUE(Shown(tooltip));
    EXPECT_EQ(tooltip->EmptyCard->ActiveSelf(), emptyCard);
    EXPECT_EQ(tooltip->bar->ActiveSelf(), bar);
    EXPECT_EQ(tooltip->grid->constraint, constraint);
    // The row count is checked only where the constraint makes use of it.
    if (constraint == C::FixedRowCount) {
      EXPECT_EQ(tooltip->grid->constraintCount, 2);
    }
    EXPECT_EQ(tooltip->Card_r->ActiveSelf(), r != 0);
    EXPECT_EQ(tooltip->Card_ssr->ActiveSelf(), ssr != 0);
    // Where r is not zero it is 2 in these cases, which is why the text can be a fixed X2.
    if (r) {
      EXPECT_EQ(tooltip->Card_r_Text->GetText(), "X2");
    }
    EXPECT_TRUE(tooltip->Gold->ActiveSelf());
    EXPECT_EQ(tooltip->Gold_Text->GetText(), "120");
    // MaxCardAmount is 0 in the row, and a zero amount hides its entry.
    EXPECT_FALSE(tooltip->TotalCard->ActiveSelf());
    // This tooltip takes over the pivot it is given, unlike the monster tooltip in the next test.
    EXPECT_EQ(tooltip->tooltipPivot, PivotAlignment::BottomCenter);
  }
}

// The texts are filled in at once, but the object becomes visible a frame later, through a step
// that waits in between. That step must cope with the tooltip having gone in the meantime.
TEST_F(WidgetFixture, CardAndMonsterTooltipsShowOnTheNextFrameUnlessDestroyed) {
  Load<TBL::STRINGTABLEDATA_TABLE>(R"([{"ID":"Mon_Name","Description":"슬라임"}])");
  Load<TBL::MONSTERDATA_TABLE>(R"([{"MonsterID":7,"Small_IconPath":"slime","MonsterName":"Mon_Name","MonsterInfo":"None"}])");
  auto* tooltip = TooltipManager::Instance()->GetMonsterTooltip();
  ASSERT_NE(tooltip, nullptr);
  tooltip->SetToolTip(7, {500, 500, 0}, PivotAlignment::TopRight);
  EXPECT_FALSE(Shown(tooltip));
  EXPECT_EQ(tooltip->monsterName->GetText(), "슬라임");
  EXPECT_EQ(tooltip->tooltipPivot, PivotAlignment::BottomCenter);  // keeps its own pivot
  world.Step();
  EXPECT_TRUE(Shown(tooltip));

  // Destroyed before its next frame: the pending step finds nothing to touch.
  tooltip->GetObject().SetActive(false);
  tooltip->SetToolTip(7, {500, 500, 0}, PivotAlignment::TopRight);
  world.Destroy(&tooltip->GetObject());
  // Two frames leave room for both the destruction and the pending step to run.
  world.Step();
  world.Step();
  // The manager's handle reads as empty once the object is gone, instead of pointing at a dead
  // tooltip.
  EXPECT_FALSE(TooltipManager::Instance()->monsterTooltip);
}

// The tooltip draws on two sources: the pictures come from the player's record of the card, the
// texts from the card table by way of the string table. Each source can fail separately, and the
// result differs.
TEST_F(WidgetFixture, CardTooltipUsesThePlayersCardRecord) {
  static struct Player : ITooltipUserInfo {
    int CurrentClass() const override { return 0; }
    std::optional<CardIcons> FindCard(int id) const override {
      if (id == 1006000) return CardIcons{"rating_icon", "class_icon"};
      return std::nullopt;
    }
  } player;
  TooltipManager::userInfo = &player;
  Load<TBL::STRINGTABLEDATA_TABLE>(R"([{"ID":"Card_Name","Description":"기사"}])");
  Load<TBL::CARDDATA_TABLE>(R"([{"CardID":1006000,"CardName":"Card_Name","CardSkillInfo":"No_Row"}])");
  auto* tooltip = TooltipManager::Instance()->GetCardTooltip();
  // Text set beforehand makes it possible to tell a field that was left alone from one that was
  // cleared.
  tooltip->cardDec->SetText("old");
  tooltip->SetToolTip(1006000, {500, 500, 0}, PivotAlignment::TopLeft);
  EXPECT_EQ(tooltip->cardGrade->sprite, "rating_icon");
  EXPECT_EQ(tooltip->cardType->sprite, "class_icon");
  EXPECT_EQ(tooltip->cardName->GetText(), "기사");
  EXPECT_EQ(tooltip->cardDec->GetText(), "old");  // a key without a row keeps the text
  // This ID is missing from both sources. The same tooltip object is reused, so whatever the call
  // does not overwrite still shows the previous card.
  tooltip->SetToolTip(9999000, {500, 500, 0}, PivotAlignment::TopLeft);
  EXPECT_EQ(tooltip->cardGrade->sprite, "rating_icon");  // not owned: pictures stay
  EXPECT_EQ(tooltip->cardName->GetText(), "");           // no card row: empty texts
}

TEST_F(WidgetFixture, MonsterAndClassIconsShowAQuestionMarkWhenHidden) {
  Load<TBL::MONSTERDATA_TABLE>(R"([{"MonsterID":7,"Small_IconPath":"slime"},{"MonsterID":8,"Small_IconPath":""}])");
  Load<TBL::CARDCLASSDATA_TABLE>(R"([{"CardClassID":3,"ImagePath":"cls3"}])");
  auto& icon = MakeItemIcon(panel, "Icon");
  auto& image = icon.Image->Rect();
  struct Case {
    bool monster;
    int id;
    bool hidden;
    const char* picture;
    // True when the call must bring the picture's size delta to zero, false when it must end at
    // some other size, as for hidden icons.
    bool fills;
  };
  for (auto [monster, id, hidden, picture, fills] : std::initializer_list<Case>{
           {true, 7, false, "slime", true},
           {true, 8, false, "ImageResource/Load/maze_monster_Q", true},   // empty path
           {true, 9, false, "ImageResource/Load/maze_monster_Q", true},   // no row
           {true, 7, true, "ImageResource/Load/maze_monster_Q", false},
           {false, 3, false, "cls3", true},
           {false, 4, false, "ImageResource/CardFram/symbol back_C", true},
           {false, 3, true, "ImageResource/CardFram/symbol back_C", false},
       }) {
    SCOPED_TRACE(id);
    // Set to a non-zero size before each case, so a zero found afterwards can only come from the
    // call under test.
    image.sizeDelta = {40, 40};
    if (monster)
      icon.SetMonsterIcon(id, PivotAlignment::TopLeft, PivotAlignment::BottomLeft, hidden);
    else
      icon.SetCardClassIcon(id, PivotAlignment::TopLeft, PivotAlignment::BottomLeft, hidden);
    EXPECT_EQ(icon.Image->sprite, picture);
    // A question mark does not by itself mean hidden: monsters 8 and 9 get the same picture as the
    // hidden 7 because they have none of their own, yet unknown stays false for them.
    EXPECT_EQ(icon.unknown, hidden);
    EXPECT_EQ(icon.iconType, monster ? IconType::Monster : IconType::CardClass);
    EXPECT_EQ(image.sizeDelta == (Vec2{0, 0}), fills);
    EXPECT_FALSE(Shown(icon.LevelText.get()));
  }
  // The loop ended on a class icon, so the back picture is transparent here; the monster call that
  // follows gives it a picture again.
  EXPECT_FLOAT_EQ(icon.BackImage->color.a, 0);  // a class icon has no back picture
  icon.SetMonsterIcon(7, PivotAlignment::TopLeft, PivotAlignment::BottomLeft, false);
  EXPECT_EQ(icon.BackImage->sprite, "ImageResource/Load/maze_reward_back");

  icon.ShowDisableRecvImage();
  EXPECT_TRUE(Shown(icon.DisableRecvImage.get()));
}

TEST_F(WidgetFixture, TooltipIsPlacedByItsPivotAtTheIconsAnchor) {
  Load<TBL::STRINGTABLEDATA_TABLE>(R"([{"ID":"Tip_Key","Description":"설명"}])");
  auto& icon = MakeItemIcon(panel, "Icon");  // 120x120, centre pivot, at the canvas centre
  icon.string_ID = "Tip_Key";
  icon.tooltipPos = PivotAlignment::TopRight;
  icon.tooltipPivot = PivotAlignment::BottomRight;
  Vec3 anchor = icon.GetTooltipWorldPos();
  // The icon is centred at (540, 960) and reaches 60 units each way, so its top-right point is
  // (600, 1020).
  EXPECT_TRUE(engine::Approximately(anchor, Vec3{600, 1020, 0}));
  icon.OnClick();
  auto* tooltip = TooltipManager::Instance()->textTooltip.get();
  ASSERT_TRUE(Shown(tooltip));
  // BottomRight becomes the pivot (1, 0), and corner 3 is the bottom-right one. The tooltip
  // therefore grows up and to the left from the anchor, and at 400 wide it spans 200 to 600, which
  // needs no clamping.
  EXPECT_EQ(tooltip->TooltipRectTransform->pivot, (Vec2{1, 0}));
  EXPECT_TRUE(engine::Approximately(tooltip->TooltipRectTransform->WorldCorners()[3], anchor));

  // On a canvas drawn by a camera the position is taken into the canvas's own space.
  canvas->renderMode = engine::ui::RenderMode::ScreenSpaceCamera;
  tooltip->SetPos({600, 1020, 0});
  EXPECT_TRUE(engine::Approximately(tooltip->GetObject().GetTransform().localPosition,
                                    canvas->GetObject().InverseTransformPoint({600, 1020, 0})));
}

TEST_F(WidgetFixture, QuestCardPackIconAlwaysOpensThePackTooltip) {
  Load<TBL::CARDPACKDATA_TABLE>(R"([{"PackOpenID":500,"GoldAmount":0,"MaxCardAmount":10}])");
  auto& icon = MakeQuestCardPackIcon(panel, "QuestPack");
  // No player is set in this test, so row 500 is read as it stands, where the layout test with
  // class 3 read row 503.
  icon.ID = 500;
  Tap(&icon.GetObject());
  auto* tooltip = TooltipManager::Instance()->cardPackTooltip.get();
  ASSERT_TRUE(Shown(tooltip));
  EXPECT_EQ(tooltip->TotalCard_Text->GetText(), "X10");
  // GoldAmount is 0 in the row, so the gold entry is hidden while the card total is shown.
  EXPECT_FALSE(tooltip->Gold->ActiveSelf());
}

TEST_F(WidgetFixture, MonsterIconFlagDropsAtTheNextPress) {
  engine::Object* o = engine::ui::MakePanel(panel, "Monster");
  auto* icon = o->AddComponent<MonsterIcon>();
  // Enter() is called directly, without a pointer. The flag it raises survives a frame with no
  // press and falls in the frame that handles one.
  icon->Enter();
  world.Step();
  EXPECT_TRUE(icon->isToolTip);
  engine::ui::EventSystem::QueuePointerDown({10, 10});
  world.Step();
  EXPECT_FALSE(icon->isToolTip);
}

// UpdateRedDot takes the visibility and the count separately. A positive count is written even
// while the dot is hidden; a count of zero is stored in CountValue but leaves the text alone, so
// the two can differ.
TEST_F(WidgetFixture, RedDotKeepsItsLastCountWhileHidden) {
  auto& dot = MakeRedDot(panel, "RedDot", RedDotType::Mail, true);
  dot.UpdateRedDot(true, 3);
  EXPECT_TRUE(dot.redotImage->Enabled());
  EXPECT_TRUE(Shown(dot.CountText.get()));
  EXPECT_EQ(dot.CountText->GetText(), "3");
  dot.UpdateRedDot(false, 5);
  EXPECT_FALSE(dot.redotImage->Enabled());
  EXPECT_FALSE(Shown(dot.CountText.get()));
  EXPECT_EQ(dot.CountText->GetText(), "5");
  // Shows the dot again with a count of zero: the visible text is the 5 written while it was
  // hidden.
  dot.UpdateRedDot(true, 0);
  EXPECT_TRUE(Shown(dot.CountText.get()));
  EXPECT_EQ(dot.CountText->GetText(), "5");
  EXPECT_EQ(dot.CountValue, 0);
  MakeRedDot(panel, "Plain", RedDotType::Quest, false).UpdateRedDot(true, 4);  // no count text: fine
}

TEST_F(WidgetFixture, ClassIconShowsOnlyTheStarOfItsCount) {
  auto& icon = MakeClassIcon(panel, "Class", 3);
  // Counts start at 1 and star objects at 0, so 2 lights index 1. Neither 0 nor 4 matches an index
  // from 0 to 2, so no star is lit. Going from 2 to 0 also proves that the earlier star is
  // switched off.
  for (int stars : {2, 0, 4, 3}) {
    SCOPED_TRACE(stars);
    icon.SetClassIcon("cls", "unused", stars);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(icon.starObj[i]->ActiveSelf(), i == stars - 1);
  }
  EXPECT_EQ(icon.IconImage->sprite, "cls");
}

// A frame 400 wide holding a text of the given width.
struct Marquee {
  FlowUI* flow;
  engine::ui::RectTransform* text;
};
Marquee MakeMarquee(engine::Object* parent, float textWidth) {
  engine::Object* frame = engine::ui::MakePanel(parent, "Frame");
  auto& frameRect = engine::ui::RectOf(*frame);
  frameRect.sizeDelta = {400, 60};
  auto& text = engine::ui::MakeText(frame, "Text", "공지");
  auto& textRect = text.Rect();
  // With anchor and pivot both at the left edge, the anchored x is simply the distance from the
  // frame's left side to the start of the text, which is the number the test reads.
  textRect.anchorMin = textRect.anchorMax = {0, 0.5f};
  textRect.pivot = {0, 0.5f};
  textRect.sizeDelta = {textWidth, 60};
  // The non-zero y is there to show that centring and scrolling change x alone.
  textRect.SetAnchoredPosition({0, 5});
  // Switched off before the component is added, so that FlowUI is first enabled when both of its
  // rects are already set.
  frame->SetActive(false);
  auto* flow = frame->AddComponent<FlowUI>();
  flow->parentRect = frameRect.GetHandle<engine::ui::RectTransform>();
  flow->myRect = textRect.GetHandle<engine::ui::RectTransform>();
  frame->SetActive(true);
  return {flow, &textRect};
}

TEST_F(WidgetFixture, MarqueeCentresANarrowTextAndScrollsAWideOne) {
  auto narrow = MakeMarquee(panel, 200);
  world.Step();
  // (400 - 200) / 2 = 100 units on each side.
  EXPECT_FLOAT_EQ(narrow.text->AnchoredPosition().x, 100);
  EXPECT_FLOAT_EQ(narrow.text->AnchoredPosition().y, 5);
  world.Advance(5);
  EXPECT_FLOAT_EQ(narrow.text->AnchoredPosition().x, 100);
  // A text that fits gets no sequence at all, so there is nothing to stop later.
  EXPECT_EQ(narrow.flow->sequence, nullptr);

  // 800 wide at 20 px/s: 1 s still, then 40 s to reach -800, then again from 0.
  auto wide = MakeMarquee(panel, 800);
  world.Step();
  EXPECT_FLOAT_EQ(wide.text->AnchoredPosition().x, 0);
  world.Advance(0.9);
  EXPECT_FLOAT_EQ(wide.text->AnchoredPosition().x, 0);
  world.Advance(20.1);  // 1 s + 20 s in
  // 20 s at 20 px/s make 400. The tolerance of 1 px equals 0.05 s of scrolling and absorbs the
  // size of the frame steps.
  EXPECT_NEAR(wide.text->AnchoredPosition().x, -400, 1);
  world.Advance(20.5);  // 41.5 s: the second pass began 0.5 s ago and waits again
  EXPECT_NEAR(wide.text->AnchoredPosition().x, 0, 1);
  world.Advance(11);  // 10.5 s of scrolling into the second pass
  // One pass lasts 41 s and 52.5 s have gone by, so the second pass is 11.5 s old; less the 1 s
  // wait that is 10.5 * 20 = 210.
  EXPECT_NEAR(wide.text->AnchoredPosition().x, -210, 1);

  // Takes its own copy of the handle, so the sequence can still be queried after the component is
  // disabled, whatever the component does with its member.
  auto sequence = wide.flow->sequence;
  wide.flow->GetObject().SetActive(false);
  EXPECT_FALSE(sequence->IsActive());
  // Disabling stops the text where it is; the position is not reset, and no tween may move it
  // afterwards.
  float x = wide.text->AnchoredPosition().x;
  world.Advance(2);
  EXPECT_FLOAT_EQ(wide.text->AnchoredPosition().x, x);
}

// Each enabling asks the hook for the table text and replaces the table only if the whole text
// parses. Otherwise the rows already loaded stay and the label is filled from them.
TEST_F(WidgetFixture, TextChangerSwapsTheStringTableOnlyForAWholeText) {
  Load<TBL::STRINGTABLEDATA_TABLE>(R"([{"ID":"Title","Description":"옛 제목"}])");
  // The hook captures this by reference, so assigning to it changes what the next enabling loads.
  // Empty stands for no asset.
  std::optional<std::string> asset;
  TextChanger::LoadTextAsset = [&](std::string_view name) {
    EXPECT_EQ(name, "STRINGTABLEDATA");
    return asset;
  };
  auto& label = engine::ui::MakeText(panel, "Label");
  // Off while the component is added, so the ID is in place before the first enabling.
  label.GetObject().SetActive(false);
  label.GetObject().AddComponent<TextChanger>()->ID = "Title";
  auto enable = [&] {
    // Switching off first makes each call a real change from disabled to enabled, even when the
    // label is already on.
    label.GetObject().SetActive(false);
    label.GetObject().SetActive(true);
  };

  enable();  // no asset: the loaded table stays
  EXPECT_EQ(label.GetText(), "옛 제목");
  asset = R"([{"ID":"Title","Description":"새 제목"},{"ID":"Title","Description":"twice"}])";
  enable();  // a duplicate key fails the text: still every old text
  EXPECT_EQ(label.GetText(), "옛 제목");
  EXPECT_EQ(TBL::STRINGTABLEDATA_TABLE::RowsRef().size(), 1u);
  // Cut off in the middle of the second row. The first row is complete, but it must not reach the
  // table on its own.
  asset = R"([{"ID":"Title","Description":"새 제목"}, {"ID":)";
  enable();
  EXPECT_EQ(TBL::STRINGTABLEDATA_TABLE::FindById("Title")->Description, "옛 제목");

  asset = R"([{"ID":"Title","Description":"새 제목"},{"ID":"Other","Description":"다른"}])";
  enable();
  EXPECT_EQ(label.GetText(), "새 제목");
  EXPECT_EQ(TBL::STRINGTABLEDATA_TABLE::RowsRef().size(), 2u);
  auto row = TBL::STRINGTABLEDATA_TABLE::FindById("Title");
  enable();  // the same text again is not parsed again
  EXPECT_EQ(TBL::STRINGTABLEDATA_TABLE::FindById("Title"), row);
  // Puts a third row beside the two from the asset. The asset text itself has not changed, so
  // comparing texts alone would not notice that the table now differs from it.
  TBL::STRINGTABLEDATA_TABLE::LoadFromJson(R"([{"ID":"Added","Description":"덧붙임"}])");
  enable();  // rows added since: the text is loaded again, as at every enabling, and they go
  EXPECT_FALSE(TBL::STRINGTABLEDATA_TABLE::FindById("Added"));
  EXPECT_EQ(TBL::STRINGTABLEDATA_TABLE::RowsRef().size(), 2u);
  // The hook is static and captures a local by reference, so it has to be removed before that
  // local goes out of scope.
  TextChanger::LoadTextAsset = nullptr;
}

TEST_F(WidgetFixture, UITextReadsTheLoadedTableWhenEnabled) {
  Load<TBL::STRINGTABLEDATA_TABLE>(R"([{"ID":"Button_Ok","Description":"확인"}])");
  engine::Object* o = engine::ui::MakePanel(panel, "Label");
  o->SetActive(false);
  auto* text = o->AddComponent<UIText>();
  text->TableID = "Button_Ok";
  o->SetActive(true);
  EXPECT_EQ(text->GetText(), "확인");
  // The new key takes effect only at the next enabling. It has no row, so the text set by hand
  // must survive that enabling.
  text->TableID = "Missing";
  text->SetText("그대로");
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(text->GetText(), "그대로");
}

// Records what the page swiper was handed.
struct Pager final : engine::Component,
                     engine::ui::IBeginDragHandler,
                     engine::ui::IDragHandler,
                     engine::ui::IEndDragHandler {
  // Counted separately, so the test can check that a forwarded drag arrives as one begin, one move
  // per step and one end.
  int begins = 0, drags = 0, ends = 0;
  void OnBeginDrag(engine::ui::PointerEventData&) override { ++begins; }
  void OnDrag(engine::ui::PointerEventData&) override { ++drags; }
  void OnEndDrag(engine::ui::PointerEventData&) override { ++ends; }
};

// The inner list scrolls vertically inside a view that turns pages sideways. Swipe chooses per
// drag, by its main direction, whether to scroll its own content or pass the whole gesture to the
// parent.
TEST_F(WidgetFixture, SwipeHandsSidewaysDragsToTheSwiper) {
  auto& outer = engine::ui::MakeScrollView(panel, "Pages");
  auto* pager = outer.GetObject().AddComponent<Pager>();
  engine::Object* list = engine::ui::MakePanel(outer.content.get() ? &outer.content->GetObject() : panel, "List");
  engine::ui::RectOf(*list).sizeDelta = {600, 800};
  list->AddComponent<engine::ui::Image>();
  auto* swipe = list->AddComponent<Swipe>();
  engine::Object* content = engine::ui::MakePanel(list, "Content");
  // 2000 high in a list of 800, which leaves 1200 units to scroll; without that overflow the
  // vertical drag below would have nothing to move.
  engine::ui::RectOf(*content).sizeDelta = {600, 2000};
  swipe->content = engine::ui::RectOf(*content).GetHandle<engine::ui::RectTransform>();
  swipe->horizontal = false;
  swipe->parentDrag = pager->GetHandle();
  swipe->parentScrollRect = outer.GetHandle<engine::ui::ScrollRect>();

  // 300 units sideways against 20 upwards, in three moves: the gesture belongs to the parent.
  engine::ui::EventSystem::Drag(list, {-300, 20}, 3);
  EXPECT_TRUE(swipe->forParent);
  EXPECT_EQ(pager->begins, 1);
  EXPECT_EQ(pager->drags, 3);
  EXPECT_EQ(pager->ends, 1);

  Vec2 before = swipe->NormalizedPosition();
  // Mostly vertical, so the list keeps it. The choice is made anew for this drag: forParent falls
  // back to false and the pager's count stays at 3.
  engine::ui::EventSystem::Drag(list, {10, 300}, 2);
  EXPECT_FALSE(swipe->forParent);
  EXPECT_EQ(pager->drags, 3);
  EXPECT_NE(swipe->NormalizedPosition().y, before.y);
}

}  // namespace
}  // namespace tavoril
