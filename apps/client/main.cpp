// The client runner: starts the engine, loads the first scene and runs frames on the wall clock
// or a virtual one until the game quits, a scene is reached or the time limit passes, logging
// each scene change, each request sent and each screen or popup that opens; it taps nodes given
// to it once they can be tapped and may end once a message has been received. A system popup on
// the way, or a scene or message not reached in time, ends it with exit 1 and the reason; a run
// that passes ends with a line saying what it reached and when. The job "tutorial-bot"
// plays the tutorial battle against the bot with no server; the job "match" goes on from the
// lobby into a matched battle and back (battle_road_job.h), the job "coop" into a cooperation
// battle in a numbered room and back (coop_road_job.h), the job "maze" into a maze stage's
// battle and back (maze_road_job.h); in a development build the job
// "simulate" runs one round of the battle simulator on the sample's tables instead.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/address_config.h"
#include "app/device_config_manager.h"
#include "battle_road_job.h"
#include "coop_road_job.h"
#ifdef TAVORIL_DEVELOPMENT
#include "devtools/simulate_manager.h"
#include "devtools/simulate_round.h"
#endif
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/identity/local_identity.h"
#include "engine/io/http.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_dump.h"
#include "maze_road_job.h"
#include "net/net_hooks.h"
#include "net/network_manager.h"
#include "net/server_ip_list.h"
#include "peer_wait.h"
#include "protocol/message_text.h"
#include "protocol/registry.h"
#include "screen_watch.h"
#include "tutorial_bot_job.h"

namespace {

constexpr const char* kUsage =
    "usage: tavoril_client [--data DIR] [--sample DIR] [--scene NAME] [--seconds S]\n"
    "                      [--clock wall|virtual] [--log-level trace|debug|info|warn|error]\n"
    "                      [--until-scene NAME] [--directory URL] [--server HOST:PORT]\n"
    "                      [--tap PATH]... [--until MESSAGE] [--linger SECONDS]\n"
    "                      [--job main|simulate|tutorial-bot|match|coop|maze] [--seed N]\n";

struct Args {
  std::filesystem::path data = "build/data";
  std::filesystem::path sample = "sample";
  std::string firstScene = "AppInit";
  std::optional<double> seconds;  // the main job's default 3, the tutorial job's its stall limit
  bool virtualClock = false;
  spdlog::level::level_enum logLevel = spdlog::level::info;
  std::optional<std::string> untilScene;
  std::optional<std::string> directory;  // the service directory's address
  std::optional<std::string> server;     // HOST:PORT of the first server-list entry
  std::deque<std::string> taps;          // node paths, each tapped once it becomes tappable
  std::optional<std::string> until;      // a received message's name that ends the run
  double linger = 0;                     // seconds of frames after the scene of --until-scene is reached
  std::string job = "main";
  uint64_t seed = 1;  // the process-wide random source's
};

bool IsRoadJob(std::string_view job) {
  return client::BattleRoadJob::Runs(job) || client::CoopRoadJob::Runs(job) || client::MazeRoadJob::Runs(job);
}

[[noreturn]] void Usage(const char* problem) {
  std::fprintf(stderr, "%s\n%s", problem, kUsage);
  std::exit(2);
}

Args Parse(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("missing value after " + std::string(arg)).c_str());
      return argv[++i];
    };
    if (arg == "--data") {
      a.data = next();
    } else if (arg == "--sample") {
      a.sample = next();
    } else if (arg == "--scene") {
      a.firstScene = next();
    } else if (arg == "--seconds") {
      a.seconds = std::stod(next());
    } else if (arg == "--clock") {
      std::string clock = next();
      if (clock != "wall" && clock != "virtual") Usage("--clock is wall or virtual");
      a.virtualClock = clock == "virtual";
    } else if (arg == "--log-level") {
      std::string level = next();
      a.logLevel = spdlog::level::from_str(level);
      if (a.logLevel == spdlog::level::off && level != "off") Usage("unknown log level");
    } else if (arg == "--until-scene") {
      a.untilScene = next();
    } else if (arg == "--directory") {
      a.directory = next();
    } else if (arg == "--server") {
      a.server = next();
    } else if (arg == "--tap") {
      a.taps.push_back(next());
    } else if (arg == "--until") {
      a.until = next();
    } else if (arg == "--linger") {
      a.linger = std::stod(next());
    } else if (arg == "--job") {
      a.job = next();
      if (a.job != "main" && a.job != "simulate" && a.job != "tutorial-bot" && !IsRoadJob(a.job))
        Usage("--job is main, simulate, tutorial-bot, match, coop or maze");
    } else if (arg == "--seed") {
      a.seed = std::stoull(next());
    } else {
      Usage(("unknown option " + std::string(arg)).c_str());
    }
  }
  return a;
}

bool IsActive(const engine::World& world, const std::string& scene) {
  return world.ActiveScene() && world.ActiveScene()->Name() == scene;
}

