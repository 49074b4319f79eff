// Loading a full-size catalogue: about 20 MB of table texts shaped like the catalogue (every
// table, every field), made from the tables' own field lists with a fixed seed. One row in
// five departs from the plain shape the way authored texts may: members left out, members out of
// field order, null texts and lists, member names written with JSON escapes. The same bytes go
// through these readers:
//   lean      simdjson On Demand doing only what any loader must: each row's members matched to
//             fields by their raw keys (unescaped only when the raw key holds an escape), each
//             value read by its field's type, nothing kept
//   rows      LoadFromJson of every table into empty tables (the client's first load)
//   reload    the same into tables that hold the rows, each cleared first (every later load)
//   simdjson  simdjson On Demand visiting every value by its JSON type, nothing kept
//   dom       nlohmann::json parsing each text into a DOM
// and the reload once more with the texts read on four threads, this one and three workers
// (parallel), compared with the reload on this thread alone (serial) by the wall clock.
// Each reports bytes per second. The goals compare readers in turns: each turn runs lean, rows,
// reload and parallel one after another, and the summary gives the median over the turns of each
// turn's ratio. On a shared machine one core can run half again as fast for seconds at a time, so
// ratios of benchmarks run seconds apart would measure the machine, not the readers. Build in
// release mode to measure (the test build is a debug build with sanitizers); on a busy machine,
// run with --benchmark_repetitions=5 for more turns.
// Goals: rows >= 0.7 x lean, reload >= 0.6 x lean, parallel <= 0.4 x serial (in turns), and
// rows >= 5 x dom (the medians of the repetitions of the two).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_goals.h"
#include "bench/synthetic_catalogue.h"
#include "data/tbl.h"
#include "engine/io/member_match.h"

namespace {

using tavoril::TBL::FieldType;

using namespace synthetic;

constexpr unsigned kWorkers = 3;  // beside this thread

int64_t TotalBytes() {
  int64_t n = 0;
  for (const auto& t : Catalogue()) n += static_cast<int64_t>(t.text.size());
  return n;
}

const std::string& TextOf(std::string_view table) {
  static const std::map<std::string_view, const std::string*> byName = [] {
    std::map<std::string_view, const std::string*> out;
    for (const auto& t : Catalogue()) out[t.name] = &t.text;
    return out;
  }();
  return *byName.at(table);
}

void ClearAll() {
  tavoril::TBL::ForEachTable([](auto table) { decltype(table)::type::Clear(); });
}

void LoadAll() {
  tavoril::TBL::ForEachTable([](auto table) {
    using T = typename decltype(table)::type;
    T::LoadFromJson(TextOf(T::Name));
  });
}

// The table load of the client, one table after another: each cleared, then loaded.
void ReloadAll() {
  tavoril::TBL::ForEachTable([](auto table) {
    using T = typename decltype(table)::type;
    T::Clear();
    T::LoadFromJson(TextOf(T::Name));
  });
}

// What every loader of these texts has to do, and no more: find each member's field, read its
// value as that field's type.
uint64_t LeanRead(simdjson::ondemand::value value, FieldType type) {
  uint64_t sum = 0;
  switch (type) {
    case FieldType::Int32:
    case FieldType::Enum:
      sum += static_cast<uint64_t>(value.get_int64().value());
      break;
    case FieldType::Real32:
      sum += static_cast<uint64_t>(value.get_double().value());
      break;
    case FieldType::Flag:
      sum += value.get_bool().value();
      break;
    case FieldType::Text: {
      std::string_view text;
      if (value.get_string().get(text) == simdjson::SUCCESS)
        sum += text.size();
      else
        sum += value.is_null().value();
      break;
    }
    case FieldType::Int32List: {
      simdjson::ondemand::array array;
      if (value.get_array().get(array) != simdjson::SUCCESS) {
        sum += value.is_null().value();
        break;
      }
      for (auto item : array) sum += static_cast<uint64_t>(item.get_int64().value());
      break;
    }
  }
  return sum;
}

uint64_t LeanPass(simdjson::ondemand::parser& parser, const TableText& t) {
  simdjson::padded_string padded(t.text);  // the loaders copy the text the same way
  auto doc = parser.iterate(padded);
  const auto& names = t.fieldNames;
  uint64_t sum = 0;
  for (auto row : doc.get_array()) {
    size_t next = 0;
    for (auto member : row.get_object()) {
      simdjson::ondemand::field field;
      if (std::move(member).get(field) != simdjson::SUCCESS) throw std::runtime_error("bad member");
      std::optional<size_t> index;
      auto key = field.key();
      if (next < names.size() && key.unsafe_is_equal(names[next])) {
        index = next;
      } else {
        const char* raw = key.raw();
        size_t n = 0;
        while (raw[n] != '"' && raw[n] != '\\') ++n;
        std::string_view name(raw, n);
        if (raw[n] == '\\') name = field.unescaped_key().value();
        index = engine::io::MatchMember(names, name);
      }
      if (!index) continue;
      sum += LeanRead(field.value(), t.fieldTypes[*index]);
      next = *index + 1;
    }
  }
  return sum;
}

void LeanAll(simdjson::ondemand::parser& parser) {
  uint64_t sum = 0;
  for (const auto& t : Catalogue()) sum += LeanPass(parser, t);
  benchmark::DoNotOptimize(sum);
}

void BM_Lean(benchmark::State& state) {
  simdjson::ondemand::parser parser;
  for (auto _ : state) LeanAll(parser);
  state.SetBytesProcessed(state.iterations() * TotalBytes());
}

// Loading every text into empty tables: the client's first load.
void BM_Rows(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ClearAll();
    state.ResumeTiming();
    LoadAll();
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes());
  ClearAll();
}

