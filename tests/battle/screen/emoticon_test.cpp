// Emoticons in a battle whose server echoes them: the picker sends, the echo plays above its side,
// the emoticon finishes half a second after its clip's end and goes at the next fixed step.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "app/assets/prefab_const_data.h"
#include "battle/flow/battle_manager.h"
#include "battle/screen/battle_menu.h"
#include "battle/screen/battle_ui.h"
#include "battle/screen/battle_ui_build.h"
#include "battle/screen/emoticon_ani.h"
#include "battle/screen/emoticon_menu.h"
#include "engine/io/files.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_dump.h"
#include "net/net_hooks.h"
#include "protocol/messages.h"
#include "testing/sample_data.h"
#include "tests/net/net_fixture.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;

constexpr int32_t kMe = 1001, kOther = 2002;

// Gives the id in the same 16-bit type that the Handled hook records, so that Echoes can compare
// the two directly.
template <typename T>
constexpr uint16_t MessageId() {
  return MessageTraits<T>::id;
}
// Used both as the world's fixed delta time and as the length of each Step call, so one Step
// covers one fixed step.
constexpr float kStep = 0.02f;
// The slot index is appended directly, so slot 1 is found at ".../Slot1". Indices start at 0.
const std::string kSlots = "BattleCanvas/Emoticons/EmoticonMenu/EmoticonMenuUI/Slot";
const std::string kOpen = "BattleCanvas/Emoticons/EmoticonMenu/OpenBtn";

// Builds a whole frame as the server would send it. The uaid decides on which side the emoticon
// plays. The serving callback uses it for replies, and tests push its frames themselves when they
// need to choose the moment.
std::vector<uint8_t> Echo(int32_t uaid, int32_t emoticon) {
  return loopback::FrameOf(BuildMessage<NT::S2C_Battle_Zone_Emoticon_Use>(
      [&](FB& b) { return NT::CreateS2C_Battle_Zone_Emoticon_Use(b, uaid, emoticon); }));
}

struct EmoticonBattle : ::testing::Test {
  NetClient client;
  loopback::GameServer server;
  BattleUI* ui = nullptr;
  BattleManager* bm = nullptr;
  EmoticonMenu* menu = nullptr;
  // Atomic because the server's callback reads it while a test body may be clearing it.
  std::atomic<bool> echo{true};
  // Ids of the messages the client has handled, in order. This shows that an echo was processed
  // even when the screen displays nothing for it.
  std::vector<uint16_t> handled;

