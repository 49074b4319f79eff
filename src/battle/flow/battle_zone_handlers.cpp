#include "battle/flow/battle_zone_handlers.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/coroutine_ex.h"
#include "battle/flow/battle_handler_support.h"
#include "battle/flow/battle_manager.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "protocol/messages.h"
#include "scene/scene_change_manager.h"
#include "ui/popup/system_popup.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using namespace battle_handlers;

using Apply = std::function<void(BattleManager&)>;

std::vector<Apply>& Held() {
  static std::vector<Apply> held;
  return held;
}

bool InBattleZone() {
  return NetworkManager::IsInstancing() && NetworkManager::Instance()->BattleZoneType != NT::BattleZoneType_None;
}

// A timed battle command: its play time and the message itself, queued for the replay.
template <typename T, BattleCommand kKind>
void QueueCommand(const ReceivedMessage& message) {
  auto view = Read<T>(message);
  if (!view) return;
  float playTime = (*view)->PlayTime();
  // Queued straight away when the manager is there: a held step would allocate for every command.
  if (BattleManager* bm = BattleZoneHandlers::ReadyManager()) {
    bm->AddBattleCommandPacket(kKind, playTime, message);
    return;
  }
  BattleZoneHandlers::WithBattleManager(message.Id(), [message, playTime](BattleManager& bm) {
    bm.AddBattleCommandPacket(kKind, playTime, message);
  });
}

template <typename T, BattleCommand kKind>
void AddCommandHandler(PacketTable& table) {
  PacketId id = MessageTraits<T>::id;
  table.AddAction(static_cast<uint8_t>(MainOf(id)), static_cast<uint8_t>(SubOf(id)), QueueCommand<T, kKind>);
}

const bool registered = PacketHandler::AddRegistrar(&BattleZoneHandlers::Register);

}  // namespace

void BattleZoneHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_Battle_Zone_Create>(table, OnBattleZoneCreate);
  AddHandler<NT::S2C_Battle_Zone_Change_State>(table, OnRecvBattleZoneChangeState);
  AddHandler<NT::S2C_Battle_Zone_Random_CardDeck>(table, OnRecvBattleZoneRandomCardDeck);
  AddHandler<NT::S2C_Battle_Zone_DrawCard_Effect_Complete>(table, OnRecvBattleZoneDrawCardEffectComplete);
  AddHandler<NT::S2C_Battle_Zone_Enter_Character>(table, OnRecvBattleZoneEnterCharacter);
  using BC = BattleCommand;
  AddCommandHandler<NT::S2C_Battle_Zone_Character_Die, BC::DIE>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_Damage, BC::TAKEDAMAGE>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_TakeHP, BC::TAKEHP>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_SetSP, BC::SETSP>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_TakeBuff, BC::TAKEBUFF>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_Wait, BC::WAIT>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_Attack, BC::ATTACK>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_Move, BC::MOVE>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_ShotProjectTile, BC::SHOTPROJECTTILE>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_SkillDamage, BC::TAKESKILLDAMAGE>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_SkillCancel, BC::SKILLCANCEL>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_SkillPlay, BC::SKILLPLAY>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_Jump, BC::JUMP>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Battle_Start, BC::BATTLESTART>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Battle_End, BC::BATTLEEND>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Skill_ApplyCell_List, BC::SKILLAPPLYCELLLIST>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_Coma, BC::COMA>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_Shield, BC::SHIELD>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_SkillShotProjectTile, BC::SKILLSHOTPROJECTTILE>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_ChangeState_BattleTrap, BC::BATTLETRAPCHANGESTATE>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_Dash, BC::DASH>(table);
  AddCommandHandler<NT::S2C_Battle_Zone_Character_Skill_Action_Cell, BC::SKILLACTIONCELL>(table);
}

void BattleZoneHandlers::OnBattleZoneCreate(const ReceivedMessage& message) {
  auto view = Read<NT::S2C_Battle_Zone_Create>(message);
  if (!view) return;
  const auto& m = **view;
  NetworkManager& net = *NetworkManager::Instance();
  net.SetPacketResponseInfo(NT::MAIN_COMMAND_BATTLE, NT::SUB_CMD_BATTLE_C2S_BATTLE_ZONE_CREATE, true);
  if (m.Result() != 0) {
    SystemPopup::ShowPopup(fmt::format("Battle Zone Create Fail - [{0}]", m.Result()));
    if (BattleZoneCreateFailed) BattleZoneCreateFailed();
    return;
  }
  net.SetUniqueMapID(m.UniqueMapID());
  net.SetBattleZoneType(m.ZoneType());
  net.SetBattleZoneKeyNumber(m.KeyNumber());
  UserInfoManager::Instance()->BattleMatchCardList.clear();
  const int32_t mapId = m.UniqueMapID(), key = m.KeyNumber();
  if (net.BattleMatchingID != 0) {
    // A sought match: the matching overlay closes first and the enter follows a little later.
    if (CloseMatchingWait) CloseMatchingWait();
    CoroutineEx::StartWaitThenCallback(2.0f, [mapId, key] {
      NetworkManager::Instance()->SendBattleZoneEnter(mapId, key);
    });
  } else {
    net.SendBattleZoneEnter(mapId, key);
  }
}

