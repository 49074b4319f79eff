#pragma once
// A battle screen for tests: it keeps ten hand slots, forty board slots (a board of 5 x 8, the
// first twenty cells the player's) and forty cell markers, records every call with its arguments,
// and ends each banner a fixed time of the virtual clock after it was shown. As the real screen
// does, a versus intro that ends sends the load-complete request and the fight banner the
// character-load-complete one, the skip toggle sends the wait skip, and its Auto button adds and
// removes the card setup agent.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/screen/battle_result_info.h"
#include "battle/screen/battle_ui.h"

namespace tavoril {

class RecordingBattleUI final : public BattleUI {
 public:
  static constexpr int kHandSlots = 10;
  static constexpr int kBoardColumns = 5;
  static constexpr int kBoardSlots = 40;
  // How long each banner shows, in scaled seconds.
  static constexpr float kVersusSeconds = 3;
  static constexpr float kRoundSeconds = 1.5f;  // normal and battle round banners
  static constexpr float kFightSeconds = 1;
  static constexpr float kRoundResultSeconds = 2;
  static constexpr float kBattleEndSeconds = 2;

  struct Call {
    std::string name;
    std::string args;  // the arguments, comma separated; lists as "[1, 2]"
    double time = 0;   // scaled game time
  };
  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsOf(std::string_view name) const;
  size_t CountOf(std::string_view name) const { return CallsOf(name).size(); }
  void ClearCalls() { calls_.clear(); }

  // What the screen answers.
  int32_t arrangement = 0;
  bool lastCharacterCard = false;

  bool IsPlayVersusEffect_PVP() const override { return Showing(VersusPVP); }
  bool IsPlayVersusEffect_PVE() const override { return Showing(VersusPVE); }
  bool IsPlayVersusEffect_COOP() const override { return Showing(VersusCOOP); }
  bool IsPlayNormalRoundEffect() const override { return Showing(NormalRound); }
  bool IsPlayBattleRoundEffect() const override { return Showing(BattleRound); }
  bool IsPlayRoundFightEffect() const override { return Showing(RoundFight); }
  bool IsPlayBattleRoundResultEffect() const override { return Showing(RoundResult); }
  void CheckVersusEffect_PVP() override { Check(VersusPVP); }
  void CheckVersusEffect_PVE() override { Check(VersusPVE); }
  void CheckVersusEffect_COOP() override { Check(VersusCOOP); }
  void CheckNormalRoundEffect() override { Check(NormalRound); }
  void CheckBattleRoundEffect() override { Check(BattleRound); }
  void CheckRoundFightEffect() override { Check(RoundFight); }
  void CheckBattleRoundResultEffect() override { Check(RoundResult); }
  void PlayVersusEffect_PVP(const std::string& myName, const std::string& myGuildName, int32_t myClass,
                            const std::string& enemyName, const std::string& enemyGuildName,
                            int32_t enemyClass) override;
  void PlayVersusEffect_COOP(const std::string& myName, const std::string& myGuildName, int32_t myClass,
                             const std::string& partnerName, const std::string& partnerGuildName,
                             int32_t partnerClass) override;
  void PlayVersusEffect_PVE() override;
  void StartNormalRound() override;
  void StartBattleRound() override;
  void PlayBurningTimeEffect() override { Note("PlayBurningTimeEffect"); }
  void StopBurningTimeEffect() override { Note("StopBurningTimeEffect"); }
  void PlayRoundFightEffect() override;
  void PlayBattleRoundResultEffect(RoundResultType result) override;
  engine::Routine PlayBattleEndEffect() override;

  void ShowRoundLimitTimeCountDown() override { Note("ShowRoundLimitTimeCountDown"); }
  void CloseRoundLimitTimeCountDown() override { Note("CloseRoundLimitTimeCountDown"); }
  void RefreshBattleTimeText(int32_t seconds) override { Note("RefreshBattleTimeText", seconds); }
  void ShowTimer(bool show) override;
  void RefreshTimer(float setupTime, float passedTime, float timeStep) override {
    Note("RefreshTimer", setupTime, passedTime, timeStep);
  }
  void SetSkipButtonInfo(bool wantSkip) override;
  void RefreshTimerGaugeType(TimerGaugeType type) override { Note("RefreshTimerGaugeType", static_cast<int32_t>(type)); }
  void SetToggleCardSetupTimerSkip() override;
  void RefreshPlayTimeScale(bool reset) override { Note("RefreshPlayTimeScale", reset); }

  void RefreshRoundTypeIcon(int32_t roundType) override { Note("RefreshRoundTypeIcon", roundType); }
  void RefreshRoundType(int32_t round, int32_t maxRound) override { Note("RefreshRoundType", round, maxRound); }
  void RefreshRoundReward_Gold(int32_t gold) override { Note("RefreshRoundReward_Gold", gold); }
  void GoldActon(int32_t gold) override { Note("GoldActon", gold); }
  void RefreshBattleSlotSize(int32_t mapId) override { Note("RefreshBattleSlotSize", mapId); }

