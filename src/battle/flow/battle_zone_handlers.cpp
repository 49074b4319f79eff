/*
 * Turns battle zone messages into work for BattleManager. Register binds message types to
 * handlers; those that feed the manager read their message, build a command or keep the packet,
 * and pass it on through WithBattleManager or ReadyManager. It is applied at once when a manager
 * is ready, held while a battle scene is expected, and dropped otherwise. The state behind this is
 * one shared HeldMessages: ExpectBattleScene opens the holding period and DeliverHeld ends it by
 * replaying the list. ExpectBattleScene has to run after the new zone is recorded, because it
 * reads the current zone number.
 */
#include "battle/flow/battle_zone_handlers.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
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

// A message held for the battle scene on its way, with the zone it came in.
struct HeldMessage {
  // The zone number at arrival; DeliverHeld drops the message if the current one differs by then.
  int32_t zone;
  Apply apply;
};

struct HeldMessages {
  std::vector<HeldMessage> messages;
  std::optional<int32_t> expectedZone;  // the zone whose battle scene is on its way
};

// Built on first use, so Register can discard held messages without depending on the order in
// which static objects are initialised.
HeldMessages& Held() {
  static HeldMessages held;
  return held;
}

bool InBattleZone() {
  return NetworkManager::IsInstancing() && NetworkManager::Instance()->BattleZoneType != NT::BattleZoneType_None;
}

int32_t CurrentZone() { return NetworkManager::IsInstancing() ? NetworkManager::Instance()->UniqueMapID : 0; }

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

// The message's id is split into its main and sub numbers, which are the table's two keys. kKind
// is chosen by hand at each registration, so a type paired with the wrong BattleCommand still
// compiles and is queued under the wrong kind.
template <typename T, BattleCommand kKind>
void AddCommandHandler(PacketTable& table) {
  PacketId id = MessageTraits<T>::id;
  table.AddAction(static_cast<uint8_t>(MainOf(id)), static_cast<uint8_t>(SubOf(id)), QueueCommand<T, kKind>);
}

const bool registered = PacketHandler::AddRegistrar(&BattleZoneHandlers::Register);

}  // namespace

