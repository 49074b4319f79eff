// The client runner: starts the engine on the wall clock, loads the first scene and runs frames
// until the game quits or the time limit passes, logging what happens.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "app/address_config.h"
#include "app/device_config_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_dump.h"

namespace {

struct Args {
  std::filesystem::path data = "build/data";
  std::filesystem::path sample = "sample";
  std::string firstScene = "AppInit";
  double seconds = 3;
};

Args Parse(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "missing value after %s\n", argv[i]);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--data")
      a.data = next();
    else if (arg == "--sample")
      a.sample = next();
    else if (arg == "--scene")
      a.firstScene = next();
    else if (arg == "--seconds")
      a.seconds = std::stod(next());
    else {
      std::fprintf(stderr, "usage: tavoril_client [--data DIR] [--sample DIR] [--scene NAME] [--seconds S]\n");
      std::exit(2);
    }
  }
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  Args args = Parse(argc, argv);
  engine::log::EnableConsole(true);
  std::filesystem::create_directories(args.data);
  engine::World world(engine::World::Options{args.data});
  tavoril::AddressConfig::builtinFolder = args.sample;  // built-in resources: the address configuration
  engine::log::Info("client starting; data folder {}", args.data.string());
  if (!world.LoadScene(args.firstScene)) {
    engine::log::Error("first scene '{}' is missing", args.firstScene);
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  auto last = start;
  while (!world.QuitRequested()) {
    auto now = Clock::now();
    if (std::chrono::duration<double>(now - start).count() >= args.seconds) break;
    world.Frame(std::chrono::duration<float>(now - last).count());
    last = now;
    int fps = world.TargetFrameRate() > 0 ? world.TargetFrameRate() : 60;
    std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / fps));
  }
  if (std::string screen = engine::ui::DumpVisibleTree(); !screen.empty()) engine::log::Info("screen:\n{}", screen);
  engine::log::Info("client stopped after {} frames", world.Time().frameCount);
  world.Quit();
  // Preference writes not yet saved go to disk while the world still stands.
  tavoril::DeviceConfigManager::Reset();
  return 0;
}
