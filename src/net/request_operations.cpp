/*
 * Turns each client request into a FlatBuffers message and passes it to the network manager for
 * the login session. Most methods give a small build function to Send, which sends at once, or to
 * SendGuarded, which allows one unanswered request per command. Account, map and matching ids come
 * from the manager's current fields when the message is built, so those must be set before the
 * call. The returned bool tells whether the request was sent, not what the server answers.
 */
#include "net/request_operations.h"

#include "net/network_manager.h"
#include "net/session_manager.h"
#include "protocol/message_builder.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using Builder = flatbuffers::FlatBufferBuilder;

// The single way out for the requests here. Battle and matching requests use the login session
// too, and it is looked up again at each call, so no session pointer is kept between requests.
bool SendPayload(NetworkManager& manager, PacketId id, std::span<const uint8_t> payload) {
  return manager.SendToServer(SessionManager::Instance()->Login(), static_cast<uint8_t>(MainOf(id)),
                              static_cast<uint8_t>(SubOf(id)), payload);
}

// The message type is named by the caller and fixes the packet id, so id and payload can't be
// paired wrongly. The built message is a local that lives until SendPayload returns, which keeps
// the payload span valid during the call.
template <Message T, class Build>
bool Send(NetworkManager& manager, Build&& build) {
  const OutgoingMessage m = BuildMessage<T>(std::forward<Build>(build));
  return SendPayload(manager, m.id, m.payload);
}

// While an earlier request of the command awaits its reply nothing is sent; no reply will come to
// a request that never left, so a failed send releases the guard.
template <Message T, class Build>
bool SendGuarded(NetworkManager& manager, Build&& build) {
  // The guard is keyed by command and not by arguments: two requests of one type block each other
  // even when they concern different items, while different types never do.
  const auto main = static_cast<uint8_t>(MainOf(MessageTraits<T>::id));
  const auto sub = static_cast<uint8_t>(SubOf(MessageTraits<T>::id));
  // Refused before anything is built. The caller gets the same false as for a failed send and
  // can't tell the two apart from the result.
  if (!manager.IsEnableSendPacket(main, sub)) return false;
  // Closed before the send. If it were closed afterwards, a reply handled in between would open it
  // first, and this line would then shut it with no reply left to open it.
  manager.SetPacketResponseInfo(main, sub, false);
  const bool sent = Send<T>(manager, std::forward<Build>(build));
  if (!sent) manager.SetPacketResponseInfo(main, sub, true);
  return sent;
}

// Keeps the low 8 bits, so 7 stays 7 but 257 becomes 1 and -1 becomes 255. Callers must pass slot
// and deck numbers from 0 to 255 to have them arrive unchanged.
uint8_t LowByte(int32_t value) { return static_cast<uint8_t>(value); }
uint8_t OneOrZero(bool value) { return value ? 1 : 0; }

}  // namespace

// The cast goes from base to derived without a runtime check, so it holds only while this object
// is the base part of a NetworkManager. A RequestOperations created on its own must not call these
// methods.
NetworkManager& RequestOperations::Manager() { return static_cast<NetworkManager&>(*this); }

// ---- Battle zone ----

bool RequestOperations::CreateBattleZone(NT::BattleZoneType eCreateBattleZoneType, int32_t iMazeID) {
  // Tested ahead of the guard, so a refused type leaves the command free for the next call.
  if (eCreateBattleZoneType == NT::BattleZoneType_None) return false;
  return SendGuarded<NT::C2S_Battle_Zone_Create>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Create(b, Manager().AccountUID, iMazeID, eCreateBattleZoneType);
  });
}

// Takes the map id from the caller, whereas ExitBattleZone reads the one stored in the manager.
// Without a guard, a second call sends a second request.
bool RequestOperations::SendBattleZoneEnter(int32_t uniqueMapID, int32_t iKeyNumber) {
  return Send<NT::C2S_Battle_Zone_Enter>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Enter(b, Manager().AccountUID, uniqueMapID, iKeyNumber);
  });
}

bool RequestOperations::SendBattleZoneLoadComplete() {
  return Send<NT::C2S_Battle_Zone_Load_Complete>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Load_Complete(b, Manager().AccountUID);
  });
}

// The stored UniqueMapID must still name the zone being left, so it may be cleared or replaced
// only after this call.
bool RequestOperations::ExitBattleZone() {
  return SendGuarded<NT::C2S_Battle_Zone_Exit>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Exit(b, Manager().AccountUID, Manager().UniqueMapID);
  });
}