void BattleZoneHandlers::Register(PacketTable& table) {
  (void)registered;
  // A new dispatch table is a new session: nothing held in the one before belongs to it.
  DiscardHeld();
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
  // Done before the result is looked at, so it happens for a refusal as well.
  net.SetPacketResponseInfo(NT::MAIN_COMMAND_BATTLE, NT::SUB_CMD_BATTLE_C2S_BATTLE_ZONE_CREATE, true);
  if (m.Result() != 0) {
    SystemPopup::ShowPopup(fmt::format("Battle Zone Create Fail - [{0}]", m.Result()));
    if (BattleZoneCreateFailed) BattleZoneCreateFailed();
    return;
  }
  // The zone goes on record before the enter is sent, so that messages arriving after it can be
  // matched to this zone by InBattleZone and CurrentZone.
  net.SetUniqueMapID(m.UniqueMapID());
  net.SetBattleZoneType(m.ZoneType());
  net.SetBattleZoneKeyNumber(m.KeyNumber());
  UserInfoManager::Instance()->BattleMatchCardList.clear();
  const int32_t mapId = m.UniqueMapID(), key = m.KeyNumber();
  if (net.BattleMatchingID != 0) {
    // A sought match: the matching overlay closes first and the enter follows a little later.
    if (CloseMatchingWait) CloseMatchingWait();
    // The callback runs two seconds later, after this handler has returned, so it captures copies
    // of the two numbers and fetches the network manager afresh.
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
  // BattleStateCommandInfo owns unique_ptr members and cannot be copied, while std::function needs
  // a copyable callable; the shared_ptr bridges the two. The lambda below moves the contents out,
  // so it may run only once.
  auto info = std::make_shared<BattleStateCommandInfo>(m.State(), false);
  if (m.State() == NT::BattleGameState_Play) info->m_iEnemyDeckSlotCardCount = m.EnemyDeckCardCount();
  if (m.State() == NT::BattleGameState_Wait) {
    // The cast cuts off any fraction, so a limit of 29.9 would be stored as 29.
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
  // An empty draw queues nothing, unlike a draw whose cards are all unknown, which still goes out
  // with an empty record.
  if (!entries || entries->size() == 0) return;
  // A draw travels as a Wait command whose m_RandomCardInfo tells it apart from a plain Wait; its
  // round and wait time keep their default of 0.
  auto info = std::make_shared<BattleStateCommandInfo>(NT::BattleGameState_Wait, false);
  for (const auto* entry : *entries) {
    if (!entry) continue;
    const auto* deck = entry->DeckCard();
    int32_t id = deck ? deck->CardID() : 0;
    auto row = TBL::CARDDATA_TABLE::FindById(id);
    if (!row) {
      engine::log::Warn("drawn card {} has no card-table row: left out of the draw", id);
      // Only this card is skipped: of three entries with one unknown id, the other two still go on
      // to AddRandomCard.
      continue;
    }
    CardInfo card(id, deck->CardGrade(), deck->CardLevel(), row->CardType);
    card.ServerSlotIndex = entry->SlotIndex();
    info->AddRandomCard(&card, entry->BonusDraw());
  }
  // Still a draw when none of its cards is known: it keeps the round and its set-up time.
  if (!info->m_RandomCardInfo) info->m_RandomCardInfo = std::make_unique<RandomBattleCard>();
  info->m_iEnemyDeckSlotCardCount = (*view)->EnemyDeckCardCount();
  WithBattleManager(message.Id(), [info](BattleManager& bm) {
    bm.AddBattleStateCommandInfo(std::make_unique<BattleStateCommandInfo>(std::move(*info)));
  });
}

void BattleZoneHandlers::OnRecvBattleZoneDrawCardEffectComplete(const ReceivedMessage& message) {
  auto view = Read<NT::S2C_Battle_Zone_DrawCard_Effect_Complete>(message);
  // A non-zero result leaves the manager's flag untouched.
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
  HeldMessages& held = Held();
  // The expected zone is tested before the manager: during a re-entry the old manager may still
  // exist, and a message meant for the new scene must not go to it.
  if (!held.expectedZone && BattleManager::Exists()) {
    if (!held.messages.empty()) DeliverHeld();
    apply(*BattleManager::Instance());
    return;
  }
  if (!InBattleZone()) {
    engine::log::Info("battle message {:#06x} outside a battle zone: dropped", id);
    return;
  }
  if (!held.expectedZone) {
    engine::log::Info("battle message {:#06x} after its battle scene has gone: dropped", id);
    return;
  }
  held.messages.push_back({CurrentZone(), std::move(apply)});
}

void BattleZoneHandlers::ExpectBattleScene() {
  HeldMessages& held = Held();
  const int32_t zone = CurrentZone();
  held.expectedZone = zone;
  // With zone 12 recorded, messages held from zone 11 are erased and those from zone 12 stay,
  // which matters when the same zone is entered again.
  std::erase_if(held.messages, [zone](const HeldMessage& m) { return m.zone != zone; });
}

// The manager that takes a message now: set up, with nothing held before the message.
BattleManager* BattleZoneHandlers::ReadyManager() {
  HeldMessages& held = Held();
  // Null while a scene is expected, even if an old manager still exists; QueueCommand then falls
  // back to WithBattleManager, which can hold the message.
  if (held.expectedZone || !BattleManager::Exists()) return nullptr;
  if (!held.messages.empty()) DeliverHeld();
  return BattleManager::Instance();
}

std::size_t BattleZoneHandlers::HeldCount() { return Held().messages.size(); }

void BattleZoneHandlers::DeliverHeld() {
  if (!BattleManager::Exists()) return;
  HeldMessages& held = Held();
  // Cleared before the replay, so that a message handled from inside an apply would go straight to
  // the manager and not be held again.
  held.expectedZone.reset();
  // The list is moved out first so that an apply reaching these functions again could not disturb
  // the loop by changing held.messages. The clear() after it is needed because a moved-from vector
  // is only promised to be valid, not empty.
  std::vector<HeldMessage> messages = std::move(held.messages);
  held.messages.clear();
  const int32_t zone = CurrentZone();
  BattleManager& bm = *BattleManager::Instance();
  std::size_t stale = 0;
  for (auto& m : messages) {
    if (m.zone != zone) {
      ++stale;
      continue;
    }
    m.apply(bm);
  }
  if (stale) engine::log::Info("{} battle messages held for another zone: dropped", stale);
}

void BattleZoneHandlers::BattleManagerGone() {
  HeldMessages& held = Held();
  // On a re-entry the new scene can be expected before the old manager goes; emptying the list
  // here would lose the messages already waiting for it.
  if (held.expectedZone && *held.expectedZone == CurrentZone()) return;
  DiscardHeld();
}

void BattleZoneHandlers::DiscardHeld() {
  // With both parts cleared, a message that finds no manager is dropped until ExpectBattleScene is
  // called again.
  Held().messages.clear();
  Held().expectedZone.reset();
}

}  // namespace tavoril
