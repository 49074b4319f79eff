// The player's name: the length rule, the first-nickname popup at sign-in and the nickname change
// from the profile, against the loopback server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "box_lobby.h"
#include "engine/ui/event_system.h"
#include "lobby/lobby_screens.h"
#include "lobby/profile/create_nickname_popup.h"
#include "lobby/profile/nickname_change_popup.h"
#include "lobby/profile/profile_popup.h"
#include "protocol/field_reads.h"
#include "testing/lobby_fixture.h"
#include "ui/popup/popup_manager.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using Builder = flatbuffers::FlatBufferBuilder;
using loopback::UserLoadDescription;

// Eight syllables of one UTF-16 unit and three UTF-8 bytes each: 24 bytes long, but 8 x 2 = 16 by
// the rule, exactly the upper limit.
const std::string kHangul8 = "가나다라마바사아";

struct LengthCase {
  std::string text;
  bool holds;
};

// The accepted weight runs from 4 to 16: "abc" is too light, "abcd" and sixteen letters pass,
// seventeen do not. Two of the broken texts contain "abcd", which passes by itself, so it is their
// bad bytes that get them refused.
TEST(Nickname, LengthRuleWeighsAsciiOneOtherUnitsTwoAndRefusesBrokenText) {
  // Some literals are split after an escape, as in "\x80" "a", because a hex escape takes in every
  // hex digit that follows and would swallow the letter.
  for (const LengthCase& c : std::initializer_list<LengthCase>{
           {"abc", false},
           {"abcd", true},
           {"abcdefghijklmnop", true},
           {"abcdefghijklmnopq", false},
           {kHangul8, true},                   // 16
           {kHangul8 + "자", false},            // 18
           {"ab" + kHangul8.substr(0, 21), true},  // 2 + 7 Hangul = 16
           {"ab" + kHangul8, false},            // 2 + 16
           {"\xF0\x9F\x98\x80", true},          // one character beyond U+FFFF: two units, 4
           {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true},      // 16
           {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80" "a", false},  // 17
           {"abcd\xFF", false},                 // no UTF-8 lead byte
           {"\xC0\x80" "abcd", false},          // an overlong NUL
           {"abc\xEA\xB0", false},              // a cut sequence
           {"ab\xED\xA0\x80" "cd", false},      // a surrogate written as UTF-8
       }) {
    SCOPED_TRACE(c.text);
    // Compared with the expected value instead of being expected true, so that one table holds the
    // accepted and the refused texts.
    EXPECT_EQ(CreateNicknamePopup::CheckNickNameLength(c.text), c.holds);
  }
}

UserLoadDescription NewPlayer() {
  UserLoadDescription d;
  // With no tutorial step done, signing in leads to the first-nickname popup.
  d.tutorial = 0;
  return d;
}

// Result 0 accepts the name. The tests use 7 and 3 as refusals, with an empty name.
std::vector<uint8_t> NicknameReply(int32_t result, const std::string& name) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_Nickname_Change>([&](Builder& b) {
    // FlatBuffers does not allow a string or vector to be built while a table is open. The string
    // is therefore made first, and the vector as an argument, before the call that starts the
    // table.
    auto nick = b.CreateString(name);
    return NT::CreateS2C_User_Nickname_Change(b, result, nick, b.CreateVector(std::vector<flatbuffers::Offset<NT::ItemInfo>>{}));
  }));
}

// Lists the names in the order the server received them, so one comparison checks the number of
// requests, their order and their text.
std::vector<std::string> SentNames(const LobbyFixture& f) {
  std::vector<std::string> names;
  for (const auto& frame : f.server.Received())
    if (frame.id == MessageId<NT::C2S_User_Nickname_Change>())
      names.emplace_back(ReadText(flatbuffers::GetRoot<NT::C2S_User_Nickname_Change>(frame.payload.data())->SNickname()));
  return names;
}

// Looks for the target below the given root, so no full scene path is needed. A null root or an
// unknown path gives false, and the world steps once in any case, so a click's effects are in
// place on return.
bool ClickIn(LobbyFixture& f, engine::Object* root, std::string_view path) {
  engine::Object* target = root ? root->Find(path) : nullptr;
  const bool clicked = target && engine::ui::EventSystem::Click(target);
  f.world.Step();
  return clicked;
}

// Null while no such popup is open, which is why the tests assert it before use.
CreateNicknamePopup* FirstNicknamePopup() { return LobbyScreens::Instance().CreateNickNamePopup.get(); }

