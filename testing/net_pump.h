#pragma once
// Runs frames of zero length until `done` holds, while sockets work on their own threads: the
// virtual clock stands still, so no deadline of the client passes while the test waits for the
// network. Bounded by real time; true when `done` held.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/world.h"

namespace tavoril::loopback {

inline bool PumpUntil(engine::World& world, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    world.Frame(0);
    if (done()) return true;
    std::this_thread::yield();
  }
  world.Frame(0);
  return done();
}

}  // namespace tavoril::loopback
