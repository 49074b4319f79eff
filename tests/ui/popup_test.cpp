/*
 * Runs popups and tickers on an overlay built in a test world, with a lobby canvas as the current
 * screen. Shows pass through the popup classes into the one PopupManager, and input reaches the
 * buttons by hit test, by object path or as the back key. Popups from a template are cached and
 * shown again as the same object, so state left by an earlier show matters in many cases. Common
 * popups normally play an animation when closing, so time must be advanced before they are found
 * hidden.
 */
#include <gtest/gtest.h>

#include "app/system_def.h"
#include "engine/core/log.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_dump.h"
#include "testing/test_world.h"
#include "ui/popup/common_popup.h"
#include "ui/popup/popup_manager.h"
#include "ui/popup/system_popup.h"
#include "ui/popup/ticker.h"
#include "ui/screen/ui_overlay.h"
#include "ui/popup/ui_popup.h"

namespace tavoril {
namespace {

using engine::Vec2;
using engine::ui::EventSystem;

// Two full-screen popups with a close button in the middle, so that one covers the other.
engine::Object* BuildCoveringPopup(engine::Object* parent, const char* name) {
  // The stretched root and its image fill the parent, so whichever cover is in front keeps taps
  // from the one behind it.
  engine::Object* root = engine::ui::MakeStretchedPanel(parent, name);
  root->AddComponent<engine::ui::Image>();
  auto* popup = root->AddComponent<UIPopup>();
  auto& close = engine::ui::MakeButton(root, "CloseBtn");
  popup->CallbackButtons =
      UIPopupBase::UIPopupBase_Buttons{close.GetHandle<engine::ui::Button>(), {}, {}, {}};
  return root;
}
// The two differ in path and name alone, which gives the front-to-back test two separate cached
// objects.
REGISTER_TEMPLATE("Test/CoverA", [](engine::Object* parent) { return BuildCoveringPopup(parent, "CoverA"); });
REGISTER_TEMPLATE("Test/CoverB", [](engine::Object* parent) { return BuildCoveringPopup(parent, "CoverB"); });

// Gives each test a fresh world, overlay and screen canvas, and ties the static popup state to
// them for the length of that test.
struct PopupFixture : ::testing::Test {
  engine::TestWorld world;
  UIOverlay overlay;
  engine::ui::Canvas* screen = nullptr;
  engine::Handle<engine::Behaviour> root;

  // The order matters: the reset drops what an earlier test left, and the overlay must be bound
  // before Init_PopupManager, which is handed two of its anchors. A failed assertion here keeps
  // the test body from running.
  void SetUp() override {
    PopupManager::Reset();
    root = world.Spawn("AppInit");
    SystemDef::monoCoroutineExcute = root;
    screen = &engine::ui::MakeCanvas(nullptr, "LobbyCanvas");
    ASSERT_TRUE(overlay.CheckCanvas(&root->GetObject()));
    auto& pm = PopupManager::Instance();
    engine::Handle<engine::ui::Canvas> canvas = screen->GetHandle<engine::ui::Canvas>();
    // The manager asks for the canvas through this function, so a test can swap the source later.
    // It holds a handle and not a bare pointer to the canvas.
    pm.NowUICanvas = [canvas] { return canvas.get(); };
    pm.Init_PopupManager(overlay.Ticker_TF.get(), overlay.SystemPopup_TF.get());
  }
  // The manager and the routine runner are static and outlive the fixture, so both are cleared
  // while the world still exists.
  void TearDown() override {
    PopupManager::Reset();
    SystemDef::monoCoroutineExcute.reset();
  }
  PopupManager& pm() { return PopupManager::Instance(); }