TEST(Nickname, ANewPlayerGetsThePopupWhichTypesItsIntroductionAndSkipsItOnAPress) {
  LobbyFixture f;
  f.Script(NewPlayer());
  ASSERT_TRUE(f.SignIn());
  f.world.Step();
  CreateNicknamePopup* popup = FirstNicknamePopup();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->GetObject().ActiveInHierarchy());
  EXPECT_TRUE(f.Shows("확인"));
  // The colour tag is part of the expected string, since GetText returns the text with its markup.
  const std::string intro = "환영합니다, 모험가님!\n앞으로 불릴 <color=#FFD24A>닉네임</color>을 정해주세요.";
  // Long enough for some of the text to be typed and too short for all of it.
  f.world.Advance(0.5, 1.0f / 60);
  const std::string partial = popup->dec->GetText();
  EXPECT_FALSE(partial.empty());
  EXPECT_LT(partial.size(), intro.size());
  // The text so far must be the beginning of the whole, byte for byte. Together with the two
  // checks above it is a true prefix, neither empty nor complete.
  EXPECT_EQ(intro.compare(0, partial.size(), partial), 0);
  // The tap is queued, not carried out at once, so the world has to step before the text can be
  // complete. It falls on a corner point instead of a control.
  engine::ui::EventSystem::QueueTap({10, 10});
  f.world.Step();
  f.world.Step();
  EXPECT_EQ(popup->dec->GetText(), intro);

  // The button follows the rule as the name is typed.
  EXPECT_FALSE(popup->btn->interactable);
  popup->input->TypeText("abc");
  EXPECT_FALSE(popup->btn->interactable);
  // Typing adds to the field: "abc" weighs 3 and "abcd" 4, the least that is allowed, so this one
  // letter enables the button.
  popup->input->TypeText("d");
  EXPECT_TRUE(popup->btn->interactable);
  EXPECT_TRUE(f.scenesLoaded.empty());
}

TEST(Nickname, CreateSendsTheNameOnceAndAnAcceptedNameStartsTheMazeTutorial) {
  LobbyFixture f;
  // Atomic because the server's script waits on it while the test sets it.
  std::atomic<bool> pressedTwice{false};
  f.Script(NewPlayer())
      .Expect<NT::C2S_User_Nickname_Change>()
      .Do([&] {  // the reply waits for the second press
        // Waits at most 5000 x 1 ms, about five seconds, so a test that stops before the second
        // press cannot hold the script for ever.
        for (int i = 0; i < 5000 && !pressedTwice; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      })
      .Send(NicknameReply(0, "모험가"));
  ASSERT_TRUE(f.SignIn());
  f.world.Step();
  CreateNicknamePopup* popup = FirstNicknamePopup();
  ASSERT_TRUE(popup);
  popup->input->TypeText("모험가");
  engine::Object* root = &popup->GetObject();
  ASSERT_TRUE(ClickIn(f, root, "Window/Body/CreateBtn"));
  // Pressed while the reply is still held back. The click lands and returns true, but it must not
  // send the name again.
  ASSERT_TRUE(ClickIn(f, root, "Window/Body/CreateBtn"));
  // Set after both presses; an earlier release could let the reply in between them, and the second
  // press would no longer test the wait.
  pressedTwice = true;
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_User_Nickname_Change>()));
  // The two scenes load one after the other and some time after the reply, so the test runs the
  // world until both are there.
  f.world.RunUntil([&] { return f.scenesLoaded.size() >= 2; }, 20);
  EXPECT_EQ(SentNames(f), std::vector<std::string>{"모험가"});
  // The order counts: the battle scene first, then the maze map.
  EXPECT_EQ(f.scenesLoaded, (std::vector<std::string>{"BattleScene", "MazeMap_01"}));
  EXPECT_TRUE(UIManager::Instance()->IsTutorial);
  EXPECT_TRUE(UserInfoManager::Instance()->CheckTutorial(TutorialID::CreateNicName));
  EXPECT_EQ(UserInfoManager::Instance()->UserName, "모험가");
}

