// Loading a full-size catalogue: about 20 MB of table texts shaped like the catalogue (every
// table, every field), made here from the tables' own field lists with a fixed seed. The same
// bytes go through three readers:
//   rows      LoadFromJson of every table into empty tables (the client's path; a reload, with
//             the tables cleared first, is reported beside it)
//   simdjson  simdjson On Demand alone: every member visited and its value read, nothing kept
//   dom       nlohmann::json parsing each text into a DOM
// Each reports bytes per second; the summary compares rows with the other two. Build in release
// mode to measure (the test build is a debug build with sanitizers).
// Goal: rows at least half as fast as simdjson alone, and at least five times the DOM.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <simdjson.h>

#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "data/tbl.h"

namespace {

using tavoril::TBL::FieldType;

constexpr size_t kTargetBytes = 20u << 20;

struct TableText {
  std::string_view name;
  std::string text;
};

// Values in the ranges the authored tables use: card-scale ids, short asset paths, Korean text.
template <typename Table>
std::string SyntheticText(size_t rows, std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::string out = "[\n";
  for (size_t r = 0; r < rows; ++r) {
    out += r ? ",\n {" : " {";
    for (size_t f = 0; f < Table::FieldNames.size(); ++f) {
      if (f) out += ", ";
      fmt::format_to(std::back_inserter(out), "\"{}\": ", Table::FieldNames[f]);
      switch (Table::FieldTypes[f]) {
        case FieldType::Int32:
          fmt::format_to(std::back_inserter(out), "{}",
                         f == 0 ? static_cast<int>(1000000 + r * 100) : pick(0, 5000));
          break;
        case FieldType::Enum:
          fmt::format_to(std::back_inserter(out), "{}", pick(0, 6));
          break;
        case FieldType::Real32:
          fmt::format_to(std::back_inserter(out), "{:.3f}", pick(0, 100000) / 1000.0);
          break;
        case FieldType::Flag:
          out += pick(0, 1) ? "true" : "false";
          break;
        case FieldType::Text:
          if (f == 0)
            fmt::format_to(std::back_inserter(out), "\"Text_Key_{}\"", r);
          else if (Table::Name == std::string_view("STRINGTABLEDATA"))
            out += "\"{0}번째 보상을 받을 수 있습니다. 카드를 확인하세요.\"";
          else
            fmt::format_to(std::back_inserter(out), "\"ImageResource/Card/CHR_{}_{}\"", pick(1000, 9999),
                           pick(1, 5));
          break;
        case FieldType::Int32List: {
          out += '[';
          for (int i = 0, n = pick(0, 4); i < n; ++i)
            fmt::format_to(std::back_inserter(out), "{}{}", i ? ", " : "", pick(100, 99999));
          out += ']';
          break;
        }
      }
    }
    out += '}';
  }
  out += "\n]\n";
  return out;
}

// Every table with rows in proportion to its width, about kTargetBytes in all.
const std::vector<TableText>& Catalogue() {
  static const std::vector<TableText> texts = [] {
    std::vector<TableText> out;
    std::mt19937 rng(20261227);
    size_t fields = 0;
    tavoril::TBL::ForEachTable([&](auto table) { fields += decltype(table)::type::FieldNames.size(); });
    const size_t rowsPerTable = kTargetBytes / (fields * 24);  // about 24 bytes a member
    tavoril::TBL::ForEachTable([&](auto table) {
      using T = typename decltype(table)::type;
      out.push_back({T::Name, SyntheticText<T>(rowsPerTable, rng)});
    });
    return out;
  }();
  return texts;
}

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

// Loading every text into empty tables: the client's load at login.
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

// A reload: every table cleared, then loaded again (the allocator's work on the freed rows shows
// here, and varies from run to run).
void BM_RowsReload(benchmark::State& state) {
  for (auto _ : state) {
    ClearAll();
    LoadAll();
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes());
  ClearAll();
}

// Reads every value as the row readers would, keeping nothing.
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
      simdjson::padded_string padded(t.text);  // the rows' path copies the text the same way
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

BENCHMARK(BM_Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowsReload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannDom)->Unit(benchmark::kMillisecond);

// Keeps each run's speed for the summary.
class SpeedReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> mbPerSecond;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      // With repetitions, the median stands for the benchmark.
      bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "median") continue;
      auto it = run.counters.find("bytes_per_second");
      if (it != run.counters.end()) mbPerSecond[run.run_name.function_name] = it->second.value / (1 << 20);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  fmt::print("synthetic catalogue: {} tables, {:.1f} MB\n", Catalogue().size(),
             TotalBytes() / double(1 << 20));
  SpeedReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& s = reporter.mbPerSecond;
  if (s.count("BM_Rows") && s.count("BM_SimdjsonOnly") && s.count("BM_NlohmannDom")) {
    double rows = s["BM_Rows"], bare = s["BM_SimdjsonOnly"], dom = s["BM_NlohmannDom"];
    fmt::print("rows {:.0f} MB/s, simdjson alone {:.0f} MB/s, DOM {:.0f} MB/s\n", rows, bare, dom);
    fmt::print("rows / simdjson alone = {:.2f} (goal >= 0.5), rows / DOM = {:.1f} (goal >= 5)\n", rows / bare,
               rows / dom);
  }
  return 0;
}
