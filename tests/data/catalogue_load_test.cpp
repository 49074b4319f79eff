#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/json_wrapper.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "testing/sample_data.h"

namespace tavoril::TBL {
namespace {

// What a table holds: its rows in order, each with whether a look-up of its key finds it.
template <typename Table>
struct TableState {
  std::vector<std::remove_const_t<typename Table::RowPtr::element_type>> rows;
  std::vector<bool> mapped;
  bool operator==(const TableState&) const = default;

  static TableState Now() {
    TableState state;
    for (const auto& row : Table::RowsRef()) {
      state.rows.push_back(*row);
      state.mapped.push_back(Table::FindById(Table::KeyOf(*row)) == row);
    }
    return state;
  }
};

// One step of a catalogue, run the way the loader has always run it: clear, then load.
struct Step {
  CatalogueStep step;
  void (*serial)(std::string_view text);
  template <typename Table>
  static Step Of(std::string_view text) {
    return {CatalogueStep::Of<Table>(text), [](std::string_view t) {
              Table::Clear();
              Table::LoadFromJson(t);
            }};
  }
};

// The error of the first failing step ("" when none), and the log the load wrote.
struct Outcome {
  std::string error;
  std::string table;
  std::string log;
};

Outcome RunSerially(const std::vector<Step>& steps) {
  Outcome outcome;
  engine::log::Capture log;
  try {
    for (const auto& s : steps) s.serial(s.step.text);
  } catch (const TableLoadError& e) {
    outcome.error = e.what();
    outcome.table = e.Table();
  }
  outcome.log = log.All();
  return outcome;
}

Outcome RunInParallel(const std::vector<Step>& steps, unsigned workers) {
  std::vector<CatalogueStep> catalogue;
  for (const auto& s : steps) catalogue.push_back(s.step);
  Outcome outcome;
  engine::log::Capture log;
  try {
    LoadCatalogue(catalogue, workers);
  } catch (const TableLoadError& e) {
    outcome.error = e.what();
    outcome.table = e.Table();
  }
  outcome.log = log.All();
  return outcome;
}

class CatalogueLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { sample::ClearAllTables(); }
  void TearDown() override {
    sample::ClearAllTables();
    JsonWrapper::SetDevelopmentBuild(savedDevelopment_);
  }