  void InitializeMyEnergy(const std::string& nickname, int32_t level, int32_t energy, int32_t maxEnergy) override {
    Note("InitializeMyEnergy", nickname, level, energy, maxEnergy);
  }
  void InitializeEnemyEnergy(const std::string& nickname, int32_t level, int32_t energy, int32_t maxEnergy) override {
    Note("InitializeEnemyEnergy", nickname, level, energy, maxEnergy);
  }
  void UpdateMyEnergy(int32_t change, int32_t maxEnergy) override { Note("UpdateMyEnergy", change, maxEnergy); }
  void UpdateEnemyEnergy(int32_t change, int32_t maxEnergy) override { Note("UpdateEnemyEnergy", change, maxEnergy); }
  void RefreshMySoulPoint(int32_t change, bool fromUser) override { Note("RefreshMySoulPoint", change, fromUser); }
  void RefreshEnemySoulPoint(int32_t change, bool fromUser) override {
    Note("RefreshEnemySoulPoint", change, fromUser);
  }
  void RefreshMySoulPointFixedValue(int32_t value) override { Note("RefreshMySoulPointFixedValue", value); }
  void RefreshEnemySoulPointFixedValue(int32_t value) override { Note("RefreshEnemySoulPointFixedValue", value); }
  void RefreshSoulChargeArrange() override { Note("RefreshSoulChargeArrange"); }
  void RefreshEnemySoulChargeArrange() override { Note("RefreshEnemySoulChargeArrange"); }
  void RefreshBattleArrange() override { Note("RefreshBattleArrange"); }
  void RefreshEnemyBattleArrange() override { Note("RefreshEnemyBattleArrange"); }

  // With `countsBoard`, the characters on the player's board slots instead, as the real screen counts them.
  bool countsBoard = false;
  int32_t GetArrangement() const override;
  bool IsLastCharacterCard(const CardInfo&) const override { return lastCharacterCard; }
  // The faces a test gives it, in turn; none without.
  std::vector<engine::Handle<Card>> effectCards;
  engine::Handle<Card> GetEffectCard() override {
    Note("GetEffectCard");
    if (effectCards.empty()) return {};
    return effectCards[nextEffectCard_++ % effectCards.size()];
  }
  void ClearUsedUtilCard() override { Note("ClearUsedUtilCard"); }
  void AddUsedUtilCard(int32_t cardId) override { Note("AddUsedUtilCard", cardId); }

  void SetSkillChecker(const std::vector<int32_t>& cells, bool timed) override { Note("SetSkillChecker", cells, timed); }
  void SetSkillChecker(const std::vector<int32_t>& cells, float r, float g, float b, float a, bool timed) override {
    Note("SetSkillChecker", cells, r, g, b, a, timed);
  }
  void SetAttackRangeChecker(const std::vector<int32_t>& cells) override { Note("SetAttackRangeChecker", cells); }
  void RemoveSkillChecker() override { Note("RemoveSkillChecker"); }
  void RemoveAttackRangeChecker() override { Note("RemoveAttackRangeChecker"); }

  void ShowCardInfoTooltip(int32_t cardId, int32_t grade, const std::vector<int32_t>& supportCardIds,
                           float verticalPosition) override;
  bool IsShowCardInfoTooltip() const override { return tooltipShown_; }
  void CloseCardInfoTooltip() override;
  void OnClickAutoButton() override;
  // As the real screen's button: the automatic card setup agent comes and goes with it.
  void ResetAutoProcess() override;
  bool AutoButtonShown() const { return autoButtonShown_; }
  void SetAutoButtonActive(bool on) override {
    autoButtonShown_ = on;
    Note("SetAutoButtonActive", on);
  }
  void PlayEmoticon(int32_t emoticonId, bool isMine) override { Note("PlayEmoticon", emoticonId, isMine); }
  void ProcessEmoticonPlay() override {}  // every fixed step: not worth a record
  void CloseDozozMenuUI() override { Note("CloseDozozMenuUI"); }
  void OnClickMySoulPointBubble() override { Note("OnClickMySoulPointBubble"); }
  // Notes the record's kind ("maze" or "pvp") and shows an empty object "BattleResultPopup" under
  // the parent (or the screen).
  engine::Handle<engine::Object> ShowBattleResultPopup(std::shared_ptr<BattleResultInfo> info,
                                                       engine::Object* parent) override;
  std::shared_ptr<BattleResultInfo> shownResult;  // the last record shown

 protected:
  void Awake() override;
  // It lays itself out when it wakes: none of the real screen's set-up.
  void Start() override {}

 private:
  enum Banner { VersusPVP, VersusPVE, VersusCOOP, NormalRound, BattleRound, RoundFight, RoundResult, kBannerCount };

  // Each argument as fmt writes it, comma separated.
  template <typename... Args>
  void Note(std::string_view name, const Args&... args) {
    fmt::memory_buffer joined;
    bool first = true;
    [[maybe_unused]] const auto add = [&](const auto& arg) {
      if (!std::exchange(first, false)) joined.push_back(',');
      fmt::format_to(std::back_inserter(joined), "{}", arg);
    };
    (add(args), ...);
    calls_.push_back({std::string(name), fmt::to_string(joined), Now()});
  }
  static double Now();
  bool Showing(Banner banner) const { return bannerEnds_[banner] >= 0; }
  void Show(Banner banner, float seconds);
  void Check(Banner banner);

  std::vector<Call> calls_;
  std::array<double, kBannerCount> bannerEnds_{-1, -1, -1, -1, -1, -1, -1};  // below 0: hidden
  bool tooltipShown_ = false;
  bool autoButtonShown_ = false;
  size_t nextEffectCard_ = 0;
};

}  // namespace tavoril
