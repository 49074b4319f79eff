// The lobby tour over the real lobby screens, the loopback server answering their requests: played
// by the autopilot from the screen alone, or tapped by hand where one tap matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "lobby/box/card_pack_popup.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "net/net_hooks.h"
#include "net/network_manager.h"
#include "protocol/messages.h"
#include "scene/scene_change_manager.h"
#include "testing/tutorial_autopilot.h"
#include "tests/lobby/box_lobby.h"
#include "tests/tutorial/lobby_overlay_probe.h"
#include "tutorial/tutorial_agent.h"
#include "tutorial/tutorial_lobby_ui.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;
using box_test::Box;

// Progress values are these bits or'd together. The maze leaves 1 | 4 = 5, the start of the tour
// sends 5 | 8 = 13, and the end of the whole tutorial sends 13 | 32 | 64 = 109.
constexpr int32_t kNick = 1, kMaze = 4, kLobby = 8, kPVPEnd = 32, kEnd = 64;
constexpr int32_t kTourCard = 1010000;  // rating 2: level 1 to 2 takes 2 copies and 200 gold
constexpr int32_t kKnight = 1001000, kArcher = 1002000;
constexpr int32_t kGold = 1, kMasteryPoint = 14, kExp = 15;
constexpr int32_t kFirstMastery = 1;

template <typename T>
constexpr uint16_t Id() {
  // Gives the id as a compile-time constant, so that requests, replies and the expected lists
  // below are all named by message type.
  return MessageId<T>();
}

// The player the maze tutorial leaves in the lobby: a box in the first slot, copies and gold
// enough to level the tour's card up, one mastery point.
loopback::UserLoadDescription AfterTheMaze(bool box = true) {
  loopback::UserLoadDescription d;
  d.tutorial = kNick | kMaze;
  // The tour's card is owned but is in no deck slot, so the deck step has something to put in. Its
  // 3 copies and the 1000 gold cover the upgrade's 2 and 200 without the box's contents, which the
  // run with no box relies on.
  d.cards = {{kTourCard, 1, 3}, {kKnight, 1, 1}, {kArcher, 1, 1}};
  d.decks = {{kKnight, kArcher, 0, 0, 0, 0, 0, 0}};
  d.items = {{kGold, 1000}, {kMasteryPoint, 1}, {kExp, 0}};
  if (box) d.boxes = {box_test::Loaded(Box{0, box_test::kBox, 1})};
  return d;
}

std::vector<uint8_t> UpgradeReply() {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_Card_Upgrade>([](FB& b) {
    // Amounts here are changes, not totals: 200 gold goes, and the mastery point comes on top of
    // the one the player loaded with.
    std::vector<flatbuffers::Offset<NT::ItemInfo>> items{NT::CreateItemInfo(b, kGold, -200),
                                                         NT::CreateItemInfo(b, kExp, 20),
                                                         NT::CreateItemInfo(b, kMasteryPoint, 1)};
    // FlatBuffers forbids building a child while its parent table is open. The card info and the
    // vector are arguments, so both are finished before this call starts the reply's table.
    return NT::CreateS2C_User_Card_Upgrade(b, 0, NT::Createst_card_info(b, kTourCard, 1, -2),
                                           b.CreateVector(items),
                                           /*avatar levels*/ 1);
  }));
}

std::vector<uint8_t> DeckReply() {
  // The deck of AfterTheMaze with the knight in slot 0 replaced by the tour's card, which agrees
  // with the slot 0 that the autopilot test expects in the request.
  return loopback::FrameOf(BuildMessage<NT::S2C_User_Deck_Update>([](FB& b) {
    return NT::CreateS2C_User_Deck_Update(
        b, 0,
        NT::Createst_deck_info(b, 0,
                               b.CreateVector(std::vector<int32_t>{kTourCard, kArcher, 0, 0, 0, 0, 0, 0})));
  }));
}