// Every later load: the tables hold the rows of the last one, each is cleared, then loaded again
// (freeing the old rows is part of it).
void BM_RowsReload(benchmark::State& state) {
  LoadAll();
  for (auto _ : state) ReloadAll();
  state.SetBytesProcessed(state.iterations() * TotalBytes());
  ClearAll();
}

// Reads every value as its JSON type says, keeping nothing.
uint64_t Visit(simdjson::ondemand::value value) {
  using simdjson::ondemand::json_type;
  uint64_t sum = 0;
  switch (value.type().value()) {
    case json_type::number:
      sum += static_cast<uint64_t>(value.get_double().value());
      break;
    case json_type::string:
      sum += value.get_string().value().size();
      break;
    case json_type::boolean:
      sum += value.get_bool().value();
      break;
    case json_type::array:
      for (auto item : value.get_array()) sum += Visit(item.value());
      break;
    case json_type::object:
      for (auto field : value.get_object())
        sum += field.unescaped_key().value().size() + Visit(field.value());
      break;
    case json_type::null:
      sum += value.is_null().value();
      break;
  }
  return sum;
}

void BM_SimdjsonOnly(benchmark::State& state) {
  simdjson::ondemand::parser parser;
  for (auto _ : state) {
    uint64_t sum = 0;
    for (const auto& t : Catalogue()) {
      simdjson::padded_string padded(t.text);
      auto doc = parser.iterate(padded);
      for (auto row : doc.get_array()) sum += Visit(row.value());
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes());
}

void BM_NlohmannDom(benchmark::State& state) {
  for (auto _ : state) {
    size_t rows = 0;
    for (const auto& t : Catalogue()) rows += nlohmann::json::parse(t.text).size();
    benchmark::DoNotOptimize(rows);
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes());
}

std::vector<tavoril::TBL::CatalogueStep> Steps() {
  std::vector<tavoril::TBL::CatalogueStep> steps;
  for (const auto& t : Catalogue()) steps.push_back(t.step);
  return steps;
}

// The reload again, with the texts read on worker threads and this one; compared with
// BM_RowsReload by wall time.
void BM_CatalogueParallel(benchmark::State& state) {
  const auto steps = Steps();
  LoadAll();
  for (auto _ : state) tavoril::TBL::LoadCatalogue(steps, kWorkers);
  state.SetBytesProcessed(state.iterations() * TotalBytes());
  ClearAll();
}

// The wall times of one turn, in milliseconds.
struct Turn {
  double lean, rows, reload, parallel;
};
std::vector<Turn> turns;  // of every run of BM_Turns

template <typename F>
double Milliseconds(F&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The readers the goals compare, one after another in each iteration.
void BM_Turns(benchmark::State& state) {
  simdjson::ondemand::parser parser;
  const auto steps = Steps();
  for (auto _ : state) {
    Turn turn;
    turn.lean = Milliseconds([&] { LeanAll(parser); });
    ClearAll();
    turn.rows = Milliseconds(LoadAll);
    turn.reload = Milliseconds(ReloadAll);
    turn.parallel = Milliseconds([&] { tavoril::TBL::LoadCatalogue(steps, kWorkers); });
    turns.push_back(turn);
  }
  ClearAll();
}

// All by wall time, so that the figures compare like with like (the reload and the parallel
// load need wall time; a CPU-time baseline beside them would flatter it on a busy machine).
BENCHMARK(BM_Lean)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Rows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowsReload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SimdjsonOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NlohmannDom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatalogueParallel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Turns)->Iterations(12)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median over the turns of what `of` takes from each.
template <typename F>
double MedianOfTurns(F&& of) {
  std::vector<double> values;
  for (const auto& turn : turns) values.push_back(of(turn));
  return Median(std::move(values));
}

}  // namespace

