#include "protocol/payload_pool.h"

#include <array>
#include <bit>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace tavoril {

namespace {
// Size classes of 64 bytes to 64 KiB; larger payloads are rare and go straight to the heap.
constexpr std::uint32_t kClasses = 11;
constexpr std::uint32_t kUnpooled = kClasses;
constexpr std::size_t kSmallest = 64;
constexpr std::uint32_t kLocalLimit = 64;  // blocks a thread keeps per class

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
// The list after the classes stands for unpooled blocks: it never has room, so the fast paths
// need no test of the class.
struct ThreadCache {
  std::array<FreeList, kClasses + 1> lists;
  bool armed;
};
thread_local constinit ThreadCache t_cache{};

}  // namespace

class PayloadPool {
 public:
  static constexpr std::uint32_t kBatch = 32;  // blocks moved between a thread and the reserve
  static constexpr std::uint32_t kReserveLimit = 4096;
  static_assert(kBatch <= kLocalLimit, "a batch taken from the reserve fits a thread's list");

  static inline std::atomic<std::uint64_t> allocated{0};

  // The list's first block, taken off; the list holds one.
  static PayloadBlock* TakeFrom(FreeList& list) {
    PayloadBlock* block = list.head;
    list.head = block->next_;
    ++list.room;
    return block;
  }
  // Puts the block first on the list; the list has room.
  static void GiveTo(FreeList& list, PayloadBlock* block) {
    --list.room;
    block->next_ = list.head;
    list.head = block;
  }

  static PayloadBlock* Make(std::uint32_t sizeClass, std::size_t capacity) {
    void* memory = ::operator new(sizeof(PayloadBlock) + capacity);
    allocated.fetch_add(1, std::memory_order_relaxed);
    auto* block = new (memory) PayloadBlock;
    block->sizeClass_ = sizeClass;
    return block;
  }

  static void Free(PayloadBlock* block) {
    block->~PayloadBlock();
    ::operator delete(block);
  }

  // Blocks linked through their idle link, with their number.
  struct Batch {
    PayloadBlock* head = nullptr;
    std::uint32_t count = 0;
  };

  static PayloadBlock* Pop(Batch& batch) {
    PayloadBlock* block = batch.head;
    batch.head = block->next_;
    --batch.count;
    block->next_ = nullptr;
    return block;
  }

  static void Push(Batch& batch, PayloadBlock* block) {
    block->next_ = batch.head;
    batch.head = block;
    ++batch.count;
  }

  // The shared reserve outlives every thread's cache; it is never destroyed, so a message
  // dropped during static destruction still has somewhere to go. It keeps blocks as whole
  // chains, so a thread takes or gives a batch without walking it under the lock; a chain's
  // head carries the link to the next chain and its length in its idle payload area.
  struct Chain {
    PayloadBlock* next;
    std::uint32_t count;
  };
  static_assert(sizeof(Chain) <= kSmallest, "a chain's header fits the smallest payload area");

  struct Shelf {
    PayloadBlock* chains = nullptr;
    std::uint32_t count = 0;  // blocks in all chains
  };

  struct Reserve {
    std::mutex mutex;
    std::array<Shelf, kClasses> shelves;

    // Takes the chain in, or frees it when the reserve is full.
    void Keep(std::uint32_t sizeClass, Batch chain) {
      if (!chain.head) return;
      Shelf& shelf = shelves[sizeClass];
      if (shelf.count + chain.count > kReserveLimit) {
        while (chain.head) Free(Pop(chain));
        return;
      }
      const Chain link{shelf.chains, chain.count};
      std::memcpy(chain.head->Data(), &link, sizeof link);
      shelf.chains = chain.head;
      shelf.count += chain.count;
    }
    void Keep(PayloadBlock* block) {
      Batch one;
      Push(one, block);
      Keep(block->sizeClass_, one);
    }
    // A whole chain, or an empty batch.
    Batch Take(std::uint32_t sizeClass) {
      Shelf& shelf = shelves[sizeClass];
      if (!shelf.chains) return {};
      Chain link;
      std::memcpy(&link, shelf.chains->Data(), sizeof link);
      const Batch chain{shelf.chains, link.count};
      shelf.chains = link.next;
      shelf.count -= link.count;
      return chain;
    }
  };
  static Reserve& Shared() {
    static Reserve* reserve = new Reserve;
    return *reserve;
  }

