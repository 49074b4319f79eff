#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include "data/table_store.h"

namespace tavoril::TBL {

void LoadCatalogue(std::span<const CatalogueStep> steps, unsigned workers) {
  if (workers == 0) {
    for (const auto& step : steps) step.stage(step.text)->Install();
    return;
  }
  struct Slot {
    std::unique_ptr<StagedTable> staged;
    std::exception_ptr error;  // what the read threw outside the table's own load (out of memory)
    bool ready = false;
  };
  // Longest texts first: read in catalogue order, a long text taken near the end would keep one
  // thread reading while the others have finished.
  std::vector<size_t> order(steps.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return steps[a].text.size() > steps[b].text.size(); });
  // All under `mutex`.
  std::vector<Slot> slots(steps.size());
  size_t next = 0;        // the next of `order` to read
  size_t installing = 0;  // the step this thread stores next
  std::vector<std::unique_ptr<StagedTable>> retired;  // installed, holding the rows they replaced
  bool finished = false;
  std::mutex mutex;
  std::condition_variable readied;  // the step this thread stores next is ready
  std::condition_variable wanted;   // something was retired, or the load is finished

  // Reads the next text in `order`, if one is left, with `lock` released meanwhile; false when
  // none is. The loading thread reads too while it waits, so the step it waits for is always read.
  auto readNext = [&](std::unique_lock<std::mutex>& lock) {
    if (next == steps.size() || finished) return false;
    const size_t i = order[next++];
    lock.unlock();
    std::unique_ptr<StagedTable> staged;
    std::exception_ptr error;
    try {
      staged = steps[i].stage(steps[i].text);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    slots[i].staged = std::move(staged);
    slots[i].error = error;
    slots[i].ready = true;
    if (i == installing) readied.notify_one();
    return true;
  };
  // Frees the rows one installed table replaced, if any is left, with `lock` released meanwhile.
  // Freeing waits behind reading (freeing into another thread's heap while it reads slows both).
  auto freeNext = [&](std::unique_lock<std::mutex>& lock) {
    if (retired.empty()) return false;
    auto old = std::move(retired.back());
    retired.pop_back();
    lock.unlock();
    old.reset();
    lock.lock();
    return true;
  };
  auto work = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      if (readNext(lock) || freeNext(lock)) continue;
      if (finished) return;
      wanted.wait(lock);
    }
  };

  std::vector<std::jthread> pool;
  // Destroyed before the pool, which joins: however the loop below ends, the threads stop
  // reading, free what was retired and leave.
  struct Finish {
    std::mutex& mutex;
    bool& finished;
    std::condition_variable& wanted;
    ~Finish() {
      std::lock_guard lock(mutex);
      finished = true;
      wanted.notify_all();
    }
  } finish{mutex, finished, wanted};
  const size_t threads = std::min<size_t>(workers, steps.size());
  for (size_t t = 0; t < threads; ++t) pool.emplace_back(work);

  for (size_t i = 0; i < steps.size(); ++i) {
    std::unique_lock lock(mutex);
    installing = i;
    while (!slots[i].ready) {
      if (!readNext(lock)) readied.wait(lock);
    }
    if (slots[i].error) std::rethrow_exception(slots[i].error);
    auto staged = std::move(slots[i].staged);
    lock.unlock();
    staged->Install();
    lock.lock();
    retired.push_back(std::move(staged));
    wanted.notify_one();
  }
  // Every text is read: this thread frees beside the workers.
  std::unique_lock lock(mutex);
  while (freeNext(lock)) {
  }
}

}  // namespace tavoril::TBL
