// The client runner: starts the engine, loads the first scene and runs frames on the wall clock
// or a virtual one until the game quits, a scene is reached or the time limit passes, logging
// each scene change and each screen or popup that opens. A system popup on the way, or a scene
// not reached in time, ends it with exit 1 and the reason.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/address_config.h"
#include "app/device_config_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_dump.h"
#include "screen_watch.h"

namespace {

constexpr const char* kUsage =
    "usage: tavoril_client [--data DIR] [--sample DIR] [--scene NAME] [--seconds S]\n"
    "                      [--clock wall|virtual] [--log-level trace|debug|info|warn|error]\n"
    "                      [--until-scene NAME]\n";

struct Args {
  std::filesystem::path data = "build/data";
  std::filesystem::path sample = "sample";
  std::string firstScene = "AppInit";
  double seconds = 3;
  bool virtualClock = false;
  spdlog::level::level_enum logLevel = spdlog::level::info;
  std::optional<std::string> untilScene;
};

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
    } else {
      Usage(("unknown option " + std::string(arg)).c_str());
    }
  }
  return a;
}

bool IsActive(const engine::World& world, const std::string& scene) {
  return world.ActiveScene() && world.ActiveScene()->Name() == scene;
}

}  // namespace

int main(int argc, char** argv) {
  Args args = Parse(argc, argv);
  engine::log::EnableConsole(true);
  engine::log::Logger().set_level(args.logLevel);
  std::filesystem::create_directories(args.data);
  engine::World world(engine::World::Options{args.data});
  tavoril::AddressConfig::builtinFolder = args.sample;  // built-in resources: the address configuration
  engine::log::Info("client starting; data folder {}, {} clock", args.data.string(), args.virtualClock ? "virtual" : "wall");
  world.onSceneLoaded = [&world](const std::string& name) {
    engine::log::Info("scene change: {} at {:.3f} s of game time, frame {}", name, world.Time().time, world.Time().frameCount);
  };
  if (!world.LoadScene(args.firstScene)) {
    engine::log::Error("failure: first scene '{}' is missing", args.firstScene);
    return 1;
  }

  client::ScreenWatch screens;
  std::optional<std::string> failure;
  bool reached = false;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto last = start;
  auto elapsed = [&] {
    return args.virtualClock ? world.Time().unscaledTime : std::chrono::duration<double>(Clock::now() - start).count();
  };
  while (!world.QuitRequested() && elapsed() < args.seconds) {
    const int fps = world.TargetFrameRate() > 0 ? world.TargetFrameRate() : 60;
    if (args.virtualClock) {
      world.Frame(1.0f / fps);
    } else {
      auto now = Clock::now();
      world.Frame(std::chrono::duration<float>(now - last).count());
      last = now;
      std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / fps));
    }
    screens.Look();
    if (screens.SystemPopup()) {
      failure = "system popup \"" + *screens.SystemPopup() + "\"";
      break;
    }
    if (args.untilScene && IsActive(world, *args.untilScene)) {
      reached = true;
      engine::log::Info("reached scene {} at {:.3f} s of game time", *args.untilScene, world.Time().time);
      break;
    }
  }
  if (!failure && args.untilScene && !reached) {
    const auto* active = world.ActiveScene();
    failure = fmt::format("scene {} not reached within {:g} s (at {})", *args.untilScene, args.seconds,
                          active ? active->Name() : std::string("no scene"));
  }
  if (std::string screen = engine::ui::DumpVisibleTree(); !screen.empty()) engine::log::Info("screen:\n{}", screen);
  engine::log::Info("client stopped after {} frames", world.Time().frameCount);
  world.Quit();
  // Preference writes not yet saved go to disk while the world still stands.
  tavoril::DeviceConfigManager::Reset();
  if (failure) {
    engine::log::Error("failure: {}", *failure);
    return 1;
  }
  return 0;
}