  void SetUp() override {
    sample::LoadCatalogue();
    if (auto names = engine::io::ReadFile(sample::SourceDir() / "sample/content/Table/PREFAB_CONST_DATA.json"))
      PrefabConstData::SetData(*names);
    client.world.SetFixedDeltaTime(kStep);
    // The hook captures this fixture, so TearDown has to clear it before the fixture goes away.
    NetHooks::Handled = [this](uint16_t id) { handled.push_back(id); };
    client.network->SetUAID(kMe);
    client.network->SetBattleZoneType(NT::BattleZoneType_PVP_Matching);
    // The canvas name is the first part of the paths that the clicks use.
    auto& canvas = engine::ui::MakeCanvas(nullptr, "BattleCanvas", 5);
    ui = canvas.GetObject().AddComponent<BattleUI>();
    BuildBattleEmoticons(&canvas.GetObject(), *ui);
    menu = canvas.GetObject().Find("Emoticons/EmoticonMenu")->GetComponent<EmoticonMenu>();
    bm = BattleManager::Instance();
    bm->battleUI = ui->GetHandle<BattleUI>();
    BattleUserInfo mine, other;
    mine.UAID = kMe;
    mine.Emoticons = {1, 2};
    other.UAID = kOther;
    client.world.Step(kStep);  // the manager's set-up, which starts with no participants
    // Entry 0 is the own player, and tests change its emoticons and soul points by that index. The
    // other player's emoticon list stays empty, yet echoes in its name still play.
    bm->m_BattleUserInfo = {mine, other};
    // The server echoes each emoticon to its sender, as it would to both players.
    server.ExpectConnect().ServeUntil([this](const loopback::ReceivedFrame& frame, bool&) {
      std::vector<std::vector<uint8_t>> out;
      // With echo off, or for other messages such as a card request, the list stays empty and the
      // client gets no reply. The request still counts as received.
      if (frame.id == MessageId<NT::C2S_Battle_Zone_Emoticon_Use>() && echo) {
        auto* m = flatbuffers::GetRoot<NT::C2S_Battle_Zone_Emoticon_Use>(frame.payload.data());
        out.push_back(Echo(kMe, m->NEmoticonID()));
      }
      return out;
    });
    server.Start();
    bool connected = false;
    client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { connected = true; });
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
    // connection.
    ASSERT_TRUE(client.Pump([&] { return connected; }));
  }
  // Undoes what would outlive the fixture: the hook, the prefab names and the loaded tables are
  // shared by the whole process.
  void TearDown() override {
    NetHooks::Handled = nullptr;
    PrefabConstData::dic.clear();
    sample::ClearAllTables();
  }

  // Steps the world even when nothing was hit, and returns only whether the click landed.
  bool Click(const std::string& path) {
    const bool clicked = engine::ui::EventSystem::Click(path);
    client.world.Step(kStep);
    return clicked;
  }
  // Counts on the server's side, so a send that the client refused does not appear here.
  size_t Sent() const {
    size_t n = 0;
    for (const auto& f : server.Received()) n += f.id == MessageId<NT::C2S_Battle_Zone_Emoticon_Use>();
    return n;
  }
  size_t Echoes() const {
    return static_cast<size_t>(std::count(handled.begin(), handled.end(),
                                          MessageId<NT::S2C_Battle_Zone_Emoticon_Use>()));
  }
  // The open button toggles, so it is clicked only while the picker is closed. True means that the
  // slot took the click, not that a message went out: a refused send returns true as well.
  bool SendFromSlot(int slot) {
    if (!menu->EmoticonMenuUI->ActiveSelf() && !Click(kOpen)) return false;
    return Click(kSlots + std::to_string(slot));
  }
  // The network keeps its send guard by the main and sub parts of the packet id, so the id is
  // split before asking.
  bool GuardFree() const {
    const PacketId id = MessageTraits<NT::C2S_Battle_Zone_Emoticon_Use>::id;
    return client.network->IsEnableSendPacket(static_cast<uint8_t>(MainOf(id)), static_cast<uint8_t>(SubOf(id)));
  }
};

TEST_F(EmoticonBattle, ASlotSendsItsEmoticonWhoseEchoPlaysAndGoesAfterItsFinish) {
  ASSERT_TRUE(SendFromSlot(1));
  // Waiting for the play rather than for the send covers the whole round trip, so the guard
  // checked below has already seen the echo.
  ASSERT_TRUE(client.Pump([&] { return ui->IsMyEmoticonPlay(); }));
  EXPECT_EQ(Sent(), 1u);
  // The copy must stay alive as long as `sent`, which points into the payload of its last frame.
  const auto frames = server.Received();
  auto sent = flatbuffers::GetRoot<NT::C2S_Battle_Zone_Emoticon_Use>(frames.back().payload.data());
  // Slot 1 holds the second entry of {1, 2}, hence emoticon 2.
  EXPECT_EQ(sent->NEmoticonID(), 2);
  EXPECT_FALSE(menu->EmoticonMenuUI->ActiveSelf());  // a send closes the picker
  EXPECT_TRUE(ui->MyEmoticonBG->GetObject().ActiveSelf());
  EXPECT_TRUE(GuardFree());
  EmoticonAni* ani = ui->MyEmoticonPlayAni.get();
  ASSERT_TRUE(ani);
  EXPECT_EQ(ui->MyEmoticonPlayObject->Parent(), ui->MyEmoticonPositionObject.get());

  // The clip lasts 2 s; half a second after its end the emoticon is finished.
  double finishedAt = -1;
  const double start = client.world.Time().time;
  // Ends when the object is gone; the 4 s limit only stops a run in which it never goes.
  while (client.world.Time().time - start < 4 && ui->MyEmoticonPlayObject) {
    const bool wasFinished = ani && ani->IsFinishPlay();
    client.world.Step(kStep);
    // Takes the first step at which the animation reads finished. A vanished animation counts too,
    // since finishing and removal may fall within one step.
    if (!wasFinished && finishedAt < 0 && (!ui->MyEmoticonPlayAni || ui->MyEmoticonPlayAni->IsFinishPlay()))
      finishedAt = client.world.Time().time - start;
  }
  // 2 s of clip plus 0.5 s gives 2.5; the tolerance allows for about two steps of 0.02 s.
  EXPECT_NEAR(finishedAt, 2.5, 0.05);
  EXPECT_FALSE(ui->MyEmoticonPlayObject);
  EXPECT_FALSE(ui->IsExistMyEmoticonPlayObject());
  EXPECT_FALSE(ui->MyEmoticonBG->GetObject().ActiveSelf());
}