TEST(Nickname, ARefusalShowsItsTextAndClosingItAllowsAnotherName) {
  LobbyFixture f;
  // The script answers the first name with a refusal and expects one more. That second request
  // gets no reply, as the test checks only that it was sent.
  f.Script(NewPlayer())
      .Expect<NT::C2S_User_Nickname_Change>()
      .Send(NicknameReply(7, ""))
      .Expect<NT::C2S_User_Nickname_Change>();
  ASSERT_TRUE(f.SignIn());
  f.world.Step();
  CreateNicknamePopup* popup = FirstNicknamePopup();
  ASSERT_TRUE(popup);
  popup->input->TypeText("first");
  ASSERT_TRUE(ClickIn(f, &popup->GetObject(), "Window/Body/CreateBtn"));
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_User_Nickname_Change>()));
  f.world.Advance(0.5);
  EXPECT_TRUE(f.Shows("닉네임 생성에 실패했습니다. 다른 이름으로 진행 하세요"));
  EXPECT_TRUE(f.scenesLoaded.empty());
  // A refusal must leave the step open, as it is an accepted name that completes it.
  EXPECT_FALSE(UserInfoManager::Instance()->CheckTutorial(TutorialID::CreateNicName));

  // Until the message is closed a create sends nothing (the message covers the button, so it is
  // asked for directly).
  popup->input->SetText("second");
  popup->OnClickCreateNickname();
  f.world.Advance(0.2);
  EXPECT_EQ(SentNames(f), std::vector<std::string>{"first"});
  auto& system = PopupManager::Instance().SystemStack;
  ASSERT_FALSE(system.empty());
  // The message is the last entry of the system stack, and its button is looked up below its own
  // root.
  ASSERT_TRUE(ClickIn(f, &system.back()->GetObject(), "Window/OkBtn"));
  popup->input->SetText("third");
  ASSERT_TRUE(ClickIn(f, &popup->GetObject(), "Window/Body/CreateBtn"));
  ASSERT_TRUE(f.WaitSent(MessageId<NT::C2S_User_Nickname_Change>(), 2));
  // "second" is missing altogether: it was neither sent while the message was open nor kept back
  // and sent once it closed.
  EXPECT_EQ(SentNames(f), (std::vector<std::string>{"first", "third"}));
}

// ---- the change from the profile

std::vector<uint8_t> ProfileReply() {
  // A record of zeros with no mazes is enough here, since the profile is just the way to the
  // change popup.
  return loopback::FrameOf(BuildMessage<NT::S2C_User_Profile_Load>([](Builder& b) {
    auto season = NT::CreateUserSeasonInfo(b, 0, 0, 0, 0);
    auto previous = NT::CreateUserSeasonInfo(b, 0, 0, 0, 0);
    auto pvp = NT::CreateUserPVPInfo(b, 0, 0, 0);
    return NT::CreateS2C_User_Profile_Load(b, 0, season, previous, pvp,
                                           b.CreateVector(std::vector<flatbuffers::Offset<NT::UserMazeInfo>>{}));
  }));
}

const std::string kProfileButton = std::string(LobbyFixture::kHub) + "/MatchingEffectPanel_Top2/FeatureButtons/ProfileBtn";

class NicknameChange : public ::testing::Test {
 protected:
  // Must stay above f, which refers to a member of it and is initialised after it.
  box_test::BoxLobby lobby;
  LobbyFixture& f = lobby.f;

  // A lobby with `cash` jewels and the change popup open over the profile.
  NickNameChangePopup* Open(int32_t cash) {
    UserLoadDescription d = LobbyPlayer();
    d.items = {{2, cash}};
    // Prepared before the lobby is entered, so that the answer is ready when the profile button
    // sends its request.
    lobby.Answer(MessageId<NT::C2S_User_Profile_Load>(), ProfileReply());
    if (!lobby.Enter(d)) return nullptr;
    if (!f.Click(kProfileButton) || !f.WaitHandled(MessageId<NT::S2C_User_Profile_Load>())) return nullptr;
    // Gives the profile a frame to come up after the reply, as the next click needs a button
    // inside it.
    f.world.Step();
    if (!f.Click("LobbyUI/ProfilePopup/Window/User/NickNameChangeBtn")) return nullptr;
    return LobbyScreens::Instance().NickNameChangePopup.get();
  }

  // True means that the button was pressed, not that the name was accepted; the outcome has to be
  // read from the popup's message or its panels.
  bool Change(NickNameChangePopup& popup, const std::string& name) {
    popup.NewNickNameInputField->SetText(name);
    return ClickIn(f, &popup.GetObject(), "Window/ChangePanel/ChangeBtn");
  }
};

TEST_F(NicknameChange, RefusesAnEmptyNameTheCurrentOneInOtherCaseAndOneThePlayerCannotPay) {
  // 100 jewels are too few for any change, so the first two messages also show that the name is
  // checked before the price.
  NickNameChangePopup* popup = Open(100);  // the change costs 200 jewels
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->CostItemCountText->GetText(), "200");
  EXPECT_EQ(popup->CostItemIcon->sprite, "ImageResource/Item/cash");
  for (auto [name, message] : std::initializer_list<std::pair<const char*, const char*>>{
           {"", "변경할 닉네임을 입력해주세요."},
           {"tESTER", "현재 닉네임과 다른 닉네임을 입력하세요."},
           {"Other", "닉네임 변경에 필요한 비용이 부족합니다."}}) {
    SCOPED_TRACE(name);
    // The same popup serves all three names, so a refusal has to leave it open and its button
    // working.
    ASSERT_TRUE(Change(*popup, name));
    EXPECT_EQ(popup->MessageText->GetText(), message);
  }
  f.world.Advance(0.2);
  // All three refusals are made without asking the server.
  EXPECT_EQ(f.SentCount(MessageId<NT::C2S_User_Nickname_Change>()), 0u);
}