  // A thread's list as a batch, leaving the list empty with no room.
  static Batch Empty(FreeList& list) {
    const Batch all{list.head, kLocalLimit - list.room};
    list = FreeList{};
    return all;
  }

  // The first `n` blocks of a full list, cut off as a batch of their own.
  static Batch Split(FreeList& list, std::uint32_t n) {
    Batch front{list.head, 0};
    PayloadBlock* last = nullptr;
    for (PayloadBlock* b = list.head; b && front.count < n; b = b->next_, ++front.count) last = b;
    if (!last) return {};
    list.head = last->next_;
    list.room += front.count;
    last->next_ = nullptr;
    return front;
  }

  // Hands the thread's blocks to the reserve when the thread ends.
  struct HandBack {
    ~HandBack() {
      t_cache.armed = false;
      ended = true;
      Reserve& reserve = Shared();
      std::lock_guard lock(reserve.mutex);
      for (std::uint32_t c = 0; c < kClasses; ++c) reserve.Keep(c, Empty(t_cache.lists[c]));
    }
  };
  static thread_local inline bool ended = false;

  static void Arm() {
    if (t_cache.armed || ended) return;
    static thread_local HandBack handBack;
    (void)handBack;
    t_cache.armed = true;
    for (std::uint32_t c = 0; c < kClasses; ++c) t_cache.lists[c].room = kLocalLimit;
  }

  // What the thread's list of the block's class cannot serve.
  static PayloadBlock* AcquireSlow(std::size_t size) {
    const std::uint32_t sizeClass = ClassOf(size);
    PayloadBlock* block = nullptr;
    if (sizeClass == kUnpooled) {
      block = Make(kUnpooled, size);
    } else {
      Arm();
      FreeList& mine = t_cache.lists[sizeClass];
      if (t_cache.armed && !mine.head) {
        Reserve& reserve = Shared();
        std::lock_guard lock(reserve.mutex);
        const Batch taken = reserve.Take(sizeClass);
        // A chain holds at most one thread's list, so it fits an empty list.
        mine.head = taken.head;
        mine.room = kLocalLimit - taken.count;
      }
      block = mine.head ? TakeFrom(mine) : Make(sizeClass, kSmallest << sizeClass);
    }
    return block;
  }

  static void Recycle(PayloadBlock* block) {
    FreeList& list = t_cache.lists[block->sizeClass_];
    if (list.room != 0) [[likely]] {
      GiveTo(list, block);
      return;
    }
    RecycleSlow(block);
  }

  static void RecycleSlow(PayloadBlock* block) {
    if (block->sizeClass_ == kUnpooled) {
      Free(block);
      return;
    }
    Arm();
    Reserve& reserve = Shared();
    if (!t_cache.armed) {
      std::lock_guard lock(reserve.mutex);
      reserve.Keep(block);
      return;
    }
    const std::uint32_t sizeClass = block->sizeClass_;
    FreeList& mine = t_cache.lists[sizeClass];
    if (mine.room == 0) {
      // The thread's list is full: a batch of it goes to the reserve, for threads that run short.
      const Batch batch = Split(mine, kBatch);
      std::lock_guard lock(reserve.mutex);
      reserve.Keep(sizeClass, batch);
    }
    GiveTo(mine, block);
  }
};

PayloadBlock* PayloadBlock::Acquire(std::size_t size) {
  FreeList& list = t_cache.lists[ClassOf(size)];
  if (list.head) [[likely]] return PayloadPool::TakeFrom(list);
  return PayloadPool::AcquireSlow(size);
}

void PayloadBlock::Release() {
  // A sole owner needs no read-modify-write: nobody else can add a reference meanwhile. An idle
  // block keeps its count at one, so taking it again need not set it.
  if (refs_.load(std::memory_order_acquire) == 1) [[likely]] {
    PayloadPool::Recycle(this);
  } else if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    refs_.store(1, std::memory_order_relaxed);
    PayloadPool::Recycle(this);
  }
}

std::uint64_t PayloadBlock::BlocksAllocated() { return PayloadPool::allocated.load(std::memory_order_relaxed); }

}  // namespace tavoril