// The destination pair comes before the source pair, here and in the message. Both pairs have the
// same types, so swapped arguments would compile: to name slot 2 as source and slot 5 as
// destination, 5 is passed first.
bool RequestOperations::SendBattleZoneCardSwap(NT::CardSlotType eDestSlotType, int32_t iDestSlotIndex,
                                               NT::CardSlotType eSrcSlotType, int32_t iSrcSlotIndex) {
  return Send<NT::C2S_Battle_Zone_Card_Swap>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Card_Swap(b, Manager().AccountUID, eDestSlotType, iDestSlotIndex,
                                               eSrcSlotType, iSrcSlotIndex);
  });
}

// Same argument order as the swap, destination first; only the message type tells the server which
// of the card operations is meant.
bool RequestOperations::SendBattleZoneCardAddSupport(NT::CardSlotType eDestSlotType, int32_t iDestSlotIndex,
                                                     NT::CardSlotType eSrcSlotType, int32_t iSrcSlotIndex) {
  return Send<NT::C2S_Battle_Zone_Card_AddSupport>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Card_AddSupport(b, Manager().AccountUID, eDestSlotType, iDestSlotIndex,
                                                     eSrcSlotType, iSrcSlotIndex);
  });
}

bool RequestOperations::SendBattleZoneCardCombine(NT::CardSlotType eDestSlotType, int32_t iDestSlotIndex,
                                                  NT::CardSlotType eSrcSlotType, int32_t iSrcSlotIndex) {
  return Send<NT::C2S_Battle_Zone_Card_Combine>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Card_Combine(b, Manager().AccountUID, eDestSlotType, iDestSlotIndex,
                                                  eSrcSlotType, iSrcSlotIndex);
  });
}

// No guard holds back a repeat: two quick calls with the same slot send two delete requests, so
// the caller must avoid the second.
bool RequestOperations::SendBattleZoneCardDelete(NT::CardSlotType eDeleteSlotType, int32_t iDeleteSlotIndex) {
  return Send<NT::C2S_Battle_Zone_Card_Delete>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Card_Delete(b, Manager().AccountUID, eDeleteSlotType, iDeleteSlotIndex);
  });
}

// Carries the same single field as SendBattleZoneLoadComplete but is a different message, so one
// can't stand in for the other.
bool RequestOperations::SendBattleZoneCharacterLoadComplete() {
  return Send<NT::C2S_Battle_Zone_CharacterLoad_Complete>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_CharacterLoad_Complete(b, Manager().AccountUID);
  });
}

bool RequestOperations::SendRequestFriendlyBattleZoneInfo(int32_t iKeyNumber) {
  return Send<NT::C2S_Battle_Zone_Get_Room_Info>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Get_Room_Info(b, Manager().AccountUID, iKeyNumber);
  });
}

bool RequestOperations::SendBattleRoundResultComplete() {
  return Send<NT::C2S_Battle_Zone_Round_Result_Complete>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Round_Result_Complete(b, Manager().AccountUID);
  });
}

// The round number is not sent: calls with 3 and with 4 produce the same payload. The parameter
// has no effect on the request.
bool RequestOperations::SendBattleRoundEndComplete(int32_t /*iRound*/) {
  return Send<NT::C2S_Battle_Zone_Round_End_Complete>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Round_End_Complete(b, Manager().AccountUID);
  });
}

// Both values are sent; passing false is a request of its own and not a way of doing nothing.
bool RequestOperations::SendBattleZoneSkipWaitTime(bool bWantSkip) {
  return Send<NT::C2S_Battle_Zone_Skip_Waittime>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Skip_Waittime(b, Manager().AccountUID, bWantSkip);
  });
}

// Winner, draw and perfect win go out exactly as given and are not compared with one another, so
// the caller must pass a consistent set.
bool RequestOperations::SendPVEBattleRoundEndResult(NT::BattleTeamType eWinTeam, bool bDraw,
                                                    bool IsPerfectWin) {
  return Send<NT::C2S_Battle_Zone_Pve_Round_End>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Pve_Round_End(b, Manager().AccountUID, eWinTeam, bDraw, IsPerfectWin);
  });
}

// Takes the same arguments as SendBattleZoneEnter and differs in the message type alone, so the
// caller has to know which of the two applies.
bool RequestOperations::SendBattleZoneReEnter(int32_t uniqueMapID, int32_t iKeyNumber) {
  return Send<NT::C2S_Battle_Zone_ReEnter>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_ReEnter(b, Manager().AccountUID, uniqueMapID, iKeyNumber);
  });
}