std::vector<uint8_t> MasteryLoadReply() {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_Mastery_Load>([](FB& b) {
    // Just the first mastery is open, and its id is kFirstMastery, the one the Get request must
    // then name.
    std::vector<flatbuffers::Offset<NT::MasteryInfo>> list{
        NT::CreateMasteryInfo(b, NT::MasterySlotState_Open, 1, 0),
        NT::CreateMasteryInfo(b, NT::MasterySlotState_Close, 2, 0),
        NT::CreateMasteryInfo(b, NT::MasterySlotState_Close, 3, 0)};
    return NT::CreateS2C_User_Mastery_Load(b, b.CreateVector(list));
  }));
}

std::vector<uint8_t> MasteryGetReply() {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_Mastery_Get>([](FB& b) {
    std::vector<flatbuffers::Offset<NT::MasteryInfo>> list{
        NT::CreateMasteryInfo(b, NT::MasterySlotState_Get, kFirstMastery, 1)};
    std::vector<flatbuffers::Offset<NT::ItemInfo>> items{NT::CreateItemInfo(b, kMasteryPoint, -1)};
    return NT::CreateS2C_User_Mastery_Get(b, 0, b.CreateVector(list), b.CreateVector(items));
  }));
}

// A lobby of the box tests whose server answers every request the tour's screens send. Game time
// waits while a request is out, so no give-up of the tour can come from the network's pace.
struct TourLobby {
  box_test::BoxLobby lobby;
  // Must stay declared after lobby: members are initialized in declaration order, and this binds
  // to a part of it.
  LobbyFixture& f = lobby.f;

  explicit TourLobby(bool box = true) {
    if (box) {
      // The first open starts a box that is ready at once; the second opens it.
      Answer<NT::C2S_User_CardPack_Open, NT::S2C_User_CardPack_Open>(
          box_test::OpenFrame(0, Box{0, box_test::kBox, 1, 1, 1, 0}));
      // Second reply for the same request id, so Answer's count for it becomes 2 and Settled
      // expects up to two replies.
      Answer<NT::C2S_User_CardPack_Open, NT::S2C_User_CardPack_Open>(
          box_test::OpenFrame(0, Box{0, 0, 0}, {{{kGold, 100}}, {{kTourCard, 2}}}));
    }
    Answer<NT::C2S_User_Card_Upgrade, NT::S2C_User_Card_Upgrade>(UpgradeReply());
    Answer<NT::C2S_User_Deck_Update, NT::S2C_User_Deck_Update>(DeckReply());
    Answer<NT::C2S_User_Mastery_Load, NT::S2C_User_Mastery_Load>(MasteryLoadReply());
    Answer<NT::C2S_User_Mastery_Get, NT::S2C_User_Mastery_Get>(MasteryGetReply());
    // Set before Enter, so the user-data request is recorded too; InTheLobby looks for it. The
    // payload is copied because a span is only a view of the sender's bytes.
    NetHooks::Sent = [this](uint16_t id, std::span<const uint8_t> payload) {
      std::lock_guard lock(mutex_);
      sent_.push_back({id, std::vector<uint8_t>(payload.begin(), payload.end())});
    };
  }
  // The hook holds this. It is cleared before the members go, since sent_ and mutex_ are destroyed
  // ahead of lobby, and a frame sent during lobby's teardown would otherwise reach them.
  ~TourLobby() { NetHooks::Sent = nullptr; }

  bool Enter(int32_t tutorial, bool box = true) {
    loopback::UserLoadDescription load = AfterTheMaze(box);
    // Replaces the progress AfterTheMaze sets. The box argument has to agree with the
    // constructor's, which decides whether the opens are answered.
    load.tutorial = tutorial;
    return lobby.Enter(load);
  }

  TutorialAutopilot& Autopilot() {
    auto host = f.world.Spawn("Autopilot");
    f.world.DontDestroyOnLoad(&host->GetObject());  // it plays on across the scene changes
    return *host->GetObject().AddComponent<TutorialAutopilot>();
  }