int main(int argc, char** argv) {
  fmt::print("synthetic catalogue: {} tables, {:.1f} MB; {} hardware threads\n", Catalogue().size(),
             TotalBytes() / double(1 << 20), std::thread::hardware_concurrency());
  return tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    const auto& runs = goals.Runs();
    auto mb = [&](const char* run) { return runs.Counter(run, "bytes_per_second").value_or(0) / (1 << 20); };
    fmt::print(
        "lean {:.0f} MB/s, rows {:.0f} MB/s, reload {:.0f} MB/s, simdjson alone {:.0f} MB/s, DOM {:.0f} "
        "MB/s\n",
        mb("BM_Lean"), mb("BM_Rows"), mb("BM_RowsReload"), mb("BM_SimdjsonOnly"), mb("BM_NlohmannDom"));
    // As speeds: the DOM's time over the first load's.
    goals.AtLeast("first load speed / DOM parse speed", goals.Ratio("BM_NlohmannDom", "BM_Rows"), 5);
    std::optional<double> rows, reload, parallel;
    if (!turns.empty()) {
      fmt::print(
          "in {} turns, medians: lean {:.1f} ms, rows {:.1f} ms, reload {:.1f} ms, four threads {:.1f} ms\n",
          turns.size(), MedianOfTurns([](const Turn& t) { return t.lean; }),
          MedianOfTurns([](const Turn& t) { return t.rows; }),
          MedianOfTurns([](const Turn& t) { return t.reload; }),
          MedianOfTurns([](const Turn& t) { return t.parallel; }));
      rows = MedianOfTurns([](const Turn& t) { return t.lean / t.rows; });
      reload = MedianOfTurns([](const Turn& t) { return t.lean / t.reload; });
      parallel = MedianOfTurns([](const Turn& t) { return t.parallel / t.reload; });
    }
    // Speeds for the first two, wall times for the last; each the median over the turns.
    goals.AtLeast("first load speed / lean pass speed, in turns", rows, 0.7);
    goals.AtLeast("reload speed / lean pass speed, in turns", reload, 0.6);
    goals.AtMost("reload on four threads / on one, wall time in turns", parallel, 0.4);
  });
}
