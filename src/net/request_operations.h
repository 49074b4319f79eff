#pragma once
// The requests of the lobby, the battle and the tools, as operations of NetworkManager: each builds
// its one message from its arguments and the stored account and battle state, sends it over the
// login session and reports whether the frame was handed to the connection. Nothing waits for the
// reply or is retried.
//
// The guarded ones take their command's request guard themselves: while an earlier request of the
// same command awaits its reply they send nothing and return false; a failed send releases the
// guard at once. Callers do not store the guard before calling them.
#include <cstdint>
#include <string>

#include "protocol/messages.h"
#include "user/user_request_sender.h"

namespace tavoril {

class NetworkManager;

class RequestOperations {
 public:
  RequestOperations(const RequestOperations&) = delete;
  RequestOperations& operator=(const RequestOperations&) = delete;

  // Battle zone (BATTLE).
  // Sends nothing when the type is None.
  bool CreateBattleZone(NetworkTavoril::BattleZoneType eCreateBattleZoneType, int32_t iMazeID);
  bool SendBattleZoneEnter(int32_t uniqueMapID, int32_t iKeyNumber);
  bool SendBattleZoneLoadComplete();
  bool ExitBattleZone();  // guarded
  bool SendBattleZoneCardSwap(NetworkTavoril::CardSlotType eDestSlotType, int32_t iDestSlotIndex,
                              NetworkTavoril::CardSlotType eSrcSlotType, int32_t iSrcSlotIndex);
  bool SendBattleZoneCardAddSupport(NetworkTavoril::CardSlotType eDestSlotType, int32_t iDestSlotIndex,
                                    NetworkTavoril::CardSlotType eSrcSlotType, int32_t iSrcSlotIndex);
  bool SendBattleZoneCardCombine(NetworkTavoril::CardSlotType eDestSlotType, int32_t iDestSlotIndex,
                                 NetworkTavoril::CardSlotType eSrcSlotType, int32_t iSrcSlotIndex);
  bool SendBattleZoneCardDelete(NetworkTavoril::CardSlotType eDeleteSlotType, int32_t iDeleteSlotIndex);
  bool SendBattleZoneCharacterLoadComplete();
  bool SendRequestFriendlyBattleZoneInfo(int32_t iKeyNumber);
  bool SendBattleRoundResultComplete();
  bool SendBattleRoundEndComplete(int32_t iRound);  // the round is not part of the message
  bool SendBattleZoneSkipWaitTime(bool bWantSkip);
  bool SendPVEBattleRoundEndResult(NetworkTavoril::BattleTeamType eWinTeam, bool bDraw, bool IsPerfectWin);
  bool SendBattleZoneReEnter(int32_t uniqueMapID, int32_t iKeyNumber);
  bool SendBattleZonePlacementTrap(NetworkTavoril::CardSlotType eTrapCardSlotType, int32_t iTrapCardSlotIndex,
                                   int32_t iPositionIndex);
  bool SendBattleZonePlacementUtil(NetworkTavoril::CardSlotType eUtilCardSlotType, int32_t iUtilCardSlotIndex,
                                   int32_t iPositionIndex);
  bool SendBattleZoneDrawCardEffectComplete();
  bool SendGetUserSoulPoint(int32_t iSoulPoint);
  bool SendBattleZoneGiveup();
  bool SendRequestCardCreate();                        // guarded
  bool SendBattleZoneSoulPointCharge();                // guarded
  bool SendBattleZoneEmoticonUse(int32_t EmoticonID);  // guarded

  // Matching (MATCHING).
  // `iID` is a room or map id, 0 for plain matching.
  bool SendBattleMatchingEnter(NetworkTavoril::BattleZoneType eMatchingType, int32_t iID);  // guarded
  bool SendBattleMatchingExit();  // guarded; the stored matching id

  // User (USER). Slot and deck ids travel as their low eight bits.
  bool UpdateUserDeck(int32_t slot_index, int32_t deck_index, int32_t card_id);
#ifdef TAVORIL_DEVELOPMENT
  bool ReqSendCommand(const std::string& str);  // the operator command of the developer console
#endif
  bool SendZoneReEnterChecker(bool isEnter);
  bool SendMailLoad();
  bool SendMailRead(int32_t MailID);
  bool GetMailItem(int32_t MailID);  // guarded
  bool SendQuestLoad();
  bool SendGetCardPack();
  bool SendGetDailyReward(int32_t slotID);
  bool SendGetChangeQuest(int32_t slotID);
  bool SendGetAddQuest(int32_t slotID);
  bool SendGetQuestReward(int32_t slotID);
  bool SendGetUnlockSlot(int32_t slotID);
  bool SendOpenCardPack(int32_t slotID);  // guarded: a second tap would open the box for cash
  bool SendCardUpgrade(int32_t card_id);  // guarded: a second tap must not pay twice
  bool SendUserDeckChange(int32_t deckID);
  bool SendLoadMastery();
  bool SendMasteryGet(int32_t id);
  bool SendMasterLevelUp(int32_t id);
  bool SendMasteryRefresh();
  bool SendUserPreferCardID(int32_t CardID);
  bool SendChangeNickname(const std::string& nickname);  // guarded
  bool SendBattleRecordLoad();
  bool SendUserProfileLoad();
  bool SendCollrectRewardLoad();
  bool SendCollrectRewardGet(int32_t ID);  // guarded
  bool SendSeasonPassLoad();
  bool SendSeasonPassUnlock();
  bool SendSeasonPassGet(int32_t tier, bool free, bool reward);
  bool SendSeasonPassGetGold();  // guarded
  bool SendReserveOpenCardPack(int32_t slotID);
  bool SendEmoticonLoad();
  bool SendEmoticonSetUse(int32_t scrID, int32_t destID);
  bool SendUserTutorialUpdate(int32_t TutorialStep);  // the whole progress bit set

  // What the player's state sends its tutorial progress through.
  IUserRequestSender& UserRequestSender() { return userRequests_; }

 protected:
  RequestOperations() = default;
  ~RequestOperations() = default;

 private:
  struct UserRequests final : IUserRequestSender {
    explicit UserRequests(RequestOperations& owner) : owner(owner) {}
    void SendUserTutorialUpdate(int32_t tutorialStep) override { owner.SendUserTutorialUpdate(tutorialStep); }
    RequestOperations& owner;
  };

  NetworkManager& Manager();

  UserRequests userRequests_{*this};
};

}  // namespace tavoril
