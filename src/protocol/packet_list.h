// The command table: every packet id of the protocol with its message table, its direction and
// what the client does with it. Expanded by the registry and by the per-table traits.
//
//   PACKET(main, member, table, direction, use): an id that carries a message table;
//   NO_MESSAGE(main, member, direction): an id that the schema gives no table.
#pragma once

// clang-format off
#define TAVORIL_PACKETS(PACKET, NO_MESSAGE) \
  PACKET(SYSTEM, C2S_KeepAlive, C2S_KeepAlive, ClientToServer, NotSent) \
  PACKET(SYSTEM, S2C_KeepAlive, S2C_KeepAlive, ServerToClient, NotHandled) \
  PACKET(LOGIN, C2S_Login, C2S_Login, ClientToServer, Sent) \
  PACKET(LOGIN, S2C_Login, S2C_Login, ServerToClient, Handled) \
  PACKET(LOGIN, S2C_ReLogin, S2C_ReLogin, ServerToClient, Handled) \
  PACKET(LOGIN, C2S_KeyLogin, C2S_KeyLogin, ClientToServer, Sent) \
  PACKET(LOGIN, S2C_KeyLogin, S2C_KeyLogin, ServerToClient, NotHandled) \
  PACKET(LOGIN, C2S_CreateGuest, C2S_CreateGuest, ClientToServer, SenderHasNoCaller) \
  PACKET(LOGIN, S2C_CreateGuest, S2C_CreateGuest, ServerToClient, HandlerIgnoresBody) \
  PACKET(LOGIN, C2S_AuthLogin, C2S_AuthLogin, ClientToServer, Sent) \
  PACKET(LOGIN, S2C_AuthLogin, S2C_AuthLogin, ServerToClient, HandlerIgnoresBody) \
  NO_MESSAGE(LOGIN, C2S_Transfer_Set, ClientToServer) \
  NO_MESSAGE(LOGIN, S2C_Transfer_Set, ServerToClient) \
  NO_MESSAGE(LOGIN, C2S_Transfer_Get, ClientToServer) \
  NO_MESSAGE(LOGIN, S2C_Transfer_Get, ServerToClient) \
  NO_MESSAGE(LOGIN, C2S_PushCode_Set, ClientToServer) \
  PACKET(LOGIN, C2S_Guest_Link, C2S_Guest_Link, ClientToServer, Sent) \
  PACKET(LOGIN, S2C_Guest_Link, S2C_Guest_Link, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_LOAD_DATA, C2S_User_Load_Data, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_LOAD_DATA, S2C_User_Load_Data, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_DECK_UPDATE, C2S_User_Deck_Update, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_DECK_UPDATE, S2C_User_Deck_Update, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_GM_COMMAND, C2S_User_GM_Command, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_GM_COMMAND, S2C_User_GM_Command, ServerToClient, NotHandled) \
  PACKET(USER, C2S_TIME_SYNC, C2S_Time_Sync, ClientToServer, Sent) \
  PACKET(USER, S2C_TIME_SYNC, S2C_Time_Sync, ServerToClient, Handled) \
  NO_MESSAGE(USER, C2S_USER_CARD_UPDATE, ClientToServer) \
  PACKET(USER, S2C_USER_CARD_UPDATE, S2C_User_Card_Update, ServerToClient, Handled) \
  PACKET(USER, S2C_USER_KICK_OUT, S2C_User_Kick_Out, ServerToClient, Handled) \
  PACKET(USER, S2C_USER_DATA_CHANGED, S2C_User_Data_Changed, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_BATTLE_REENTER, C2S_User_Battle_ReEnter, ClientToServer, Sent) \
  PACKET(USER, C2S_USER_POST_LOAD, C2S_User_Post_Load, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_POST_DATA, S2C_User_Post_Data, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_POST_READ, C2S_User_Post_Read, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_POST_READ, S2C_User_Post_Read, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_POST_GET, C2S_User_Post_Get, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_POST_GET, S2C_User_Post_Get, ServerToClient, Handled) \
  PACKET(USER, S2C_USER_POST_NOTICE, S2C_User_Post_Notice, ServerToClient, Handled) \
  PACKET(USER, S2C_USER_TEXT_SHOW, S2C_User_Text_Show, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_QUEST_LOAD, C2S_User_Quest_Load, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_QUEST_DATA, S2C_User_Quest_Data, ServerToClient, Handled) \
  PACKET(USER, S2C_USER_QUEST_UPDATEQUEST, S2C_User_Quest_UpdateQuest, ServerToClient, HandlerIgnoresBody) \
  PACKET(USER, C2S_USER_QUEST_GETCARDPACK, C2S_User_Quest_GetCardPack, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_QUEST_GETCARDPACK, S2C_User_Quest_GetCardPack, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_QUEST_GETDAILYREWARD, C2S_User_Quest_GetDailyReward, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_QUEST_GETDAILYREWARD, S2C_User_Quest_GetDailyReward, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_QUEST_CHANGEQUEST, C2S_User_Quest_ChangeQuest, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_QUEST_CHANGEQUEST, S2C_User_Quest_ChangeQuest, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_QUEST_ADDQUEST, C2S_User_Quest_AddQuest, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_QUEST_ADDQUEST, S2C_User_Quest_AddQuest, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_QUEST_GETQUESTREWARD, C2S_User_Quest_GetQuestReward, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_QUEST_GETQUESTREWARD, S2C_User_Quest_GetQuestReward, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_QUEST_UNLOCKSLOT, C2S_User_Quest_UnlockSlot, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_QUEST_UNLOCKSLOT, S2C_User_Quest_UnlockSlot, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_CARDPACK_OPEN, C2S_User_CardPack_Open, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_CARDPACK_OPEN, S2C_User_CardPack_Open, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_CARD_UPGRADE, C2S_User_Card_Upgrade, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_CARD_UPGRADE, S2C_User_Card_Upgrade, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_POST_SEND, C2S_User_Post_Send, ClientToServer, NotSent) \
  PACKET(USER, S2C_USER_POST_SEND, S2C_User_Post_Send, ServerToClient, NotHandled) \
  PACKET(USER, C2S_USER_DECK_CHANGE, C2S_User_Deck_Change, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_QUEST_NOTICE, S2C_User_Quest_Notice, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_MASTERY_LOAD, C2S_User_Mastery_Load, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_MASTERY_LOAD, S2C_User_Mastery_Load, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_MASTERY_GET, C2S_User_Mastery_Get, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_MASTERY_GET, S2C_User_Mastery_Get, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_MASTERY_LEVELUP, C2S_User_Mastery_LevelUP, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_MASTERY_LEVELUP, S2C_User_Mastery_LevelUP, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_MASTERY_REFRESH, C2S_User_Mastery_Refresh, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_MASTERY_REFRESH, S2C_User_Mastery_Refresh, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_PREFERCARD_CHANGE, C2S_User_PreferCard_Change, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_PREFERCARD_CHANGE, S2C_User_PreferCard_Change, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_NICKNAME_CHANGE, C2S_User_Nickname_Change, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_NICKNAME_CHANGE, S2C_User_Nickname_Change, ServerToClient, Handled) \
  PACKET(USER, S2C_USER_SERVERVALUE_CHANGED, S2C_User_ServerValue_Changed, ServerToClient, NotHandled) \
  PACKET(USER, C2S_USER_BATTLERECORD_LOAD, C2S_User_BattleRecord_Load, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_BATTLERECORD_LOAD, S2C_User_BattleRecord_Load, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_PROFILE_LOAD, C2S_User_Profile_Load, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_PROFILE_LOAD, S2C_User_Profile_Load, ServerToClient, Handled) \
  PACKET(USER, S2C_USER_CARDPACK_UPDATE, S2C_User_CardPack_Update, ServerToClient, Handled) \
  PACKET(USER, S2C_USER_ITEM_UPDATE, S2C_User_Item_Update, ServerToClient, NotHandled) \
  PACKET(USER, S2C_USER_TICKET_UPDATE, S2C_User_Ticket_Update, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_COLLECTREWARD_LOAD, C2S_User_CollectReward_Load, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_COLLECTREWARD_LOAD, S2C_User_CollectReward_Load, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_COLLECTREWARD_GET, C2S_User_CollectReward_Get, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_COLLECTREWARD_GET, S2C_User_CollectReward_Get, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_SEASONPASS_LOAD, C2S_User_SeasonPass_Load, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_SEASONPASS_LOAD, S2C_User_SeasonPass_Load, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_SEASONPASS_UNLOCK, C2S_User_SeasonPass_Unlock, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_SEASONPASS_UNLOCK, S2C_User_SeasonPass_Unlock, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_SEASONPASS_GET, C2S_User_SeasonPass_Get, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_SEASONPASS_GET, S2C_User_SeasonPass_Get, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_SEASONPASS_GETGOLD, C2S_User_SeasonPass_GetGold, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_SEASONPASS_GETGOLD, S2C_User_SeasonPass_GetGold, ServerToClient, Handled) \
  PACKET(USER, S2C_USER_SEASONPASS_NOTICE, S2C_User_SeasonPass_Notice, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_CARDPACK_RESERVEOPEN, C2S_User_CardPack_ReserveOpen, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_CARDPACK_RESERVEOPEN, S2C_User_CardPack_ReserveOpen, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_EMOTICON_LOAD, C2S_User_Emoticon_Load, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_EMOTICON_LOAD, S2C_User_Emoticon_Load, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_EMOTICON_SETUSE, C2S_User_Emoticon_SetUse, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_EMOTICON_SETUSE, S2C_User_Emoticon_SetUse, ServerToClient, Handled) \
  PACKET(USER, S2C_USER_SEASON_NOTICE, S2C_User_Season_Notice, ServerToClient, Handled) \
  PACKET(USER, C2S_USER_TUTORIAL_UPDATE, C2S_User_Tutorial_Update, ClientToServer, Sent) \
  PACKET(USER, S2C_USER_GM_NOTICE, S2C_User_GM_Notice, ServerToClient, Handled) \
  PACKET(MATCHING, C2S_MATCHING_ENTER, C2S_Matching_Enter, ClientToServer, Sent) \
  PACKET(MATCHING, S2C_MATCHING_ENTER, S2C_Matching_Enter, ServerToClient, Handled) \
  PACKET(MATCHING, C2S_MATCHING_EXIT, C2S_Matching_Exit, ClientToServer, Sent) \
  PACKET(MATCHING, S2C_MATCHING_EXIT, S2C_Matching_Exit, ServerToClient, Handled) \
  PACKET(MATCHING, S2C_MATCHING_COMPLETE, S2C_Matching_Complete, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_CREATE, C2S_Battle_Zone_Create, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CREATE, S2C_Battle_Zone_Create, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_ENTER, C2S_Battle_Zone_Enter, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_ENTER, S2C_Battle_Zone_Enter, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_LOAD_COMPLETE, C2S_Battle_Zone_Load_Complete, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_LOAD_COMPLETE, S2C_Battle_Zone_Load_Complete, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_EXIT, C2S_Battle_Zone_Exit, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_EXIT, S2C_Battle_Zone_Exit, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_USER_ENTER, S2C_Battle_Zone_User_Enter, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_USER_EXIT, S2C_Battle_Zone_User_Exit, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHANGE_STATE, S2C_Battle_Zone_Change_State, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_RANDOM_CARDDECK, S2C_Battle_Zone_Random_CardDeck, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_CARD_SWAP, C2S_Battle_Zone_Card_Swap, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CARD_SWAP, S2C_Battle_Zone_Card_Swap, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_CARD_ADDSUPPORT, C2S_Battle_Zone_Card_AddSupport, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CARD_ADDSUPPORT, S2C_Battle_Zone_Card_AddSupport, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_CARD_COMBINE, C2S_Battle_Zone_Card_Combine, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CARD_COMBINE, S2C_Battle_Zone_Card_Combine, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_CARD_DELETE, C2S_Battle_Zone_Card_Delete, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CARD_DELETE, S2C_Battle_Zone_Card_Delete, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CREATE_CHARACTER, S2C_Battle_Zone_Create_Character, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_DIE, S2C_Battle_Zone_Character_Die, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_DAMAGE, S2C_Battle_Zone_Character_Damage, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_TAKEHP, S2C_Battle_Zone_Character_TakeHP, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_SETSP, S2C_Battle_Zone_Character_SetSP, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_TAKEBUFF, S2C_Battle_Zone_Character_TakeBuff, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_WAIT, S2C_Battle_Zone_Character_Wait, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_ATTACK, S2C_Battle_Zone_Character_Attack, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_MOVE, S2C_Battle_Zone_Character_Move, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_SHOTPROJECTTILE, S2C_Battle_Zone_Character_ShotProjectTile, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_ROUND_RESULT, S2C_Battle_Zone_Round_Result, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_BATTLE_RESULT, S2C_Battle_Zone_Battle_Result, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_CHARACTERLOAD_COMPLETE, C2S_Battle_Zone_CharacterLoad_Complete, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_ERROR_NOTIFY, S2C_Battle_Zone_Error_Notify, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_GET_ROOM_INFO, C2S_Battle_Zone_Get_Room_Info, ClientToServer, SenderHasNoCaller) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_GET_ROOM_INFO, S2C_Battle_Zone_Get_Room_Info, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_SKILLDAMAGE, S2C_Battle_Zone_Character_SkillDamage, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_WINPOSE, S2C_Battle_Zone_Character_WinPose, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_ROUND_RESULT_COMPLETE, C2S_Battle_Zone_Round_Result_Complete, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_SKILLCANCEL, S2C_Battle_Zone_Character_SkillCancel, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_SKILLPLAY, S2C_Battle_Zone_Character_SkillPlay, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_JUMP, S2C_Battle_Zone_Character_Jump, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_BATTLE_START, S2C_Battle_Zone_Battle_Start, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_BATTLE_END, S2C_Battle_Zone_Battle_End, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_ROUND_END_COMPLETE, C2S_Battle_Zone_Round_End_Complete, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_SKILL_APPLYCELL_LIST, S2C_Battle_Zone_Skill_ApplyCell_List, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_SKIP_WAITTIME, C2S_Battle_Zone_Skip_Waittime, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_SKIP_WAITTIME, S2C_Battle_Zone_Skip_Waittime, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_PVE_ROUND_END, C2S_Battle_Zone_Pve_Round_End, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_UPDATE_SOULPOINT, S2C_Battle_Zone_Update_SoulPoint, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_COMA, S2C_Battle_Zone_Character_Coma, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_SHIELD, S2C_Battle_Zone_Character_Shield, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_ROUND_INFO, S2C_Battle_Zone_Round_Info, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_REENTER, C2S_Battle_Zone_ReEnter, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_REENTER, S2C_Battle_Zone_ReEnter, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_SKILLSHOTPROJECTTILE, S2C_Battle_Zone_Character_SkillShotProjectTile, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_ENTER_CHARACTER, S2C_Battle_Zone_Enter_Character, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_BATTLE_RESULT_COMPLETE, C2S_Battle_Zone_Battle_Result_Complete, ClientToServer, NotSent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_GENDERINFO, S2C_Battle_Zone_Character_GenderInfo, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_PLACEMENT_BATTLETRAP, C2S_Battle_Zone_Placement_BattleTrap, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_PLACEMENT_BATTLETRAP, S2C_Battle_Zone_Placement_BattleTrap, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CREATE_BATTLETRAP, S2C_Battle_Zone_Create_BattleTrap, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHANGESTATE_BATTLETRAP, S2C_Battle_Zone_ChangeState_BattleTrap, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_DASH, S2C_Battle_Zone_Character_Dash, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_PLACEMENT_UTILCARD, C2S_Battle_Zone_Placement_UtilCard, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_PLACEMENT_UTILCARD, S2C_Battle_Zone_Placement_UtilCard, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CHARACTER_SKILL_ACTION_CELL, S2C_Battle_Zone_Character_Skill_Action_Cell, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_DRAWCARD_EFFECT_COMPLETE, C2S_Battle_Zone_DrawCard_Effect_Complete, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_DRAWCARD_EFFECT_COMPLETE, S2C_Battle_Zone_DrawCard_Effect_Complete, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_PVPBATTLE_RESULT, S2C_Battle_Zone_PVPBattle_Result, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_GETSOULPOINT, C2S_Battle_Zone_GetSoulPoint, ClientToServer, Sent) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_GIVEUP, C2S_Battle_Zone_Giveup, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_GIVEUP, S2C_Battle_Zone_Giveup, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_REWARDBATTLEROUND, S2C_Battle_Zone_RewardBattleRound, ServerToClient, Handled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_MAZECLEAR, S2C_Battle_Zone_MazeClear, ServerToClient, NotHandled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_CARD_CREATE, C2S_Battle_Zone_Card_Create, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CARD_CREATE, S2C_Battle_Zone_Card_Create, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_PHASE_COMPLETE, C2S_Battle_Zone_Phase_Complete, ClientToServer, NotSent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_PHASE_START, S2C_Battle_Zone_Phase_Start, ServerToClient, NotHandled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_PHASE_STOP, S2C_Battle_Zone_Phase_Stop, ServerToClient, NotHandled) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_CARD_CHANGED, S2C_Battle_Zone_Card_Changed, ServerToClient, Handled) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_SOULPOINT_CHARGE, C2S_Battle_Zone_SoulPoint_Charge, ClientToServer, Sent) \
  NO_MESSAGE(BATTLE, S2C_BATTLE_ZONE_SOULPOINT_CHARGE, ServerToClient) \
  PACKET(BATTLE, C2S_BATTLE_ZONE_EMOTICON_USE, C2S_Battle_Zone_Emoticon_Use, ClientToServer, Sent) \
  PACKET(BATTLE, S2C_BATTLE_ZONE_EMOTICON_USE, S2C_Battle_Zone_Emoticon_Use, ServerToClient, Handled)