  // A press in one frame and its release in the next, at the node's centre, through the hit test.
  void Tap(engine::Object* target) {
    // The centre is read after a frame has run, and press and release share that one point even if
    // the node moves in between.
    world.Step();
    auto& rect = engine::ui::RectOf(*target);
    Vec2 at = engine::ui::LocalPointToScreenPoint(rect, rect.GetRect().Center());
    EventSystem::QueuePointerDown(at);
    world.Step();
    EventSystem::QueuePointerUp(at);
    world.Step();
  }
};

TEST_F(PopupFixture, OverlayHasItsAnchorsWithTheCoversHidden) {
  EXPECT_TRUE(overlay.Ticker_TF && overlay.Popup_TF && overlay.SystemPopup_TF && overlay.LoadingUI_TF);
  EXPECT_TRUE(overlay.dissolveCover);
  EXPECT_FALSE(overlay.TopBlack->GetObject().ActiveSelf());
  EXPECT_FALSE(overlay.ServerMSG->GetObject().ActiveSelf());
  EXPECT_FALSE(overlay.PopupBG->GetObject().ActiveSelf());
  EXPECT_EQ(overlay.UnderCanvas->GetObject().Parent(), &root->GetObject());
  UIOverlay again = overlay;
  EXPECT_TRUE(again.CheckCanvas(&root->GetObject()));  // bound already: nothing new is built
  EXPECT_EQ(again.UnderCanvas.get(), overlay.UnderCanvas.get());
}

TEST_F(PopupFixture, TwoCommonPopupsShareOneObjectListedTwice) {
  int firstOk = 0, secondOk = 0;
  auto* a = CommonPopup::ShowCommonPopup(
      "A", "first", "예", [&] { ++firstOk; }, POPUP_TYPE::Common);
  auto* b = CommonPopup::ShowCommonPopup(
      "B", "second", "예", [&] { ++secondOk; }, POPUP_TYPE::Common);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(b->Title->GetText(), "B");
  // Each show adds an entry even though the object is the same, so it takes two closes to empty
  // the list.
  EXPECT_EQ(pm().PopupList.size(), 2u);
  EXPECT_EQ(b->GetObject().Parent(), &screen->GetObject());

  EXPECT_TRUE(pm().CloseLastPopup());  // the back key: only OK, so OK runs
  EXPECT_EQ(secondOk, 1);
  EXPECT_EQ(firstOk, 0);  // cleared when the object was shown again
  EXPECT_EQ(pm().PopupList.size(), 1u);
  world.Advance(0.5f);
  EXPECT_FALSE(b->GetObject().ActiveSelf());

  EXPECT_TRUE(pm().CloseLastPopup());  // taken by the remaining, hidden entry
  // The second close used up the last entry without running an action again: the sum below stays
  // 1, and a third call finds nothing to close and returns false.
  EXPECT_TRUE(pm().PopupList.empty());
  EXPECT_FALSE(pm().CloseLastPopup());
  EXPECT_EQ(firstOk + secondOk, 1);
}

TEST_F(PopupFixture, CloseRunsCancelWhenThereIsOneAndTextOnlyHasNoButtons) {
  std::vector<std::string> calls;
  auto* p = CommonPopup::ShowCommonPopup(
      "종료", "게임을 종료합니다.", "예", "아니오", [&] { calls.push_back("ok"); },
      [&] { calls.push_back("cancel"); });
  // With two actions the btn_2 pair is used and the single OK button is hidden.
  EXPECT_FALSE(p->btn_1_ok->GetObject().ActiveSelf());
  EXPECT_TRUE(p->btn_2_cancel->GetObject().ActiveSelf());
  EXPECT_EQ(p->btn_2_cancel->Label()->GetText(), "아니오");
  p->OnClick_Close();
  EXPECT_EQ(calls, std::vector<std::string>{"cancel"});

  // Shown after a two-button popup, so buttons or actions left over from that show would be
  // noticed here. The count staying at 1 proves that the earlier cancel did not run again.
  auto* t = CommonPopup::ShowCommonPopup("", "");
  for (auto* b : {t->btn_1_ok.get(), t->btn_2_ok.get(), t->btn_2_cancel.get()})
    EXPECT_FALSE(b->GetObject().ActiveSelf());
  t->OnClick_Close();  // no actions: a plain close
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(PopupFixture, ClickInjectedByPathClosesThePopupAndRunsItsCallbackOnce) {
  int callbacks = 0;
  POPUP_BUTTON_CLICK_TYPE last = POPUP_BUTTON_CLICK_TYPE::Invalid;
  auto callback = [&](POPUP_BUTTON_CLICK_TYPE type) {
    ++callbacks;
    last = type;
  };
  UIPopupBase::ShowPopup<CommonPopup>(CommonPopup::kTemplate, POPUP_TYPE::Common, callback);
  // The same object is shown twice with the same callback. If the second show added the callback
  // instead of replacing it, one click would count 2.
  auto* p = UIPopupBase::ShowPopup<CommonPopup>(CommonPopup::kTemplate, POPUP_TYPE::Common, callback);
  world.Advance(0.5f);  // the opening animation
  EXPECT_TRUE(EventSystem::Click("LobbyCanvas/CommonPopup/Window/CloseBtn"));
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(last, POPUP_BUTTON_CLICK_TYPE::Close);
  EXPECT_TRUE(p->GetObject().ActiveSelf());  // playing its opening back
  world.Advance(0.35f);
  EXPECT_FALSE(p->GetObject().ActiveSelf());
}

TEST_F(PopupFixture, EachCommonPopupButtonTakesItsOwnTap) {
  // One button in one of the two layouts, and the action its tap must run.
  struct Case {
    const char* button;
    bool twoButtons;
    const char* expected;
  };
  // CloseBtn appears in both layouts because its meaning changes: it runs cancel when there is
  // one, and otherwise OK.
  for (auto [button, twoButtons, expected] : std::initializer_list<Case>{
           {"btn_2_ok", true, "ok"},
           {"btn_2_cancel", true, "cancel"},
           {"CloseBtn", true, "cancel"},
           {"btn_1_ok", false, "ok"},
           {"CloseBtn", false, "ok"},
       }) {
    SCOPED_TRACE(std::string(button) + (twoButtons ? " of two" : " of one"));
    std::vector<std::string> calls;
    auto* p = twoButtons ? CommonPopup::ShowCommonPopup(
                               "t", "m", "예", "아니오", [&] { calls.push_back("ok"); },
                               [&] { calls.push_back("cancel"); })
                         : CommonPopup::ShowCommonPopup(
                               "t", "m", "예", [&] { calls.push_back("ok"); }, POPUP_TYPE::Common);
    // Half a second lets the opening finish before the tap, and the same wait after it lets the
    // closing finish, so the next row starts from a hidden popup.
    world.Advance(0.5f);
    Tap(p->GetObject().Find(std::string("Window/") + button));
    EXPECT_EQ(calls, std::vector<std::string>{expected});
    world.Advance(0.5f);
    EXPECT_FALSE(p->GetObject().ActiveSelf());
  }
}

TEST_F(PopupFixture, ASecondTapWhileThePopupClosesDoesNothing) {
  const std::string okPath = "LobbyCanvas/CommonPopup/Window/btn_1_ok";
  struct Case {
    const char* how;
    std::function<void(PopupFixture&)> tapOk;
  };
  // The same steps run by two routes: a press and release that go through the hit test, and a
  // click that names the button by its path.
  for (auto& [how, tapOk] : std::vector<Case>{
           {"routed", [&](PopupFixture& f) { f.Tap(EventSystem::FindByPath(okPath)); }},
           {"injected", [&](PopupFixture&) { EventSystem::Click(okPath); }},
       }) {
    SCOPED_TRACE(how);
    int oks = 0;
    auto* p = CommonPopup::ShowCommonPopup(
        "t", "m", "예", [&] { ++oks; }, POPUP_TYPE::Common);
    world.Advance(0.5f);
    tapOk(*this);
    ASSERT_EQ(oks, 1);
    ASSERT_TRUE(p->GetObject().ActiveSelf());  // still playing its opening back
    // The popup is still active here, so this tap aims at a button that is still there. It has to
    // be refused because the popup is closing, not because it is hidden.
    tapOk(*this);
    EXPECT_EQ(oks, 1);
    world.Advance(0.5f);
    ASSERT_FALSE(p->GetObject().ActiveSelf());
    EXPECT_TRUE(pm().PopupList.empty());

    // Shown again from the cache, its buttons take taps again.
    int againOks = 0;
    CommonPopup::ShowCommonPopup(
        "t", "m", "예", [&] { ++againOks; }, POPUP_TYPE::Common);
    world.Advance(0.5f);
    tapOk(*this);
    EXPECT_EQ(againOks, 1);
    // The second show has its own action, so the first counter must not move again.
    EXPECT_EQ(oks, 1);
    world.Advance(0.5f);
  }
}

TEST_F(PopupFixture, APopupShownAgainComesInFrontOfTheOnesShownAfterIt) {
  struct Case {
    const char* how;
    std::function<void(PopupFixture&)> close;
  };
  for (auto& [how, close] : std::vector<Case>{
           {"tap", [](PopupFixture& f) { f.Tap(f.screen->GetObject().Find("CoverA/CloseBtn")); }},
           {"back key", [](PopupFixture& f) { EXPECT_TRUE(f.pm().CloseLastPopup()); }},
       }) {
    SCOPED_TRACE(how);
    std::vector<std::string> closed;
    auto record = [&](const char* name) {
      // The returned callback copies the name but refers to `closed`, which outlives it within
      // this pass.
      return [&closed, name](POPUP_BUTTON_CLICK_TYPE) { closed.push_back(name); };
    };
    auto* a = UIPopupBase::ShowPopup<UIPopup>("Test/CoverA", POPUP_TYPE::Normal, record("A"));
    auto* b = UIPopupBase::ShowPopup<UIPopup>("Test/CoverB", POPUP_TYPE::Normal, record("B"));
    // Shown in the order A, B, A: the same A comes back, now moved ahead of B.
    EXPECT_EQ(UIPopupBase::ShowPopup<UIPopup>("Test/CoverA", POPUP_TYPE::Normal, record("A")), a);
    // Later siblings are drawn over earlier ones, so the higher index is the one in front.
    EXPECT_GT(a->GetObject().SiblingIndex(), b->GetObject().SiblingIndex());

    close(*this);
    EXPECT_EQ(closed, std::vector<std::string>{"A"});
    EXPECT_FALSE(a->GetObject().ActiveSelf());
    // What was under it takes the next tap.
    Tap(b->GetObject().Find("CloseBtn"));
    EXPECT_EQ(closed, (std::vector<std::string>{"A", "B"}));

    // Three shows were met by two closes, so the manager is emptied and a frame is run before the
    // next row begins.
    pm().RemovePopupAll();
    world.Step();
  }
}

TEST_F(PopupFixture, AListedPopupWithoutAScreenCanvasOpensOnTheOverlay) {
  // Two ways of having no screen: a source that returns null can still be called, while an unset
  // one cannot, so each needs its own check.
  for (bool unset : {false, true}) {
    SCOPED_TRACE(unset ? "no canvas source" : "no current canvas");
    if (unset)
      pm().NowUICanvas = nullptr;
    else
      pm().NowUICanvas = [] { return static_cast<engine::ui::Canvas*>(nullptr); };
    // A new capture in each pass, so the second pass must log the message itself.
    engine::log::Capture log;
    int oks = 0;
    auto* p = CommonPopup::ShowCommonPopup(
        "t", "m", "예", [&] { ++oks; }, POPUP_TYPE::Common);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetObject().Parent(), &overlay.UnderCanvas->GetObject());
    EXPECT_TRUE(log.Contains("no screen canvas")) << log.All();
    world.Advance(0.5f);
    Tap(p->GetObject().Find("Window/btn_1_ok"));
    EXPECT_EQ(oks, 1);
    world.Advance(0.5f);
  }
}

TEST_F(PopupFixture, ClosingWithoutBackwardsAnimationIsImmediateAndRunsTheDelegateOnce) {
  auto* p = CommonPopup::ShowCommonPopup("t", "m");
  int closed = 0;
  p->OnDelegate_ClosePopup = [&] { ++closed; };
  // Without the backwards animation the popup must be hidden as soon as the close returns, which
  // is why no time is advanced before the checks.
  p->RemoveAction = false;
  world.Advance(0.5f);
  p->OnClick_Close();
  EXPECT_FALSE(p->GetObject().ActiveSelf());
  EXPECT_EQ(closed, 1);
  // The delegate is emptied once it has run, so the cached object does not carry it into the next
  // show.
  EXPECT_FALSE(p->OnDelegate_ClosePopup);

  // Shown and closed in the same moment: nothing to play back, so it closes at once too.
  p = CommonPopup::ShowCommonPopup("t", "m");
  p->RemoveAction = true;
  p->OnClick_Close();
  EXPECT_FALSE(p->GetObject().ActiveSelf());
}

TEST_F(PopupFixture, SystemPopupsStackAboveListedOnesAndGoWhenClosed) {
  int listedClosed = 0, systemCallbacks = 0;
  CommonPopup::ShowCommonPopup("t", "m");
  // Replaces the listed popup's callback with a counter, to notice if a close meant for a system
  // popup reaches it.
  pm().PopupList.back()->OnCallback_Click = [&](POPUP_BUTTON_CLICK_TYPE) { ++listedClosed; };
  auto* first = SystemPopup::ShowPopup("연결이 끊어졌습니다.", [&] { ++systemCallbacks; });
  auto* second = SystemPopup::ShowPopup("second", [&] { ++systemCallbacks; });
  ASSERT_NE(first, nullptr);
  // Unlike common popups, each system popup shown is a new object.
  EXPECT_NE(first, second);
  EXPECT_EQ(second->GetObject().Parent(), overlay.SystemPopup_TF.get());
  EXPECT_EQ(second->GetObject().SiblingIndex(), 1);  // the newest covers the earlier one
  // Handles and not pointers, since a closed system popup is destroyed: its handle then turns
  // false, while a pointer would dangle.
  engine::Handle<SystemPopup> h1 = first->GetHandle<SystemPopup>(), h2 = second->GetHandle<SystemPopup>();

  // The back key takes the newest system popup first. The listed popup underneath gets its turn at
  // the last CloseLastPopup, after both system popups are gone.
  EXPECT_TRUE(pm().CloseLastPopup());
  world.Step();
  EXPECT_FALSE(h2);
  EXPECT_TRUE(h1);
  EXPECT_TRUE(
      EventSystem::Click("AppInit/UnderCanvas/Panel/SafeArea/SystemPopupTransform/SystemPopup/Window/OkBtn"));
  world.Step();
  EXPECT_FALSE(h1);
  EXPECT_EQ(systemCallbacks, 2);
  EXPECT_EQ(listedClosed, 0);
  EXPECT_TRUE(pm().CloseLastPopup());
  EXPECT_EQ(listedClosed, 1);
}

TEST_F(PopupFixture, SixTickersWithinTwoSecondsShowFive) {
  for (int i = 0; i < 6; ++i) {
    pm().ShowTicker("notice " + std::to_string(i));
    world.Advance(0.1f);
  }
  int active = 0;
  for (auto& t : pm().TickerList) active += t->GetObject().ActiveSelf() ? 1 : 0;
  // The pool holds five tickers, so the sixth notice is dropped: "notice 4" is on screen and
  // "notice 5" is not.
  EXPECT_EQ(active, 5);
  std::string dump = engine::ui::DumpVisibleTree();
  EXPECT_NE(dump.find("notice 4"), std::string::npos);
  EXPECT_EQ(dump.find("notice 5"), std::string::npos);
  // Six steps of 0.1 s and this one make about 2.05 s. The first ticker's time is up, while the
  // second, shown at 0.1 s, has until 2.1 s, so the next notice takes slot 0.
  world.Advance(1.45f);  // two seconds after the first
  EXPECT_FALSE(pm().TickerList[0]->GetObject().ActiveSelf());
  pm().ShowTicker("later");
  EXPECT_EQ(pm().TickerList[0]->text->GetText(), "later");
  // A ticker shown again keeps its full two seconds, whatever an earlier show had scheduled.
  world.Advance(1.9f);
  EXPECT_TRUE(pm().TickerList[0]->GetObject().ActiveSelf());
  world.Advance(0.2f);
  EXPECT_FALSE(pm().TickerList[0]->GetObject().ActiveSelf());
}

TEST_F(PopupFixture, ATickerHiddenAndShownAgainIsNotCutShort) {
  world.Advance(1.5f);  // the pool's own first enabling scheduled a hiding at 2 s
  pm().ShowTicker("fresh");
  // The time is now 2.5 s, past the hiding set for 2 s, but the ticker was shown at 1.5 s and is
  // due to stay until 3.5 s.
  world.Advance(1.0f);
  EXPECT_TRUE(pm().TickerList[0]->GetObject().ActiveSelf());
}

TEST_F(PopupFixture, MissingTemplatesAndWrongComponentsGiveNothing) {
  EXPECT_EQ(UIPopupBase::ShowPopup<CommonPopup>("UI/NoSuchPopup", POPUP_TYPE::Normal), nullptr);
  EXPECT_TRUE(pm().PopupList.empty());
  EXPECT_TRUE(pm().PopupCached.empty());
  // The ticker template has no CommonPopup: the object is destroyed and not cached.
  EXPECT_EQ(UIPopupBase::ShowPopup<CommonPopup>("UI/Ticker", POPUP_TYPE::Normal), nullptr);
  EXPECT_TRUE(pm().PopupCached.empty());
  // A ticker from the pool is turned away by PushPopup as well.
  EXPECT_FALSE(pm().PushPopup(pm().TickerList[0].get()));
}

TEST_F(PopupFixture, ListedPopupsShowAtOnceWhateverIsShowSaysAndTheMatchingOneIsReused) {
  // The last argument asks for a hidden popup, but this route shows a listed one anyway. The
  // manager's own ShowPopup below, given the object, does obey it.
  auto* p = UIPopupBase::ShowPopup<CommonPopup>(CommonPopup::kTemplate, POPUP_TYPE::Common, {}, false);
  EXPECT_TRUE(p->GetObject().ActiveSelf());
  auto* hidden = pm().ShowPopup<CommonPopup>(&p->GetObject(), POPUP_TYPE::Common, {}, false);
  EXPECT_FALSE(hidden->GetObject().ActiveSelf());

  auto* m1 = UIPopupBase::ShowPopup<CommonPopup>(CommonPopup::kTemplate, POPUP_TYPE::Matching);
  EXPECT_EQ(pm().MatchingPopup.get(), m1);
  pm().CloseMatchingPopup();
  // Closing hides the matching popup but keeps the object, so the next request can return it.
  EXPECT_FALSE(m1->GetObject().ActiveSelf());
  auto* m2 = UIPopupBase::ShowPopup<CommonPopup>("UI/AnyPath", POPUP_TYPE::Matching);
  EXPECT_EQ(m1, m2);  // the one matching popup, whatever the path
}

TEST_F(PopupFixture, RemovePopupAllDestroysTheCachedPopupsOnly) {
  auto* p = CommonPopup::ShowCommonPopup("t", "m");
  engine::Handle<CommonPopup> h = p->GetHandle<CommonPopup>();
  // System popups and tickers are kept apart from the cached popups, so this one and the five
  // tickers must survive the removal.
  SystemPopup::ShowPopup("stays");
  EXPECT_EQ(UIPopupBase::GetPopup<CommonPopup>(CommonPopup::kTemplate), p);
  pm().RemovePopupAll();
  world.Step();
  EXPECT_FALSE(h);
  EXPECT_EQ(pm().SystemStack.size(), 1u);
  EXPECT_EQ(pm().TickerList.size(), 5u);
  // GetPopup returns null for a template that is no longer cached, so it does not build a new
  // popup.
  EXPECT_EQ(UIPopupBase::GetPopup<CommonPopup>(CommonPopup::kTemplate), nullptr);
}

TEST_F(PopupFixture, DumpShowsAnOpenedPopupWithItsTitleTextAndButtons) {
  CommonPopup::ShowCommonPopup(
      "종료", "게임을 종료합니다.", "예", "아니오", [] {}, [] {});
  std::string dump = engine::ui::DumpVisibleTree();
  // Matched as one unbroken block: a line for the hidden btn_1_ok between these would make the
  // search fail.
  EXPECT_NE(dump.find("canvas LobbyCanvas\n"
                      "  popup CommonPopup\n"
                      "    text Title \"종료\"\n"
                      "    text Msg \"게임을 종료합니다.\"\n"
                      "    button btn_2_ok \"예\"\n"
                      "    button btn_2_cancel \"아니오\"\n"
                      "    button CloseBtn \"\"\n"),
            std::string::npos)
      << dump;
}

}  // namespace
}  // namespace tavoril