TEST_F(EmoticonBattle, ABlockedOwnEchoIsNotShownButFreesTheGuard) {
  echo = false;
  ASSERT_TRUE(SendFromSlot(0));
  // The server must have the request before the block is set, so that the block falls between send
  // and echo.
  ASSERT_TRUE(client.Pump([&] { return Sent() == 1; }));
  ui->UseEmoticon = false;  // blocked while the echo travels
  server.Push(Echo(kMe, 1));
  // Nothing appears on screen for this echo, so the handled count is the only sign that it
  // arrived.
  ASSERT_TRUE(client.Pump([&] { return Echoes() == 1; }));
  EXPECT_TRUE(GuardFree());
  client.world.Step(kStep);
  EXPECT_FALSE(ui->IsExistMyEmoticonPlayObject());
  // And while blocked the picker sends nothing.
  ASSERT_TRUE(Click(kOpen));
  ASSERT_TRUE(Click(kSlots + "0"));
  EXPECT_TRUE(client.Shows(EmoticonMenu::kBlocked));
}

TEST_F(EmoticonBattle, ASendWhileTheOwnEmoticonFinishesIsRefused) {
  ASSERT_TRUE(SendFromSlot(0));
  ASSERT_TRUE(client.Pump([&] { return ui->IsMyEmoticonPlay(); }));
  client.world.Advance(2.2, kStep);  // past the clip's end, inside the half second
  ASSERT_TRUE(ui->IsExistMyEmoticonPlayObject());
  ASSERT_TRUE(SendFromSlot(1));
  EXPECT_TRUE(client.Shows(EmoticonMenu::kTryLater));
  // Unlike a successful send, a refused one leaves the picker open.
  EXPECT_TRUE(menu->EmoticonMenuUI->ActiveSelf());
  EXPECT_EQ(Sent(), 1u);
}

TEST_F(EmoticonBattle, APlayerWithoutEmoticonsSeesEverySlotHidden) {
  bm->m_BattleUserInfo[0].Emoticons.clear();
  ASSERT_TRUE(Click(kOpen));
  for (auto& slot : menu->Emoticons) EXPECT_FALSE(slot->GetObject().ActiveSelf());
  bm->m_BattleUserInfo[0].Emoticons = {1, 2};
  // The slots are checked again only after closing and reopening, so the test relies on opening to
  // read the changed list.
  ASSERT_TRUE(Click(kOpen));  // closes
  ASSERT_TRUE(Click(kOpen));
  EXPECT_TRUE(menu->Emoticons[0]->GetObject().ActiveSelf());
  EXPECT_TRUE(menu->Emoticons[1]->GetObject().ActiveSelf());
  EXPECT_FALSE(menu->Emoticons[2]->GetObject().ActiveSelf());
}

TEST_F(EmoticonBattle, TwoEmoticonsOfTheOtherSideLeaveOneObject) {
  echo = false;
  // Both frames are pushed back to back, so the second arrives long before the first emoticon
  // could finish.
  for (int32_t emoticon : {3, 4}) server.Push(Echo(kOther, emoticon));
  ASSERT_TRUE(client.Pump([&] { return Echoes() == 2; }));
  client.world.Step(kStep);
  engine::Object* place = ui->UserEmoticonPositionObject.get();
  size_t live = 0;
  // A replaced object can remain among the children while it is being destroyed, so those are left
  // out of the count.
  for (auto* child : place->Children()) live += !child->IsDestroying();
  EXPECT_EQ(live, 1u);
  EXPECT_EQ(ui->UserEmoticonPlayObject->Name(), "Emoticon_04");
  EXPECT_TRUE(ui->IsUserEmoticonPlay());
  EXPECT_FALSE(ui->IsExistMyEmoticonPlayObject());
}