// Message tables that travel under no command id: the client neither builds nor reads them.
#define TAVORIL_UNASSIGNED_MESSAGES(X) \
  X(C2S_Battle_Zone_ReEnter_Check, ClientToServer) \
  X(S2C_Battle_Zone_MasterySkill_Info, ServerToClient)

// Records: tables that travel only inside messages.
#define TAVORIL_RECORDS(X) \
  X(ItemInfo) \
  X(st_card_info) \
  X(st_cardpack_info) \
  X(st_deck_info) \
  X(QuestInfo) \
  X(DailyRewardInfo) \
  X(MasteryInfo) \
  X(SeasonPassInfo) \
  X(TicketInfo) \
  X(EmoticonInfo) \
  X(CollectRewardInfo) \
  X(PostInfo) \
  X(PostGetCardPackInfo) \
  X(BattleRecordInfo) \
  X(PlayerRecordInfo) \
  X(UserPVPInfo) \
  X(UserSeasonInfo) \
  X(UserMazeInfo) \
  X(MazeSeasonInfo) \
  X(CardInfo) \
  X(BattleCardInfo) \
  X(BattleCardInfoEx) \
  X(RandomCardDeckInfo) \
  X(CharacterInfo) \
  X(CharacterInfoEx) \
  X(BattleZoneUserInfo) \
  X(st_battle_deck_info) \
  X(st_battle_user_info) \
  X(BattleTrapInfo) \
  X(BattleRoundResultInfo) \
  X(WinPoseCharacterInfo) \
  X(Vec3)
// clang-format on
