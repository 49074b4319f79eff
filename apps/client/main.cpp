// The client runner: starts the engine on the wall clock, loads the first scene and runs frames
// until the game quits or the time limit passes, logging what happens.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/address_config.h"
#include "app/assets/asset_bundle_manager.h"
#include "app/assets/resource_manager.h"
#include "app/device_config_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/identity/local_identity.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_dump.h"
#include "net/net_hooks.h"
#include "net/server_ip_list.h"
#include "protocol/registry.h"

namespace {

struct Args {
  std::filesystem::path data = "build/data";
  std::filesystem::path sample = "sample";
  std::string firstScene = "AppInit";
  double seconds = 3;
  std::optional<std::string> directory;  // the service directory's address
  std::optional<std::string> server;     // HOST:PORT of the first server-list entry
  std::deque<std::string> taps;          // node paths, each tapped once it becomes tappable
  std::optional<std::string> until;      // a received message's name that ends the run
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
    else if (arg == "--directory")
      a.directory = next();
    else if (arg == "--server")
      a.server = next();
    else if (arg == "--tap")
      a.taps.push_back(next());
    else if (arg == "--until")
      a.until = next();
    else {
      std::fprintf(stderr,
                   "usage: tavoril_client [--data DIR] [--sample DIR] [--scene NAME] [--seconds S] [--directory URL]"
                   " [--server HOST:PORT] [--tap PATH]... [--until MESSAGE]\n");
      std::exit(2);
    }
  }
  return a;
}

// Taps the first pending path whose node is shown and, if a button, interactable; the others
// wait (a popup that never comes keeps its tap waiting without holding up the rest).
void TapWhenReady(std::deque<std::string>& taps) {
  for (auto it = taps.begin(); it != taps.end(); ++it) {
    engine::Object* node = engine::ui::EventSystem::FindByPath(*it);
    if (!node || !node->ActiveInHierarchy()) continue;
    if (auto* button = node->GetComponent<engine::ui::Button>(); button && !button->IsInteractable()) continue;
    if (!engine::ui::EventSystem::CanReceiveInput(node)) continue;
    engine::log::Info("tap {}", *it);
    if (engine::ui::EventSystem::Click(node)) taps.erase(it);
    return;
  }
}

std::optional<uint16_t> PacketIdOf(std::string_view name) {
  for (const auto& entry : tavoril::AllPackets())
    if (entry.table && entry.table->name == name) return entry.id;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  Args args = Parse(argc, argv);
  engine::log::EnableConsole(true);
  std::filesystem::create_directories(args.data);
  engine::World world(engine::World::Options{args.data});
  tavoril::AddressConfig::builtinFolder = args.sample;  // built-in resources: the address configuration
  engine::log::Info("client starting; data folder {}", args.data.string());
  if (args.directory) tavoril::AddressConfig::patchUrlOverride = args.directory;
  if (args.server) tavoril::ServerIPListScriptableObject::firstServerOverride = args.server;
  // No identity provider signs in here: the stand-in holds no account, so only guests do.
  engine::identity::LocalIdentity::Install(std::make_shared<engine::identity::LocalIdentity>(
      std::vector<engine::identity::LocalAccount>{}));
  bool replied = false;
  std::optional<uint16_t> untilId;
  if (args.until && !(untilId = PacketIdOf(*args.until))) {
    engine::log::Error("--until: no message named {}", *args.until);
    return 2;
  }
  tavoril::NetHooks::Handled = [&](uint16_t id) {
    if (const auto entry = tavoril::FindPacket(id); entry && entry->table) engine::log::Info("received {}", entry->table->name);
    if (untilId && id == *untilId) replied = true;
  };
  if (!world.LoadScene(args.firstScene)) {
    engine::log::Error("first scene '{}' is missing", args.firstScene);
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  auto last = start;
  std::string lastScreen;
  while (!world.QuitRequested() && !replied) {
    auto now = Clock::now();
    if (std::chrono::duration<double>(now - start).count() >= args.seconds) {
      if (untilId) engine::log::Error("no {} within {} s", *args.until, args.seconds);
      break;
    }
    world.Frame(std::chrono::duration<float>(now - last).count());
    TapWhenReady(args.taps);
    if (world.Time().frameCount % 10 == 0) {
      // Popups and screens as they change.
      if (std::string screen = engine::ui::DumpVisibleTree(); screen != lastScreen) {
        engine::log::Info("screen:\n{}", screen);
        lastScreen = std::move(screen);
      }
    }
    last = now;
    int fps = world.TargetFrameRate() > 0 ? world.TargetFrameRate() : 60;
    std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / fps));
  }
  if (std::string screen = engine::ui::DumpVisibleTree(); !screen.empty()) engine::log::Info("screen:\n{}", screen);
  engine::log::Info("client stopped after {} frames", world.Time().frameCount);
  world.Quit();
  // Preference writes not yet saved go to disk while the world still stands.
  tavoril::DeviceConfigManager::Reset();
  tavoril::NetHooks::Handled = nullptr;
  engine::identity::LocalIdentity::Uninstall();
  // Loaded packs go before the process's statics do: a pack leaves the pack registry as it closes.
  tavoril::AssetBundles::AssetBundleManager::Reset();
  tavoril::ResourceManager::Reset();
  return untilId && !replied ? 1 : 0;
}
