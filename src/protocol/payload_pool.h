// Storage for received payloads too large to be held in their handle, recycled so that a steady
// stream of messages allocates nothing. A block holds one payload at an 8-byte aligned start and
// a reference count; blocks come back to a small cache of the thread that drops the last
// reference, and caches trade blocks with a shared reserve in batches, so a block opened on a
// receive thread and dropped on the main thread finds its way back. Taking and giving back a
// block that the cache can serve stays inline.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace tavoril {

class PayloadBlock;

namespace payload_pool {
// Size classes of 64 bytes to 64 KiB; larger payloads are rare and go straight to the heap.
inline constexpr std::uint32_t kClasses = 11;
inline constexpr std::uint32_t kUnpooled = kClasses;
inline constexpr std::size_t kSmallest = 64;
inline constexpr std::uint32_t kLocalLimit = 64;  // blocks a thread keeps per class

constexpr std::uint32_t ClassOf(std::size_t size) {
  if (size <= kSmallest) return 0;
  const auto c = static_cast<std::uint32_t>(std::bit_width(size - 1) - std::bit_width(kSmallest - 1));
  return c < kClasses ? c : kUnpooled;
}

// A thread's idle blocks of one class. `room` counts the blocks it may still take, so it holds
// kLocalLimit - room of them; a list with no room sends a batch on to the shared reserve.
struct FreeList {
  PayloadBlock* head = nullptr;
  std::uint32_t room = 0;  // 0 until the thread's cache is armed
};

// Plain data, so reaching it costs no guard; `armed` is set once the thread has registered the
// hand-back of its blocks at its end, and cleared by that hand-back; the lists' room follows it.
// The list after the classes stands for unpooled blocks: it never has room, so the inline paths
// need no test of the class.
struct ThreadCache {
  std::array<FreeList, kClasses + 1> lists;
  bool armed;
};
inline thread_local constinit ThreadCache t_cache{};

PayloadBlock* AcquireSlow(std::size_t size);
void RecycleSlow(PayloadBlock* block);
}  // namespace payload_pool

class PayloadBlock {
 public:
  // A block whose payload area holds at least `size` bytes, with one reference.
  [[gnu::always_inline]] static PayloadBlock* Acquire(std::size_t size) {
    payload_pool::FreeList& list = payload_pool::t_cache.lists[payload_pool::ClassOf(size)];
    if (list.head) [[likely]] {
      PayloadBlock* block = TakeFrom(list);
      block->Reset(size);
      return block;
    }
    return payload_pool::AcquireSlow(size);
  }

  void AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
  [[gnu::always_inline]] void Release() {
    // A sole owner needs no read-modify-write: nobody else can add a reference meanwhile. An idle
    // block keeps its count at one, so taking it again need not set it.
    if (refs_.load(std::memory_order_acquire) == 1) [[likely]] {
      Recycle(this);
    } else if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      refs_.store(1, std::memory_order_relaxed);
      Recycle(this);
    }
  }

  std::uint8_t* Data() { return reinterpret_cast<std::uint8_t*>(this + 1); }
  const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }
  std::size_t Size() const { return size_; }

  // Blocks made from the heap since start; a steady stream of messages leaves it unchanged.
  static std::uint64_t BlocksAllocated();

 private:
  friend class PayloadPool;

  [[gnu::always_inline]] static void Recycle(PayloadBlock* block) {
    payload_pool::FreeList& list = payload_pool::t_cache.lists[block->sizeClass_];
    if (list.room != 0) [[likely]] {
      GiveTo(list, block);
      return;
    }
    payload_pool::RecycleSlow(block);
  }

  // The list's first block, taken off; the list holds one.
  [[gnu::always_inline]] static PayloadBlock* TakeFrom(payload_pool::FreeList& list) {
    PayloadBlock* block = list.head;
    list.head = block->next_;
    ++list.room;
    return block;
  }
  // Puts the block first on the list; the list has room.
  [[gnu::always_inline]] static void GiveTo(payload_pool::FreeList& list, PayloadBlock* block) {
    --list.room;
    block->next_ = list.head;
    list.head = block;
  }

  void Reset(std::size_t size) { size_ = size; }

  std::atomic<std::uint32_t> refs_{1};  // one while idle
  std::uint32_t sizeClass_ = 0;
  std::size_t size_ = 0;
  PayloadBlock* next_ = nullptr;  // free-list link while idle
};
static_assert(sizeof(PayloadBlock) % alignof(std::uint64_t) == 0, "payloads start 8-byte aligned");

}  // namespace tavoril