  // Frames of virtual time until `done`; after each, the replies to what it sent are let in.
  bool Run(const std::function<bool()>& done, double maxSeconds) {
    // Only stepped frames count towards maxSeconds; the wait in Pump adds nothing to t. A caller
    // that just wants time to pass gives a condition that stays false and ignores the result.
    for (double t = 0; t < maxSeconds; t += engine::TestWorld::kFrame) {
      if (done()) return true;
      f.world.Step();
      // False here means that a scripted reply never got handled, so a failed Run is not always a
      // timeout.
      if (!Settled() && !f.Pump([this] { return Settled(); })) return false;
    }
    // The loop tests before each step, so this catches a condition that came true in the last
    // frame.
    return done();
  }

  // What the lobby sent once the user data was asked for: ids in order, then the progress bits of
  // each tutorial update, then the messages of one kind.
  std::vector<uint16_t> SentIds() const {
    std::vector<uint16_t> ids;
    // Walks a copy made under the lock, so frames recorded meanwhile cannot disturb the loop.
    for (const auto& [id, payload] : InTheLobby())
      if (id != Id<NT::C2S_Time_Sync>()) ids.push_back(id);
    return ids;
  }
  std::vector<int32_t> ProgressSent() const {
    std::vector<int32_t> bits;
    for (const auto* update : Sent<NT::C2S_User_Tutorial_Update>()) bits.push_back(update->NTutorial());
    return bits;
  }
  template <typename T>
  std::vector<const T*> Sent() const {
    // The pointers returned look into the payload buffers held by sent_. They outlive the lock
    // because nothing is removed from sent_, and its growth moves the payload vectors without
    // moving their bytes. They are good for as long as this TourLobby.
    std::lock_guard lock(mutex_);
    std::vector<const T*> out;
    for (const auto& [id, payload] : sent_)
      if (id == Id<T>()) out.push_back(flatbuffers::GetRoot<T>(payload.data()));
    return out;
  }

 private:
  template <typename Request, typename Reply>
  void Answer(std::vector<uint8_t> frame) {
    lobby.Answer(Id<Request>(), std::move(frame));
    // Repeated calls for one request share an entry: the count is the number of replies scripted
    // for it.
    Answered& answered = answered_[Id<Request>()];
    answered.reply = Id<Reply>();
    ++answered.count;
  }

  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> InTheLobby() const {
    std::lock_guard lock(mutex_);
    auto load = std::find_if(sent_.begin(), sent_.end(),
                             [](const auto& frame) { return frame.first == Id<NT::C2S_User_Load_Data>(); });
    // Starts just past the load request, or at the first frame if there was none. The mutex is not
    // recursive, so callers must not hold it.
    return {load == sent_.end() ? sent_.begin() : load + 1, sent_.end()};
  }

  bool Settled() const {
    // Requests with no scripted answer, such as the tutorial update, have no entry and are never
    // waited for.
    for (const auto& [request, answer] : answered_) {
      size_t sent = 0;
      {
        std::lock_guard lock(mutex_);
        for (const auto& frame : sent_) sent += frame.first == request;
      }
      // Capped at the scripted count. With two box opens scripted, one sent waits for one reply,
      // while a third would still wait for two and not for a reply that cannot come.
      if (f.HandledCount(answer.reply) < std::min(sent, answer.count)) return false;
    }
    return true;
  }

  struct Answered {
    uint16_t reply = 0;
    size_t count = 0;
  };
  std::map<uint16_t, Answered> answered_;
  // Mutable so that the const readers can lock it.
  mutable std::mutex mutex_;
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> sent_;
};

std::string Text(const std::string& key) {
  // The key must exist in the table, as the row is dereferenced unchecked.
  return std::string(TBL::STRINGTABLEDATA_TABLE::FindById(key)->Description);
}