// The card is named by slot type and index, and the position comes last. Both numbers are int32_t,
// so the compiler won't notice if they are exchanged.
bool RequestOperations::SendBattleZonePlacementTrap(NT::CardSlotType eTrapCardSlotType,
                                                    int32_t iTrapCardSlotIndex, int32_t iPositionIndex) {
  return Send<NT::C2S_Battle_Zone_Placement_BattleTrap>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Placement_BattleTrap(b, Manager().AccountUID, eTrapCardSlotType,
                                                          iTrapCardSlotIndex, iPositionIndex);
  });
}

bool RequestOperations::SendBattleZonePlacementUtil(NT::CardSlotType eUtilCardSlotType,
                                                    int32_t iUtilCardSlotIndex, int32_t iPositionIndex) {
  return Send<NT::C2S_Battle_Zone_Placement_UtilCard>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_Placement_UtilCard(b, Manager().AccountUID, eUtilCardSlotType,
                                                        iUtilCardSlotIndex, iPositionIndex);
  });
}

bool RequestOperations::SendBattleZoneDrawCardEffectComplete() {
  return Send<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_DrawCard_Effect_Complete(b, Manager().AccountUID);
  });
}

// The amount is the caller's; nothing here compares it with a stored total or limits its range.
bool RequestOperations::SendGetUserSoulPoint(int32_t iSoulPoint) {
  return Send<NT::C2S_Battle_Zone_GetSoulPoint>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Battle_Zone_GetSoulPoint(b, Manager().AccountUID, iSoulPoint);
  });
}

// Sends a constant and no account id, unlike most battle requests here, so the build function
// needs no captures.
bool RequestOperations::SendBattleZoneGiveup() {
  return Send<NT::C2S_Battle_Zone_Giveup>(Manager(),
                                          [](Builder& b) { return NT::CreateC2S_Battle_Zone_Giveup(b, 0); });
}

// Repeated calls before the reply return false and send nothing, so a quick double press asks for
// one card. The charge request below has its own guard and can still go out meanwhile.
bool RequestOperations::SendRequestCardCreate() {
  return SendGuarded<NT::C2S_Battle_Zone_Card_Create>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_Battle_Zone_Card_Create(b, Manager().AccountUID); });
}

bool RequestOperations::SendBattleZoneSoulPointCharge() {
  return SendGuarded<NT::C2S_Battle_Zone_SoulPoint_Charge>(
      Manager(), [](Builder& b) { return NT::CreateC2S_Battle_Zone_SoulPoint_Charge(b, 0); });
}

// One guard covers all emoticons: while emoticon 3 awaits its reply, a request for emoticon 7 is
// refused as well.
bool RequestOperations::SendBattleZoneEmoticonUse(int32_t EmoticonID) {
  return SendGuarded<NT::C2S_Battle_Zone_Emoticon_Use>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_Battle_Zone_Emoticon_Use(b, EmoticonID); });
}

// ---- Matching ----

bool RequestOperations::SendBattleMatchingEnter(NT::BattleZoneType eMatchingType, int32_t iID) {
  return SendGuarded<NT::C2S_Matching_Enter>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_Matching_Enter(b, static_cast<int32_t>(eMatchingType), iID);
  });
}

// Uses the stored BattleMatchingID, which must belong to the matching being left. Enter and exit
// are separate commands, so an exit can be sent while the enter request is still unanswered.
bool RequestOperations::SendBattleMatchingExit() {
  return SendGuarded<NT::C2S_Matching_Exit>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_Matching_Exit(b, Manager().BattleMatchingID); });
}

// ---- User ----

bool RequestOperations::UpdateUserDeck(int32_t slot_index, int32_t deck_index, int32_t card_id) {
  // This payload comes ready-made from OutGameSession, so it skips Send and its builder; the id
  // still comes from the message traits. The local vector owns the bytes and must live until
  // SendPayload returns.
  const std::vector<uint8_t> payload =
      OutGameSession::GetBuffer_UserDeckUpdate(slot_index, deck_index, card_id);
  return SendPayload(Manager(), MessageTraits<NT::C2S_User_Deck_Update>::id, payload);
}

#ifdef TAVORIL_DEVELOPMENT
// Exists only in builds that define TAVORIL_DEVELOPMENT, so callers need the same condition or
// they won't link.
bool RequestOperations::ReqSendCommand(const std::string& str) {
  return Send<NT::C2S_User_GM_Command>(Manager(), [&](Builder& b) {
    // FlatBuffers doesn't allow a string to be created while a table is open, so the string is
    // written first and the table then refers to it by offset.
    auto command = b.CreateString(str);
    return NT::CreateC2S_User_GM_Command(b, command);
  });
}
#endif

