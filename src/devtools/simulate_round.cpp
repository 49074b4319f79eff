/*
 * Runs one simulated round frame by frame and turns it into a text transcript by comparing each
 * character's hit points and live flag with those of the frame before. Run starts the round
 * through the scene's manager, lists the placed characters and traps, then steps the world until
 * the manager signals the round's end or the time limit passes. Each line goes both to the
 * caller's print function and into the report.
 */
#include "devtools/simulate_round.h"

#include <fmt/format.h>

#include <map>
#include <memory>

#include "app/sample_texts.h"
#include "battle/field/battle_character.h"
#include "battle/field/stand_in_model.h"
#include "data/tbl.h"
#include "devtools/simulate_manager.h"
#include "engine/core/world.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

const char* TeamName(const BattleCharacter& c) { return c.Enemy ? "blue" : "red"; }

std::string Describe(const BattleCharacter& c) {
  return fmt::format("{} {}: card {} cell {} hp {}/{} sp {}/{}", TeamName(c), c.CharacterID, c.CharacterGradeID,
                     c.CurrentIndex(), c.HP, c.MaxHP, c.SP, c.MaxSP);
}

}  // namespace

void SimulateRound::UseSampleTexts(const std::filesystem::path& sample, const std::filesystem::path& folder) {
  SampleTexts::UseAsBuiltin(sample, folder);
}

void SimulateRound::RegisterStandInModels() { StandInModel::RegisterForMissingModels(); }

SimulateRoundReport SimulateRound::Run(engine::World& world, double timeLimit,
                                       const std::function<void(const std::string&)>& print) {
  SimulateRoundReport report;
  auto say = [&](std::string line) {
    if (print) print(line);
    report.lines.push_back(std::move(line));
  };
  auto* manager = world.FindObjectOfType<SimulateManager>();
  if (!manager) {
    // Without a manager there is nothing to run, so this too reports timedOut, with an empty
    // outcome and 0 game seconds.
    say("no simulator in the loaded scenes");
    report.timedOut = true;
    return report;
  }
  RegisterStandInModels();
  manager->StartSimulate();
  for (const auto& handle : manager->m_listCharacterInfo)
    if (const BattleCharacter* c = handle.get()) say(Describe(*c));
  for (const BattleTrap& trap : manager->m_BattleTrapInfoList)
    say(fmt::format("trap {}: card {} cell {}", trap.m_iTrapID, trap.m_iTableID, trap.m_iPositionIndex));

  struct Seen {
    int32_t hp = 0;
    bool live = true;
  };
  // HP and live flag by CharacterID as of the last frame looked at. It is filled after the start
  // and before the first frame, so that placing the teams does not show up as heals.
  std::map<int32_t, Seen> seen;
  for (const auto& handle : manager->m_listCharacterInfo)
    if (const BattleCharacter* c = handle.get()) seen[c->CharacterID] = {c->HP, c->Live};

  const float frameDt = world.Time().fixedDeltaTime;
  int64_t frames = 0;
  double now = 0;
  bool playing = false;
  while (true) {
    world.Frame(frameDt);
    // Multiplying the frame count rather than adding up steps keeps rounding errors from piling
    // up: with a step of 0.02, frame 150 is at 3.000.
    now = static_cast<double>(++frames) * frameDt;
    for (const auto& handle : manager->m_listCharacterInfo) {
      const BattleCharacter* c = handle.get();
      if (!c) continue;
      Seen& before = seen[c->CharacterID];
      // Only the net change of a frame is seen: 30 damage and 10 healing within one frame give a
      // single hit line, 20 points down.
      if (c->HP < before.hp)
        say(fmt::format("{:8.3f} hit {} {}: {} -> {}", now, TeamName(*c), c->CharacterID, before.hp, c->HP));
      else if (c->HP > before.hp)
        say(fmt::format("{:8.3f} heal {} {}: {} -> {}", now, TeamName(*c), c->CharacterID, before.hp, c->HP));
      if (before.live && !c->Live) say(fmt::format("{:8.3f} death {} {}", now, TeamName(*c), c->CharacterID));
      before = {c->HP, c->Live};
    }
    // The round-end flag counts only once Play has been seen with the flag clear; a flag still set
    // before that would otherwise end the loop at once.
    if (manager->m_eCurrentBattleState == NT::BattleGameState_Play && !manager->m_bEnablePVEAIProcessRoundEnd) playing = true;
    if (playing && manager->m_bEnablePVEAIProcessRoundEnd) break;
    // Checked after the round's end, so a round that finishes on the very frame of the limit still
    // gets its outcome.
    if (now >= timeLimit) {
      report.timedOut = true;
      report.gameSeconds = now;
      say(fmt::format("timeout after {:g} game seconds", timeLimit));
      return report;
    }
  }
  report.gameSeconds = now;
  report.outcome = NT::EnumNameBattleResultType(manager->CheckBattleRoundResult());
  std::string survivors;
  for (const auto& handle : manager->m_listCharacterInfo)
    if (const BattleCharacter* c = handle.get(); c && c->Live)
      survivors += fmt::format(" {} {} ({}/{})", TeamName(*c), c->CharacterID, c->HP, c->MaxHP);
  say(fmt::format("{:8.3f} {}; survivors:{}", report.gameSeconds, report.outcome, survivors.empty() ? " none" : survivors));
  return report;
}

}  // namespace tavoril