// Taps the first pending path whose node is shown and, if a button, interactable; the others
// wait (a popup that never comes keeps its tap waiting without holding up the rest).
void TapWhenReady(std::deque<std::string>& taps) {
  for (auto it = taps.begin(); it != taps.end(); ++it) {
    engine::Object* node = engine::ui::EventSystem::FindByPath(*it);
    if (!node || !node->ActiveInHierarchy() || !engine::ui::EventSystem::CanReceiveInput(node)) continue;
    if (auto* button = node->GetComponent<engine::ui::Button>(); button && !button->IsInteractable()) continue;
    engine::log::Info("tap {}", *it);
    if (engine::ui::EventSystem::Click(node)) taps.erase(it);
    return;
  }
}

// Caps: a loopback server's answer, and a connect to it, are in well before these.
constexpr std::chrono::milliseconds kAnswerWait{3000};
constexpr std::chrono::milliseconds kPeerWait{3000};
constexpr std::chrono::milliseconds kTransferWait{10000};

std::optional<uint16_t> PacketIdOf(std::string_view name) {
  for (const auto& entry : tavoril::AllPackets())
    if (entry.table && entry.table->name == name) return entry.id;
  return std::nullopt;
}

#ifdef TAVORIL_DEVELOPMENT
// The battle simulator's scene on the sample's tables, read as built-in texts (there is no patch
// here), on the virtual clock: one round to its outcome, or a timeout.
int RunSimulateJob(engine::World& world, const Args& args) {
  engine::Random::Seed(args.seed);
  tavoril::SimulateRound::UseSampleTexts(args.sample, args.data / "simulate_texts");
  if (!world.LoadScene(std::string(tavoril::SimulateManager::kSceneName))) {
    engine::log::Error("failure: no scene {}", tavoril::SimulateManager::kSceneName);
    return 1;
  }
  world.Frame(1.0f / 60);  // the scene's set-up
  const auto report = tavoril::SimulateRound::Run(world, tavoril::SimulateRound::kTimeLimit,
                                                  [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  std::fflush(stdout);
  world.Quit();
  tavoril::DeviceConfigManager::Reset();
  if (report.timedOut) {
    engine::log::Error("failure: timeout, no outcome within {:g} game seconds", tavoril::SimulateRound::kTimeLimit);
    return 1;
  }
  return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  Args args = Parse(argc, argv);
  // The simulator and the tutorial job run on fixed frames.
  if (args.job == "simulate" || args.job == "tutorial-bot" || IsRoadJob(args.job))
    args.virtualClock = true;
  engine::log::EnableConsole(true);
  engine::log::Logger().set_level(args.logLevel);
  std::filesystem::create_directories(args.data);
  engine::World world(engine::World::Options{args.data});
  tavoril::AddressConfig::builtinFolder = args.sample;  // built-in resources: the address configuration
  engine::log::Info("client starting; data folder {}, {} clock", args.data.string(), args.virtualClock ? "virtual" : "wall");
  if (args.directory) tavoril::AddressConfig::patchUrlOverride = args.directory;
  if (args.server) tavoril::ServerIPListScriptableObject::firstServerOverride = args.server;
  world.onSceneLoaded = [&world](const std::string& name) {
    engine::log::Info("scene change: {} at {:.3f} s of game time, frame {}", name, world.Time().time, world.Time().frameCount);
  };
  if (args.job == "simulate") {
#ifdef TAVORIL_DEVELOPMENT
    return RunSimulateJob(world, args);
#else
    Usage("the simulate job is in development builds only");
#endif
  }
  if (args.job == "tutorial-bot") {
    const int status = client::RunTutorialBotJob(
        world, {args.sample, args.data, args.seed,
                args.seconds.value_or(client::TutorialBotJobOptions::kStallSeconds)});
    world.Quit();
    tavoril::DeviceConfigManager::Reset();
    return status;
  }
  // No identity provider signs in here: the stand-in holds no account, so only guests do.
  engine::identity::LocalIdentity::Install(
      std::make_shared<engine::identity::LocalIdentity>(std::vector<engine::identity::LocalAccount>{}));
  std::optional<uint16_t> untilId;
  if (args.until && !(untilId = PacketIdOf(*args.until))) Usage(("--until: no message named " + *args.until).c_str());
  bool received = false;
  // A battle job's road, and its wait for the loopback peers' answers.
  std::unique_ptr<client::RoadJob> road;
  if (client::BattleRoadJob::Runs(args.job)) road = std::make_unique<client::BattleRoadJob>(args.job);
  if (client::CoopRoadJob::Runs(args.job)) road = std::make_unique<client::CoopRoadJob>();
  if (client::MazeRoadJob::Runs(args.job)) road = std::make_unique<client::MazeRoadJob>();
  if (road) engine::Random::Seed(args.seed);
  // An answer that lands while the frame that asked for it runs waits for the next frame, as it
  // does when the frame outruns the peer: one seed, the same frames.
  if (road) tavoril::NetworkManager::HandleOnlyArrivalsBeforeTheFrame = true;
  client::PeerWait peers(kAnswerWait, kPeerWait);
  tavoril::NetHooks::Handled = [&](uint16_t id) {
    if (const auto entry = tavoril::FindPacket(id); entry && entry->table) engine::log::Info("received {}", entry->table->name);
    if (untilId && id == *untilId) received = true;
  };
  // Credentials show only whether they were empty (MessageText hides them).
  tavoril::NetHooks::Sent = [&peers](uint16_t id, std::span<const uint8_t> payload) {
    peers.Sent();
    engine::log::Info("sent {}", tavoril::MessageText(static_cast<tavoril::PacketId>(id), payload));
  };
  if (!world.LoadScene(args.firstScene)) {
    engine::log::Error("failure: first scene '{}' is missing", args.firstScene);
    return 1;
  }

  client::ScreenWatch screens;
  std::optional<std::string> failure;
  bool reached = false;
  double reachedAt = 0;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto last = start;
  auto elapsed = [&] {
    return args.virtualClock ? world.Time().unscaledTime : std::chrono::duration<double>(Clock::now() - start).count();
  };
  const double seconds = args.seconds.value_or(3);
  while (!world.QuitRequested() && elapsed() < seconds) {
    const int fps = world.TargetFrameRate() > 0 ? world.TargetFrameRate() : 60;
    if (args.virtualClock) {
      // Before the frame, so that a tap's request since the last one is answered as well.
      if (road) peers.Wait();
      world.Frame(1.0f / fps);
      // A battle job waits for the patch's transfers too, which the clock would otherwise outrun.
      if (road) engine::io::WaitForHttpTransfers(world, kTransferWait);
    } else {
      auto now = Clock::now();
      world.Frame(std::chrono::duration<float>(now - last).count());
      last = now;
      std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / fps));
    }
    screens.Look();
    TapWhenReady(args.taps);
    if (received) {
      engine::log::Info("received {} at {:.3f} s of game time", *args.until, world.Time().time);
      break;
    }
    if (screens.SystemPopup()) {
      failure = "system popup: " + *screens.SystemPopup();
      break;
    }
    if (road && road->Look(world, args.taps)) {
      reached = true;
      break;
    }
    if (args.untilScene && !reached && IsActive(world, *args.untilScene)) {
      reached = true;
      reachedAt = elapsed();
      engine::log::Info("reached scene {} at {:.3f} s of game time", *args.untilScene, world.Time().time);
    }
    // The scene's own start-up (screens, transitions) runs on for the linger time.
    if (reached && elapsed() - reachedAt >= args.linger) break;
  }
  screens.Flush();
  if (!failure && args.untilScene && !reached) {
    const auto* active = world.ActiveScene();
    failure = fmt::format("scene {} not reached within {:g} s (at {})", *args.untilScene, seconds,
                          active ? active->Name() : std::string("no scene"));
  }
  if (!failure && road && !reached)
    failure = fmt::format("stall: not back in LobbyScene within {:g} s; {}", seconds,
                          road->WhereItStands(world));
  if (!failure && untilId && !received)
    failure = fmt::format("{} not received within {:g} s", *args.until, seconds);
  // The screens were logged as they opened; a failure shows where it stood as well.
  if (std::string screen = engine::ui::DumpVisibleTree(); failure && !screen.empty())
    engine::log::Info("screen:\n{}", screen);
  const double ranFor = elapsed();
  engine::log::Info("client stopped after {} frames", world.Time().frameCount);
  // A battle job's own last lines stand in for the passed line: its outcome, then the lobby as it
  // stood, printed once the world has shut down and the session has said its goodbyes.
  const std::string lobby = !failure && road ? engine::ui::DumpVisibleTree() : std::string();
  world.Quit();
  // Preference writes not yet saved go to disk while the world still stands.
  tavoril::DeviceConfigManager::Reset();
  tavoril::NetHooks::Handled = nullptr;
  tavoril::NetHooks::Sent = nullptr;
  engine::identity::LocalIdentity::Uninstall();
  if (failure) {
    engine::log::Error("failure: {}", *failure);
    return 1;
  }
  if (road) {
    road->Finish();
    engine::log::Info("lobby:\n{}", lobby);
    return 0;
  }
  // The last line of a run that passed: what it reached, and when.
  if (untilId)
    engine::log::Info("passed: received {} in {:.1f} s", *args.until, ranFor);
  else if (args.untilScene)
    engine::log::Info("passed: reached scene {} in {:.1f} s", *args.untilScene, reachedAt);
  else
    engine::log::Info("passed: ran {:.1f} s with no failure", ranFor);
  return 0;
}
