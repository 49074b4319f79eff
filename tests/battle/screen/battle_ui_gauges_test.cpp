// The battle screen's displays as the battle drives them: soul and energy gauges, the card-setup
// timer with its countdown sound, the battle time, the used utility strip and the co-op lamps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/flow/cards/used_util_card.h"
#include "tests/battle/screen/battle_screen_fixture.h"

namespace tavoril {
namespace {

using engine::anim::AudioSource;
using Kind = AudioSource::Record::Kind;

constexpr int32_t kCountDownSound = 100008;

class GaugesTest : public BattleScreenTest {
 protected:
  // Sets what the gauge shows and lets it settle.
  void ShowSoul(int32_t points) {
    ui->RefreshMySoulPoint(points - ui->PrevMySoulPointValue, false);
    Steps(100);
    ASSERT_EQ(ui->PrevMySoulPointValue, points);
  }
  // Steps until the shown soul value reads `value`; the seconds that took, or -1.
  double SecondsUntilSoulShown(int32_t value, double limit) {
    const double from = Now();
    while (Now() - from < limit) {
      if (ui->PrevMySoulPointValue == value) return Now() - from;
      client.world.Step(kStep);
    }
    return -1;
  }
};

struct SoulCase {
  int32_t unit, prev, change, final;
  std::string_view text;
  float fill;
  double seconds;  // a quarter second per fill crossed, and one for the remainder unless full
  bool cardCreateReady;
};

TEST_F(GaugesTest, SoulGaugeCountsInFillsCrossingEachWholeFillOnce) {
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  for (const SoulCase& c : std::initializer_list<SoulCase>{{100, 250, 200, 450, "4/5", 0.5f, 0.75, true},
                                                           {100, 450, 50, 500, "5/5", 1, 0.25, true},
                                                           {100, 450, -450, 0, "0/5", 0, 1.25, false},
                                                           {0, 250, 200, 450, "4/5", 0.5f, 0.75, true}}) {
    SCOPED_TRACE(testing::Message() << c.prev << " + " << c.change << " in fills of " << c.unit);
    bm->SPGaugePoint = 100;
    ShowSoul(c.prev);
    bm->SPGaugePoint = c.unit;
    ui->RefreshMySoulPoint(c.change, false);
    EXPECT_NEAR(SecondsUntilSoulShown(c.final, 3), c.seconds, 0.03);
    EXPECT_FLOAT_EQ(ui->MySoulPointGauge->FillAmount(), c.fill);
    EXPECT_EQ(ui->MySoulPointInfoText->GetText(), c.text);
    EXPECT_EQ(ui->CardCreateOn->GetObject().ActiveSelf(), c.cardCreateReady);
  }
}

TEST_F(GaugesTest, FixedValueAddsToWhatIsShownAndZeroEmpties) {
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  ShowSoul(40);
  ui->RefreshMySoulPointFixedValue(30);
  Steps(100);
  EXPECT_EQ(ui->PrevMySoulPointValue, 70);  // added, not set: the tutorial relies on it
  ui->RefreshMySoulPointFixedValue(0);
  Steps(100);
  EXPECT_EQ(ui->PrevMySoulPointValue, 0);
  EXPECT_EQ(ui->MySoulPointInfoText->GetText(), "0/5");
}

// A change while the previous animation runs starts from the settled value, not the old one.
TEST_F(GaugesTest, AChangeMidAnimationStartsFromTheSettledValue) {
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  ShowSoul(0);
  ui->RefreshMySoulPoint(200, false);
  Steps(3);
  ui->RefreshMySoulPoint(50, false);
  Steps(100);
  EXPECT_EQ(ui->PrevMySoulPointValue, 250);
  EXPECT_EQ(ui->MySoulPointInfoText->GetText(), "2/5");
  EXPECT_FLOAT_EQ(ui->MySoulPointGauge->FillAmount(), 0.5f);

  Steps(100);  // the battle's own initialisation has settled too
  ui->UpdateMyEnergy(200, 1000);
  Steps(2);
  ui->UpdateMyEnergy(100, 1000);
  Steps(100);
  EXPECT_EQ(ui->PrevMyEnergyValue, 700);
  EXPECT_EQ(ui->MyEnergyText->GetText(), "700/1000");
  EXPECT_FLOAT_EQ(ui->MyEnergyGauge_Effect->FillAmount(), 0.7f);
}

TEST_F(GaugesTest, TheLastFiveSecondsOfTheTimerTickOnceEach) {
  TBL::SOUNDDATA_TABLE::LoadFromJson(
      R"([{"SoundID": 100008, "SoundType": 1, "Path": "Sound/UI/count", "Volume": 1}])");
  SoundManager* sound = SoundManager::Instance();
  sound->InitSoundManager();
  sound->ClipLoader = [](const std::string& path) {
    return std::make_shared<engine::anim::AudioClip>(engine::anim::AudioClip{path, 0});
  };
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  auto ticks = [&] { return sound->UIAudioSource->HistoryOf(Kind::OneShot).size(); };
  ui->ShowTimer(true);
  ui->RefreshTimer(15, 10.4f, kStep);
  EXPECT_EQ(ui->TimeIconText->GetText(), "5");
  EXPECT_EQ(ticks(), 1u);
  ui->RefreshTimer(15, 10.9f, kStep);
  EXPECT_EQ(ticks(), 1u);
  const float w = ui->TimerGauge->Rect().GetRect().width;
  EXPECT_NEAR(ui->TimeNormalIcon->GetTransform().localPosition.x, w * (4.1f / 15) - w / 2, 0.01);
  ui->RefreshTimer(15, 14.5f, kStep);
  EXPECT_EQ(ticks(), 2u);
  ui->RefreshTimer(15, 15.2f, kStep);  // second 0 is silent
  EXPECT_EQ(ticks(), 2u);
  EXPECT_EQ(ui->TimeIconText->GetText(), "0");
  EXPECT_FLOAT_EQ(ui->TimerGauge->FillAmount(), 0);

  ui->ShowTimer(true);  // a new card phase counts down afresh
  ui->RefreshTimer(15, 10.4f, kStep);
  EXPECT_EQ(ticks(), 3u);
}

TEST_F(GaugesTest, BattleTimeIsWrittenOnlyWhenItChanges) {
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  ui->RefreshBattleTimeText(7);
  EXPECT_EQ(ui->BattleTimeText->GetText(), "07");
  ui->BattleTimeText->SetText("x");
  ui->RefreshBattleTimeText(7);
  EXPECT_EQ(ui->BattleTimeText->GetText(), "x");
  ui->RefreshBattleTimeText(123);
  EXPECT_EQ(ui->BattleTimeText->GetText(), "123");
}

TEST_F(GaugesTest, AUtilityCardUsedThreeTimesKeepsOneEntryThatCounts) {
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  for (int32_t id : {3001, 3001, 0, 3002, 3001}) ui->AddUsedUtilCard(id);
  engine::Object* strip = ui->UsedUtilCardObject.get();
  ASSERT_EQ(strip->ChildCount(), 2u);
  engine::Object* entry = strip->Find("UsedUtilcard_3001");
  ASSERT_NE(entry, nullptr);
  auto* card = entry->GetComponent<UsedUtilCard>();
  EXPECT_EQ(card->m_iUtilCardID, 3001);
  EXPECT_EQ(card->m_iUtilCardUseCount, 3);
  ui->ClearUsedUtilCard();
  Steps(1);
  EXPECT_EQ(strip->ChildCount(), 0u);
}

// A screen whose board holds as many of the player's characters as a test says.
class CountedBoardUI final : public BattleUI {
 public:
  int32_t onBoard = 0;
  int32_t GetArrangement() const override { return onBoard; }
};

TEST_F(GaugesTest, CoopLampsShowTheLocksBeyondTheBatchCountAndPopWhenLit) {
  auto& screen = MakeScreen<CountedBoardUI>(NT::BattleZoneType_Coop_Matching);
  bm->MaxArrangement = 4;
  bm->CoopModeCharacterBatchCount = 2;
  auto shown = [](const std::vector<engine::Handle<engine::ui::Image>>& images) {
    std::string s;
    for (auto& i : images) s += i->GetObject().ActiveSelf() ? '1' : '0';
    return s;
  };
  screen.onBoard = 2;
  screen.RefreshBattleArrange();
  EXPECT_EQ(shown(screen.MyBattleArrangeLocks), "00110");
  EXPECT_EQ(shown(screen.MyBattleArrangeOns), "11000");
  Steps(30);

  screen.onBoard = 3;
  screen.RefreshBattleArrange();
  EXPECT_EQ(shown(screen.MyBattleArrangeLocks), "00010");
  EXPECT_EQ(shown(screen.MyBattleArrangeOns), "11100");
  auto& popped = screen.MyBattleArrangeOns[2]->GetTransform();
  EXPECT_FLOAT_EQ(popped.localScale.x, 2.5f);
  EXPECT_FLOAT_EQ(screen.MyBattleArrangeOns[1]->GetTransform().localScale.x, 1);  // already lit
  Steps(30);
  EXPECT_FLOAT_EQ(popped.localScale.x, 1);
}

}  // namespace
}  // namespace tavoril
