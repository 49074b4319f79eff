#pragma once
// Automatic play's card setup: once per round, when the phase's cards are drawn, it combines equal
// cards, fills the own board from the hand, swaps weaker board characters for stronger ones, puts
// the characters on the lines their classes want, uses each utility card once and, in hard and
// boss rounds, puts support cards on board characters; then it asks to skip the rest of the phase.
// It works through the drag manager's drops (and the utility request), one request at a time,
// each awaited until its answer arrives; the answers reach it through handlers hung behind the
// packet handler's own ones, bound through a handle so that none reaches a removed agent.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "protocol/received_message.h"

namespace tavoril {

class BattleUI;
class Slot;

class AutoBattlePlayAgent : public engine::Component {
 public:
  static constexpr int32_t kUtilPositionIndex = 4;

  engine::RoutineHandle auto_;  // the running setup
  std::vector<engine::Handle<Slot>> AutoSlot;  // the hand slots, taken when a setup starts
  int32_t round = -1;  // the round of the last setup started
  // The arrangement's board cells, strongest first, and the cells it has settled; none outside it.
  std::optional<std::vector<int32_t>> PositionList;
  std::optional<std::vector<int32_t>> PositionCompleteList;
  int32_t MyWorldSlotStartIndex = -1, MyWorldSlotEndIndex = -1;
  bool IsReverseUser = false;     // the North side: the own cells are scanned downwards
  bool IsProcessAutoPlay = false;  // the current step sent a request
  std::vector<int32_t> UsedUtilCardList;
  bool isCardCommnadWait = false;  // a request waits for its answer
  bool isUpdateCard = false;       // the current pass sent a request, so it runs again

  // The battle screen's switch: on adds an agent to the screen's object and marks the battle as
  // played automatically; off resets the screen's agent and removes it.
  static void AddTo(BattleUI& screen);
  static void RemoveFrom(BattleUI& screen);
  static AutoBattlePlayAgent* Of(BattleUI& screen);

  // The support step's draw; without one the battle's own stream draws (the process-wide source
  // outside a battle).
  void SetRandomStream(engine::RandomStream& stream) { stream_ = &stream; }

  // Stops the setup and lets go of a held card, unless a scene is loading.
  void ResetAutoProcess();

  // The answers, after the packet handler's own handlers have rewritten the slots.
  void OnRecvBattleZoneCardSwap(const ReceivedMessage& message);
  void OnRecvBattleZoneCardCombine(const ReceivedMessage& message);
  void OnRecvBattleZoneCardAddSupport(const ReceivedMessage& message);
  void OnRecvBattleZoneChangeState(const ReceivedMessage& message);
  void OnRecvBattleZonePlacementUtilResult(const ReceivedMessage& message);

  // The arrangement's wanted cell moved off the cells already settled.
  int32_t CheckIndex(int32_t slotIndex) const;
  // The middle cell of line `line` (1 nearest the own edge) on a board of `columns` columns.
  int32_t WantedCell(int32_t line, int32_t columns, int32_t totalCells) const;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Routine AutoBattle();
  engine::Routine Combine();
  engine::Routine EmptySwap();
  engine::Routine HighGradeSwap();
  engine::Routine ArrangementPosition();
  engine::Routine ProcessUtilCard();
  engine::Routine SupportCard();
  engine::Routine CombinCard(int32_t index);
  engine::Routine CombinBattleSlotCard(int32_t index, int32_t EndIndex);
  engine::Routine CombineSupportCard(int32_t index);
  engine::Routine SwapCard(int32_t index);
  engine::Routine UseUtilCard(int32_t index);
  engine::Routine UseSupportCard(int32_t index);
  engine::Routine WaitCommand();
  // Sends one request the agent's way and waits for its answer.
  engine::Routine Request(std::function<void()> send);

  void HookAnswers();
  // The own board cells in scan order.
  std::vector<int32_t> OwnCells() const;
  Slot* Hand(int32_t index) const;
  Slot* Board(int32_t cell) const;
  // The first own cell of the scan whose slot passes `pick`.
  Slot* FirstOwnCell(const std::function<bool(const Slot&)>& pick) const;
  // The first hand slot after `index` whose card that slot's card combines with.
  Slot* LaterCombinableHand(int32_t index) const;

  engine::RandomStream* stream_ = nullptr;
};

}  // namespace tavoril