bool HighlightShown() {
  TutorialLobbyUI* overlay = LobbyOverlay();
  // Can be polled while no overlay exists, which reads as not shown.
  return overlay && overlay->UITargetTingImage->GetObject().ActiveInHierarchy();
}

void TapHighlight() {
  // Needs a live overlay, so wait for HighlightShown first. The tap is only queued here; frames
  // must run before its effect can be checked.
  auto& rect = engine::ui::RectOf(LobbyOverlay()->UITargetTingImage->GetObject());
  engine::ui::EventSystem::QueueTap(engine::ui::LocalPointToScreenPoint(rect, rect.GetRect().Center()));
}

const std::vector<std::string> kBattle{"BattleScene", "MazeMap_01"};

TEST(LobbyTour, TheAutopilotTakesTheTourToTheBotBattleAndTheReturnEndsTheTutorial) {
  TourLobby t;
  ASSERT_TRUE(t.Enter(kNick | kMaze));
  TutorialAutopilot& pilot = t.Autopilot();
  // Two loads mean both scenes of kBattle have been loaded.
  ASSERT_TRUE(t.Run([&] { return t.f.scenesLoaded.size() == 2; }, 300))
      << ::testing::PrintToString(pilot.gestures) << "\n"
      << t.f.Screen();

  EXPECT_EQ(t.f.scenesLoaded, kBattle);
  EXPECT_TRUE(UIManager::Instance()->IsTutorial);
  EXPECT_EQ(NetworkManager::Instance()->BattleZoneType, NT::BattleZoneType_PVP_Matching);
  // Each screen sent its own request, in the tour's order; the PVP button sent nothing.
  EXPECT_EQ(t.SentIds(),
            (std::vector<uint16_t>{Id<NT::C2S_User_Tutorial_Update>(), Id<NT::C2S_User_CardPack_Open>(),
                                   Id<NT::C2S_User_CardPack_Open>(), Id<NT::C2S_User_Card_Upgrade>(),
                                   Id<NT::C2S_User_Deck_Update>(), Id<NT::C2S_User_Mastery_Load>(),
                                   Id<NT::C2S_User_Mastery_Get>()}));
  EXPECT_EQ(t.ProgressSent(), (std::vector<int32_t>{kNick | kMaze | kLobby}));
  ASSERT_EQ(t.Sent<NT::C2S_User_Card_Upgrade>().size(), 1u);
  EXPECT_EQ(t.Sent<NT::C2S_User_Card_Upgrade>()[0]->NCardID(), kTourCard);
  ASSERT_EQ(t.Sent<NT::C2S_User_Deck_Update>().size(), 1u);
  EXPECT_EQ(t.Sent<NT::C2S_User_Deck_Update>()[0]->CardIndex(), kTourCard);
  EXPECT_EQ(t.Sent<NT::C2S_User_Deck_Update>()[0]->Slot(), 0);
  ASSERT_EQ(t.Sent<NT::C2S_User_Mastery_Get>().size(), 1u);
  EXPECT_EQ(t.Sent<NT::C2S_User_Mastery_Get>()[0]->NMasteryID(), kFirstMastery);
  EXPECT_EQ(LobbyOverlay()->curTutorialStep, eTutorialLobby::LobbyEnd);

  // The bot battle won, its result popup's close loads the lobby again.
  UserInfoManager::Instance()->SetTutorialStep(TutorialID::PVPEnd);
  // Lets the battle's own loading finish before the lobby is asked for.
  ASSERT_TRUE(t.Run([] { return !SceneChangeManager::Instance()->IsLoading(); }, 20));
  SceneChangeManager::Instance()->LoadScene("LobbyScene");
  ASSERT_TRUE(t.Run([] { return !UIManager::Instance()->IsTutorial; }, 60))
      << ::testing::PrintToString(pilot.gestures) << "\n"
      << t.f.Screen();
  EXPECT_EQ(LobbyOverlay()->curTutorialStep, eTutorialLobby::PVPEnd);
  EXPECT_EQ(LobbyOverlay()->dec->GetText(), Text("Tutorial_Info0018"));
  // Only the last update is checked: 1 | 4 | 8 | 32 | 64 = 109.
  EXPECT_EQ(t.ProgressSent().back(), kNick | kMaze | kLobby | kPVPEnd | kEnd);
  EXPECT_TRUE(LobbyTakesInput());
  EXPECT_FALSE(LobbyOverlay()->DozozBox->ActiveSelf());
}

