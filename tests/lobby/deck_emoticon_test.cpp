/*
 * Drives the deck page's emoticon tab with clicks and drags against a loopback server, then checks
 * the cells on screen, the user's records and the requests that arrived. Each test builds an
 * EmoticonTab, whose Open queues a load reply, signs in, opens the tab and waits until the client
 * has handled that reply. A placement starts with a tap on an owned cell and the Use button, and
 * ends on a target or when the tab is left. A reply to a placement has to be queued before the
 * click that sends its request, because a request that finds its queue empty gets no answer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/screen/emoticon_ani.h"
#include "engine/anim/animator.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "lobby/deck/lobby_emoticon.h"
#include "net/network_manager.h"
#include "protocol/messages.h"
#include "tests/lobby/deck_fixture.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;

// Slots in the messages count from 1 and 0 means not in use, whereas Slot() and InUse() below
// count from 0: the entry {7, 3} is read back as InUse(2).
struct Entry {
  int32_t id;
  uint8_t slot;
};

std::vector<uint8_t> LoadReply(const std::vector<Entry>& entries) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_Emoticon_Load>([&](FB& b) {
    std::vector<flatbuffers::Offset<NT::EmoticonInfo>> list;
    // The time is derived from the id, so a test can tell whose time a record holds: id 7 gives
    // 1700000007.
    for (const Entry& e : entries) list.push_back(NT::CreateEmoticonInfo(b, e.id, e.slot, 1700000000 + e.id));
    // FlatBuffers cannot start a table or vector inside an unfinished one, so the entries come
    // first, then their vector, then the reply table.
    return NT::CreateS2C_User_Emoticon_Load(b, b.CreateVector(list));
  }));
}

// Result 0 accepts the placement. The two entries give the state each emoticon has afterwards: {3,
// 3} with {7, 0} puts 3 in the third slot and takes 7 out of use.
std::vector<uint8_t> SetUseReply(int32_t result, Entry source, Entry target) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_Emoticon_SetUse>([&](FB& b) {
    return NT::CreateS2C_User_Emoticon_SetUse(b, result, NT::CreateEmoticonInfo(b, source.id, source.slot, 0),
                                              NT::CreateEmoticonInfo(b, target.id, target.slot, 0));
  }));
}

// Owned: 1 and 2 in the first slots, 7 in the third, 3 not in use. The entry of 4 names a slot past
// the six and the one of 99 an emoticon the game lacks: both are skipped.
const std::vector<Entry> kOwned = {{1, 1}, {2, 2}, {7, 3}, {3, 0}, {4, 7}, {99, 4}};

// The emoticon tab of the deck page, opened on the server's load reply.
struct EmoticonTab {
  static inline const std::string kTab = DeckPage::kPage + "/EmoticonPage";
  static inline const std::string kUse = DeckPage::kPage + "/SelectObj/UseEmoticonBtn";

  static std::string Owned(int32_t id) {
    return kTab + "/Collection/HaveEmoticonList/LobbyEmoticon" + std::to_string(id) + "/EmoticonBtn";
  }
  static std::string Slot(int slot) { return kTab + "/UsedEmoticons/Slot" + std::to_string(slot) + "/LobbyEmoticon/EmoticonBtn"; }

  DeckPage deck;
  // Has to follow deck: members are initialised in declaration order, and this one binds to the
  // fixture inside it.
  LobbyFixture& f = deck.f;

  // Stops at the first step that fails, so a test asserts the result before it uses Page() or a
  // cell. The load reply can be queued this early because replies are kept by request id and wait
  // there until the tab asks.
  bool Open(const std::vector<Entry>& entries = kOwned) {
    deck.Answer<NT::C2S_User_Emoticon_Load>(LoadReply(entries));
    if (!deck.Open(LobbyPlayer())) return false;
    if (!deck.ClickAndWait(DeckPage::kPage + "/Tabs/EmoticonTab", MessageId<NT::S2C_User_Emoticon_Load>()))
      return false;
    f.world.Step();  // the cells lay out on the next frame
    return Page().currentPage == 1;
  }
  LobbyDeckInfo& Page() const { return *deck.Page(); }
  LobbyEmoticon& Cell(int32_t id) const { return *Page().LobbyEmoticonDic.at(id); }
  LobbyEmoticon& InUse(size_t slot) const { return *Page().UsedEmoticonList.at(slot); }
  static std::string StateOf(const LobbyEmoticon& cell) { return cell.emoticonAni->animator->CurrentState(); }
  bool FrameShown() const { return Page().SelectObj->ActiveSelf(); }
  UserInfoManager& User() const { return *UserInfoManager::Instance(); }
};

// Screen points make the centres of rectangles under different parents comparable, so their
// difference can serve as a drag distance. The path must name an existing object, as the result is
// dereferenced.
engine::Vec2 CentreOf(const std::string& path) {
  auto& rect = engine::ui::RectOf(*engine::ui::EventSystem::FindByPath(path));
  return engine::ui::LocalPointToScreenPoint(rect, rect.GetRect().Center());
}

// The source and target of the last set-use request, or none.
std::optional<std::pair<int32_t, int32_t>> LastSetUse(const LobbyFixture& f) {
  // Stays empty if no such request arrived. An empty optional never equals a pair, so the
  // comparison in the test then simply fails.
  std::optional<std::pair<int32_t, int32_t>> last;
  const auto frames = f.server.Received();
  for (const auto& frame : frames)
    if (frame.id == MessageId<NT::C2S_User_Emoticon_SetUse>()) {
      // The message is read in place inside the frame's payload, so the ids are copied out and the
      // pointer is not kept.
      const auto* m = flatbuffers::GetRoot<NT::C2S_User_Emoticon_SetUse>(frame.payload.data());
      last = std::pair{m->NSourceID(), m->NTargetID()};
    }
  return last;
}

TEST(DeckEmoticon, TheLoadReplyFillsTheSlotsItNamesAndSkipsTheRest) {
  EmoticonTab tab;
  ASSERT_TRUE(tab.Open());
  EXPECT_TRUE(tab.Page().PageObjs[1]->ActiveSelf());
  EXPECT_FALSE(tab.Page().PageObjs[0]->ActiveSelf());
  std::vector<int32_t> used;
  // Entries 1, 2 and 7 fill indices 0 to 2. Index 3 is the slot claimed for 99; with that entry
  // skipped it keeps 4, although the user does not own 4.
  for (size_t i = 0; i < 6; ++i) used.push_back(tab.InUse(i).EmoticonData->EmoticonID);
  // The slots no entry names keep the first rows.
  EXPECT_EQ(used, (std::vector<int32_t>{1, 2, 7, 4, 5, 6}));
  EXPECT_EQ(tab.User().UsedEmoticonList[2]->EmoticonID, 7);
  EXPECT_EQ(tab.User().EmoticonDataDic.at(7)->GetTime, 1700000007);
  // The bad slot drops the whole entry of 4, not just its place: the emoticon is not owned either,
  // and its cell stays in the other list.
  EXPECT_FALSE(tab.User().EmoticonDataDic.at(4)->IsHaved);
  EXPECT_EQ(tab.Cell(4).GetObject().Parent(), tab.Page().NoneEmoticonList.get());
  EXPECT_EQ(tab.Cell(3).GetObject().Parent(), tab.Page().HaveEmoticonList.get());
  // The four are 1, 2, 7 and 3, out of six entries in the reply.
  EXPECT_EQ(tab.Page().HaveEmoticonCount->GetText(), " <color=#0acdf1>4</color>/7");
}

TEST(DeckEmoticon, AnOwnedEmoticonInUseIsTintedAndCheckedAndOffersNoSelection) {
  EmoticonTab tab;
  ASSERT_TRUE(tab.Open());
  LobbyEmoticon& inUse = tab.Cell(7);
  EXPECT_TRUE(inUse.UseCheckObj->ActiveSelf());
  EXPECT_EQ(inUse.BG->color, inUse.UsedColor);
  EXPECT_EQ(inUse.emoticonAni->image->color, inUse.UsedColor);
  LobbyEmoticon& free = tab.Cell(3);
  EXPECT_FALSE(free.UseCheckObj->ActiveSelf());
  EXPECT_EQ(free.BG->color, engine::Color::White());
  // The in-use row's own cell carries no check.
  EXPECT_FALSE(tab.InUse(2).UseCheckObj->ActiveSelf());

  ASSERT_TRUE(tab.f.Click(EmoticonTab::Owned(7)));
  // The click on 7 is accepted, yet it neither opens the selection frame nor starts the preview.
  EXPECT_FALSE(tab.FrameShown());
  EXPECT_EQ(EmoticonTab::StateOf(inUse), "Idle");
}

TEST(DeckEmoticon, TappingAnInUseSlotPlaysItWithoutTheSelectionFrame) {
  EmoticonTab tab;
  ASSERT_TRUE(tab.Open());
  ASSERT_TRUE(tab.f.Click(EmoticonTab::Slot(0)));
  tab.f.world.Step();
  EXPECT_EQ(EmoticonTab::StateOf(tab.InUse(0)), "Preview");
  EXPECT_FALSE(tab.FrameShown());

  // An owned emoticon outside the slots does both: it plays and it opens the frame.
  ASSERT_TRUE(tab.f.Click(EmoticonTab::Owned(3)));
  tab.f.world.Step();
  EXPECT_EQ(EmoticonTab::StateOf(tab.Cell(3)), "Preview");
  EXPECT_TRUE(tab.FrameShown());
  // Cards and emoticons share one selection frame, so the card buttons must be off while an
  // emoticon is selected.
  EXPECT_TRUE(tab.Page().UseEmoticonBtn->GetObject().ActiveSelf());
  EXPECT_FALSE(tab.Page().UseCardBtn->GetObject().ActiveSelf());
  EXPECT_FALSE(tab.Page().InfoBtn->GetObject().ActiveSelf());
}

TEST(DeckEmoticon, PlacingOntoAnInUseEmoticonSendsItsIdAndChangesNothingBeforeTheReply) {
  struct Case {
    const char* how;
    bool drop;         // dragged onto the collection cell of 7, else a tap on the second slot
    int32_t target;
  };
  // No set-use reply is queued, so the server stays silent and the state checked after the request
  // is the client's own doing.
  for (const Case& c : std::initializer_list<Case>{{"drop", true, 7}, {"tap", false, 2}}) {
    SCOPED_TRACE(c.how);
    EmoticonTab tab;
    ASSERT_TRUE(tab.Open());
    ASSERT_TRUE(tab.f.Click(EmoticonTab::Owned(3)));
    ASSERT_TRUE(tab.f.Click(EmoticonTab::kUse));
    EXPECT_TRUE(tab.Page().SwapEmoticonArea->ActiveSelf());
    EXPECT_EQ(tab.Cell(3).GetObject().Parent(), tab.Page().SwapEmoticonPos.get());
    // Use has moved the cell under SwapEmoticonPos, so the path from Owned(3) no longer leads to
    // it and the drag starts from this one.
    const std::string parked = EmoticonTab::kTab + "/SwapEmoticonPos/LobbyEmoticon3/EmoticonBtn";
    if (c.drop) {
      const engine::Vec2 delta = CentreOf(EmoticonTab::Owned(7)) - CentreOf(parked);
      ASSERT_TRUE(engine::ui::EventSystem::Drag(parked, delta, 4));
      tab.f.world.Step();
    } else {
      // Index 1 is the second slot, which holds 2. The request names that emoticon and not the
      // slot.
      ASSERT_TRUE(tab.f.Click(EmoticonTab::Slot(1)));
    }
    // The server receives on a thread of its own, so the request must have arrived before the list
    // of received frames is read.
    ASSERT_TRUE(tab.f.WaitSent(MessageId<NT::C2S_User_Emoticon_SetUse>()));
    EXPECT_EQ(LastSetUse(tab.f), (std::pair<int32_t, int32_t>{3, c.target}));
    EXPECT_FALSE(tab.Page().SwapEmoticonArea->ActiveSelf());
    EXPECT_EQ(tab.Cell(3).GetObject().Parent(), tab.Page().HaveEmoticonList.get());
    EXPECT_FALSE(tab.User().EmoticonDataDic.at(3)->IsUsed);
  }
}

TEST(DeckEmoticon, ASwapReplyMovesOneInAndTheOtherOutUnlessRefused) {
  // Both rounds get the same entries and differ only in the result, so with 4 the client has to
  // leave those entries unapplied.
  for (int32_t result : {0, 4}) {
    SCOPED_TRACE(result);
    EmoticonTab tab;
    tab.deck.Answer<NT::C2S_User_Emoticon_SetUse>(SetUseReply(result, {3, 3}, {7, 0}));
    ASSERT_TRUE(tab.Open());
    ASSERT_TRUE(tab.f.Click(EmoticonTab::Owned(3)));
    ASSERT_TRUE(tab.f.Click(EmoticonTab::kUse));
    // Index 2 holds 7, the emoticon the reply names as target. Waiting for the reply keeps the
    // checks from running on the old state.
    ASSERT_TRUE(tab.deck.ClickAndWait(EmoticonTab::Slot(2), MessageId<NT::S2C_User_Emoticon_SetUse>()));
    const bool swapped = result == 0;
    EXPECT_EQ(tab.InUse(2).EmoticonData->EmoticonID, swapped ? 3 : 7);
    EXPECT_EQ(tab.User().EmoticonDataDic.at(3)->IsUsed, swapped);
    EXPECT_EQ(tab.User().EmoticonDataDic.at(7)->IsUsed, !swapped);
    // Giving up a slot does not cost ownership: 7 stays owned and in the same list in both rounds.
    EXPECT_TRUE(tab.User().EmoticonDataDic.at(7)->IsHaved);
    EXPECT_EQ(tab.Cell(3).UseCheckObj->ActiveSelf(), swapped);
    EXPECT_EQ(tab.Cell(7).UseCheckObj->ActiveSelf(), !swapped);
    EXPECT_EQ(tab.Cell(7).GetObject().Parent(), tab.Page().HaveEmoticonList.get());
  }
}

TEST(DeckEmoticon, LeavingTheTabReleasesAPlacement) {
  EmoticonTab tab;
  ASSERT_TRUE(tab.Open());
  ASSERT_TRUE(tab.f.Click(EmoticonTab::Owned(3)));
  ASSERT_TRUE(tab.f.Click(EmoticonTab::kUse));
  // No target has been chosen yet, so the change of tab must undo what Use did: hide the swap
  // area, end dragging and return the cell to its list.
  ASSERT_TRUE(tab.f.Click(DeckPage::kPage + "/Tabs/CardTab"));
  EXPECT_EQ(tab.Page().currentPage, 0);
  EXPECT_FALSE(tab.Page().SwapEmoticonArea->ActiveSelf());
  EXPECT_FALSE(tab.Cell(3).PossibleDrag);
  EXPECT_EQ(tab.Cell(3).GetObject().Parent(), tab.Page().HaveEmoticonList.get());
}

}  // namespace
}  // namespace tavoril
