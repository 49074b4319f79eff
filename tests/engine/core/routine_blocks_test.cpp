// Routines started over and over, as a battle character turns and flashes on every command, reuse
// the storage of those that ended.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/core/world.h"
#include "testing/allocation_count.h"
#include "testing/test_world.h"

namespace {

using engine::Routine;
using engine::RoutineHandle;
using engine::TestWorld;

Routine EndsAtOnce(int* runs) {
  ++*runs;
  co_return;
}

Routine WaitsAFrame(int* runs) {
  co_await engine::NextFrame();
  ++*runs;
}

// A frame of another size class than the small ones.
Routine HoldsABuffer(int* runs) {
  std::array<std::uint8_t, 600> buffer{};
  buffer[*runs % buffer.size()] = 1;
  co_await engine::NextFrame();
  *runs += buffer[*runs % buffer.size()];
}

Routine WaitsForever(int* runs) {
  ++*runs;
  while (true) co_await engine::NextFrame();
}

struct Case {
  const char* name;
  Routine (*body)(int*);
  bool stopBeforeTheNext;  // the turn of a character: the running one stopped, a new one started
};

TEST(RoutineBlocks, RoutinesStartedEveryFrameAllocateNothingOnceTheFirstHaveEnded) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under the address sanitizer every routine's storage goes back to the allocator";
#endif
  const Case cases[] = {
      {"ends at once", EndsAtOnce, false},
      {"waits a frame", WaitsAFrame, false},
      {"holds a buffer", HoldsABuffer, false},
      {"stopped for the next", WaitsForever, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    auto host = world.Spawn("host");
    int runs = 0;
    RoutineHandle running;
    auto cycle = [&] {
      if (c.stopBeforeTheNext) running.Stop();
      running = host->StartRoutine(c.body(&runs));
      world.Step();
    };
    for (int i = 0; i < 8; ++i) cycle();
    EXPECT_EQ(engine::AllocationsOf([&] {
                for (int i = 0; i < 32; ++i) cycle();
              }),
              0u);
    EXPECT_EQ(runs, 40);
  }
}

}  // namespace
