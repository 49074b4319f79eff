#pragma once
// One simulated round driven to its end on whatever clock the world runs: the simulator's scene
// started, the placed teams described, then a line for every hit, heal and death with its game
// time, and the outcome with the survivors. The runner prints these lines; tests compare them.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace tavoril {

struct SimulateRoundReport {
  std::vector<std::string> lines;
  std::string outcome;  // "RedWin", "BlueWin" or "Draw"; empty on a timeout
  bool timedOut = false;
  double gameSeconds = 0;  // from the start to the outcome
};

class SimulateRound {
 public:
  // Game seconds after the start without an outcome that count as a stalemate.
  static constexpr double kTimeLimit = 300;

  // The sample's table texts (its tables and the template name table) and its address
  // configuration copied side by side into `folder`, which becomes the built-in resources: the
  // scene's table load reads them there, with no patch.
  static void UseSampleTexts(const std::filesystem::path& sample, const std::filesystem::path& folder);

  // Every character table row whose model has no template gets a plain stand-in: the sample data
  // carry no models.
  static void RegisterStandInModels();

  // Starts the round on the loaded simulator scene's manager and runs frames as long as the fixed
  // step (one step a frame, so the transcript does not hang on how earlier frames fell) until the
  // outcome or the time limit; each line goes to `print` as it comes, timed from the start.
  static SimulateRoundReport Run(engine::World& world, double timeLimit = kTimeLimit,
                                 const std::function<void(const std::string&)>& print = {});
};

}  // namespace tavoril