bool RequestOperations::SendZoneReEnterChecker(bool isEnter) {
  return Send<NT::C2S_User_Battle_ReEnter>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_Battle_ReEnter(b, OneOrZero(isEnter)); });
}

bool RequestOperations::SendMailLoad() {
  return Send<NT::C2S_User_Post_Load>(Manager(),
                                      [](Builder& b) { return NT::CreateC2S_User_Post_Load(b, 0); });
}

bool RequestOperations::SendMailRead(int32_t MailID) {
  return Send<NT::C2S_User_Post_Read>(Manager(),
                                      [&](Builder& b) { return NT::CreateC2S_User_Post_Read(b, MailID); });
}

// Guarded, unlike loading and reading mail. The guard is shared by all mails: while mail 12 awaits
// its reply, taking mail 13 returns false.
bool RequestOperations::GetMailItem(int32_t MailID) {
  return SendGuarded<NT::C2S_User_Post_Get>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_Post_Get(b, MailID); });
}

bool RequestOperations::SendQuestLoad() {
  return Send<NT::C2S_User_Quest_Load>(Manager(),
                                       [](Builder& b) { return NT::CreateC2S_User_Quest_Load(b, 0); });
}

bool RequestOperations::SendGetCardPack() {
  return Send<NT::C2S_User_Quest_GetCardPack>(
      Manager(), [](Builder& b) { return NT::CreateC2S_User_Quest_GetCardPack(b, 0); });
}

// The slot travels as one byte, as in the quest requests below: 2 arrives as 2, while 258 would
// arrive as 2 as well.
bool RequestOperations::SendGetDailyReward(int32_t slotID) {
  return Send<NT::C2S_User_Quest_GetDailyReward>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_Quest_GetDailyReward(b, LowByte(slotID)); });
}

bool RequestOperations::SendGetChangeQuest(int32_t slotID) {
  return Send<NT::C2S_User_Quest_ChangeQuest>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_Quest_ChangeQuest(b, LowByte(slotID)); });
}

bool RequestOperations::SendGetAddQuest(int32_t slotID) {
  return Send<NT::C2S_User_Quest_AddQuest>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_Quest_AddQuest(b, LowByte(slotID)); });
}

bool RequestOperations::SendGetQuestReward(int32_t slotID) {
  return Send<NT::C2S_User_Quest_GetQuestReward>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_Quest_GetQuestReward(b, LowByte(slotID)); });
}

bool RequestOperations::SendGetUnlockSlot(int32_t slotID) {
  return Send<NT::C2S_User_Quest_UnlockSlot>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_Quest_UnlockSlot(b, LowByte(slotID)); });
}

// Combines the one-byte slot with the guard, so a second pack can't be requested until the first
// request is answered, whichever slot it names.
bool RequestOperations::SendOpenCardPack(int32_t slotID) {
  return SendGuarded<NT::C2S_User_CardPack_Open>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_CardPack_Open(b, LowByte(slotID)); });
}

// The card id keeps its full 32 bits, unlike slot numbers. A pending upgrade of one card also
// blocks the upgrade of another.
bool RequestOperations::SendCardUpgrade(int32_t card_id) {
  return SendGuarded<NT::C2S_User_Card_Upgrade>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_Card_Upgrade(b, card_id); });
}

// Narrows the deck number to a byte, whereas UpdateUserDeck hands its deck_index on as a full
// int32_t.
bool RequestOperations::SendUserDeckChange(int32_t deckID) {
  return Send<NT::C2S_User_Deck_Change>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_Deck_Change(b, LowByte(deckID)); });
}

bool RequestOperations::SendLoadMastery() {
  return Send<NT::C2S_User_Mastery_Load>(Manager(),
                                         [](Builder& b) { return NT::CreateC2S_User_Mastery_Load(b, 0); });
}

bool RequestOperations::SendMasteryGet(int32_t id) {
  return Send<NT::C2S_User_Mastery_Get>(Manager(),
                                        [&](Builder& b) { return NT::CreateC2S_User_Mastery_Get(b, id); });
}

// Not guarded, so each call sends another request for the same id; a caller that wants one level
// must call once.
bool RequestOperations::SendMasterLevelUp(int32_t id) {
  return Send<NT::C2S_User_Mastery_LevelUP>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_Mastery_LevelUP(b, id); });
}

