// Storage for received payloads too large to be held in their handle, recycled so that a steady
// stream of messages allocates nothing. A block holds one payload at an 8-byte aligned start and
// a reference count; blocks come back to a small cache of the thread that drops the last
// reference, and caches trade blocks with a shared reserve in batches, so a block opened on a
// receive thread and dropped on the main thread finds its way back.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace tavoril {

class PayloadBlock {
 public:
  // A block whose payload area holds at least `size` bytes, with one reference.
  static PayloadBlock* Acquire(std::size_t size);

  void AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference; the last one gives the block back.
  void Release();

  std::uint8_t* Data() { return reinterpret_cast<std::uint8_t*>(this + 1); }
  const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }

  // Blocks made from the heap since start; a steady stream of messages leaves it unchanged.
  static std::uint64_t BlocksAllocated();

 private:
  friend class PayloadPool;

  std::atomic<std::uint32_t> refs_{1};  // one while idle
  std::uint32_t sizeClass_ = 0;
  PayloadBlock* next_ = nullptr;  // free-list link while idle
};
static_assert(sizeof(PayloadBlock) % alignof(std::uint64_t) == 0, "payloads start 8-byte aligned");

}  // namespace tavoril
