#include "protocol/payload_pool.h"

#include <mutex>
#include <new>

namespace tavoril {

using namespace payload_pool;

class PayloadPool {
 public:
  static constexpr std::uint32_t kBatch = 32;  // blocks moved between a thread and the reserve
  static constexpr std::uint32_t kReserveLimit = 4096;

  static inline std::atomic<std::uint64_t> allocated{0};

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

  static PayloadBlock* Pop(FreeList& list) {
    PayloadBlock* block = list.head;
    list.head = block->next_;
    --list.count;
    block->next_ = nullptr;
    return block;
  }

  static void Push(FreeList& list, PayloadBlock* block) {
    block->next_ = list.head;
    list.head = block;
    ++list.count;
  }

  static void Move(FreeList& from, FreeList& to, std::uint32_t n) {
    while (n-- > 0 && from.head) Push(to, Pop(from));
  }

  // The shared reserve outlives every thread's cache; it is never destroyed, so a message
  // dropped during static destruction still has somewhere to go.
  struct Reserve {
    std::mutex mutex;
    std::array<FreeList, kClasses> lists;

    void Keep(PayloadBlock* block) {
      FreeList& list = lists[block->sizeClass_];
      if (list.count >= kReserveLimit) {
        Free(block);
      } else {
        Push(list, block);
      }
    }
  };
  static Reserve& Shared() {
    static Reserve* reserve = new Reserve;
    return *reserve;
  }

  // Hands the thread's blocks to the reserve when the thread ends.
  struct HandBack {
    ~HandBack() {
      t_cache.armed = false;
      ended = true;
      Reserve& reserve = Shared();
      std::lock_guard lock(reserve.mutex);
      for (FreeList& list : t_cache.lists) {
        while (list.head) reserve.Keep(Pop(list));
      }
    }
  };
  static thread_local inline bool ended = false;

  static void Arm() {
    if (t_cache.armed || ended) return;
    static thread_local HandBack handBack;
    (void)handBack;
    t_cache.armed = true;
  }

  static PayloadBlock* Acquire(std::size_t size) {
    const std::uint32_t sizeClass = ClassOf(size);
    PayloadBlock* block = nullptr;
    if (sizeClass == kUnpooled) {
      block = Make(kUnpooled, size);
    } else {
      Arm();
      FreeList& mine = t_cache.lists[sizeClass];
      if (t_cache.armed) {
        Reserve& reserve = Shared();
        std::lock_guard lock(reserve.mutex);
        Move(reserve.lists[sizeClass], mine, kBatch);
      }
      block = mine.head ? Pop(mine) : Make(sizeClass, kSmallest << sizeClass);
    }
    block->Reset(size);
    return block;
  }

  static void Recycle(PayloadBlock* block) {
    if (block->sizeClass_ == kUnpooled) {
      Free(block);
      return;
    }
    Arm();
    Reserve& reserve = Shared();
    std::lock_guard lock(reserve.mutex);
    if (!t_cache.armed) {
      reserve.Keep(block);
      return;
    }
    // The thread's list is full: half of it goes to the reserve, for threads that run short.
    // The block may be freed below, so nothing of it is read after it goes to the list.
    FreeList& mine = t_cache.lists[block->sizeClass_];
    FreeList& shared = reserve.lists[block->sizeClass_];
    Push(mine, block);
    Move(mine, shared, kBatch);
    while (shared.count > kReserveLimit) Free(Pop(shared));
  }
};

namespace payload_pool {
PayloadBlock* AcquireSlow(std::size_t size) { return PayloadPool::Acquire(size); }
void RecycleSlow(PayloadBlock* block) { PayloadPool::Recycle(block); }
}  // namespace payload_pool

std::uint64_t PayloadBlock::BlocksAllocated() { return PayloadPool::allocated.load(std::memory_order_relaxed); }

}  // namespace tavoril
