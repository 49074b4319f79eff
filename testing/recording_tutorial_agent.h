#pragma once
// A tutorial agent for tests: it records what the battle asks of it and makes the overlay as the
// real one does; the tutorial script itself does not run.
#include <string>
#include <vector>

#include "tutorial/tutorial_agent.h"

namespace tavoril {

class RecordingTutorialAgent final : public TutorialAgent {
 public:
  struct RoundEndCall {
    NetworkTavoril::BattleResultType resultType;
    bool perfectWin;
  };
  int startMazeTutorialCalls = 0;
  int startPVPTutorialCalls = 0;
  std::vector<RoundEndCall> roundEnds;

  // Under the safe area of the battle screen of the loaded scenes, else under the agent.
  void StartMazeTutorial() override;
  void StartPVPTutorial() override { ++startPVPTutorialCalls; }
  void RoundEnd(NetworkTavoril::BattleResultType resultType, bool perfectWin) override {
    roundEnds.push_back({resultType, perfectWin});
  }
};

}  // namespace tavoril
