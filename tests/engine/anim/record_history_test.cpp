/*
 * Checks the bounded history that keeps the latest records, first alone with numbered records and
 * then inside an Animator. Numbering the records in the order they are added makes it visible
 * which ones survive wrapping and limit changes, and in what order they are read back.
 */
#include "engine/anim/record_history.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "testing/allocation_count.h"
#include "testing/test_world.h"

namespace engine::anim {
namespace {

struct Numbered {
  int kind = 0;
  int number = 0;
};

std::vector<int> Kept(const RecordHistory<Numbered>& history) {
  std::vector<int> out;
  for (const Numbered& r : history) out.push_back(r.number);
  return out;
}

TEST(RecordHistory, KeepsTheLatestOldestFirstAcrossWrapsAndLimitChanges) {
  struct Case {
    const char* name;
    size_t limit;
    int added;
    size_t laterLimit;  // 0: unchanged
    int addedAfter;
    std::vector<int> kept;
  };
  // In "raised and added to", five records at limit 3 leave 3, 4, 5. Raising the limit to 5 loses
  // none, 6 and 7 fill the new room, and 8 pushes out 3.
  const Case cases[] = {
      {"below the limit", 4, 3, 0, 0, {1, 2, 3}},
      {"wrapped", 3, 7, 0, 0, {5, 6, 7}},
      {"wrapped, then lowered", 4, 6, 2, 0, {5, 6}},
      {"wrapped, then raised and added to", 3, 5, 5, 3, {4, 5, 6, 7, 8}},
      {"wrapped, then raised and wrapped again", 2, 5, 3, 4, {7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordHistory<Numbered> history;
    history.SetLimit(c.limit);
    int next = 1;
    for (int i = 0; i < c.added; ++i) history.Add({0, next++});
    if (c.laterLimit) history.SetLimit(c.laterLimit);
    for (int i = 0; i < c.addedAfter; ++i) history.Add({0, next++});
    EXPECT_EQ(Kept(history), c.kept);
    ASSERT_EQ(history.size(), c.kept.size());
    EXPECT_EQ(history.front().number, c.kept.front());
    EXPECT_EQ(history.back().number, c.kept.back());
    // The total also counts records already dropped; next starts at 1, so next - 1 is the number
    // added.
    EXPECT_EQ(history.Total(), static_cast<uint64_t>(next - 1));
  }
}

TEST(RecordHistory, AFullAnimatorHistoryTakesNewRecordsWithoutAllocating) {
  TestWorld world;
  auto* animator = world.CreateObject("Model")->AddComponent<Animator>();
  const auto record = [&] {
    animator->SetTrigger("ATTACK");
    animator->ResetTrigger("ATTACK");
    animator->SetBool("FIRST", true);
  };
  // The history is filled outside the measured block, as growing to the limit may allocate. Each
  // loop adds 200 * 3 = 600 records, hence 1200 in total.
  for (int i = 0; i < 200; ++i) record();  // past the limit
  EXPECT_EQ(AllocationsOf([&] {
              for (int i = 0; i < 200; ++i) record();
            }),
            0u);
  EXPECT_EQ(animator->History().back().name, "FIRST");
  EXPECT_EQ(animator->TotalRecords(), 1200u);
}

}  // namespace
}  // namespace engine::anim