void BattleZoneHandlers::OnRecvBattleZoneChangeState(const ReceivedMessage& message) {
  auto view = Read<NT::S2C_Battle_Zone_Change_State>(message);
  if (!view) return;
  const auto& m = **view;
  auto info = std::make_shared<BattleStateCommandInfo>(m.State(), false);
  if (m.State() == NT::BattleGameState_Play) info->m_iEnemyDeckSlotCardCount = m.EnemyDeckCardCount();
  if (m.State() == NT::BattleGameState_Wait) {
    info->m_iWaitTime = static_cast<int32_t>(m.StateLimitTime());
    info->m_iCurrentRound = m.Round();
  }
  WithBattleManager(message.Id(), [info](BattleManager& bm) {
    bm.AddBattleStateCommandInfo(std::make_unique<BattleStateCommandInfo>(std::move(*info)));
  });
}

void BattleZoneHandlers::OnRecvBattleZoneRandomCardDeck(const ReceivedMessage& message) {
  auto view = Read<NT::S2C_Battle_Zone_Random_CardDeck>(message);
  if (!view) return;
  const auto* entries = (*view)->RandomCardInfos();
  if (!entries || entries->size() == 0) return;
  auto info = std::make_shared<BattleStateCommandInfo>(NT::BattleGameState_Wait, false);
  for (const auto* entry : *entries) {
    if (!entry) continue;
    const auto* deck = entry->DeckCard();
    int32_t id = deck ? deck->CardID() : 0;
    auto row = TBL::CARDDATA_TABLE::FindById(id);
    if (!row) continue;
    CardInfo card(id, deck->CardGrade(), deck->CardLevel(), row->CardType);
    card.ServerSlotIndex = entry->SlotIndex();
    info->AddRandomCard(&card, entry->BonusDraw());
  }
  info->m_iEnemyDeckSlotCardCount = (*view)->EnemyDeckCardCount();
  WithBattleManager(message.Id(), [info](BattleManager& bm) {
    bm.AddBattleStateCommandInfo(std::make_unique<BattleStateCommandInfo>(std::move(*info)));
  });
}

void BattleZoneHandlers::OnRecvBattleZoneDrawCardEffectComplete(const ReceivedMessage& message) {
  auto view = Read<NT::S2C_Battle_Zone_DrawCard_Effect_Complete>(message);
  if (!view || (*view)->Result() != 0) return;
  WithBattleManager(message.Id(), [](BattleManager& bm) { bm.m_bDrawCardEffectComplete = true; });
}

void BattleZoneHandlers::OnRecvBattleZoneEnterCharacter(const ReceivedMessage& message) {
  auto view = Read<NT::S2C_Battle_Zone_Enter_Character>(message);
  if (!view) return;
  // The characters exist before the manager's next step enters Play. The server's own Play
  // follows this one and is taken too, a step after this one's fight banner: it starts the banner
  // again and, a second on, the client-run round's clock.
  WithBattleManager(message.Id(), [view = *view](BattleManager& bm) {
    bm.AddBattleStateCommandInfo(std::make_unique<BattleStateCommandInfo>(NT::BattleGameState_Play, false));
    bm.RecvEnterCharacter(*view);
  });
}

void BattleZoneHandlers::WithBattleManager(PacketId id, Apply apply) {
  if (BattleManager::Exists()) {
    if (!Held().empty()) DeliverHeld();
    apply(*BattleManager::Instance());
    return;
  }
  if (!InBattleZone()) {
    engine::log::Info("battle message {:#06x} outside a battle zone: dropped", id);
    return;
  }
  Held().push_back(std::move(apply));
}

BattleManager* BattleZoneHandlers::ReadyManager() {
  if (!BattleManager::Exists()) return nullptr;
  if (!Held().empty()) DeliverHeld();
  return BattleManager::Instance();
}

std::size_t BattleZoneHandlers::HeldCount() { return Held().size(); }

void BattleZoneHandlers::DeliverHeld() {
  if (!BattleManager::Exists()) return;
  std::vector<Apply> held = std::move(Held());
  Held().clear();
  BattleManager& bm = *BattleManager::Instance();
  for (auto& apply : held) apply(bm);
}

void BattleZoneHandlers::DiscardHeld() { Held().clear(); }

}  // namespace tavoril