 private:
  bool savedDevelopment_ = JsonWrapper::IsDevelopmentBuild();
};

TEST_F(CatalogueLoadTest, TheSampleCatalogueLoadsInParallelAsItDoesOneTableAtATime) {
  std::map<std::string_view, std::string> texts;
  std::vector<Step> steps;
  ForEachTable([&](auto table) {
    using T = typename decltype(table)::type;
    if (!T::LoadedByClient) return;
    texts[T::Name] = sample::TableText(T::Name);
    steps.push_back(Step::Of<T>(texts[T::Name]));
  });
  // A table loaded twice: the second load replaces the first.
  steps.push_back(Step::Of<MAZEREWARDDATA_TABLE>(texts["MAZEREWARDDATA"]));

  ASSERT_EQ(RunSerially(steps).error, "");
  // What the serial load left, table by table, to hold the parallel loads against.
  std::vector<std::function<void()>> checks;
  ForEachTable([&](auto table) {
    using T = typename decltype(table)::type;
    if (!T::LoadedByClient) return;
    checks.push_back([expected = TableState<T>::Now()] {
      SCOPED_TRACE(std::string(T::Name));
      EXPECT_FALSE(expected.rows.empty());
      EXPECT_TRUE(TableState<T>::Now() == expected);
    });
  });

  for (unsigned workers : {1u, 4u}) {
    SCOPED_TRACE(workers);
    // Into tables that hold the serial load's rows, as every load after the first. The rows
    // replaced are freed off this thread, but one still held here stays valid.
    const auto held = CARDDATA_TABLE::RowsRef().front();
    const auto heldValue = *held;
    ASSERT_EQ(RunInParallel(steps, workers).error, "");
    for (auto& check : checks) check();
    EXPECT_NE(CARDDATA_TABLE::RowsRef().front(), held);
    EXPECT_TRUE(*held == heldValue);
  }
  // And into empty ones, as the first.
  sample::ClearAllTables();
  ASSERT_EQ(RunInParallel(steps, 4).error, "");
  for (auto& check : checks) check();
}

struct FailureCase {
  const char* name;
  Step failing;
};

TEST_F(CatalogueLoadTest, AFailureStopsTheParallelLoadWhereTheSerialOneStopsWithTheSameStateAndError) {
  JsonWrapper::SetDevelopmentBuild(true);
  const FailureCase cases[] = {
      {"a duplicate key", Step::Of<ITEMDATA_TABLE>(R"([{"ItemID": 5}, {"ItemID": 6}, {"ItemID": 5}, {"ItemID": 7}])")},
      {"a text that does not convert", Step::Of<ITEMDATA_TABLE>(R"([{"ItemID": 5}, 7])")},
      {"a text key missing", Step::Of<STRINGTABLEDATA_TABLE>(R"([{"ID": "a"}, {"Description": "x"}, {"ID": "b"}])")},
      {"null in place of the rows", Step::Of<ITEMDATA_TABLE>("null")},
  };
  // A member skipped in development mode is logged when its rows are stored, so only for the steps
  // before the failure; the last step fails too, but the first failure is the one reported.
  const std::vector<Step> before = {
      Step::Of<SOUNDDATA_TABLE>(R"([{"SoundID": 1, "Volume": "loud"}, {"SoundID": 2}])"),
      Step::Of<CARDDATA_TABLE>(R"([{"CardID": 100}])"),
  };
  const std::vector<Step> after = {
      Step::Of<ACTIONDATA_TABLE>(R"([{"ID": 3, "ActionValue": "x"}])"),
      Step::Of<CARDDATA_TABLE>(R"([{"CardID": 200}, {"CardID": 200}])"),
  };
  // What the tables held from an earlier load.
  auto earlierLoad = [] {
    sample::ClearAllTables();
    SOUNDDATA_TABLE::LoadFromJson(R"([{"SoundID": 9}])");
    CARDDATA_TABLE::LoadFromJson(R"([{"CardID": 900}])");
    ITEMDATA_TABLE::LoadFromJson(R"([{"ItemID": 9}])");
    STRINGTABLEDATA_TABLE::LoadFromJson(R"([{"ID": "old"}])");
    ACTIONDATA_TABLE::LoadFromJson(R"([{"ID": 9}])");
  };
  auto state = [] {
    return std::make_tuple(TableState<SOUNDDATA_TABLE>::Now(), TableState<CARDDATA_TABLE>::Now(),
                           TableState<ITEMDATA_TABLE>::Now(), TableState<STRINGTABLEDATA_TABLE>::Now(),
                           TableState<ACTIONDATA_TABLE>::Now());
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Step> steps = before;
    steps.push_back(c.failing);
    steps.insert(steps.end(), after.begin(), after.end());

    earlierLoad();
    const Outcome serial = RunSerially(steps);
    ASSERT_NE(serial.error, "");
    ASSERT_NE(serial.log.find("SOUNDDATA: skipped 1 member"), std::string::npos) << serial.log;
    const auto serialState = state();
    EXPECT_EQ(std::get<4>(serialState).rows.size(), 1u) << "the table after the failure keeps its rows";

    for (unsigned workers : {1u, 2u, 8u}) {
      SCOPED_TRACE(workers);
      earlierLoad();
      const Outcome parallel = RunInParallel(steps, workers);
      EXPECT_EQ(parallel.error, serial.error);
      EXPECT_EQ(parallel.table, serial.table);
      EXPECT_EQ(parallel.log, serial.log);
      EXPECT_TRUE(state() == serialState);
    }
  }
}

// A read can throw outside its table's own load (out of memory), on a worker or on the loading
// thread, which reads beside them: the load stops there with that error, as the serial one does.
TEST_F(CatalogueLoadTest, AReadThatThrowsStopsTheLoadThereWithItsError) {
  const CatalogueStep throwing{
      [](std::string_view) -> std::unique_ptr<StagedTable> { throw std::bad_alloc(); }, "[]"};
  const std::vector<CatalogueStep> steps = {
      CatalogueStep::Of<CARDDATA_TABLE>(R"([{"CardID": 100}, {"CardID": 101}])"),
      throwing,
      CatalogueStep::Of<ITEMDATA_TABLE>(R"([{"ItemID": 5}, {"ItemID": 6}, {"ItemID": 7}])"),
  };
  for (unsigned workers : {0u, 1u, 2u, 8u}) {
    SCOPED_TRACE(workers);
    sample::ClearAllTables();
    ITEMDATA_TABLE::LoadFromJson(R"([{"ItemID": 9}])");
    EXPECT_THROW(LoadCatalogue(steps, workers), std::bad_alloc);
    EXPECT_EQ(CARDDATA_TABLE::RowsRef().size(), 2u);
    ASSERT_EQ(ITEMDATA_TABLE::RowsRef().size(), 1u) << "the table after the failure is untouched";
    EXPECT_EQ(ITEMDATA_TABLE::RowsRef().front()->ItemID, 9);
  }
}

}  // namespace
}  // namespace tavoril::TBL
