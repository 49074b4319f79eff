// Start-up to "Login" with a full-size catalogue (synthetic_catalogue.h, about 20 MB) in the asset
// packs: a new world goes through "AppInit" and "AppStart" to "Login"; then, as the login scene
// does once its packs are in place, the asset path database is read and the static tables load
// from the packs. Frames run on a virtual clock of 1/60 s, so the intro's second of game time
// costs only its frames' work.
//   StartUpToLogin            the start-up alone
//   StartUpToLoginWithTables  the start-up, then the path database and TableLoad from the packs
// Each reports wall time and the peak of heap bytes in use during an iteration above what was in
// use as it began (every operator new counted; buffers the JSON reader takes from malloc itself
// are not), and the process's peak resident size at the end; each the median of the repetitions.
// Build in release mode to measure.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "app/address_config.h"
#include "app/tavoril_app.h"
#include "apps/pack_builder/pack_builder.h"
#include "bench/bench_goals.h"
#include "bench/synthetic_catalogue.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "testing/process_state.h"
#include "testing/sample_data.h"

// ---- heap bytes in use, counted on every operator new and delete

namespace {
std::atomic<int64_t> inUse{0};
std::atomic<int64_t> peak{0};
}  // namespace

// The sanitizers bring their own operator new; under them nothing is counted.
#ifndef __SANITIZE_ADDRESS__
namespace {
void* Counted(void* p) {
  if (!p) throw std::bad_alloc();
  const auto size = static_cast<int64_t>(malloc_usable_size(p));
  const int64_t now = inUse.fetch_add(size) + size;
  int64_t seen = peak.load(std::memory_order_relaxed);
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
  return p;
}
void Release(void* p) noexcept {
  if (!p) return;
  inUse.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)));
  std::free(p);
}
size_t RoundUp(size_t n, std::align_val_t a) {
  const auto align = static_cast<size_t>(a);
  return (std::max<size_t>(n, 1) + align - 1) / align * align;
}
}  // namespace

void* operator new(size_t n) { return Counted(std::malloc(std::max<size_t>(n, 1))); }
void* operator new(size_t n, std::align_val_t a) {
  return Counted(std::aligned_alloc(static_cast<size_t>(a), RoundUp(n, a)));
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { Release(p); }
#endif

namespace {

using namespace tavoril;

constexpr float kFrame = 1.0f / 60;

// The catalogue's texts of the tables the client loads and the template names, packed once into
// "assetbundle" of a data folder of its own.
struct Packs {
  std::filesystem::path root;
  std::filesystem::path header;
  int64_t tableBytes = 0;
};

const Packs& CataloguePacks() {
  static const Packs packs = [] {
    Packs p;
    p.root = std::filesystem::temp_directory_path() / fmt::format("tavoril_start_up_bench_{}", getpid());
    const auto tables = p.root / "content/Table";
    std::filesystem::create_directories(tables);
    synthetic::MakeTexts([&](auto table, std::string text) {
      using T = typename decltype(table)::type;
      if (!T::LoadedByClient) return;
      p.tableBytes += static_cast<int64_t>(text.size());
      if (!engine::io::WriteFileAtomic(tables / (std::string(T::Name) + ".json"), text))
        throw std::runtime_error("cannot write the catalogue");
    });
    std::filesystem::copy_file(sample::SourceDir() / "sample/content/Table/PREFAB_CONST_DATA.json",
                               tables / "PREFAB_CONST_DATA.json");
    pack_builder::Build({{p.root / "content", "Assets"}, {sample::SourceDir() / "sample/content/Bundles", "Assets/Bundles"}},
                        p.root / "assetbundle", "bench", "1.2");
    std::filesystem::remove_all(p.root / "content");
    p.header = p.root / "assetbundle/patch_header.json";
    return p;
  }();
  return packs;
}

bool IsActive(const engine::World& world, std::string_view scene) {
  return world.ActiveScene() && world.ActiveScene()->Name() == scene;
}

void StartUp(benchmark::State& state, bool tables) {
  const Packs& packs = CataloguePacks();
  AddressConfig::builtinFolder = sample::SourceDir() / "sample";
  int64_t peakBytes = 0;
  for (auto _ : state) {
    const int64_t base = inUse.load();
    peak.store(base);
    {
      engine::World world(engine::World::Options{packs.root});
      world.LoadScene("AppInit");
      for (int frame = 0; !IsActive(world, "Login"); ++frame) {
        if (frame > 600) {
          state.SkipWithError("Login not reached");
          return;
        }
        world.Frame(kFrame);
      }
      if (tables) {
        if (!sample::OpenInstalledPacks(packs.header)) {
          state.SkipWithError("packs did not open");
          return;
        }
        TavorilApp::Instance().TableLoad();
      }
      peakBytes = std::max(peakBytes, peak.load() - base);
      state.PauseTiming();
      process_state::Forget();
    }
    state.ResumeTiming();
  }
  state.counters["peak_heap_MB"] = static_cast<double>(peakBytes) / (1 << 20);
  if (tables) state.counters["table_MB"] = static_cast<double>(packs.tableBytes) / (1 << 20);
}

void BM_StartUpToLogin(benchmark::State& state) { StartUp(state, false); }
void BM_StartUpToLoginWithTables(benchmark::State& state) { StartUp(state, true); }

BENCHMARK(BM_StartUpToLogin)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartUpToLoginWithTables)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const int rc = tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    if (auto withTables = goals.Ratio("BM_StartUpToLoginWithTables", "BM_StartUpToLogin"))
      fmt::print("start-up with the table load / start-up alone: {:.2f} (no goal)\n", *withTables);
  });
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  fmt::print("process peak resident size {:.1f} MB\n", usage.ru_maxrss / 1024.0);
  std::filesystem::remove_all(CataloguePacks().root);
  return rc;
}
