// Reading a 20 MB asset pack from the disk cache, as Pack::LoadFromFile does before it parses,
// against a plain read of the same file into a buffer of its size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/bench_goals.h"
#include "engine/io/files.h"

namespace {

const std::filesystem::path& PackFile() {
  static const std::filesystem::path file = [] {
    auto path = std::filesystem::temp_directory_path() / ("pack_read_bench_" + std::to_string(::getpid()) + ".pack");
    std::string bytes(20u << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + (i >> 12));
    engine::io::WriteFileAtomic(path, bytes, 0600);
    return path;
  }();
  return file;
}

void BM_PackRead(benchmark::State& state) {
  const auto& file = PackFile();
  for (auto _ : state) {
    auto bytes = engine::io::ReadFile(file);
    benchmark::DoNotOptimize(bytes->data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (20 << 20));
}
BENCHMARK(BM_PackRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the file's size asked once, then one read into a buffer of it.
void BM_PlainReadOfTheFileSize(benchmark::State& state) {
  const auto& file = PackFile();
  for (auto _ : state) {
    std::string bytes(std::filesystem::file_size(file), '\0');
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    size_t got = 0;
    while (got < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (20 << 20));
}
BENCHMARK(BM_PlainReadOfTheFileSize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  int rc = tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    goals.AtMost("20 MB pack read / plain read of its size", goals.Ratio("BM_PackRead", "BM_PlainReadOfTheFileSize"), 1.2);
  });
  std::error_code ec;
  std::filesystem::remove(PackFile(), ec);
  return rc;
}