bool RequestOperations::SendMasteryRefresh() {
  return Send<NT::C2S_User_Mastery_Refresh>(
      Manager(), [](Builder& b) { return NT::CreateC2S_User_Mastery_Refresh(b, 0); });
}

bool RequestOperations::SendUserPreferCardID(int32_t CardID) {
  return Send<NT::C2S_User_PreferCard_Change>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_PreferCard_Change(b, CardID); });
}

bool RequestOperations::SendChangeNickname(const std::string& nickname) {
  return SendGuarded<NT::C2S_User_Nickname_Change>(Manager(), [&](Builder& b) {
    // Written before the table is begun, for the same reason as the command text. The name is not
    // checked here, so an empty one is sent like any other.
    auto name = b.CreateString(nickname);
    return NT::CreateC2S_User_Nickname_Change(b, name);
  });
}

bool RequestOperations::SendBattleRecordLoad() {
  return Send<NT::C2S_User_BattleRecord_Load>(
      Manager(), [](Builder& b) { return NT::CreateC2S_User_BattleRecord_Load(b, 0); });
}

bool RequestOperations::SendUserProfileLoad() {
  return Send<NT::C2S_User_Profile_Load>(Manager(),
                                         [](Builder& b) { return NT::CreateC2S_User_Profile_Load(b, 0); });
}

bool RequestOperations::SendCollrectRewardLoad() {
  // The collection type is fixed to trophies here and in SendCollrectRewardGet; supporting another
  // type means changing both, or the ids loaded and the ids claimed would belong to different
  // types.
  return Send<NT::C2S_User_CollectReward_Load>(
      Manager(), [](Builder& b) { return NT::CreateC2S_User_CollectReward_Load(b, NT::CollectType_Trophy); });
}

bool RequestOperations::SendCollrectRewardGet(int32_t ID) {
  return SendGuarded<NT::C2S_User_CollectReward_Get>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_User_CollectReward_Get(b, NT::CollectType_Trophy, ID);
  });
}

bool RequestOperations::SendSeasonPassLoad() {
  return Send<NT::C2S_User_SeasonPass_Load>(
      Manager(), [](Builder& b) { return NT::CreateC2S_User_SeasonPass_Load(b, 0); });
}

bool RequestOperations::SendSeasonPassUnlock() {
  return Send<NT::C2S_User_SeasonPass_Unlock>(
      Manager(), [](Builder& b) { return NT::CreateC2S_User_SeasonPass_Unlock(b, 0); });
}

// The message takes reward before free, the reverse of the parameters. Both are plain bytes by
// then, so a mix-up would compile: tier 5 with free true and reward false is written as 5, 0, 1.
bool RequestOperations::SendSeasonPassGet(int32_t tier, bool free, bool reward) {
  return Send<NT::C2S_User_SeasonPass_Get>(Manager(), [&](Builder& b) {
    return NT::CreateC2S_User_SeasonPass_Get(b, tier, OneOrZero(reward), OneOrZero(free));
  });
}

// Guarded, whereas SendSeasonPassGet is not: several tiers can be claimed back to back, but the
// gold request waits for its reply.
bool RequestOperations::SendSeasonPassGetGold() {
  return SendGuarded<NT::C2S_User_SeasonPass_GetGold>(
      Manager(), [](Builder& b) { return NT::CreateC2S_User_SeasonPass_GetGold(b, 0); });
}

// A separate command from SendOpenCardPack and without a guard, so a reservation can be sent while
// an opening is still unanswered.
bool RequestOperations::SendReserveOpenCardPack(int32_t slotID) {
  return Send<NT::C2S_User_CardPack_ReserveOpen>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_CardPack_ReserveOpen(b, LowByte(slotID)); });
}

bool RequestOperations::SendEmoticonLoad() {
  return Send<NT::C2S_User_Emoticon_Load>(Manager(),
                                          [](Builder& b) { return NT::CreateC2S_User_Emoticon_Load(b, 0); });
}

// The order is scrID and then destID, the opposite of the battle card requests, which put the
// destination first.
bool RequestOperations::SendEmoticonSetUse(int32_t scrID, int32_t destID) {
  return Send<NT::C2S_User_Emoticon_SetUse>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_Emoticon_SetUse(b, scrID, destID); });
}

// The step is sent as given and is not compared with an earlier one, so a lower number goes out
// too.
bool RequestOperations::SendUserTutorialUpdate(int32_t TutorialStep) {
  return Send<NT::C2S_User_Tutorial_Update>(
      Manager(), [&](Builder& b) { return NT::CreateC2S_User_Tutorial_Update(b, TutorialStep); });
}

}  // namespace tavoril