TEST(LobbyTour, WithNoBoxInTheFirstSlotTheTourGivesUpThereAndStillReachesTheBotBattle) {
  TourLobby t(/*box=*/false);
  // Capturing before Enter, so that nothing logged from the lobby's first frame on is missed.
  engine::log::Capture log;
  ASSERT_TRUE(t.Enter(kNick | kMaze, /*box=*/false));
  TutorialAutopilot& pilot = t.Autopilot();
  ASSERT_TRUE(t.Run([&] { return t.f.scenesLoaded.size() == 2; }, 300))
      << ::testing::PrintToString(pilot.gestures) << "\n"
      << t.f.Screen();
  EXPECT_EQ(t.f.scenesLoaded, kBattle);
  EXPECT_TRUE(log.Contains("the box popup did not come"));
  EXPECT_EQ(t.SentIds(),
            (std::vector<uint16_t>{Id<NT::C2S_User_Tutorial_Update>(), Id<NT::C2S_User_Card_Upgrade>(),
                                   Id<NT::C2S_User_Deck_Update>(), Id<NT::C2S_User_Mastery_Load>(),
                                   Id<NT::C2S_User_Mastery_Get>()}));
}

TEST(LobbyTour, OnAReturnBeforeTheBotBattleTheFirstTapOnlyContinues) {
  TourLobby t;
  ASSERT_TRUE(t.Enter(kNick | kMaze | kLobby));
  ASSERT_TRUE(t.Run([] { return HighlightShown(); }, 20));
  EXPECT_EQ(LobbyOverlay()->curTutorialStep, eTutorialLobby::PVPStart);
  EXPECT_EQ(LobbyOverlay()->dec->GetText(), Text("Tutorial_Info0017"));

  TapHighlight();
  // Half a second in which a wrongly accepted first tap would show up as a scene load.
  t.Run([] { return false; }, 0.5);
  EXPECT_TRUE(t.f.scenesLoaded.empty());
  ASSERT_TRUE(HighlightShown());
  TapHighlight();
  ASSERT_TRUE(t.Run([&] { return t.f.scenesLoaded.size() == 2; }, 20));
  EXPECT_EQ(t.f.scenesLoaded, kBattle);
  EXPECT_TRUE(t.ProgressSent().empty());  // the resume sets no bit
}

TEST(LobbyTour, ARestartStopsTheStepUnderWay) {
  TourLobby t;
  ASSERT_TRUE(t.Enter(kNick | kMaze));
  ASSERT_TRUE(t.Run([] { return HighlightShown(); }, 20));  // on the first box slot
  // The bit is already set at the first highlight, which is why the restart below resumes at the
  // PVP prompt and not at the box.
  ASSERT_TRUE(UserInfoManager::Instance()->CheckTutorial(TutorialID::LobbyEnd));

  TutorialAgent::Instance()->StartLobbyTutorial();  // resumes at the PVP prompt
  // No frame has run since the restart, so the call itself must have hidden the old step's
  // highlight.
  EXPECT_FALSE(HighlightShown());
  ASSERT_TRUE(t.Run([] { return HighlightShown(); }, 20));
  TapHighlight();
  t.Run([] { return false; }, 0.5);
  EXPECT_EQ(CardPackPopup::GetPopup(), nullptr);  // the box step's press went with its step
  TapHighlight();
  ASSERT_TRUE(t.Run([&] { return t.f.scenesLoaded.size() == 2; }, 20));
}

}  // namespace
}  // namespace tavoril
