// tavoril_pack_builder --out DIR [--revision R] [--client-version V] --map FOLDER=Assets/... ...
// Packs the content folders into DIR: the packs, the manifest pack and patch_header.json.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "pack_builder.h"

namespace {
constexpr const char* kUsage =
    "usage: tavoril_pack_builder --out DIR [--revision R] [--client-version V] --map FOLDER=Assets/...\n";
}  // namespace

// Returns 2 for wrong arguments, 1 for a failed build and 0 when all is written.
int main(int argc, char** argv) {
  using namespace tavoril::pack_builder;
  std::vector<ContentMap> content;
  std::filesystem::path out;
  std::string revision, clientVersion;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Every option takes a value, so an argument in last place without one is an error whatever
    // its name.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s needs a value\n", arg.c_str());
      return 2;
    }
    std::string value = argv[++i];
    if (arg == "--out") {
      out = value;
    } else if (arg == "--revision") {
      revision = value;
    } else if (arg == "--client-version") {
      clientVersion = value;
    } else if (arg == "--map" && value.find('=') != std::string::npos) {
      // Splits at the first equals sign: data/table=Assets/Table reads the folder data/table and
      // places its files under Assets/Table.
      content.push_back({value.substr(0, value.find('=')), value.substr(value.find('=') + 1)});
    } else {
      std::fprintf(stderr, "%s", kUsage);
      return 2;
    }
  }
  // The output folder and at least one mapping are required; revision and client version may stay
  // empty and are passed on so.
  if (out.empty() || content.empty()) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  try {
    BuildResult built = Build(content, out, revision, clientVersion);
    // Skipped files are reported but do not fail the build.
    for (const auto& skipped : built.skipped) std::fprintf(stderr, "skipped (no asset kind or ignored): %s\n", skipped.c_str());
    std::printf("%zu packs and the manifest pack written to %s\n", built.packs.size(), out.string().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pack build failed: %s\n", e.what());
    return 1;
  }
  return 0;
}