// The drag menu as the screen's canvas builds it, driven by pointer events through the hit test:
// pressed on its handle it opens, dragged onto an entry and released there it acts through the
// screen (Surrender asks to give up, AddCard asks for a card, Emoticon does nothing), and a press
// that does not drag only closes it.
TEST_F(EmoticonBattle, TheDragMenuActsOnTheEntryItIsReleasedOver) {
  namespace eui = engine::ui;
  const std::string root = "BattleCanvas/Emoticons/BattleMenu/";
  BattleMenu& dragMenu = *eui::EventSystem::FindByPath(root)->GetComponent<BattleMenu>();
  EXPECT_FALSE(dragMenu.Menu->ActiveSelf());
  // Computes the point from the current layout, so the events go through the hit test wherever the
  // canvas places the object.
  auto centre = [&](const std::string& path) {
    eui::RectTransform& rect = eui::RectOf(*eui::EventSystem::FindByPath(path));
    return eui::LocalPointToScreenPoint(rect, rect.GetRect().Center());
  };
  auto step = [&] { client.world.Step(kStep); };
  // Moves before pressing so that the pointer is over the handle, and returns the point so that a
  // caller can release on the same spot.
  auto press = [&] {
    const engine::Vec2 at = centre(root + "Handle");
    eui::EventSystem::QueuePointerMove(at);
    eui::EventSystem::QueuePointerDown(at);
    step();
    EXPECT_TRUE(dragMenu.Menu->ActiveSelf());
    EXPECT_TRUE(dragMenu.MenuBg->GetObject().ActiveSelf());
    return at;
  };
  auto releaseOver = [&](const char* entry) {
    SCOPED_TRACE(entry);
    press();
    // Looked up after the press, when the menu is open.
    const engine::Vec2 to = centre(root + "Menu/" + entry);
    eui::EventSystem::QueuePointerMove(to);
    // The move gets a step of its own, so the drag is registered before the release is queued.
    step();
    EXPECT_TRUE(dragMenu.MenuDrag);
    eui::EventSystem::QueuePointerUp(to);
    step();
    EXPECT_FALSE(dragMenu.Menu->ActiveSelf());
    EXPECT_FALSE(dragMenu.MenuDrag);
    EXPECT_EQ(dragMenu.Select, SelectMenu::None);
  };
  auto cardRequests = [&] {
    size_t n = 0;
    for (const auto& f : server.Received()) n += f.id == MessageId<NT::C2S_Battle_Zone_Card_Create>();
    return n;
  };
  auto asksToGiveUp = [] { return eui::DumpVisibleTree().find("게임을 포기하고 나가시겠습니까?") != std::string::npos; };
  // Puts the player in a state to ask for a card: the draw effect is over and the soul points
  // equal exactly one gauge.
  bm->m_bDrawCardEffectComplete = true;
  bm->m_BattleUserInfo[0].SoulPoint = bm->SPGaugePoint;

  releaseOver("Emoticon");
  EXPECT_FALSE(asksToGiveUp());
  releaseOver("AddCard");
  ASSERT_TRUE(client.Pump([&] { return cardRequests() == 1; }));
  EXPECT_FALSE(asksToGiveUp());
  // Surrender goes last, so that the checks for no question run before one can be showing.
  releaseOver("Surrender");
  EXPECT_TRUE(asksToGiveUp());
  EXPECT_EQ(cardRequests(), 1u);

  // Released where it was pressed, with no move between, so no drag begins.
  const engine::Vec2 at = press();
  eui::EventSystem::QueuePointerUp(at);
  step();
  EXPECT_FALSE(dragMenu.Menu->ActiveSelf());
}

}  // namespace
}  // namespace tavoril