TEST_F(NicknameChange, TheCurrentNameInOtherCaseIsRefusedInEveryScriptWithCase) {
  // Too few jewels on purpose: a name taken as different gets the cost message, and one taken as
  // the same gets the other, so the text tells the two apart.
  NickNameChangePopup* popup = Open(100);
  ASSERT_TRUE(popup);
  struct Case {
    const char* current;
    const char* typed;
    const char* message;
  };
  // Only case is ignored. "Apfel" differs from "Äpfel" by its accent, and "용사님" merely begins with
  // the current name, so both pass on to the price.
  for (const Case& c : std::initializer_list<Case>{
           {"Äpfel", "äPFEL", "현재 닉네임과 다른 닉네임을 입력하세요."},
           {"Дракон", "дРАКОН", "현재 닉네임과 다른 닉네임을 입력하세요."},
           {"Ｔｅｓｔ", "ｔＥＳＴ", "현재 닉네임과 다른 닉네임을 입력하세요."},  // full-width letters
           {"Äpfel", "Apfel", "닉네임 변경에 필요한 비용이 부족합니다."},
           {"용사", "용사님", "닉네임 변경에 필요한 비용이 부족합니다."}}) {
    SCOPED_TRACE(c.typed);
    // Changed while the popup is open, so the check has to read the player's name at the press and
    // not keep the one from its opening.
    UserInfoManager::Instance()->UserName = c.current;
    ASSERT_TRUE(Change(*popup, c.typed));
    EXPECT_EQ(popup->MessageText->GetText(), c.message);
  }
}

TEST_F(NicknameChange, AnAcceptedChangeRenamesThePlayerAndTheProfileAndShowsTheCompletion) {
  // Answers to the same message are used in the order they were added: the first press meets
  // result 3, the second result 0.
  lobby.Answer(MessageId<NT::C2S_User_Nickname_Change>(), NicknameReply(3, ""));
  lobby.Answer(MessageId<NT::C2S_User_Nickname_Change>(), NicknameReply(0, "NewName"));
  // 500 jewels cover the price of 200, so the request is really sent.
  NickNameChangePopup* popup = Open(500);
  ASSERT_TRUE(popup);
  ASSERT_TRUE(Change(*popup, "NewName"));
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_User_Nickname_Change>()));
  EXPECT_EQ(popup->MessageText->GetText(), "변경 가능한 시간이 지나지 않았습니다");
  // A refused change leaves the name alone, and the popup can be used again straight away.
  EXPECT_EQ(UserInfoManager::Instance()->UserName, "Tester");

  ASSERT_TRUE(Change(*popup, "NewName"));
  // Waits for the second reply in total. Without the 2, the one already handled would satisfy the
  // wait at once.
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_User_Nickname_Change>(), 2));
  EXPECT_EQ(UserInfoManager::Instance()->UserName, "NewName");
  EXPECT_EQ(LobbyScreens::Instance().UserProfilePopup->NicName->GetText(), "NewName");
  // The popup stays open and swaps its change panel for the completion.
  EXPECT_FALSE(popup->NickNameChangeObject->ActiveSelf());
  EXPECT_TRUE(popup->ChangeCompleteObject->ActiveSelf());

  // Closing frees the slot, so the profile can open the change again.
  ASSERT_TRUE(ClickIn(f, &popup->GetObject(), "Window/CloseBtn"));
  EXPECT_FALSE(LobbyScreens::Instance().NickNameChangePopup);
  ASSERT_TRUE(f.Click("LobbyUI/ProfilePopup/Window/User/NickNameChangeBtn"));
  ASSERT_TRUE(LobbyScreens::Instance().NickNameChangePopup);
  // The new popup starts on its change panel again, not on the completion shown before.
  EXPECT_TRUE(LobbyScreens::Instance().NickNameChangePopup->NickNameChangeObject->ActiveSelf());
}

TEST_F(NicknameChange, EachMessagesClearEmptiesOnlyItsOwnMessage) {
  NickNameChangePopup* popup = Open(100);
  ASSERT_TRUE(popup);
  // Counting from here, this message is due to go at 2.0 s. The second, shown at 1.5 s, is due at
  // 3.5 s.
  popup->ShowMessage("first");
  f.world.Advance(1.5);
  popup->ShowMessage("second");
  // Now at 2.5 s, after the first clear and before the second.
  f.world.Advance(1.0);  // the first one's 2 s are over
  EXPECT_EQ(popup->MessageText->GetText(), "second");
  // Now at 3.6 s, just past the second message's own time.
  f.world.Advance(1.1);
  EXPECT_EQ(popup->MessageText->GetText(), "");
}

}  // namespace
}  // namespace tavoril
