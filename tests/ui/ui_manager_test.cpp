/*
 * Drives the UI manager and its screens, mostly by advancing simulated time and reading what is
 * shown. ScreenFixture gives a bare manager, to which tests add the cover or screens they need;
 * the fixtures built on it add the loading screen, tip texts or a full start-up over a lobby
 * canvas. The gauge, tips and layout come first, then the transitions, which share one cover and
 * so take turns. Last is the back key, whose press goes to popups before lobby screens and the
 * quit question. Static tables and callbacks are shared between tests, so tests load what they
 * read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tbl.h"
#include "engine/core/random.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "testing/test_world.h"
#include "tests/ui/screen_test_support.h"
#include "app/system_def.h"
#include "ui/screen/canvas_scaler_setting.h"
#include "ui/popup/common_popup.h"
#include "ui/popup/popup_manager.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/download_ui.h"
#include "ui/screen/loading_ui.h"
#include "ui/screen/ui_manager.h"
#include "ui/widget/ui_panel_width_checker.h"

namespace tavoril {
namespace {

using testing_support::Load;

// The screen size is set before the manager is fetched, so layout starts from the same 1080 by
// 1920 whatever an earlier test left behind.
struct ScreenFixture : ::testing::Test {
  engine::TestWorld world;
  UIManager* ui = nullptr;

  void SetUp() override {
    engine::ui::Screen::SetSize(1080, 1920);
    ui = UIManager::Instance();
  }
  // A black cover of our own, for the transitions that need one.
  void GiveCover() {
    auto& canvas = engine::ui::MakeCanvas(&ui->GetObject(), "Overlay");
    auto& cover = engine::ui::MakeImage(&canvas.GetObject(), "TopBlackCover");
    // Starts hidden, as a transition is expected to show the cover itself and to hide it again
    // when done.
    cover.GetObject().SetActive(false);
    ui->TopBlack = cover.GetHandle<engine::ui::Image>();
  }
  float CoverAlpha() const { return ui->TopBlack->color.a; }
  bool CoverShown() const { return ui->TopBlack->GetObject().ActiveSelf(); }
};

// ---- loading gauge

struct GaugeFixture : ScreenFixture {
  void SetUp() override {
    ScreenFixture::SetUp();
    // With no tips the loading screen has nothing to draw, which keeps these tests to the gauge
    // alone.
    Load<TBL::LOADINGTIPDATA_TABLE>("[]");
    ui->LoadingUI_Init();
    ASSERT_TRUE(ui->LoadingUI);
    // The screen is made hidden, and progress is ignored while it is hidden, so it has to be shown
    // before the gauge can move.
    ui->LoadingUI->SetActive(true);
  }
  std::string Text() const { return ui->LoadingGuageText->GetText(); }
};

TEST_F(GaugeFixture, LoadingScreenIsBoundHiddenByItsPaths) {
  ui->LoadingUI->SetActive(false);
  EXPECT_FALSE(ui->IsGuageActive());
  EXPECT_TRUE(ui->ProgressBar);
  EXPECT_TRUE(ui->LoadingGuageText);
  EXPECT_TRUE(ui->LoadingUIBlackBG);
  EXPECT_TRUE(ui->BG);
  EXPECT_EQ(ui->LoadingUI->Find("BG/Guage_obj/Guage/Bar"), &ui->ProgressBar->GetObject());
  engine::Object* first = ui->LoadingUI.get();
  ui->LoadingUI_Init();
  EXPECT_EQ(ui->LoadingUI.get(), first);  // made once
  ui->SetLoadingProgress(1);              // hidden: nothing moves
  EXPECT_FLOAT_EQ(ui->GetProgress(), 0);
}

TEST_F(GaugeFixture, GaugeMovesForwardInStepsOfAtLeastAHundredth) {
  // The gauge is empty, so a step to 0.5 maps t from 0 to 1 onto the first half of the bar: t =
  // 0.5 draws 0.25, and t = 1.5 counts as 1 and draws 0.5.
  ASSERT_TRUE(ui->SetPrepareProgressStep(0.5f));
  struct Step {
    float t, drawn;
    const char* text;
  };
  for (auto [t, drawn, text] : std::initializer_list<Step>{
           {0.01f, 0, "0%"},      // 0.005: below a hundredth, not drawn
           {0.02f, 0.01f, "1%"},  // 0.01: drawn
           {0.03f, 0.01f, "1%"},  // 0.015: only 0.005 further
           {0.5f, 0.25f, "25%"},
           {0.2f, 0.25f, "25%"},  // backwards: never drawn
           {1.5f, 0.5f, "50%"},   // t is clamped to the step
       }) {
    SCOPED_TRACE(t);
    ui->SetLoadingProgress(t);
    EXPECT_FLOAT_EQ(ui->GetProgress(), drawn);
    EXPECT_EQ(Text(), text);
  }
  // A step whose target is below the fill never moves the gauge.
  EXPECT_FALSE(ui->SetPrepareProgressStep(0.3f));
  ui->SetLoadingProgress(1);
  EXPECT_FLOAT_EQ(ui->GetProgress(), 0.5f);
  EXPECT_TRUE(ui->SetPrepareProgressStep(1));
  ui->SetLoadingProgress(0.998f);
  EXPECT_EQ(Text(), "99%");
  // The percentage is cut off, not rounded: 0.999 reads 99%, so 100% appears only when the value
  // really reaches 1.
  ui->ProgressValueDisplay(0.999f);
  EXPECT_EQ(Text(), "99%");
  ui->ProgressValueDisplay(1);
  EXPECT_EQ(Text(), "100%");
}

TEST_F(ScreenFixture, GaugeWithoutABarReadsZero) {
  EXPECT_FLOAT_EQ(ui->GetProgress(), 0);
  // A missing bar counts as progress 0, and a target of 0 is not above that, so the step is
  // refused.
  EXPECT_FALSE(ui->SetPrepareProgressStep(0));
  ui->ProgressValueDisplay(0.4f);  // nothing to draw on: only the value is kept
  EXPECT_FLOAT_EQ(ui->PrevProgressValue, 0.4f);
}

// ---- loading tips

struct TipFixture : ScreenFixture {
  LoadingUI* loading = nullptr;
  void SetUp() override {
    ScreenFixture::SetUp();
    Load<TBL::STRINGTABLEDATA_TABLE>(R"([{"ID":"Tip_0","Description":"팁 하나"},
                                        {"ID":"Tip_1","Description":"팁 둘"},
                                        {"ID":"Tip_2","Description":"팁 셋"}])");
  }
  // The tests fill the tip table before calling this; the screen is left hidden so that a test can
  // look at the state before any tip is drawn.
  void MakeScreen() {
    ui->LoadingUI_Init();
    loading = ui->LoadingUI->GetComponent<LoadingUI>();
    ASSERT_NE(loading, nullptr);
  }
  std::string Tip() const { return loading->TipText->GetText(); }
  void TapAnywhere() {
    // The tap is just queued here; the step that follows delivers it to the screen.
    engine::ui::EventSystem::QueueTap({10, 10});
    world.Step();
  }
};

TEST_F(TipFixture, EachTapShowsAnotherOfSeveralTips) {
  Load<TBL::LOADINGTIPDATA_TABLE>(R"([{"LoadingTipID":1,"LoadingTipText":"Tip_0"},
                                      {"LoadingTipID":2,"LoadingTipText":"Tip_1"},
                                      {"LoadingTipID":3,"LoadingTipText":"Tip_2"}])");
  MakeScreen();
  // -1 stands for no tip, and is also what the screen goes back to when hidden.
  EXPECT_EQ(loading->CurTipID, -1);
  ui->LoadingUI->SetActive(true);
  ASSERT_NE(loading->CurTipID, -1);
  // The tips are drawn at random, so the test compares each one with the one before it instead of
  // expecting a given order.
  std::vector<int> seen{loading->CurTipID};
  for (int i = 0; i < 20; ++i) {
    TapAnywhere();
    EXPECT_NE(loading->CurTipID, seen.back());
    seen.push_back(loading->CurTipID);
  }
  const char* texts[] = {"팁 하나", "팁 둘", "팁 셋"};
  // CurTipID is a row index and not a LoadingTipID: the row with id 1 is index 0.
  EXPECT_EQ(Tip(), texts[seen.back()]);
  ui->LoadingUI->SetActive(false);
  EXPECT_EQ(Tip(), "");
  EXPECT_EQ(loading->CurTipID, -1);
}

TEST_F(TipFixture, OneTipIsShownAgainAndNoTipsShowNothing) {
  Load<TBL::LOADINGTIPDATA_TABLE>(R"([{"LoadingTipID":1,"LoadingTipText":"Tip_1"}])");
  MakeScreen();
  ui->LoadingUI->SetActive(true);
  EXPECT_EQ(Tip(), "팁 둘");
  TapAnywhere();
  EXPECT_EQ(Tip(), "팁 둘");
  EXPECT_EQ(loading->CurTipID, 0);

  // The table is swapped while the screen is up, and hiding and showing it is what makes it draw
  // from the new rows. With none left, the text is empty and a tap changes nothing.
  Load<TBL::LOADINGTIPDATA_TABLE>("[]");
  ui->LoadingUI->SetActive(false);
  ui->LoadingUI->SetActive(true);
  EXPECT_EQ(Tip(), "");
  EXPECT_EQ(loading->CurTipID, -1);
  TapAnywhere();
  EXPECT_EQ(loading->CurTipID, -1);
}

TEST_F(TipFixture, ATipWithoutItsTextKeepsThePreviousOne) {
  // The second row names a string that does not exist. From -1 either row may be drawn, and
  // drawing the second leaves things as they were. Once index 0 is shown, a draw that avoids the
  // current tip can give only index 1, so text and index stay put from then on.
  Load<TBL::LOADINGTIPDATA_TABLE>(R"([{"LoadingTipID":1,"LoadingTipText":"Tip_2"},
                                      {"LoadingTipID":2,"LoadingTipText":"No_Such_Text"}])");
  MakeScreen();
  ui->LoadingUI->SetActive(true);
  // Keep tapping until the missing one has been drawn: the old text and index stay.
  for (int i = 0; i < 10; ++i) TapAnywhere();
  EXPECT_EQ(Tip(), "팁 셋");
  EXPECT_EQ(loading->CurTipID, 0);
}

TEST(LoadingTips, DrawTipIndexAvoidsTheCurrentOneWhenItCan) {
  // A fixed seed makes the draws repeatable from run to run.
  engine::Random::Seed(7);
  EXPECT_EQ(LoadingUI::DrawTipIndex(0, -1), -1);
  for (int i = 0; i < 50; ++i) {
    // With a single tip there is no other to choose, so it may repeat; with two, avoiding the
    // current one leaves exactly one choice. A current index of -1 excludes nothing.
    EXPECT_EQ(LoadingUI::DrawTipIndex(1, 0), 0);
    EXPECT_NE(LoadingUI::DrawTipIndex(2, 1), 1);
    int any = LoadingUI::DrawTipIndex(3, -1);
    EXPECT_TRUE(any >= 0 && any < 3);
  }
}

// ---- canvas scaler and panel width

TEST(CanvasScaling, MatchesWidthOnlyOnScreensTallerThanSixteenTenths) {
  struct Case {
    float width, height, match;
  };
  // A match of 0 follows the width and 1 the height. The limit itself belongs to the height: 1728
  // / 1080 is exactly 1.6 and gives 1, while 1601 / 1000 is 1.601 and gives 0. An empty rectangle
  // gives 1 too, so a zero width needs no special care from the caller.
  for (auto [w, h, match] : std::initializer_list<Case>{
           {1080, 2400, 0}, {1080, 1620, 1}, {1080, 1728, 1}, {1000, 1601, 0}, {2400, 1080, 1}, {0, 0, 1}}) {
    SCOPED_TRACE(h);
    EXPECT_FLOAT_EQ(CanvasScalerSetting::MatchFor({0, 0, w, h}), match);
  }
}

TEST_F(ScreenFixture, ScalerSettingFollowsTheSafeAreaWhenItChanges) {
  auto& canvas = engine::ui::MakeCanvas(nullptr, "Canvas");
  auto* scaler = canvas.GetObject().GetComponent<engine::ui::CanvasScaler>();
  // Neither of the two values the setting can choose, so a change is sure to come from the
  // setting.
  scaler->matchWidthOrHeight = 0.5f;
  auto* setting = canvas.GetObject().AddComponent<CanvasScalerSetting>();
  int resolutionCalls = 0;
  setting->AddResolutionCheck([&] { ++resolutionCalls; });
  engine::ui::Screen::SetSize(1080, 2400);
  world.Step();
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0);
  EXPECT_EQ(resolutionCalls, 1);
  world.Advance(0.5);
  EXPECT_EQ(resolutionCalls, 1);  // unchanged: not applied again
  // The screen is still 2400 high; only the safe area shrinks, to a ratio of 1.6. The match going
  // to 1 shows that the safe area is what counts.
  engine::ui::Screen::SetSafeArea({0, 0, 1080, 1728});
  world.Step();
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1);
  EXPECT_EQ(resolutionCalls, 2);
  EXPECT_EQ(setting->safeRect, (engine::ui::Rect{0, 0, 1080, 1728}));
}

TEST_F(ScreenFixture, PanelKeepsNineSixteenthsOfItsHeightWithinTheCanvas) {
  // 1600 * 9 / 16 is 900. A canvas 800 wide limits that to 800, and one 1080 wide leaves it alone.
  EXPECT_FLOAT_EQ(UIPanelWidthChecker::WidthFor(1600, 800), 800);
  EXPECT_FLOAT_EQ(UIPanelWidthChecker::WidthFor(1600, 1080), 900);

  engine::ui::Screen::SetSize(800, 1600);
  auto& canvas = engine::ui::MakeCanvas(nullptr, "Canvas");
  // Keeps one canvas unit equal to one pixel, so the sizes expected below can be read straight
  // from the screen size.
  canvas.GetObject().GetComponent<engine::ui::CanvasScaler>()->uiScaleMode = engine::ui::ScaleMode::ConstantPixelSize;
  engine::Object* panel = engine::ui::MakePanel(&canvas.GetObject(), "Panel");
  auto& rect = engine::ui::RectOf(*panel);
  // Stretched vertically with no size offset, so the height follows the canvas, while the width
  // comes from sizeDelta alone. The 300 is a start value the checker has to replace.
  rect.anchorMin = {0.5f, 0};
  rect.anchorMax = {0.5f, 1};
  rect.sizeDelta = {300, 0};
  panel->AddComponent<UIPanelWidthChecker>();
  world.Advance(0.1);
  EXPECT_FLOAT_EQ(rect.GetRect().width, 800);
  EXPECT_FLOAT_EQ(rect.GetRect().height, 1600);

  // A taller screen gives the panel a new height, which it follows.
  engine::ui::Screen::SetSize(1080, 1760);
  world.Advance(0.1);
  // The new height gives 1760 * 9 / 16 = 990, which fits into the 1080 available.
  EXPECT_FLOAT_EQ(rect.GetRect().width, 990);

  // Without a rectangle of its own the checker removes itself.
  engine::Object* bare = world.CreateObject("Bare");
  bare->AddComponent<UIPanelWidthChecker>();
  world.Step();
  world.Step();
  EXPECT_EQ(bare->GetComponent<UIPanelWidthChecker>(), nullptr);
}

// ---- transitions

TEST_F(ScreenFixture, UIChangeFadesThreeTenthsEachWayWithItsActionsInOrder) {
  GiveCover();
  std::vector<std::pair<std::string, double>> log;
  // Each action notes its name and the time it ran. The name is captured by copy because the
  // parameter is gone by the time the action is called.
  auto at = [&](std::string name) { return [&, name] { log.emplace_back(name, world.Time().time); }; };
  ui->UIChange(at("leave"), at("show"), at("after"));
  ASSERT_EQ(log.size(), 1u);  // the first action runs at once
  EXPECT_TRUE(CoverShown());
  EXPECT_FLOAT_EQ(CoverAlpha(), 0);
  world.Advance(0.15);
  EXPECT_NEAR(CoverAlpha(), 0.5f, 0.06f);
  // This brings the total to 0.35 s, past the black point at 0.3 s; the next 0.4 s passes the end
  // at 0.6 s.
  world.Advance(0.2);
  world.Advance(0.4);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].first, "show");
  EXPECT_NEAR(log[1].second, 0.3, 0.02);
  EXPECT_EQ(log[2].first, "after");
  EXPECT_NEAR(log[2].second, 0.6, 0.04);
  EXPECT_FALSE(CoverShown());

  // Without actions it still fades in and out.
  ui->UIChange({}, {}, {});
  world.Advance(0.3);
  EXPECT_TRUE(CoverShown());
  world.Advance(0.4);
  EXPECT_FALSE(CoverShown());
}

TEST_F(ScreenFixture, ASecondTransitionWaitsForTheFirstSoTheCoverNeverStaysBlack) {
  GiveCover();
  std::vector<std::string> log;
  auto note = [&](std::string name) { return [&, name] { log.push_back(name); }; };
  ui->UIChange(note("a1"), note("a2"), note("a3"));
  world.Advance(0.1);
  // Asked for while the first is still fading, so not even its first action runs yet. At 0.8 s the
  // first has ended, at about 0.6 s, and the second has begun, which is why b1 is logged and the
  // cover is showing.
  ui->UIChange(note("b1"), note("b2"), note("b3"));
  EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
  world.Advance(0.7);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "a3", "b1"}));
  EXPECT_TRUE(CoverShown());
  world.Advance(0.7);
  EXPECT_EQ(log.size(), 6u);
  EXPECT_FALSE(CoverShown());
  EXPECT_FLOAT_EQ(CoverAlpha(), 0);

  // A scene-changer transition on another host waits too, and one whose host goes first
  // releases its turn.
  auto host = world.Spawn("SceneChanger");
  // Four transitions queue up here: the c pair for 0.6 s, the scene fade for 2 s, the one whose
  // host is destroyed, and d. After 0.7 s the log ends with c2; 2.1 s later d1 has run, which it
  // could not do if the destroyed host still held its turn.
  ui->UIChange(note("c1"), note("c2"));
  host->StartRoutine(ui->SceneLoadingUIFadeOut());
  auto doomed = world.Spawn("Doomed");
  doomed->StartRoutine(ui->CompleteDownload());
  world.Destroy(doomed);
  ui->UIChange(note("d1"));
  world.Advance(0.7);
  EXPECT_EQ(log.back(), "c2");
  world.Advance(2.1);
  EXPECT_EQ(log.back(), "d1");
  world.Advance(0.7);
  EXPECT_FALSE(CoverShown());
}

TEST_F(ScreenFixture, SceneLoadingShowsTheLoadingScreenUnderTheCoverAndHidesItAfter) {
  GiveCover();
  Load<TBL::LOADINGTIPDATA_TABLE>("[]");
  ui->LoadingUI_Init();
  // Leaves the gauge partly filled, to show that scene loading starts it again from zero.
  ui->ProgressValueDisplay(0.7f);
  auto host = world.Spawn("SceneChanger");
  host->StartRoutine(ui->SceneLoadingUI());
  // The fade to black lasts one second. The loading screen must not appear before the cover is
  // opaque, or the player would see it pop in; just after that second it is active, and the cover
  // then takes another second to clear.
  world.Advance(0.95);
  EXPECT_FALSE(ui->IsGuageActive());
  EXPECT_GT(CoverAlpha(), 0.9f);
  world.Advance(0.1);
  EXPECT_TRUE(ui->IsGuageActive());
  EXPECT_FLOAT_EQ(ui->GetProgress(), 0);
  EXPECT_EQ(ui->LoadingGuageText->GetText(), "0%");
  world.Advance(1.05);
  EXPECT_FALSE(CoverShown());

  // The way out mirrors this: the loading screen is hidden at the black point after one second,
  // then the cover clears.
  host->StartRoutine(ui->SceneLoadingUIFadeOut());
  world.Advance(1.05);
  EXPECT_FALSE(ui->IsGuageActive());
  world.Advance(1.05);
  EXPECT_FALSE(CoverShown());
}

TEST_F(ScreenFixture, UIChangeEffectDissolvesAFrozenCaptureOverOneSecond) {
  auto& canvas = engine::ui::MakeCanvas(&ui->GetObject(), "Overlay");
  auto& image = engine::ui::MakeImage(&canvas.GetObject(), "DissolveCover");
  auto* dissolve = image.GetObject().AddComponent<engine::ui::DissolveEffect>();
  image.GetObject().SetActive(false);
  ui->dissolveCover = image.GetHandle<engine::ui::Image>();
  ui->dissolveEffect = dissolve->GetHandle<engine::ui::DissolveEffect>();
  std::vector<std::string> log;
  ui->UIChangeEffect([&] { log.push_back("leave"); }, [&] { log.push_back("show"); });
  EXPECT_TRUE(log.empty());  // the capture is taken at the end of the frame first
  // The first step takes the capture and shows it; the second runs the leave action. With that
  // order the old screen is already covered by its own picture when it is taken down.
  world.Step();
  EXPECT_TRUE(image.GetObject().ActiveSelf());
  EXPECT_TRUE(log.empty());
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"leave"}));
  EXPECT_TRUE(image.GetObject().ActiveSelf());
  EXPECT_EQ(image.sprite, "ScreenCapture");
  // The factor goes from 0 to 1 in one second, so it is near 0.5 here. The show action has run and
  // the image is hidden once the factor is at 1.
  world.Advance(0.5);
  EXPECT_NEAR(dissolve->effectFactor, 0.5f, 0.05f);
  world.Advance(0.55);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_FLOAT_EQ(dissolve->effectFactor, 1);
  EXPECT_FALSE(image.GetObject().ActiveSelf());
}

TEST_F(ScreenFixture, DownloadScreenIsMadeHiddenAndFollowsTheProgress) {
  ui->DownloadUI_Init();
  ASSERT_TRUE(ui->downloadUI);
  EXPECT_FALSE(ui->downloadUI->GetObject().ActiveSelf());
  float progress = 0.426f;
  // The source is static and this lambda refers to a local variable, so it has to be cleared
  // before the test returns. The text cuts the value off: 0.426 reads 42%.
  DownloadUI::progressSource = [&]() -> std::optional<float> { return progress; };
  ui->downloadUI->GetObject().SetActive(true);
  world.Step();
  EXPECT_FLOAT_EQ(ui->downloadUI->ProgressBar->FillAmount(), 0.426f);
  EXPECT_EQ(ui->downloadUI->ProgressText->GetText(), "42%");
  DownloadUI::progressSource = nullptr;

  GiveCover();
  auto host = world.Spawn("Login");
  host->StartRoutine(ui->CompleteDownload());
  world.Advance(2.1);
  EXPECT_FALSE(ui->downloadUI->GetObject().ActiveSelf());
  EXPECT_FALSE(CoverShown());
}

TEST_F(ScreenFixture, ClearReturnsToTheLoginScreenState) {
  ui->SetCurrentUI(CurrentUIType::Battle);
  ui->SetPrevGameType(PlayGameType::MAZE);
  // Puts the current screen back to Login but keeps the previous game type, which must survive for
  // whoever asks for it afterwards.
  ui->Clear();
  EXPECT_EQ(ui->CurrentUI(), CurrentUIType::Login);
  EXPECT_EQ(ui->PrevGameType(), PlayGameType::MAZE);
}

// ---- start-up and the back key

// The manager as start-up leaves it, over a lobby canvas.
struct ManagerFixture : ScreenFixture {
  engine::Handle<engine::Behaviour> root;
  engine::ui::Canvas* lobby = nullptr;

  void SetUp() override {
    ScreenFixture::SetUp();
    PopupManager::Reset();
    Load<TBL::LOADINGTIPDATA_TABLE>("[]");
    // The host for routines is held in a static and needs to be there before start-up; TearDown
    // resets it so that it does not point into a finished world. InitManager comes before the two
    // screens because they are placed under objects of the overlay it binds.
    root = world.Spawn("AppInit");
    SystemDef::monoCoroutineExcute = root;
    lobby = &engine::ui::MakeCanvas(nullptr, "LobbyCanvas");
    ui->NowUICanvas = lobby->GetHandle<engine::ui::Canvas>();
    ui->InitManager();
    ui->LoadingUI_Init();
    ui->DownloadUI_Init();
  }
  void TearDown() override {
    PopupManager::Reset();
    SystemDef::monoCoroutineExcute.reset();
  }
  void Back() {
    engine::ui::Input::InjectKeyDown(engine::ui::KeyCode::Escape);
    world.Step();
  }
  // Null until a common popup has been made, so callers test the pointer first; once made it may
  // be present but hidden.
  CommonPopup* Common() { return PopupManager::Instance().GetPopup<CommonPopup>(CommonPopup::kTemplate); }
  bool QuitAsked() {
    auto* popup = Common();
    return popup && popup->GetObject().ActiveSelf() && popup->Title->GetText() == "종료";
  }
};

TEST_F(ManagerFixture, StartUpBindsTheOverlayAndPlacesBothScreensUnderIt) {
  // Everything in the overlay that covers or interrupts the screen has to start hidden. The
  // loading and download screens hang from different parents inside it, and are hidden as well.
  engine::Object* overlay = &ui->UnderCanvas->GetObject();
  EXPECT_EQ(overlay->Parent(), &ui->GetObject());
  EXPECT_FALSE(ui->TopBlack->GetObject().ActiveSelf());
  EXPECT_FALSE(ui->ServerMSG->GetObject().ActiveSelf());
  EXPECT_TRUE(ui->dissolveEffect);
  EXPECT_EQ(ui->LoadingUI->Parent(), ui->LoadingUI_TF.get());
  EXPECT_FALSE(ui->LoadingUI->ActiveSelf());
  EXPECT_EQ(ui->downloadUI->GetObject().Parent(), overlay->Find("Panel/SafeArea"));
  EXPECT_FALSE(ui->downloadUI->GetObject().ActiveSelf());
  EXPECT_EQ(PopupManager::Instance().TickerList.size(), 5u);

  // A second start-up makes nothing twice.
  engine::Object* loading = ui->LoadingUI.get();
  ui->InitManager();
  ui->LoadingUI_Init();
  ui->DownloadUI_Init();
  // The manager still has the one overlay as its child, so calling start-up again is harmless to
  // the hierarchy.
  EXPECT_EQ(ui->UnderCanvas->GetObject().Parent()->ChildCount(), 1u);
  EXPECT_EQ(ui->LoadingUI.get(), loading);

  ui->SetServerMSG("점검 안내");
  EXPECT_TRUE(ui->ServerMSG->GetObject().ActiveSelf());
  EXPECT_EQ(ui->ServerMSG->GetText(), "점검 안내");
  ui->SetPopup();
  EXPECT_TRUE(ui->PopupBG->GetObject().ActiveSelf());
  ui->ClosePopup();
  EXPECT_FALSE(ui->PopupBG->GetObject().ActiveSelf());
}

TEST_F(ManagerFixture, BackKeyClosesPopupsThenLobbyScreensThenAsksToQuit) {
  ui->SetCurrentUI(CurrentUIType::Lobby);
  std::vector<std::string> closed;
  // Listed in the order of BackKeyScreen, which is also the order in which the back key closes
  // them. The index is cast to the enum below, so a new enum value needs a name here as well.
  const char* names[] = {"ModeUI", "Maze", "Reward", "ClassProgress", "SeasonPass", "Cooperation"};
  for (size_t i = 0; i < UIManager::kBackKeyScreenCount; ++i) {
    engine::Object* screen = engine::ui::MakePanel(&lobby->GetObject(), names[i]);
    ui->SetBackKeyScreen(static_cast<UIManager::BackKeyScreen>(i), screen, [&closed, screen] {
      closed.push_back(screen->Name());
      // Hiding the screen is part of the action: the key goes to the first screen still shown, so
      // one left active would take every further press.
      screen->SetActive(false);
    });
  }
  // Both popups are open over all the lobby screens. Separate counters show which one a press
  // reached.
  int listedClosed = 0, systemClosed = 0;
  CommonPopup::ShowCommonPopup("보상", "받았습니다", "확인", [&] { ++listedClosed; }, POPUP_TYPE::Common);
  SystemPopup::ShowPopup("연결이 끊어졌습니다", [&] { ++systemClosed; });

  Back();  // the system popup first
  EXPECT_EQ(systemClosed, 1);
  EXPECT_EQ(listedClosed, 0);
  Back();  // then the listed one
  EXPECT_EQ(listedClosed, 1);
  EXPECT_TRUE(closed.empty());
  for (size_t i = 0; i < UIManager::kBackKeyScreenCount; ++i) Back();
  EXPECT_EQ(closed, (std::vector<std::string>(std::begin(names), std::end(names))));
  EXPECT_FALSE(QuitAsked());

  Back();
  ASSERT_TRUE(QuitAsked());
  EXPECT_EQ(Common()->Msg->GetText(), "게임을 종료합니다.");
  EXPECT_EQ(Common()->btn_2_ok->Label()->GetText(), "예");
  EXPECT_EQ(Common()->btn_2_cancel->Label()->GetText(), "아니오");
  Back();  // the back key on the question means "아니오"
  world.Advance(0.5);
  EXPECT_FALSE(QuitAsked());
  // Closing the question and quitting are checked apart, since a hidden popup alone would not show
  // that the answer was no.
  EXPECT_FALSE(world.QuitRequested());

  Back();
  ASSERT_TRUE(QuitAsked());
  EXPECT_TRUE(engine::ui::EventSystem::Click(&Common()->btn_2_ok->GetObject()));
  EXPECT_TRUE(world.QuitRequested());
}

TEST_F(ManagerFixture, BackKeyAsksToQuitAtLoginAndDoesNothingInBattle) {
  // In battle, and with no current screen set, the press is swallowed: no question and no popup in
  // the list. Login has no screens to close, so it asks straight away.
  ui->SetCurrentUI(CurrentUIType::Battle);
  Back();
  EXPECT_FALSE(QuitAsked());
  EXPECT_TRUE(PopupManager::Instance().PopupList.empty());
  ui->SetCurrentUI(CurrentUIType::None);
  Back();
  EXPECT_FALSE(QuitAsked());
  ui->SetCurrentUI(CurrentUIType::Login);
  Back();
  EXPECT_TRUE(QuitAsked());

  // A lobby screen that is gone or hidden is passed over.
  ui->SetCurrentUI(CurrentUIType::Lobby);
  Back();  // closes the question
  int mazeBacks = 0;
  engine::Object* maze = engine::ui::MakePanel(&lobby->GetObject(), "Maze");
  ui->SetBackKeyScreen(UIManager::BackKeyScreen::Maze, maze, [&] { ++mazeBacks; });
  // Hidden but still registered, so its action must not run and the press falls through to the
  // quit question.
  maze->SetActive(false);
  Back();
  EXPECT_EQ(mazeBacks, 0);
  EXPECT_TRUE(QuitAsked());
}

TEST_F(ManagerFixture, DownloadOfferRunsAtOnceWithNothingToDownload) {
  int runs = 0;
  // An empty result skips the question: the action runs inside the call and no popup is even
  // created.
  ui->OnDownloadUI(Need_DownloadPatch_Result::CreateEmpty(), [&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Common(), nullptr);

  Patch pack;
  pack.bundle_name = "assets/bundles/card_ab";
  // 300 KiB is 300 / 1024 = 0.29 of a MiB, so the message reads 5.29mb. The action now waits for
  // the button, which is why the count stays at 1 until the click.
  ui->OnDownloadUI(Need_DownloadPatch_Result::Create({pack}, 5 * 1024 * 1024 + 300 * 1024), [&] { ++runs; });
  ASSERT_NE(Common(), nullptr);
  EXPECT_EQ(Common()->Title->GetText(), "새로운 데이터 발견");
  EXPECT_EQ(Common()->Msg->GetText(), " 다운로드 받을 파일 5.29mb가 있습니다\n 다운 받으시겠습니까?");
  EXPECT_EQ(Common()->btn_1_ok->Label()->GetText(), "진행");
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(engine::ui::EventSystem::Click(&Common()->btn_1_ok->GetObject()));
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace tavoril
