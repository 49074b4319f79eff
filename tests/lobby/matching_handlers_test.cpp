#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "net/network_manager.h"
#include "protocol/messages.h"
#include "testing/lobby_fixture.h"
#include "testing/recording_matching_screens.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FBB = flatbuffers::FlatBufferBuilder;

// Returns a builder that the script runs later, so the arguments are captured by value; references
// would dangle by then.
auto Enter(int32_t result, int32_t type, int32_t id) {
  return [=](FBB& b) { return NT::CreateS2C_Matching_Enter(b, result, type, id); };
}
auto Exit(int32_t result) {
  return [=](FBB& b) { return NT::CreateS2C_Matching_Exit(b, result); };
}
auto Complete(int32_t result) {
  return [=](FBB& b) { return NT::CreateS2C_Matching_Complete(b, result); };
}

// The friendly room popup and the cooperation screen stand in, open, in the lobby.
struct MatchingScreens {
  RecordingFriendlyMatchingPopup* popup = nullptr;
  RecordingCooperationUI* coop = nullptr;
  MatchingScreens() {
    popup = engine::Object::Create("FriendlyMatchingPopup")->AddComponent<RecordingFriendlyMatchingPopup>();
    coop = engine::Object::Create("CooperationUI")->AddComponent<RecordingCooperationUI>();
    LobbyScreens::Instance().friendlyMatchingPopup = popup->GetHandle<FriendlyMatchingPopup>();
    LobbyScreens::Instance().CooperationModeUI = coop->GetHandle<CooperationUI>();
  }
};

// Type 1 goes to the friendly popup, type 4 to the cooperation screen, and type 5 to the
// cooperation screen while also storing its id, 55, as the current matching.
TEST(MatchingHandlers, EachMatchingKindReachesItsScreen) {
  LobbyFixture f;
  f.Script(LobbyPlayer())
      .Expect<NT::C2S_User_Quest_Load>()
      .Reply<NT::S2C_Matching_Enter>(Enter(0, 1, 11))
      .Reply<NT::S2C_Matching_Enter>(Enter(0, 4, 44))
      .Reply<NT::S2C_Matching_Enter>(Enter(0, 5, 55))
      .Reply<NT::S2C_Matching_Enter>(Enter(0, 3, 33))
      .Expect<NT::C2S_User_Post_Load>()
      .Reply<NT::S2C_Matching_Exit>(Exit(0))
      .Reply<NT::S2C_Matching_Complete>(Complete(0))
      .Expect<NT::C2S_User_Profile_Load>()
      .Reply<NT::S2C_Matching_Complete>(Complete(0))
      .Expect<NT::C2S_User_SeasonPass_Load>()
      .Reply<NT::S2C_Matching_Complete>(Complete(0));
  ASSERT_TRUE(f.SignIn());
  ASSERT_TRUE(f.RunUntilLobby());
  MatchingScreens screens;
  NetworkManager& net = *NetworkManager::Instance();
  // Marks both requests as still waiting for an answer, so that the later checks can show that the
  // replies release them.
  net.SetPacketResponseInfo(4, 1, false);
  net.SetPacketResponseInfo(4, 3, false);

  f.Hub()->OnClickQuest();
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Enter>(), 4));
  EXPECT_EQ(net.BattleMatchingID, 55);  // a type 3 reply changes nothing
  EXPECT_TRUE(net.IsEnableSendPacket(4, 1));
  f.Hub()->OnClickMail();
  // The exit comes before the completion in the script, so once the completion is handled the exit
  // has been too.
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Complete>()));
  EXPECT_TRUE(net.IsEnableSendPacket(4, 3));
  EXPECT_EQ(net.BattleMatchingID, 0);
  // The open friendly popup takes the completion alone.
  EXPECT_EQ(screens.popup->calls, (std::vector<std::string>{"SetCreateMatchRoom(11)", "RecvCancelMatching()",
                                                            "SetMatchingComplete()"}));
  EXPECT_EQ(screens.coop->calls,
            (std::vector<std::string>{"SetCreateFriendlyMatchingRoomID(44)", "ShowCooperationMatchingUI(5)",
                                      "SetFriendlyMatchingExit()"}));

  // Without the popup the cooperation screen takes it; without either, the lobby's overlay closes.
  screens.popup->GetObject().SetActive(false);
  f.Hub()->OnClickProfile();
  // Handled counts add up over the test: this waits for the second completion, and the last step
  // for the third.
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Complete>(), 2));
  EXPECT_EQ(screens.coop->calls.back(), "SetFriendlyMatchingComplete()");
  screens.coop->GetObject().SetActive(false);
  f.Hub()->StartMatchingEffect(NT::BattleZoneType_PVP_Matching);
  f.world.Advance(0.4);
  // Makes sure the overlay is really up, or the check that the completion closes it would prove
  // nothing.
  ASSERT_TRUE(f.Hub()->IsShowMatchingEffect);
  f.Hub()->OnClickSeasonPass();
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Complete>(), 3));
  EXPECT_FALSE(f.Hub()->IsShowMatchingEffect);
  // Three earlier calls plus one completion for the cooperation screen, and still three for the
  // popup: the last completion reached neither of them.
  EXPECT_EQ(screens.coop->calls.size(), 4u);
  EXPECT_EQ(screens.popup->calls.size(), 3u);
}

TEST(MatchingHandlers, RefusalsShowTheirCodeAndChangeNoScreen) {
  struct Case {
    // A function instead of a ready message, because Reply takes the message type as a template
    // argument and each case has a different one.
    std::function<void(loopback::GameServer&)> reply;
    uint16_t id;
    const char* text;
  };
  for (const Case& c : std::initializer_list<Case>{
           {[](loopback::GameServer& s) { s.Reply<NT::S2C_Matching_Enter>(Enter(7, 2, 0)); },
            MessageId<NT::S2C_Matching_Enter>(), "Matching Request Fail - [7]"},
           {[](loopback::GameServer& s) { s.Reply<NT::S2C_Matching_Exit>(Exit(8)); },
            MessageId<NT::S2C_Matching_Exit>(), "Matching Request Cancel Fail - [8]"},
           {[](loopback::GameServer& s) { s.Reply<NT::S2C_Matching_Complete>(Complete(9)); },
            MessageId<NT::S2C_Matching_Complete>(), "Matching Complete Fail - [9]"},
       }) {
    SCOPED_TRACE(c.text);
    LobbyFixture f;
    c.reply(f.Script(LobbyPlayer()).Expect<NT::C2S_User_Quest_Load>());
    ASSERT_TRUE(f.SignIn());
    ASSERT_TRUE(f.RunUntilLobby());
    MatchingScreens screens;
    f.Hub()->OnClickQuest();
    ASSERT_TRUE(f.WaitHandled(c.id));
    // Gives the message popup time to appear, and a wrongly started overlay time to show itself.
    f.world.Advance(0.5);
    EXPECT_TRUE(f.Shows(c.text));
    EXPECT_TRUE(screens.popup->calls.empty());
    EXPECT_TRUE(screens.coop->calls.empty());
    EXPECT_FALSE(f.Hub()->IsShowMatchingEffect);
  }
}

}  // namespace
}  // namespace tavoril
