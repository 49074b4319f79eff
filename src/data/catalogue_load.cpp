#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stop_token>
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
  std::vector<Slot> slots(steps.size());
  std::mutex mutex;
  std::condition_variable readied;
  size_t next = 0;  // the next step to read, under `mutex`

  // Steps are taken in order, so the one this thread waits for is always being read or done.
  auto read = [&](std::stop_token stop) {
    while (!stop.stop_requested()) {
      size_t i;
      {
        std::lock_guard lock(mutex);
        if (next == steps.size()) return;
        i = next++;
      }
      std::unique_ptr<StagedTable> staged;
      std::exception_ptr error;
      try {
        staged = steps[i].stage(steps[i].text);
      } catch (...) {
        error = std::current_exception();
      }
      std::lock_guard lock(mutex);
      slots[i].staged = std::move(staged);
      slots[i].error = error;
      slots[i].ready = true;
      readied.notify_one();
    }
  };
  // Declared after the slots: on a failure the threads stop taking steps and are joined before
  // the slots go.
  std::vector<std::jthread> pool;
  const size_t threads = std::min<size_t>(workers, steps.size());
  for (size_t t = 0; t < threads; ++t) pool.emplace_back(read);

  for (size_t i = 0; i < steps.size(); ++i) {
    {
      std::unique_lock lock(mutex);
      readied.wait(lock, [&] { return slots[i].ready; });
    }
    if (slots[i].error) std::rethrow_exception(slots[i].error);
    slots[i].staged->Install();
    slots[i].staged.reset();
  }
}

}  // namespace tavoril::TBL
